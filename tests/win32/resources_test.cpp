// The resources inside quorvel.exe hold what res/resource.h and res/templates.h say, which the window on
// other systems reads: the dialog templates control by control, the menu bar, the About item's text and
// the icon's sizes.
#include <windows.h>

#include "res/resource.h"
#include "res/templates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <cwctype>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvel::res {

// Field-wise equality and a printer let EXPECT_EQ compare DialogRect values and show them as x,y
// cxXcy on failure. They sit in namespace res so that argument-dependent lookup finds them.
bool operator==(const DialogRect& a, const DialogRect& b) {
    return a.x == b.x && a.y == b.y && a.cx == b.cx && a.cy == b.cy;
}

void PrintTo(const DialogRect& r, std::ostream* out) {
    *out << r.x << "," << r.y << " " << r.cx << "x" << r.cy;
}

} // namespace quorvel::res

namespace {

namespace res = quorvel::res;

// Converts exactly the view's bytes with no terminating NUL, so expected template texts compare
// equal to strings read from the resources.
std::wstring Wide(std::string_view utf8) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), size);
    return text;
}

// The folder of the running test program, where the window program is looked for.
std::filesystem::path OwnFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).parent_path();
}

// Reads a resource's bytes as the system lays them out.
class Reader {
public:
    // Reads fields in order from a resource's bytes, moving m_at forward by each field's size.
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint16_t Word() { return Take<std::uint16_t>(); }
    std::uint32_t Dword() { return Take<std::uint32_t>(); }
    std::int16_t Short() { return Take<std::int16_t>(); }
    std::uint8_t Byte() { return Take<std::uint8_t>(); }
    std::wstring String() {
        std::wstring text;
        for (wchar_t c = static_cast<wchar_t>(Word()); c != 0; c = static_cast<wchar_t>(Word())) {
            text += c;
        }
        return text;
    }
    // A name or a number: empty, 0xFFFF and a number, or a string.
    std::wstring NameOrNumber() {
        // Peek reads the next word without moving, to choose among the three forms. For example,
        // the bytes FF FF 80 00 give #128.
        const std::uint16_t first = Peek();
        if (first == 0) {
            Word();
            return {};
        }
        if (first == 0xFFFF) {
            Word();
            return L"#" + std::to_wstring(Word());
        }
        return String();
    }
    // Rounds m_at up to a multiple of 4, so 13 becomes 16 and 16 stays 16; each control of an
    // extended template starts on such a boundary.
    void AlignToDword() { m_at = (m_at + 3) & ~std::size_t{3}; }
    void Skip(std::size_t bytes) { m_at += bytes; }
    // m_at can pass m_size after reads past the end, which is why this compares with >=.
    bool AtEnd() const { return m_at >= m_size; }

private:
    std::uint16_t Peek() const {
        return m_at + 2 <= m_size ? *reinterpret_cast<const std::uint16_t*>(m_data + m_at) : 0;
    }
    // A read past the end yields zero but still moves m_at forward. A missing resource, given as
    // Reader(nullptr, 0), therefore reads as zeros, and String stops at once.
    template <typename T> T Take() {
        T value{};
        if (m_at + sizeof value <= m_size) {
            std::memcpy(&value, m_data + m_at, sizeof value);
        }
        m_at += sizeof value;
        return value;
    }
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// One control as read from a template. Expected controls are written in the same field order, with
// windowClass given as a name such as BUTTON and text left empty where it is not compared.
struct Control {
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    res::DialogRect rect{};
    int id = 0;
    std::wstring windowClass;
    std::wstring text;
};

struct Dialog {
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    res::DialogRect rect{};
    std::wstring menu;
    std::wstring caption;
    int pointSize = 0;
    std::wstring font;
    std::vector<Control> controls;
};

class ResourcesTest : public ::testing::Test {
protected:
    // Loading the program as a data file and image resource maps its resources without running its
    // code. A failed load ends the test before any resource is read.
    void SetUp() override {
        const std::filesystem::path program = OwnFolder() / QUORVEL_WINDOW_PROGRAM;
        m_module = LoadLibraryExW(program.c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(m_module, nullptr) << program;
    }
    // m_module stays null when SetUp failed, and then there is nothing to free.
    void TearDown() override {
        if (m_module != nullptr) {
            FreeLibrary(m_module);
        }
    }

    Reader Resource(int number, const wchar_t* type) const {
        // A missing resource fails the test and gives an empty Reader, whose reads return zeros.
        HRSRC found = FindResourceW(m_module, MAKEINTRESOURCEW(number), type);
        EXPECT_NE(found, nullptr) << "resource " << number;
        if (found == nullptr) {
            return Reader(nullptr, 0);
        }
        // The pointer stays valid only while m_module is loaded, so a Reader is used within one
        // test, before TearDown frees the module.
        const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(m_module, found)));
        return Reader(data, SizeofResource(m_module, found));
    }

    // Walks the extended dialog template field by field in the order the system lays it out.
    // Skipped fields are still read, because a field missed or read out of order shifts every
    // later one.
    Dialog ReadDialog(int number) const {
        Reader in = Resource(number, MAKEINTRESOURCEW(5)); // RT_DIALOG
        Dialog dialog;
        EXPECT_EQ(in.Word(), 1); // an extended template
        // The 0xFFFF signature after version 1 marks the extended form that the rest of this walk
        // assumes.
        EXPECT_EQ(in.Word(), 0xFFFF);
        in.Dword(); // help id
        dialog.exStyle = in.Dword();
        dialog.style = in.Dword();
        // The control count comes before the rectangle, and the loop below reads exactly that many
        // controls.
        const int count = in.Word();
        dialog.rect = {in.Short(), in.Short(), in.Short(), in.Short()};
        dialog.menu = in.NameOrNumber();
        in.NameOrNumber(); // window class
        dialog.caption = in.String();
        // The font fields are present only when the template's style asks for a font; both tested
        // dialogs are expected to have one, named MS Shell Dlg.
        dialog.pointSize = in.Word();
        in.Word(); // weight
        in.Byte(); // italic
        in.Byte(); // character set
        dialog.font = in.String();
        for (int i = 0; i < count; ++i) {
            in.AlignToDword();
            Control control;
            in.Dword(); // help id
            control.exStyle = in.Dword();
            control.style = in.Dword();
            control.rect = {in.Short(), in.Short(), in.Short(), in.Short()};
            // The id is a DWORD in the extended form. Reading it as signed turns 0xFFFFFFFF into
            // -1, the id the expected static texts and the frame use.
            control.id = static_cast<int>(static_cast<std::int32_t>(in.Dword()));
            control.windowClass = in.NameOrNumber();
            control.text = in.NameOrNumber();
            // The word read here is the length in bytes of the creation data that follows.
            // Skipping it lands at this control's end, and AlignToDword at the next pass reaches
            // the next control.
            in.Skip(in.Word());
            dialog.controls.push_back(control);
        }
        return dialog;
    }

    HMODULE m_module = nullptr;
};

constexpr const wchar_t* kButton = L"BUTTON";
constexpr const wchar_t* kEdit = L"EDIT";
constexpr const wchar_t* kStatic = L"STATIC";

// A control's class as a name, whether the template gives the name or the system's number for it.
std::wstring ClassName(std::wstring windowClass) {
    if (windowClass == L"#128") {
        return kButton;
    }
    if (windowClass == L"#129") {
        return kEdit;
    }
    if (windowClass == L"#130") {
        return kStatic;
    }
    for (wchar_t& c : windowClass) {
        c = static_cast<wchar_t>(towupper(c));
    }
    return windowClass;
}

// A count mismatch ends the comparison before any indexing. An expected text left empty skips the
// text check, for controls whose text is set elsewhere or is none.
void ExpectControls(const Dialog& dialog, const std::vector<Control>& expected) {
    ASSERT_EQ(dialog.controls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Numbers controls from 1 so that a failure message names the control that differs.
        SCOPED_TRACE("control " + std::to_string(i + 1));
        const Control& actual = dialog.controls[i];
        EXPECT_EQ(actual.id, expected[i].id);
        EXPECT_EQ(ClassName(actual.windowClass), expected[i].windowClass);
        EXPECT_EQ(actual.rect, expected[i].rect);
        EXPECT_EQ(actual.style, expected[i].style);
        EXPECT_EQ(actual.exStyle, expected[i].exStyle);
        if (!expected[i].text.empty()) {
            EXPECT_EQ(actual.text, expected[i].text);
        }
    }
}

TEST_F(ResourcesTest, MainDialogIsTheTemplate) {
    namespace t = res::main_dialog;
    const Dialog dialog = ReadDialog(res::IDD_MAIN_DIALOG);
    EXPECT_EQ(dialog.caption, Wide(t::kCaption));
    EXPECT_EQ(dialog.rect, (res::DialogRect{0, 0, t::kClientWidth, t::kClientHeight}));
    EXPECT_EQ(dialog.style, 0x90CB00C8u);
    EXPECT_EQ(dialog.exStyle, 0x00040000u);
    // The template names its menu by number, so NameOrNumber gives # followed by IDR_MAIN_MENU.
    EXPECT_EQ(dialog.menu, L"#" + std::to_wstring(res::IDR_MAIN_MENU));
    EXPECT_EQ(dialog.pointSize, 8);
    EXPECT_EQ(dialog.font, L"MS Shell Dlg");
    // The link label's caption is the build's; the rest are the template's texts.
    ExpectControls(dialog, {
                               {0x50010001, 0, t::kStartCheck, res::IDOK, kButton, Wide(t::kStartCheckText)},
                               {0x50B10084, 0x20, t::kReport, res::IDC_REPORT, kEdit, L""},
                               {0x50010000, 0, t::kOpenInNotepad, res::IDC_OPEN_IN_NOTEPAD, kButton,
                                Wide(t::kOpenInNotepadText)},
                               {0x50010000, 0, t::kMenuPreview, res::IDC_MENU_PREVIEW, kButton,
                                Wide(t::kMenuPreviewText)},
                               {0x50020001, 0, t::kLink, res::IDC_LINK, kStatic, L""},
                               {0x50020000, 0, t::kTip, -1, kStatic, Wide(t::kTipText)},
                               {0x50000007, 0, t::kTipFrame, -1, kButton, L""},
                           });
    // Index 4 is the link label, which is left out of the text check above; its caption must still
    // not be empty.
    EXPECT_FALSE(dialog.controls[4].text.empty());
}

TEST_F(ResourcesTest, AboutBoxIsTheTemplate) {
    namespace t = res::about_dialog;
    const Dialog dialog = ReadDialog(res::IDD_ABOUTBOX);
    EXPECT_EQ(dialog.caption, Wide(t::kCaption));
    EXPECT_EQ(dialog.rect, (res::DialogRect{0, 0, t::kClientWidth, t::kClientHeight}));
    EXPECT_EQ(dialog.style, 0x80C800C8u);
    EXPECT_EQ(dialog.exStyle, 0u);
    // An empty menu name means the template's menu field was the single word 0, that is, no menu.
    EXPECT_EQ(dialog.menu, L"");
    EXPECT_EQ(dialog.font, L"MS Shell Dlg");
    // The icon control's text is expected as #IDI_APP_ICON, the number form NameOrNumber returns,
    // rather than a string.
    ExpectControls(dialog,
                   {
                       {0x50000003, 0, t::kIcon, -1, kStatic, L"#" + std::to_wstring(res::IDI_APP_ICON)},
                       {0x50020080, 0, t::kVersion, -1, kStatic, Wide(t::kVersionText)},
                       {0x50030001, 0, t::kOk, res::IDOK, kButton, Wide(t::kOkText)},
                       {0x50020000, 0, t::kNotice, -1, kStatic, Wide(t::kNoticeText)},
                       {0x50020000, 0, t::kNote, -1, kStatic, Wide(t::kNoteText)},
                   });
}

// Flattens both the template list and the loaded menu bar to lines of the form menu/item=command
// and compares the two lists. Any difference in order, text or command id then shows in one
// message.
TEST_F(ResourcesTest, MenuBarIsTheTemplate) {
    HMENU bar = LoadMenuW(m_module, MAKEINTRESOURCEW(res::IDR_MAIN_MENU));
    ASSERT_NE(bar, nullptr);
    std::vector<std::wstring> expected;
    std::vector<std::wstring> actual;
    for (const res::MenuItem& item : res::kMainMenu) {
        expected.push_back(Wide(item.menu) + L"/" + Wide(item.item) + L"=" + std::to_wstring(item.command));
    }
    wchar_t text[256];
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        GetMenuStringW(bar, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        const std::wstring title = text;
        HMENU popup = GetSubMenu(bar, i);
        // GetSubMenu returns null for a top-level item that opens no pop-up, and the walk below
        // needs a pop-up to read items from.
        ASSERT_NE(popup, nullptr) << "the menu bar holds only pop-up menus";
        for (int j = 0; j < GetMenuItemCount(popup); ++j) {
            GetMenuStringW(popup, static_cast<UINT>(j), text, 256, MF_BYPOSITION);
            actual.push_back(title + L"/" + text + L"=" + std::to_wstring(GetMenuItemID(popup, j)));
        }
    }
    DestroyMenu(bar);
    EXPECT_EQ(actual, expected);
}

TEST_F(ResourcesTest, AboutItemTextAndIconSizes) {
    wchar_t text[256] = {};
    // LoadStringW returns the number of characters copied and 0 when the string is missing, so the
    // string must exist and must not be empty.
    ASSERT_GT(LoadStringW(m_module, res::IDS_ABOUTBOX, text, 256), 0);
    EXPECT_EQ(std::wstring(text), Wide(res::kAboutBoxMenuText));

    // An icon group starts with a reserved word, a type word that is 1 for icons and a count,
    // followed by a 14-byte entry per image whose first byte is the width.
    Reader group = Resource(res::IDI_APP_ICON, MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    group.Word();
    EXPECT_EQ(group.Word(), 1); // icons
    const int count = group.Word();
    std::vector<int> sizes;
    for (int i = 0; i < count; ++i) {
        const int width = group.Byte();
        group.Skip(13); // height, colours, reserved, planes, bits, bytes, id
        // A width byte of 0 stands for 256 pixels because 256 does not fit in a byte; the sizes
        // must also appear in exactly this order.
        sizes.push_back(width == 0 ? 256 : width);
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48, 256}));
}

// The manifest asks for visual styles (common controls 6) and per-monitor DPI awareness, so that the dialogs
// scale through their dialog units on every monitor.
TEST_F(ResourcesTest, ManifestAsksForVisualStylesAndPerMonitorDpi) {
    // The manifest is read byte by byte to its end and searched for exact fragments, so a change
    // of spacing or attribute order in it fails these checks.
    Reader manifest = Resource(1, MAKEINTRESOURCEW(24)); // RT_MANIFEST
    std::string text;
    while (!manifest.AtEnd()) {
        text += static_cast<char>(manifest.Byte());
    }
    EXPECT_NE(text.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);
    // Systems that read dpiAwareness take the first value they know from the list, and the
    // dpiAware element with true/pm serves systems that ignore dpiAwareness.
    EXPECT_NE(text.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos);
    EXPECT_NE(text.find(">true/pm</dpiAware>"), std::string::npos);
}

} // namespace
