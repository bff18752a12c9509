// The Windows desktop services with real processes, registry keys and windows: a recording program stands
// in for the editor, the page viewer and the browser, and reads its own command line back as Windows
// programs do.
#include "platform/browser_command.h"
#include "platform/desktop.h"
#include "platform/win32/system_menu_win32.h"
#include "platform/win32/web_browser_win32.h"
#include "platform/win32/wide_text.h"
#include "support/recorded_launch.h"
#include "support/scoped_environment.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace quorvel::platform {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;
using test::RecordedLaunch;
using test::ScopedEnvironment;
using win32::Utf8;
using win32::Wide;

// What command lines get wrong: spaces, non-ASCII letters, &, ^ and %.
constexpr std::string_view kAwkwardFolderName = "quorvel Menüs Меню & ^ %USERNAME%";

// Goes through the wide form because path::string() on Windows converts with the ANSI code page,
// which can lose letters such as ü or Cyrillic that the test folders hold.
std::string Utf8Path(const fs::path& path) {
    return Utf8(path.wstring());
}

// Folder of the running test executable, where the test window program is looked for; the buffer
// is shrunk to the length GetModuleFileNameW reports.
fs::path OwnFolder() {
    std::wstring name(MAX_PATH, L'\0');
    name.resize(GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size())));
    return fs::path(name).parent_path();
}

// A registry key (of HKEY_CLASSES_ROOT unless told) for one test. A key made here is removed with
// everything below it at the end; a key that was there before (Wine registers .htm) gets its default value
// back.
class ScopedClassKey {
public:
    // Notes, before the test changes anything, whether the key exists and what its default value
    // was, so the destructor knows whether to delete or restore.
    explicit ScopedClassKey(const std::wstring& name, HKEY root = HKEY_CLASSES_ROOT)
        : m_root(root), m_name(name) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(m_root, name.c_str(), 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
            m_existed = true;
            wchar_t value[1024] = {};
            // The byte count leaves one wchar_t free, so the zero-filled buffer stays terminated
            // even if the stored value has no terminating null.
            DWORD size = sizeof value - sizeof(wchar_t);
            if (RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) ==
                ERROR_SUCCESS) {
                // Without a readable default value m_oldDefault stays empty and the destructor
                // writes nothing back.
                m_oldDefault = value;
            }
            RegCloseKey(key);
        }
    }
    ~ScopedClassKey() {
        if (!m_existed) {
            // RegDeleteTreeW empties the key of its subkeys and values, and RegDeleteKeyW then
            // removes the key itself.
            RegDeleteTreeW(m_root, m_name.c_str());
            RegDeleteKeyW(m_root, m_name.c_str());
        } else if (m_oldDefault) {
            Write(m_root, m_name, nullptr, *m_oldDefault);
        }
    }
    ScopedClassKey(const ScopedClassKey&) = delete;
    ScopedClassKey& operator=(const ScopedClassKey&) = delete;

    // An empty subKey writes on the key itself, and a null valueName sets its default value; a
    // failed write fails the test without stopping it.
    void set(const std::wstring& subKey, const wchar_t* valueName, const std::wstring& value) {
        EXPECT_EQ(
            Write(m_root, subKey.empty() ? m_name : m_name + L"\\" + subKey, valueName, value),
            ERROR_SUCCESS);
    }

private:
    // RegCreateKeyExW opens the key when it exists and otherwise makes it along with any missing
    // parents, so set works on fresh paths.
    static LONG Write(HKEY root, const std::wstring& path, const wchar_t* valueName,
                      const std::wstring& value) {
        HKEY key = nullptr;
        LONG error =
            RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
        if (error != ERROR_SUCCESS) {
            return error;
        }
        // REG_SZ data is sized in bytes including the terminating null: a three-letter value takes
        // (3 + 1) * 2 = 8 bytes.
        const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
        error =
            RegSetValueExW(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes);
        RegCloseKey(key);
        return error;
    }

    HKEY m_root;
    std::wstring m_name;
    bool m_existed = false;
    std::optional<std::wstring> m_oldDefault;
};

// Strings that a command line or cmd.exe would split, expand or run; they must arrive as they are.
const Args kAwkwardArguments{
    R"(C:\Spiele\Menüs\commandmenu.txt)",
    R"(C:\Program Files\Меню пак\commandmenu.txt)",
    R"(it's a "quoted" name)",
    "a & b ^& c | d > e",
    "%PATH% !PATH! ^",
    "",
    "  leading and trailing  ",
    R"(C:\folder with space\)",
    R"(back\\slashes\"quote)",
    "日本語\tand tab",
};

// The folder name holds spaces, non-ASCII letters, &, ^ and %, and the program's own name has a
// space and ü, so the path and each argument must be quoted for the child to split them back as
// they were.
TEST(StartDetachedWin32, PassesEveryArgumentAsItIs) {
    RecordedLaunch folder(kAwkwardFolderName, RecordedLaunch::OnPath::No);
    const fs::path program = folder.provide("record args ü.exe");
    ASSERT_TRUE(startDetached(Utf8Path(program), kAwkwardArguments));
    const std::optional<Args> argv = folder.waitForRecord();
    ASSERT_TRUE(argv.has_value()) << "the program did not run";
    // One more than the arguments, because argv[0] is recorded too; the empty string must arrive
    // as an argument of its own.
    ASSERT_EQ(argv->size(), kAwkwardArguments.size() + 1);
    // argv[0] equals the full path, with %USERNAME% in it left unexpanded.
    EXPECT_EQ(argv->front(), Utf8Path(program));
    EXPECT_EQ(Args(argv->begin() + 1, argv->end()), kAwkwardArguments);
}

TEST(StartDetachedWin32, ReportsAProgramThatCannotStart) {
    RecordedLaunch folder(kAwkwardFolderName, RecordedLaunch::OnPath::No);
    // Both a file that does not exist and a folder must make startDetached report failure.
    EXPECT_FALSE(startDetached(Utf8Path(folder.folder() / L"missing.exe"), {"x"}));
    EXPECT_FALSE(startDetached(Utf8Path(folder.folder()), {}));
    // The short wait confirms that nothing ran in either case.
    EXPECT_FALSE(folder.waitForRecord(std::chrono::milliseconds(200)).has_value());
}

// The editor is Notepad from the Windows folder; the file reaches it as one argument.
TEST(SystemDesktopWin32, OpensTheMenuFileInNotepad) {
    // The shell expands environment variables in the program's path, so this one holds no percent sign.
    RecordedLaunch folder("quorvel Windows Ünï & ^", RecordedLaunch::OnPath::No);
    // WINDIR is pointed at the folder, so the desktop looks for Notepad there and finds the
    // recording program under that name.
    folder.provide("notepad.exe");
    const ScopedEnvironment windir("WINDIR", Utf8Path(folder.folder()));
    const std::string menu = R"(C:\Spiele\Counter-Strike & Co\Menüs\commandmenu.txt)";
    systemDesktop().openInTextEditor(menu);
    const std::optional<Args> argv = folder.waitForRecord();
    ASSERT_TRUE(argv.has_value()) << "Notepad was not started";
    // The whole path, with its spaces, & and ü, arrives as one argument.
    EXPECT_EQ(Args(argv->begin() + 1, argv->end()), Args{menu});
}

// Without Notepad the window learns which program could not start and why; the shell shows no box of its
// own that would name neither.
TEST(SystemDesktopWin32, SaysWhichEditorCouldNotStart) {
    RecordedLaunch folder("quorvel no Notepad", RecordedLaunch::OnPath::No);
    const ScopedEnvironment windir("WINDIR", Utf8Path(folder.folder()));
    const std::unique_ptr<Launch> launch = systemDesktop().startTextEditor("commandmenu.txt");
    // A missing program is known at once, so the launch is already decided when it is returned.
    ASSERT_TRUE(launch->decided());
    EXPECT_EQ(launch->failure(),
              LaunchFailure::NotStarted(Utf8Path(folder.folder()) + "\\notepad.exe", ENOENT));
    EXPECT_FALSE(folder.waitForRecord(std::chrono::milliseconds(200)).has_value());
}

// At a line: the editor registered for .txt in its own line form when it takes one, else Notepad++ where
// App Paths names it, else Notepad with the file alone.
TEST(SystemDesktopWin32, OpensTheMenuAtALineInAnEditorThatTakesOne) {
    RecordedLaunch folder("quorvel editors Ünï & ^", RecordedLaunch::OnPath::No);
    const ScopedEnvironment windir("WINDIR", Utf8Path(folder.folder()));
    const std::string menu = R"(C:\Spiele\Counter-Strike & Co\Menüs\commandmenu.txt)";
    const auto startedWith = [&](const Args& expected) {
        const std::unique_ptr<Launch> launch = systemDesktop().startTextEditorAt(menu, 204);
        ASSERT_TRUE(launch->decided());
        EXPECT_EQ(launch->failure(), std::nullopt);
        const std::optional<Args> argv = folder.waitForRecord();
        ASSERT_TRUE(argv.has_value()) << "no editor was started";
        EXPECT_EQ(Args(argv->begin() + 1, argv->end()), expected);
    };

    folder.provide("notepad.exe");
    // With only Notepad present the line is dropped and the file comes alone.
    startedWith({menu});

    // The App Paths key lives under HKEY_CURRENT_USER, and its default value names the program;
    // from here on Notepad++ replaces Notepad and gets its -n204 form.
    const fs::path notepadPlusPlus = folder.provide("notepad++.exe");
    ScopedClassKey appPath(L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\notepad++.exe",
                           HKEY_CURRENT_USER);
    appPath.set(L"", nullptr, notepadPlusPlus.wstring());
    startedWith({"-n204", menu});

    const fs::path code = folder.provide("Code.exe");
    // Maps .txt to a made-up class whose open command starts Code.exe; the App Paths key is still
    // in place, so the last check also shows the .txt editor winning over Notepad++.
    ScopedClassKey txt(L".txt");
    txt.set(L"", nullptr, L"Quorvel.TestEditor");
    ScopedClassKey editor(L"Quorvel.TestEditor");
    editor.set(L"shell\\open\\command", nullptr, L"\"" + code.wstring() + L"\" \"%1\"");
    // Code.exe gets the --goto form with path:204, the same form as code in the editor table.
    startedWith({"--goto", menu + ":204"});
}

TEST(WebBrowserWin32, ShellOpensTheAddressWithItsRegisteredProgram) {
    RecordedLaunch folder("quorvel browser Ünï & ^", RecordedLaunch::OnPath::No);
    const fs::path browser = folder.provide("browser.exe");
    ScopedClassKey scheme(L"quorvel-test");
    // The URL Protocol value, even empty, marks the class key as a URL scheme the shell hands to
    // its open command.
    scheme.set(L"", nullptr, L"URL:Quorvel test");
    scheme.set(L"", L"URL Protocol", L"");
    scheme.set(L"shell\\open\\command", nullptr, L"\"" + browser.wstring() + L"\" \"%1\"");

    // The & in the address must not split it: it reaches the program as one argument.
    const std::string url = "quorvel-test:menu?a=1&b=2";
    ASSERT_TRUE(launchSucceeded(win32::openUrl(url)));
    const std::optional<Args> argv = folder.waitForRecord();
    ASSERT_TRUE(argv.has_value()) << "the shell started nothing";
    EXPECT_EQ(Args(argv->begin() + 1, argv->end()), Args{url});
}

TEST(WebBrowserWin32, ShellFailsForAnAddressNothingOpens) {
    // A scheme nothing registers makes openUrl report failure.
    EXPECT_FALSE(launchSucceeded(win32::openUrl("quorvel-no-such-scheme:x")));
}

// When the shell fails, the command registered for web pages starts the browser: the placeholder and what
// follows it are cut away, and percent signs in the program's path stay.
TEST(WebBrowserWin32, RegisteredWebPageCommandStartsTheBrowser) {
    RecordedLaunch folder(kAwkwardFolderName, RecordedLaunch::OnPath::No);
    const fs::path browser = folder.provide("browser.exe");
    // The command quotes the browser's path, puts the placeholder after -url, and adds an argument
    // after it that the cut must drop.
    const std::wstring command = L"\"" + browser.wstring() + L"\" -url \"%1\" --dropped";
    ScopedClassKey fileType(L".htm");
    fileType.set(L"", nullptr, L"Quorvel.TestPage");
    ScopedClassKey page(L"Quorvel.TestPage");
    page.set(L"shell\\open\\command", nullptr, command);

    const std::optional<std::string> registered = win32::registeredWebBrowserCommand();
    ASSERT_TRUE(registered.has_value());
    // The registered command comes back exactly as stored, converted to UTF-8.
    EXPECT_EQ(*registered, Utf8(command));

    const std::string url = "https://example.org/a b?x=1&y=^2\"";
    // Once cut, the command is the quoted path, -url and a space; startCommandLine then adds the
    // address, whose space, &, ^ and quote must leave it as one argument.
    ASSERT_TRUE(launchSucceeded(win32::startCommandLine(cutBrowserPlaceholder(*registered), url)));
    const std::optional<Args> argv = folder.waitForRecord();
    ASSERT_TRUE(argv.has_value()) << "the registered browser did not run";
    // The full argv is compared: the path with %USERNAME% unexpanded, -url, the address, and no
    // --dropped.
    EXPECT_EQ(*argv, (Args{Utf8Path(browser), "-url", url}));
}

TEST(WebBrowserWin32, RegistryValuesThatCannotBeUsed) {
    ScopedClassKey key(L"Quorvel.TestValues");
    // A value of kRegistryValueSize characters is too long to read; one character less fits.
    key.set(L"long", nullptr, std::wstring(win32::kRegistryValueSize, L'x'));
    key.set(L"fits", nullptr, std::wstring(win32::kRegistryValueSize - 1, L'y'));

    std::wstring value = L"untouched";
    EXPECT_NE(win32::ReadRegDefaultValue(HKEY_CLASSES_ROOT, L"Quorvel.TestValues\\long", value),
              ERROR_SUCCESS);
    EXPECT_NE(win32::ReadRegDefaultValue(HKEY_CLASSES_ROOT, L"Quorvel.TestValues\\none", value),
              ERROR_SUCCESS);
    // The failing reads, too long and missing, leave the output string untouched.
    EXPECT_EQ(value, L"untouched");
    EXPECT_EQ(win32::ReadRegDefaultValue(HKEY_CLASSES_ROOT, L"Quorvel.TestValues\\fits", value),
              ERROR_SUCCESS);
    EXPECT_EQ(value, std::wstring(win32::kRegistryValueSize - 1, L'y'));

    // A program in a folder that does not exist makes startCommandLine fail.
    EXPECT_FALSE(launchSucceeded(win32::startCommandLine(R"("C:\no such folder\browser.exe" )", "x")));
}

// The test window program, running until the end of the test.
class TestWindow {
public:
    // Starts the test window program that sits beside this executable, passing the title and, when
    // given, a child window's title, each in quotes.
    explicit TestWindow(const std::wstring& title, const std::wstring& childTitle = {}) {
        std::wstring commandLine =
            L"\"" + (OwnFolder() / QUORVEL_TEST_WINDOW).wstring() + L"\" \"" + title + L"\"";
        if (!childTitle.empty()) {
            commandLine += L" \"" + childTitle + L"\"";
        }
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        // CreateProcessW may write into the command line, so it gets the string's own writable
        // buffer.
        m_started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &startup, &m_process) != 0;
    }
    // Waits up to five seconds after terminating so the window is gone before the next test
    // searches titles, then closes both handles.
    ~TestWindow() {
        if (m_started) {
            TerminateProcess(m_process.hProcess, 0);
            WaitForSingleObject(m_process.hProcess, 5000);
            CloseHandle(m_process.hThread);
            CloseHandle(m_process.hProcess);
        }
    }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    bool started() const { return m_started; }
    // Ended early: it could not make its window (Wine without a display).
    bool ended() const { return WaitForSingleObject(m_process.hProcess, 0) == WAIT_OBJECT_0; }

private:
    PROCESS_INFORMATION m_process{};
    bool m_started = false;
};

// Polls every 20 ms until a top-level window with the title exists, giving up at the deadline or
// as soon as the window program has ended.
bool FoundWithin(const TestWindow& window, std::string_view title, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!findTopLevelWindow(title)) {
        if (window.ended() || std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TEST(WindowSearchWin32, FindsTheWholeTitleWhateverItsCase) {
    // Before the window program starts, no window of that title is found.
    EXPECT_FALSE(findTopLevelWindow("Counter-Strike"));
    TestWindow window(L"COUNTER-STRIKE");
    ASSERT_TRUE(window.started());
    const bool found = FoundWithin(window, "Counter-Strike", std::chrono::seconds(20));
    // Checked after the search: a program that ended could not make its window, so its absence
    // says nothing about the search.
    if (window.ended()) {
        GTEST_SKIP() << "no window could be shown: Wine has no display (DISPLAY is not set)";
    }
    EXPECT_TRUE(found);
    // The lower-case title matches too, through the desktop object.
    EXPECT_TRUE(systemDesktop().findTopLevelWindow("counter-strike"));
}

TEST(WindowSearchWin32, IgnoresLongerTitlesAndChildWindows) {
    // A top-level window titled "Counter-Strike 1.6" with a child window titled "Counter-Strike".
    TestWindow window(L"Counter-Strike 1.6", L"Counter-Strike");
    ASSERT_TRUE(window.started());
    const bool found = FoundWithin(window, "Counter-Strike 1.6", std::chrono::seconds(20));
    if (window.ended()) {
        GTEST_SKIP() << "no window could be shown: Wine has no display (DISPLAY is not set)";
    }
    ASSERT_TRUE(found);
    // Neither the child's exact title nor a prefix of the top-level title may match.
    EXPECT_FALSE(findTopLevelWindow("Counter-Strike"));
    EXPECT_FALSE(findTopLevelWindow("Counter"));
}

TEST(SystemMenuWin32, AboutItemAtTheEndAndItsCommand) {
    // A STATIC-class window with WS_SYSMENU is enough to own a system menu to extend.
    const HWND window = CreateWindowExW(0, L"STATIC", L"Quorvel", WS_OVERLAPPEDWINDOW | WS_SYSMENU, 0, 0, 100,
                                        100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) {
        GTEST_SKIP() << "no window could be made: Wine has no display (DISPLAY is not set)";
    }
    const HMENU menu = GetSystemMenu(window, FALSE);
    ASSERT_NE(menu, nullptr);
    const int before = GetMenuItemCount(menu);
    win32::appendSystemMenuItem(reinterpret_cast<std::uintptr_t>(window), 16, "&About Quorvel...");
    win32::appendSystemMenuItem(reinterpret_cast<std::uintptr_t>(window), 17, "");
    // The two calls add two entries in all, and the first new position holds a separator.
    ASSERT_EQ(GetMenuItemCount(menu), before + 2);
    EXPECT_EQ(GetMenuState(menu, static_cast<UINT>(before), MF_BYPOSITION) & MF_SEPARATOR,
              static_cast<UINT>(MF_SEPARATOR));
    wchar_t text[64] = {};
    // Looked up by command ID 16, not by position.
    GetMenuStringW(menu, 16, text, 64, MF_BYCOMMAND);
    EXPECT_STREQ(text, L"&About Quorvel...");
    DestroyWindow(window);

    MSG message{};
    message.message = WM_SYSCOMMAND;
    // 16 keeps the low four bits of wParam clear, which Windows uses for itself in WM_SYSCOMMAND.
    message.wParam = 16;
    EXPECT_EQ(win32::systemCommandOf(&message), 16);
    message.message = WM_COMMAND;
    // Any other message, and a null message, give -1.
    EXPECT_EQ(win32::systemCommandOf(&message), -1);
    EXPECT_EQ(win32::systemCommandOf(nullptr), -1);
}

TEST(WarningBeepWin32, TheSystemTakesTheWarningSound) {
    // Only whether the call reports success is checked, not that a sound was heard.
    EXPECT_TRUE(win32::warningBeep());
}

} // namespace
} // namespace quorvel::platform
