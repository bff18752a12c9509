// The main window's decisions, driven through a recording face as a Qt or Win32 window would drive them:
// the command table, the report, the selection, the check, launches, the help page and the watch.
#include "app/core/launch_messages.h"
#include "app/core/menu_bar.h"
#include "app/core/menu_fix.h"
#include "app/core/progress_panel.h"
#include "app/core/report_display.h"
#include "app/core/window_core.h"
#include "app/core/window_texts.h"
#include "platform/fake/recording_desktop.h"
#include "platform/file_path.h"
#include "platform/text/text_detection.h"
#include "quorvel/menu_checker.h"
#include "res/resource.h"
#include "support/engine_report.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace quorvel::app::core {
namespace {

namespace fs = std::filesystem;
using platform::LaunchFailure;
using platform::RecordingDesktop;

constexpr char kIntroduction[] =
    "Click \"Start Check\" to begin checking Commandmenu.txt.\r\n\r\n"
    "To check a menu with a different filename, click File/Select Menu to Check\r\n\r\n"
    "If you do not understand an error description given by the Quorvel, click the Help menu above.";

// Line 3 lacks a quotation mark and the group is never closed: two findings.
constexpr char kBrokenMenu[] = "\"1\" \"Chat\"\r\n{\r\n\t\"1\" \"Hello\" \"say hello\r\n";

class RecordingFace final : public WindowFace {
public:
    std::u16string lineBreak = u"\n";
    std::string installedHelpPage;
    std::vector<std::string> helpPagePlaces;
    std::function<std::optional<std::string>()> fileDialog = [] { return std::nullopt; };
    std::function<void()> aboutBox = [] {};
    std::function<bool()> fixDialog = [] { return false; };
    std::vector<std::pair<std::u16string, bool>> fixDialogs; // text, whether it could write

    std::optional<ReportView> report; // the last shown, its views into the report dropped
    std::optional<CheckProgressView> progress;
    std::map<WindowTimer, int> running; // timer -> period
    std::vector<std::u16string> errorBoxes;
    std::vector<int> ends;
    int aboutBoxes = 0;
    int previewsOpened = 0;
    std::vector<std::string> gameViews; // the file name of each reading given to the preview
    std::vector<std::pair<std::string, PreviewNotice>> previewNotices;

    std::u16string_view ReportLineBreak() const override { return lineBreak; }
    void ShowReport(const ReportView& view) override {
        report = view;
        report->report = {};
        report->shown = {};
    }
    void ShowCheckProgress(const CheckProgressView& shown) override { progress = shown; }
    void HideCheckProgress() override { progress.reset(); }
    void StartTimer(WindowTimer timer, int periodMs) override { running[timer] = periodMs; }
    void StopTimer(WindowTimer timer) override { running.erase(timer); }
    std::optional<std::string> RunFileDialog() override { return fileDialog(); }
    void RunAboutBox() override {
        ++aboutBoxes;
        aboutBox();
    }
    void RunErrorBox(std::u16string_view text) override { errorBoxes.emplace_back(text); }
    bool RunFixDialog(std::u16string_view text, bool canWrite) override {
        fixDialogs.emplace_back(text, canWrite);
        return fixDialog();
    }
    void EndDialog(int result) override { ends.push_back(result); }
    std::string InstalledHelpPage() const override { return installedHelpPage; }
    std::vector<std::string> HelpPagePlaces() const override { return helpPagePlaces; }
    bool OpenMenuPreview() override { return ++previewsOpened == 1; }
    void SetPreviewNotice(const std::string& fileName, PreviewNotice notice) override {
        previewNotices.emplace_back(fileName, notice);
    }
    void SetGameView(const std::string& fileName, const GameView&, const ReportEncoding& encoding) override {
        gameViews.push_back(fileName);
        previewEncoding = encoding;
    }
    void SetMenuTextEncoding(const ReportEncoding& encoding) override { previewEncoding = encoding; }
    void SetAutomaticGameText(const std::u16string& text) override { automaticGame = text; }
    ReportEncoding previewEncoding;
    std::u16string automaticGame;
};

using test::EngineReport;
using test::WriteFile;

std::string Bytes(const fs::path& path) {
    return platform::bytesFromPath(path);
}

// Each test runs in a fresh folder of its own, which is the current folder, and leaves the one before.
class WindowCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_startFolder = fs::current_path();
        fs::current_path(m_temp.path());
        folder = fs::current_path(); // as the system spells it
        core.OnInitDialog();
    }
    void TearDown() override { fs::current_path(m_startFolder); }

    // Ticks the check's timer as a face would until the check has ended.
    void WaitForCheck() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (core.IsChecking() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            core.OnTimer(WindowTimer::CheckProgress);
        }
        ASSERT_FALSE(core.IsChecking());
    }

    test::TempFolder m_temp{"quorvel-core"}; // outlives everything below, which may use its files
    fs::path folder;
    RecordingDesktop desktop;
    RecordingFace face;
    WindowCore core{face, desktop};

private:
    fs::path m_startFolder;
};

TEST_F(WindowCoreTest, StartShowsTheIntroductionAndWatchesForTheGame) {
    EXPECT_EQ(core.ReportText(), kIntroduction);
    ASSERT_TRUE(face.report);
    EXPECT_EQ(face.report->text, ReportDisplayText(kIntroduction));
    EXPECT_EQ(face.running, (std::map<WindowTimer, int>{{WindowTimer::GameWatch, 1000}}));
    EXPECT_EQ(core.MenuFiles().g_menuPath, "commandmenu.txt");
    EXPECT_EQ(core.MenuFiles().g_menuFileName, "commandmenu.txt");
}

// What one command leaves behind, in a few words.
std::string EffectOf(int id, bool (*issue)(WindowCore&, int)) {
    RecordingDesktop desktop;
    RecordingFace face;
    WindowCore core(face, desktop);
    core.OnInitDialog();
    const bool handled = issue(core, id);
    std::string effect = handled ? "" : "not handled";
    if (core.IsChecking()) {
        effect += "check";
    }
    for (const RecordingDesktop::Call& call : desktop.calls) {
        effect += call.operation + " " + call.argument;
    }
    if (!face.ends.empty()) {
        effect += "end " + std::to_string(face.ends.front());
    }
    if (face.aboutBoxes > 0) {
        effect += "about";
    }
    if (face.previewsOpened > 0) {
        effect += " preview";
    }
    if (!face.errorBoxes.empty()) {
        effect += "error box";
    }
    return effect;
}

// A button and a menu item with the same handler behave alike; before any selection both editor commands
// name commandmenu.txt. F1's ID_HELP is the window's own, on every face.
TEST_F(WindowCoreTest, CommandTable) {
    WriteFile(folder / "readme.html", "<p>pack</p>");
    const std::string helpPage = core.HelpPage();
    const std::pair<int, std::string> table[] = {
        {res::IDOK, "check"},
        {res::ID_FILE_STARTCHECK, "check"},
        {res::ID_FILE_SELECTMENUTOCHECK, ""}, // the file dialog was cancelled
        {res::IDC_OPEN_IN_NOTEPAD, "openInTextEditor commandmenu.txt"},
        {res::ID_FILE_OPENINNOTEPAD, "openInTextEditor commandmenu.txt"},
        {res::ID_FILE_FIXMENU, "error box"}, // there is no commandmenu.txt to read
        {res::IDCANCEL, "end 2"},
        {res::ID_FILE_EXIT, "end 2"},
        {res::ID_HELP_ABOUT, "about"},
        {res::ID_HELP_HELP, "openHelpPage " + helpPage},
        {res::IDC_SHOW_HELP, "openHelpPage " + helpPage},
        {res::ID_VIEW_MENUPREVIEW, "check preview"},
        {res::IDC_MENU_PREVIEW, "check preview"},
        {res::ID_HELP, "openHelpPage " + helpPage},
        {res::IDC_REPORT, "not handled"},
    };
    for (const auto& [id, effect] : table) {
        EXPECT_EQ(EffectOf(id, [](WindowCore& c, int command) { return c.OnCmdMsg(command); }), effect)
            << "command " << id;
        EXPECT_EQ(WindowCore::HandlesCommand(id), effect != "not handled") << "command " << id;
    }
}

// The system menu's About item: any identifier that is 16 once its low four bits are cleared. Every other
// command (SC_CLOSE among them) is the system's.
TEST_F(WindowCoreTest, SystemMenuAboutItem) {
    const std::pair<unsigned, std::string> table[] = {
        {16, "about"},       {17, "about"},       {31, "about"},
        {15, "not handled"}, {32, "not handled"}, {0xF060, "not handled"},
    };
    for (const auto& [id, effect] : table) {
        EXPECT_EQ(EffectOf(static_cast<int>(id),
                           [](WindowCore& c, int command) {
                               return c.OnSysCommand(static_cast<unsigned>(command));
                           }),
                  effect)
            << "system command " << id;
    }
}

TEST_F(WindowCoreTest, EnterChecksAndEscapeEnds) {
    core.OnKeyDown(DialogKey::Enter);
    EXPECT_TRUE(core.IsChecking());
    WaitForCheck();
    EXPECT_TRUE(face.ends.empty());
    WriteFile(folder / "readme.html", "<p>pack</p>");
    core.OnKeyDown(DialogKey::F1);
    EXPECT_EQ(desktop.calls.back(), (RecordingDesktop::Call{"openHelpPage", core.HelpPage()}));
    core.OnKeyDown(DialogKey::Escape);
    EXPECT_EQ(face.ends, std::vector<int>{res::IDCANCEL});
}

// Escape right after an Alt key that opened no menu backs out of that key, not out of the program; any
// other key, a command, or a second Escape, and Escape ends the window again.
TEST_F(WindowCoreTest, EscapeAfterAnAltKeyThatOpenedNoMenu) {
    struct Case {
        const char* name;
        std::vector<std::optional<char32_t>> before; // Alt with a letter, or nothing for another key
        int escapes;
        bool ends;
    };
    const Case cases[] = {
        {"Escape alone", {}, 1, true},
        {"after Alt+X", {U'x'}, 1, false},
        {"twice after Alt+X", {U'x'}, 2, true},
        {"after Alt+F, which opened File", {U'f'}, 1, true},
        {"after Alt+X and another key", {U'x', std::nullopt}, 1, true},
    };
    for (const Case& c : cases) {
        RecordingFace caseFace;
        WindowCore caseCore(caseFace, desktop);
        for (const auto& key : c.before) {
            if (key) {
                caseCore.OnMenuKey(*key);
            } else {
                caseCore.OnKeyDown(DialogKey::Other);
            }
        }
        for (int i = 0; i < c.escapes; ++i) {
            caseCore.OnKeyDown(DialogKey::Escape);
        }
        EXPECT_EQ(!caseFace.ends.empty(), c.ends) << c.name;
    }
}

// The menu bar every face builds, and the menu each Alt key opens.
TEST(MenuBarTest, TitlesAndAccessKeys) {
    EXPECT_EQ(MenuBarTitles(), (std::vector<std::string_view>{"File", "View", "Game", "Encoding", "Help"}));
    const std::pair<char32_t, std::optional<std::size_t>> keys[] = {
        {U'f', 0}, {U'F', 0}, {U'v', 1}, {U'g', 2}, {U'E', 3}, {U'h', 4}, {U'x', std::nullopt}, {U'1', {}},
    };
    for (const auto& [letter, menu] : keys) {
        EXPECT_EQ(MenuForAccessKey(letter), menu) << static_cast<char>(letter);
    }
}

// The progress panel lies inside the report box, its parts inside it, one below the other.
TEST(ProgressPanelTest, PartsInsideThePanelOverTheReport) {
    const res::DialogRect report = res::main_dialog::kReport;
    const ProgressPanelPlace place = ProgressPanelIn(report);
    const auto inside = [](const res::DialogRect& inner, const res::DialogRect& outer) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.cx <= outer.x + outer.cx &&
               inner.y + inner.cy <= outer.y + outer.cy && inner.cx > 0 && inner.cy > 0;
    };
    EXPECT_TRUE(inside(place.panel, report));
    for (const res::DialogRect& part : {place.text, place.bar, place.cancel}) {
        EXPECT_TRUE(inside(part, place.panel));
    }
    EXPECT_LE(place.text.y + place.text.cy, place.bar.y);
    EXPECT_LE(place.bar.y + place.bar.cy, place.cancel.y);
    // Centred over the box.
    EXPECT_LE(std::abs((place.panel.x * 2 + place.panel.cx) - (report.x * 2 + report.cx)), 1);
}

TEST_F(WindowCoreTest, CheckShowsTheEnginesReport) {
    WriteFile(folder / "commandmenu.txt", kBrokenMenu);
    const std::string expected = EngineReport(Bytes(folder / "commandmenu.txt"), "commandmenu.txt");
    ASSERT_NE(expected.find("Line: 3"), std::string::npos);

    for (int run = 0; run < 2; ++run) {
        core.OnStartCheck();
        EXPECT_TRUE(face.running.contains(WindowTimer::CheckProgress));
        WaitForCheck();
        EXPECT_EQ(core.ReportText(), expected);
        EXPECT_EQ(face.report->text, ReportDisplayText(expected));
        EXPECT_FALSE(face.running.contains(WindowTimer::CheckProgress));
        EXPECT_FALSE(face.progress);
        ASSERT_TRUE(core.LastGameView());
    }
}

// The report box ends with what the game makes of the file, under the line report and never below "No
// errors found.": real menus the game crashes on or cuts off, and a CUSTOM button that crashes it.
TEST_F(WindowCoreTest, ReportEndsWithWhatTheGameMakesOfTheFile) {
    const fs::path corpus = QUORVEL_REAL_CORPUS_DIR;
    const auto Contents = [](const fs::path& file) { return fs::exists(file) ? test::ReadFile(file) : ""; };
    struct Row {
        std::string menu;
        std::vector<std::string> lines; // in this order after the heading
    };
    const std::vector<Row> rows = {
        {Contents(corpus / "pzwboy__Counter-Strike__cstrike__commandmenu.txt"),
         {"Line 204, error: The game crashes here: this } closes a menu where none is open"}},
        {Contents(corpus / "hXR16F__Counter-Strike-1.6-Command-Menu__files__cstrike__commandmenu.txt"),
         {"Line 464, error: The game makes no submenu here",
          "Line 467, error: The game stops reading after this }"}},
        {"CUSTOM \"1\" \"Team\" \"!CHOOSETEAM\"\n{\n\"1\" \"T\" \"jointeam 1\"\n}\n",
         {"Line 1, error: The game crashes here: it does not know the CUSTOM button \"!CHOOSETEAM\""}},
    };
    for (const Row& row : rows) {
        if (row.menu.empty()) {
            GTEST_SKIP() << "the real menu files are not here: " << corpus;
        }
        WriteFile(folder / "commandmenu.txt", row.menu);
        core.OnStartCheck();
        WaitForCheck();
        const std::string report = core.ReportText();
        const std::size_t heading = report.find("\r\nWhat the game makes of this file:\r\n");
        ASSERT_NE(heading, std::string::npos) << report;
        EXPECT_EQ(report.find("No errors found."), std::string::npos) << report;
        std::size_t at = heading;
        for (const std::string& line : row.lines) {
            at = report.find("\r\n" + line, at);
            ASSERT_NE(at, std::string::npos) << line << "\n" << report.substr(heading);
        }
        // The line report above it is the engine's, byte for byte, without its last line.
        const std::string lines = EngineReport(Bytes(folder / "commandmenu.txt"), "commandmenu.txt");
        EXPECT_TRUE(report.starts_with(lines.substr(0, lines.rfind("\r\nNo errors found.")))) << report;
        EXPECT_EQ(face.report->text, ReportDisplayText(report));
    }
}

// A Windows edit control breaks lines at CR LF only; the core gives each face its own.
TEST_F(WindowCoreTest, ReportInTheFacesLineBreaks) {
    face.lineBreak = u"\r\n";
    core.replace("a\r\nb\nc");
    core.refresh();
    EXPECT_EQ(face.report->text, u"a\r\nb\r\nc");
}

TEST_F(WindowCoreTest, SelectionNamesTheFileAndMovesTheCurrentFolder) {
    const fs::path chosen = folder / "pack" / "my menu.txt";
    WriteFile(chosen, kBrokenMenu);
    face.fileDialog = [&] { return std::optional(Bytes(chosen)); };
    core.OnCmdMsg(res::ID_FILE_SELECTMENUTOCHECK);

    EXPECT_EQ(core.MenuFiles().g_menuPath, Bytes(chosen));
    EXPECT_EQ(core.MenuFiles().g_menuFileName, "my menu.txt");
    EXPECT_EQ(core.ReportText(), "New Menu file selected:\r\n" + Bytes(chosen) +
                                     "\r\n\r\nClick \"Start Check\" to begin checking this menu.");
    EXPECT_EQ(fs::current_path(), folder / "pack");

    // The button passes the full path, the menu item the bare name, which the current folder completes.
    core.OnCmdMsg(res::IDC_OPEN_IN_NOTEPAD);
    core.OnCmdMsg(res::ID_FILE_OPENINNOTEPAD);
    EXPECT_EQ(desktop.calls, (std::vector<RecordingDesktop::Call>{{"openInTextEditor", Bytes(chosen)},
                                                                  {"openInTextEditor", "my menu.txt"}}));

    core.OnStartCheck();
    WaitForCheck();
    EXPECT_EQ(core.ReportText(), EngineReport(Bytes(chosen), "my menu.txt"));
}

// Names travel as bytes (UTF-8 on Windows): a folder and a file named outside any one code page are
// selected, made the current folder and checked as they are.
TEST_F(WindowCoreTest, SelectionKeepsEveryLetterOfTheName) {
    const fs::path pack = folder / fs::path(u8"pack \u00E9\u0416\u4E2D");
    WriteFile(pack / fs::path(u8"men\u00FC.txt"), kBrokenMenu);
    const char separator = static_cast<char>(fs::path::preferred_separator);
    const std::string chosen =
        Bytes(folder) + separator + "pack \xC3\xA9\xD0\x96\xE4\xB8\xAD" + separator + "men\xC3\xBC.txt";
    core.SelectMenu(chosen);
    EXPECT_EQ(core.MenuFiles().g_menuPath, chosen);
    EXPECT_EQ(core.MenuFiles().g_menuFileName, "men\xC3\xBC.txt");
    EXPECT_EQ(fs::current_path(), pack);
    core.OnStartCheck();
    WaitForCheck();
    EXPECT_NE(core.ReportText().find("Line: 3"), std::string::npos) << core.ReportText();
}

// A double-click on a finding's line opens the checked menu in the editor at that line; on any other line
// the box keeps the click. A failed editor says so as every launch does.
TEST_F(WindowCoreTest, DoubleClickOnAFindingOpensTheEditorAtItsLine) {
    const fs::path chosen = folder / "pack" / "my menu.txt";
    WriteFile(chosen, kBrokenMenu);
    core.SelectMenu(Bytes(chosen));
    core.OnStartCheck();
    WaitForCheck();
    const std::string& report = core.ReportText();
    const std::size_t shownLine = report.find("\nLine 3 >>>:");
    ASSERT_NE(shownLine, std::string::npos) << report;
    const std::string_view before(report.data(), shownLine + 1);
    const auto reportLine = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));

    desktop.calls.clear();
    EXPECT_FALSE(core.OnReportDoubleClick(0));
    EXPECT_TRUE(desktop.calls.empty());
    EXPECT_TRUE(core.OnReportDoubleClick(reportLine));
    EXPECT_EQ(desktop.calls, (std::vector<RecordingDesktop::Call>{{"startTextEditorAt", Bytes(chosen) + ":3"}}));

    desktop.textEditorFailure = LaunchFailure::NotStarted("gedit", ENOENT);
    EXPECT_TRUE(core.OnReportDoubleClick(reportLine - 1)); // the previous line, in the same block
    EXPECT_EQ(face.errorBoxes,
              (std::vector<std::u16string>{ReportDisplayText(LaunchFailureMessage(
                  LaunchPurpose::TextEditor, Bytes(chosen), *desktop.textEditorFailure))}));
}

// A file that does not exist yet can be chosen; a relative name is taken from the current folder.
TEST_F(WindowCoreTest, SelectionOfAMissingFileByRelativeName) {
    core.SelectMenu("(all files)");
    EXPECT_EQ(core.MenuFiles().g_menuPath, Bytes(folder / "(all files)"));
    EXPECT_EQ(core.MenuFiles().g_menuFileName, "(all files)");
    EXPECT_EQ(fs::current_path(), folder);
}

TEST_F(WindowCoreTest, CancelledSelectionChangesNothing) {
    for (const std::optional<std::string>& answer :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        face.fileDialog = [&] { return answer; };
        core.OnSelectMenuToCheck();
        EXPECT_EQ(core.ReportText(), kIntroduction);
        EXPECT_EQ(core.MenuFiles().g_menuPath, "commandmenu.txt");
        EXPECT_EQ(fs::current_path(), folder);
    }
}

// Help opens the menu pack's readme.html when the current folder has one, else the program's own page,
// and when there is none of either the pack's name all the same.
TEST_F(WindowCoreTest, HelpPageFromTheCurrentFolderElseTheInstalledOne) {
    const std::string installed = Bytes(folder / "share" / "readme.html");
    WriteFile(folder / "share" / "readme.html", "<p>installed</p>");
    const std::string packPage = Bytes(folder / "readme.html");
    EXPECT_EQ(core.HelpPage(), packPage);
    face.installedHelpPage = installed;
    EXPECT_EQ(core.HelpPage(), installed);
    WriteFile(folder / "readme.html", "<p>pack</p>");
    EXPECT_EQ(core.HelpPage(), packPage);

    // After a selection the chosen file's folder is asked.
    WriteFile(folder / "other" / "commandmenu.txt", "");
    core.SelectMenu(Bytes(folder / "other" / "commandmenu.txt"));
    core.OnHelpReadme();
    EXPECT_EQ(desktop.calls.back(), (RecordingDesktop::Call{"openHelpPage", installed}));
}

// No help page at all: the user learns that the program's own is not installed and where pages were looked
// for, and no browser is sent to a file that never existed.
TEST_F(WindowCoreTest, MissingHelpPageSaysSoAndWhere) {
    face.helpPagePlaces = {"/opt/quorvel/share/quorvel/readme.html", "/src/res/readme.html"};
    core.OnKeyDown(DialogKey::F1);
    core.OnCmdMsg(res::ID_HELP_HELP);
    for (const RecordingDesktop::Call& call : desktop.calls) {
        EXPECT_NE(call.operation, "openHelpPage");
    }
    ASSERT_EQ(face.errorBoxes.size(), 2u);
    const std::u16string& text = face.errorBoxes[0];
    for (const std::string& part : {std::string("help page is not installed"), Bytes(folder / "readme.html"),
                                    face.helpPagePlaces[0], face.helpPagePlaces[1]}) {
        EXPECT_NE(text.find(ReportDisplayText(part)), std::u16string::npos) << part;
    }
}

#ifndef _WIN32
// A read that fails is never reported as a clean file: the report says that the file could not be read,
// and why. (Under Wine the path names a file of the Windows drive, which reads.)
TEST_F(WindowCoreTest, AReadFailureIsNeverReportedClean) {
    if (!fs::exists("/proc/self/mem")) {
        GTEST_SKIP() << "this system has no /proc/self/mem, whose reading fails";
    }
    core.SelectMenu("/proc/self/mem");
    core.OnStartCheck();
    WaitForCheck();
    EXPECT_EQ(core.ReportText().find("No errors found."), std::string::npos) << core.ReportText();
    EXPECT_NE(core.ReportText().find("The file could not be read: Input/output error."), std::string::npos)
        << core.ReportText();
}
#endif

// Alt+F4 closes the window itself where no window manager takes the key, a running check cancelled.
TEST_F(WindowCoreTest, AltF4EndsTheWindow) {
    core.OnKeyDown(DialogKey::AltF4);
    EXPECT_EQ(face.ends, std::vector<int>{res::IDCANCEL});
}

struct LaunchCase {
    const char* name;
    int command;
    int undecidedLooks;
    std::optional<LaunchFailure> failure;
    LaunchPurpose purpose;
};

// Every launch that fails shows an error box, also one whose failure is known only a moment later; while
// an outcome is open the face ticks the launch timer.
TEST_F(WindowCoreTest, FailedLaunchShowsAnErrorBox) {
    WriteFile(folder / "readme.html", "<p>pack</p>");
    const LaunchCase cases[] = {
        {"button, no launcher", res::IDC_OPEN_IN_NOTEPAD, 0, LaunchFailure::NotStarted("xdg-open", ENOENT),
         LaunchPurpose::TextEditor},
        {"menu item, known a moment later", res::ID_FILE_OPENINNOTEPAD, 3,
         LaunchFailure::Ended("xdg-open", 3), LaunchPurpose::TextEditor},
        {"help, viewer ends badly", res::ID_HELP_HELP, 2, LaunchFailure::Ended("viewer", 1),
         LaunchPurpose::HelpPage},
        {"works after a moment", res::IDC_OPEN_IN_NOTEPAD, 3, std::nullopt, LaunchPurpose::TextEditor},
    };
    for (const LaunchCase& c : cases) {
        RecordingDesktop launchDesktop;
        launchDesktop.undecidedLooks = c.undecidedLooks;
        launchDesktop.textEditorFailure = c.failure;
        launchDesktop.helpPageFailure = c.failure;
        RecordingFace launchFace;
        WindowCore launchCore(launchFace, launchDesktop);
        launchCore.OnCmdMsg(c.command);
        EXPECT_EQ(launchFace.running.contains(WindowTimer::LaunchFollow), c.undecidedLooks > 0) << c.name;
        for (int tick = 0; tick < 10 && launchFace.running.contains(WindowTimer::LaunchFollow); ++tick) {
            launchCore.OnTimer(WindowTimer::LaunchFollow);
        }
        EXPECT_FALSE(launchFace.running.contains(WindowTimer::LaunchFollow)) << c.name;
        std::vector<std::u16string> expected;
        if (c.failure) {
            const std::string target =
                c.purpose == LaunchPurpose::HelpPage ? launchCore.HelpPage() : std::string("commandmenu.txt");
            expected.push_back(ReportDisplayText(LaunchFailureMessage(c.purpose, target, *c.failure)));
        }
        EXPECT_EQ(launchFace.errorBoxes, expected) << c.name;
    }
}

// The watch asks the desktop each tick; how titles match is the desktop's, tested against real windows.
TEST_F(WindowCoreTest, GameWindowEndsTheWindow) {
    core.OnTimer(WindowTimer::GameWatch);
    EXPECT_TRUE(face.ends.empty());
    EXPECT_EQ(desktop.calls.back(), (RecordingDesktop::Call{"findTopLevelWindow", "Counter-Strike"}));
    desktop.windowTitles = {"editor", "Counter-Strike"};
    core.OnTimer(WindowTimer::GameWatch);
    EXPECT_EQ(face.ends, std::vector<int>{res::IDCANCEL});
}

// A close that arrives while a nested dialog is open ends the window once that dialog has closed, and
// only once.
TEST_F(WindowCoreTest, EndWaitsForTheNestedDialog) {
    desktop.windowTitles = {"Counter-Strike"};
    bool endedWhileOpen = true;
    auto tickInside = [&] {
        core.OnTimer(WindowTimer::GameWatch);
        core.OnTimer(WindowTimer::GameWatch);
        endedWhileOpen = !face.ends.empty();
        EXPECT_TRUE(core.IsEndPending());
    };
    face.aboutBox = tickInside;
    core.OnCmdMsg(res::ID_HELP_ABOUT);
    EXPECT_FALSE(endedWhileOpen);
    EXPECT_EQ(face.ends, std::vector<int>{res::IDCANCEL});

    face.ends.clear();
    face.fileDialog = [&] {
        tickInside();
        return std::optional<std::string>("chosen.txt");
    };
    core.OnSelectMenuToCheck();
    EXPECT_FALSE(endedWhileOpen);
    EXPECT_EQ(face.ends, std::vector<int>{res::IDCANCEL});
}

// Automatic reads bytes that are not UTF-8 in the code page found for them; a chosen code page reads every
// byte above 0x7F in it, and UTF-8 alone marks such bytes.
TEST_F(WindowCoreTest, EncodingChoiceRereadsTheReport) {
    core.replace("caf\xC3\xA9 \xC8");
    core.refresh();
    EXPECT_EQ(face.report->encoding.utf8First, true);
    EXPECT_TRUE(face.report->automatic.starts_with(u"Automatic ("));
    core.OnEncoding(TextEncoding::Windows1250);
    EXPECT_EQ(face.report->encoding, (ReportEncoding{false, TextEncoding::Windows1250}));
    EXPECT_EQ(face.report->text, u"caf\u0102\u00A9 \u010C");
    core.OnEncoding(TextEncoding::Utf8);
    EXPECT_EQ(face.report->text, u"caf\u00E9 <xC8>");
    EXPECT_EQ(core.EncodingChoice(), TextEncoding::Utf8);
}

// A menu in Windows-1251 with nothing to report quotes none of its lines: the code page is found in the
// menu itself, and the preview reads its texts as the report box would.
TEST_F(WindowCoreTest, PreviewReadsTheMenuInTheCodePageFoundForIt) {
    constexpr char kRussianMenu[] =
        "\"1\" \"\xCA\xF3\xEF\xE8\xF2\xFC \xEE\xF0\xF3\xE6\xE8\xE5\" \"buy\"\n"
        "\"2\" \"\xC1\xF0\xEE\xED\xE5\xE6\xE8\xEB\xE5\xF2 \xE8 \xF8\xEB\xE5\xEC\" \"vesthelm\"\n"
        "\"3\" \"\xC2\xFB\xE1\xF0\xE0\xF2\xFC \xEA\xEE\xEC\xE0\xED\xE4\xF3\" \"chooseteam\"\n"
        "\"4\" \"\xD1\xEA\xE0\xE7\xE0\xF2\xFC \xE2\xF1\xE5\xEC \xEF\xF0\xE8\xE2\xE5\xF2\" \"say privet\"\n";
    if (platform::detectLegacyEncoding(kRussianMenu) != "WINDOWS-1251") {
        GTEST_SKIP() << "no detector of code pages on this system";
    }
    WriteFile(folder / "commandmenu.txt", kRussianMenu);
    core.OnViewMenuPreview();
    WaitForCheck();
    ASSERT_EQ(face.gameViews.size(), 1u);
    EXPECT_EQ(face.previewEncoding, (ReportEncoding{true, TextEncoding::Windows1251}));
    EXPECT_EQ(face.report->encoding, face.previewEncoding);
    EXPECT_EQ(core.MenuTextEncoding(), face.previewEncoding);
    // A choice under Encoding reaches the preview too.
    core.OnEncoding(TextEncoding::Koi8R);
    EXPECT_EQ(face.previewEncoding, (ReportEncoding{false, TextEncoding::Koi8R}));
}

// A Russian line in capitals, saved in Windows-1251, with no choice made: the detector takes such bytes
// for KOI8-R, and Windows-1251 is what they read as, whatever the system's code page.
TEST_F(WindowCoreTest, CyrillicCapitalsReadAsWindows1251) {
    core.replace("Line 1 >>>: \"1\" \"\xCF\xCE\xD1\xD2\xD0\xCE\xC8\xD2\xDC \xC2\xD5\xCE\xC4\"");
    core.refresh();
    EXPECT_EQ(face.report->text,
              u"Line 1 >>>: \"1\" \"\u041F\u041E\u0421\u0422\u0420\u041E\u0418\u0422\u042C "
              u"\u0412\u0425\u041E\u0414\"");
    EXPECT_EQ(face.report->automatic, u"Automatic (Windows-1251)");
}

struct SystemCodePageCase {
    const char*
        system; // the system's code page the case holds for, as systemLegacyEncoding names it; null: any
    std::string report;
    std::u16string shown;
};

using SystemCodePage = WindowCoreTest;

// With no choice made, menu text shows in its own letters: in the code page the detector finds where it
// can tell, else in the system's own, as the user's other programs read it, else in Windows-1252. Under
// Wine the system's code page follows the locale, and the tests run once more on a Russian and on a
// Chinese system.
TEST_F(SystemCodePage, MenuTextShowsInItsLettersWithNoChoiceMade) {
    const std::string system = platform::systemLegacyEncoding().value_or("");
    SCOPED_TRACE("the system's code page: " + (system.empty() ? std::string("none") : system));
    const std::string shortGbk = "Line 1 >>>: \"1\" \"\xB9\xBA\xC2\xF2\xCE\xE4\xC6\xF7\"";
    const SystemCodePageCase cases[] = {
        // A Russian menu in Windows-1251, on any system.
        {nullptr,
         "\"1\" \"\xCA\xF3\xEF\xE8\xF2\xFC \xEE\xF0\xF3\xE6\xE8\xE5\" \"buy\"\n"
         "\"2\" \"\xC1\xF0\xEE\xED\xE5\xE6\xE8\xEB\xE5\xF2 \xE8 \xF8\xEB\xE5\xEC\" \"vesthelm\"\n"
         "\"3\" \"\xC2\xFB\xE1\xF0\xE0\xF2\xFC \xEA\xEE\xEC\xE0\xED\xE4\xF3\" \"chooseteam\"\n",
         u"\"1\" \"\u041A\u0443\u043F\u0438\u0442\u044C \u043E\u0440\u0443\u0436\u0438\u0435\" \"buy\""},
        // A Chinese menu in GBK, long enough for the detector.
        {nullptr, test::ReadFile(fs::path(QUORVEL_TEST_DATA_DIR) / "code_pages" / "gbk.txt"),
         u"\"1\" \"\u8D2D\u4E70\u6B66\u5668\" \"say_team 1\""},
        // 购买武器 alone, which the detector cannot tell: GBK on a Chinese system, Windows-1252 elsewhere.
        {"WINDOWS-936", shortGbk, u"\"\u8D2D\u4E70\u6B66\u5668\""},
        {"WINDOWS-1251", shortGbk, u"\"\u2116\u0454\u0412\u0442\u041E\u0434\u0416\u0447\""},
        {"WINDOWS-1252", shortGbk, u"\"\u00B9\u00BA\u00C2\u00F2\u00CE\u00E4\u00C6\u00F7\""},
        {"", shortGbk, u"\"\u00B9\u00BA\u00C2\u00F2\u00CE\u00E4\u00C6\u00F7\""},
    };
    for (const SystemCodePageCase& c : cases) {
        if (c.system != nullptr && c.system != system) {
            continue;
        }
        core.replace(c.report);
        core.refresh();
        EXPECT_NE(face.report->text.find(c.shown), std::u16string::npos) << c.report;
    }
}

TEST_F(WindowCoreTest, MenuPreviewIsFilledByACheck) {
    WriteFile(folder / "commandmenu.txt", kBrokenMenu);
    core.OnViewMenuPreview();
    EXPECT_TRUE(core.IsChecking());
    WaitForCheck();
    EXPECT_EQ(face.gameViews, std::vector<std::string>{"commandmenu.txt"});
    // Opened again, it keeps what it shows and starts no check.
    core.OnViewMenuPreview();
    EXPECT_FALSE(core.IsChecking());
    EXPECT_EQ(face.gameViews.size(), 1u);
}

// A menu is read as the game of its folder, or of the settings file there; a CUSTOM button Team Fortress
// alone knows crashes Counter-Strike (and the published SDK) when a submenu follows it.
TEST_F(WindowCoreTest, MenuIsReadAsItsFoldersGame) {
    const std::string menu = "CUSTOM \"1\" \"Spy\" \"!SPY\"\n{\n\"1\" \"A\" \"say a\"\n}\n";
    struct Case {
        std::string folder;
        std::string settings; // the .quorvel beside the menu, if any
        std::string_view game;
        bool crashes;
    };
    for (const Case& c :
         {Case{"cstrike", "", "cstrike", true}, Case{"tfc", "", "tfc", false},
          Case{"cstrike_settings", "game=tfc\n", "tfc", false}, Case{"mymenus", "", "generic", true}}) {
        const fs::path chosen = folder / c.folder / "commandmenu.txt";
        WriteFile(chosen, menu);
        if (!c.settings.empty()) {
            WriteFile(folder / c.folder / ".quorvel", c.settings);
        }
        face.fileDialog = [&] { return std::optional(Bytes(chosen)); };
        core.OnCmdMsg(res::ID_FILE_SELECTMENUTOCHECK);
        EXPECT_EQ(core.MenuGame().name, c.game) << c.folder;
        core.OnStartCheck();
        WaitForCheck();
        ASSERT_TRUE(core.LastGameView()) << c.folder;
        EXPECT_EQ(core.LastGameView()->reading.profile->name, c.game) << c.folder;
        EXPECT_EQ(core.LastGameView()->reading.end == engine::game::GameReadEnd::Crash, c.crashes)
            << c.folder;
    }
}

// The Game menu: Automatic names the game the folder gives; a game chosen reads the menu checked before
// again as that game, and Automatic again as the folder's.
TEST_F(WindowCoreTest, GameChoiceReadsTheMenuAgainAsThatGame) {
    const fs::path chosen = folder / "cstrike" / "commandmenu.txt";
    WriteFile(chosen, "CUSTOM \"1\" \"Spy\" \"!SPY\"\n{\n\"1\" \"A\" \"say a\"\n}\n");
    face.fileDialog = [&] { return std::optional(Bytes(chosen)); };
    core.OnCmdMsg(res::ID_FILE_SELECTMENUTOCHECK);
    EXPECT_EQ(face.automaticGame, u"Automatic (from the folder): Counter-Strike");
    EXPECT_EQ(GameMenuChoices().front(), nullptr);
    EXPECT_EQ(GameMenuChoices().size(), engine::game::GameProfiles().size() + 1);

    core.OnGameChoice(engine::game::FindGameProfile("tfc")); // nothing checked yet: nothing to read again
    EXPECT_FALSE(core.IsChecking());
    core.OnStartCheck();
    WaitForCheck();
    EXPECT_EQ(core.LastGameView()->reading.profile->name, "tfc");
    EXPECT_EQ(core.ReportText().find("crash"), std::string::npos) << core.ReportText();

    core.OnGameChoice(nullptr);
    EXPECT_TRUE(core.IsChecking());
    WaitForCheck();
    EXPECT_EQ(core.LastGameView()->reading.profile->name, "cstrike");
    EXPECT_NE(core.ReportText().find("crash"), std::string::npos) << core.ReportText();
    EXPECT_EQ(face.gameViews.size(), 2u);
}

#ifndef _WIN32
// A check of a pipe nobody writes to shows its progress after half a second; Escape cancels the check, not
// the window, and the report says it was cancelled.
// File/Fix Menu...: the changes line by line, written only when the user agrees, the old text kept, and the
// report of a new check of the fixed file.
TEST_F(WindowCoreTest, FixMenuShowsTheChangesWritesThemAndChecksAgain) {
    const std::string broken = "\"1\" \"Hi\" \"say hi\n\"2\" \"Bye\" \"say bye\"\n";
    WriteFile(folder / "commandmenu.txt", broken);
    core.OnCmdMsg(res::ID_FILE_FIXMENU);
    ASSERT_EQ(face.fixDialogs.size(), 1U);
    EXPECT_TRUE(face.fixDialogs[0].second);
    EXPECT_EQ(face.fixDialogs[0].first,
              ReportDisplayText("1 fix for commandmenu.txt. Write it? The old text is kept "
                                "as commandmenu.txt.bak.\r\n\r\n"
                                "Line 1: Close the quotation mark\r\n"
                                "    before: \"1\" \"Hi\" \"say hi\r\n"
                                "    after:  \"1\" \"Hi\" \"say hi\"\r\n"));
    EXPECT_EQ(test::ReadFile(folder / "commandmenu.txt"), broken); // not agreed: nothing written
    EXPECT_FALSE(fs::exists(folder / "commandmenu.txt.bak"));
    EXPECT_FALSE(core.IsChecking());

    face.fixDialog = [] { return true; };
    core.OnCmdMsg(res::ID_FILE_FIXMENU);
    EXPECT_EQ(test::ReadFile(folder / "commandmenu.txt"),
              "\"1\" \"Hi\" \"say hi\"\n\"2\" \"Bye\" \"say bye\"\n");
    EXPECT_EQ(test::ReadFile(folder / "commandmenu.txt.bak"), broken);
    WaitForCheck();
    EXPECT_EQ(core.ReportText(), EngineReport(Bytes(folder / "commandmenu.txt"), "commandmenu.txt"));
    EXPECT_TRUE(face.errorBoxes.empty());

    // Nothing left to fix: the dialog only informs, and nothing is written whatever the answer.
    core.OnCmdMsg(res::ID_FILE_FIXMENU);
    ASSERT_EQ(face.fixDialogs.size(), 3U);
    EXPECT_FALSE(face.fixDialogs[2].second);
    EXPECT_EQ(test::ReadFile(folder / "commandmenu.txt.bak"), broken);
    EXPECT_FALSE(core.IsChecking());
}

TEST_F(WindowCoreTest, FixMenuWritesNothingOverAChangedOrUnwritableFile) {
    const std::string broken = "\"1\" \"Hi\" \"say hi\n";
    WriteFile(folder / "commandmenu.txt", broken);
    // An editor saves the file while the dialog is open.
    face.fixDialog = [&] {
        WriteFile(folder / "commandmenu.txt", "\"1\" \"Hi\" \"say hello\n");
        return true;
    };
    core.OnCmdMsg(res::ID_FILE_FIXMENU);
    EXPECT_EQ(test::ReadFile(folder / "commandmenu.txt"), "\"1\" \"Hi\" \"say hello\n");
    ASSERT_EQ(face.errorBoxes.size(), 1U);
    EXPECT_EQ(face.errorBoxes[0], u"commandmenu.txt changed since Fix Menu read it; nothing was written.");

    WriteFile(folder / "commandmenu.txt", broken);
    fs::create_directory(folder / "commandmenu.txt.bak"); // the old text cannot be kept
    face.fixDialog = [] { return true; };
    core.OnCmdMsg(res::ID_FILE_FIXMENU);
    EXPECT_EQ(test::ReadFile(folder / "commandmenu.txt"), broken);
    ASSERT_EQ(face.errorBoxes.size(), 2U);
    EXPECT_TRUE(
        face.errorBoxes[1].starts_with(u"The fixes were not written to commandmenu.txt: cannot keep the old "
                                       u"text in commandmenu.txt.bak"));
    EXPECT_TRUE(face.errorBoxes[1].ends_with(u"The file is as it was."));
    EXPECT_FALSE(core.IsChecking());
}

TEST_F(WindowCoreTest, LongCheckShowsProgressAndEscapeCancelsIt) {
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    auto now = std::chrono::steady_clock::now();
    core.SetClock([&] { return now; });
    core.SelectMenu(Bytes(folder / "pipe"));
    core.OnStartCheck();
    core.OnTimer(WindowTimer::CheckProgress);
    EXPECT_FALSE(face.progress);
    now += std::chrono::milliseconds(600);
    core.OnTimer(WindowTimer::CheckProgress);
    ASSERT_TRUE(face.progress);
    EXPECT_EQ(face.progress->text, u"Checking pipe:\n0 bytes read");
    EXPECT_FALSE(face.progress->permille);

    core.OnKeyDown(DialogKey::Escape);
    EXPECT_TRUE(face.ends.empty());
    WaitForCheck();
    EXPECT_FALSE(face.progress);
    EXPECT_NE(core.ReportText().find("Check cancelled after 0 bytes"), std::string::npos);
}

// The preview waits for a running check and says so; after a cancelled check it says that the check was
// cancelled and runs nothing behind the user's back, until the user asks for the check again.
TEST_F(WindowCoreTest, MenuPreviewAfterACancelledCheckOffersToCheckAgain) {
    using Notice = std::pair<std::string, PreviewNotice>;
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    core.SelectMenu(Bytes(folder / "pipe"));
    core.OnViewMenuPreview();
    ASSERT_TRUE(core.IsChecking());
    EXPECT_EQ(face.previewNotices, std::vector<Notice>{Notice("pipe", PreviewNotice::Checking)});
    core.OnKeyDown(DialogKey::Escape);
    WaitForCheck();
    EXPECT_EQ(face.previewNotices.back(), Notice("pipe", PreviewNotice::Cancelled));

    face.previewNotices.clear();
    core.OnViewMenuPreview();
    EXPECT_FALSE(core.IsChecking());
    EXPECT_EQ(face.previewNotices, std::vector<Notice>{Notice("pipe", PreviewNotice::Cancelled)});

    // Checked again to its end (a file now), the preview gets the reading.
    fs::remove(folder / "pipe");
    WriteFile(folder / "pipe", kBrokenMenu);
    core.OnCmdMsg(res::IDOK);
    WaitForCheck();
    EXPECT_EQ(face.gameViews, std::vector<std::string>{"pipe"});
}
#endif

// Past the changes the window lists, the rest are counted, in the singular for one.
TEST(FixProposalTextTest, CountsTheChangesItDoesNotList) {
    const struct {
        std::size_t unlisted;
        const char* last;
    } cases[] = {
        {1, "\r\n... and 1 more change (quorvel-check -f diff lists them all).\r\n"},
        {2, "\r\n... and 2 more changes (quorvel-check -f diff lists them all).\r\n"},
    };
    for (const auto& c : cases) {
        FixProposal proposal;
        proposal.fixCount = kMaxListedChanges + c.unlisted;
        proposal.changes.resize(kMaxListedChanges + c.unlisted,
                                {1, {"\"1\" \"Hi"}, {"\"1\" \"Hi\""}, {"Close"}});
        EXPECT_TRUE(FixProposalText(proposal, "commandmenu.txt").ends_with(c.last)) << c.unlisted;
    }
}

TEST(MinimisedIcon, CentredWithSignedHalves) {
    EXPECT_EQ(MinimisedIconOrigin(160, 40, 32, 32), (IconOrigin{64, 4}));
    EXPECT_EQ(MinimisedIconOrigin(33, 33, 32, 32), (IconOrigin{1, 1}));
    EXPECT_EQ(MinimisedIconOrigin(10, 31, 32, 32), (IconOrigin{-10, 0}));
}

} // namespace
} // namespace quorvel::app::core
