/*
 * Tests the X11 side of handing an address or file to another program. It covers splitting
 * desktop-entry Exec lines into argument lists and reading one key from a key file. It also covers
 * finding the default application's command by walking mimeapps.list files, associations and the
 * MIME cache in XDG lookup order, and starting real child processes. Temporary folders and scoped
 * environment variables keep each test away from the real system's folders, PATH and DISPLAY.
 * Child processes are recording shell scripts, so a test compares exactly which arguments arrived,
 * and checks for a `pwned` file to show no shell ever interpreted the address.
 */
#include "platform/browser_command.h"
#include "platform/x11/desktop_entry_x11.h"
#include "platform/x11/mime_apps_x11.h"
#include "platform/x11/web_browser_x11.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace quorvel::platform {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnvironment;
using test::TempFolder;
using test::WriteFile;

// --- Exec lines ----------------------------------------------------------------------------------------

struct SplitCase {
    const char* name;
    const char* exec;
    // An empty optional means splitExecLine must reject the line outright, as it does for an
    // unclosed quote; an empty vector is a valid result for an empty line.
    std::optional<std::vector<std::string>> expected;
};

// Gives gtest the case's name to print, so a failing parameter is reported by name.
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitExecLineTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitExecLineTest, FollowsTheDesktopEntryQuotingRules) {
    EXPECT_EQ(x11::splitExecLine(GetParam().exec), GetParam().expected);
}

using Args = std::vector<std::string>;

// Worked example, FieldCodesExpanded: "%i" and "%c" standing alone vanish with their whole
// argument, "x%%y" becomes "x%y", and "--k=%k" keeps its text with the code removed, giving
// {"app", "--name", "x%y", "--k="}. QuotesJoinAnArgument shows quotes only group characters: b"c
// d"e is one argument "bc de".
INSTANTIATE_TEST_SUITE_P(
    ExecLines, SplitExecLineTest,
    testing::Values(
        SplitCase{"Program", "firefox", Args{"firefox"}},
        SplitCase{"QuotedProgramWithSpaces", R"("/opt/my browser/ff" --new-window )",
                  Args{"/opt/my browser/ff", "--new-window"}},
        SplitCase{"EscapesInsideQuotes", R"(a "b \"c\" \$d \`e\` \\f")", Args{"a", R"(b "c" $d `e` \f)"}},
        SplitCase{"RunsOfBlanks", "a  b\tc ", Args{"a", "b", "c"}},
        SplitCase{"QuotesJoinAnArgument", R"(a b"c d"e)", Args{"a", "bc de"}},
        SplitCase{"EmptyQuotedArgument", R"(a "")", Args{"a", ""}},
        SplitCase{"FieldCodesExpanded", "app %i --name %c x%%y --k=%k", Args{"app", "--name", "x%y", "--k="}},
        SplitCase{"ShellCharactersAreLiteral", "app ;rm -rf $HOME|x", Args{"app", ";rm", "-rf", "$HOME|x"}},
        SplitCase{"UnclosedQuote", R"(app "unclosed)", std::nullopt}, SplitCase{"Empty", "", Args{}}),
    [](const testing::TestParamInfo<SplitCase>& testCase) { return std::string(testCase.param.name); });

// --- Files in temporary folders ------------------------------------------------------------------------

TEST(KeyFileTest, ReadsTheExactKeyOfItsGroupWithStringEscapes) {
    TempFolder dir;
    const fs::path file = dir.path() / "a.desktop";
    WriteFile(file,
              "# comment\n[Other]\nExec=wrong\n[Desktop Entry]\nExec[de]=localised\n"
              "Name = Browser \nExec=\"/opt/a b/ff\"\\s--x\\\\ %u\r\n[Desktop Action new]\nExec=action\n");
    // "\s" becomes a space and "\\" one backslash, while the trailing carriage return is dropped;
    // the quotes stay, since splitting them is splitExecLine's job.
    EXPECT_EQ(x11::readKeyFileValue(file, "Desktop Entry", "Exec"), R"("/opt/a b/ff" --x\ %u)");
    // Blanks around the key, the '=' and the value are trimmed, so " Browser " reads as "Browser".
    EXPECT_EQ(x11::readKeyFileValue(file, "Desktop Entry", "Name"), "Browser");
    // A key absent from the group and a file that does not exist both give no value rather than an
    // empty string.
    EXPECT_EQ(x11::readKeyFileValue(file, "Desktop Entry", "Icon"), std::nullopt);
    EXPECT_EQ(x11::readKeyFileValue(dir.path() / "missing", "Desktop Entry", "Exec"), std::nullopt);
}

// Base directories inside one temporary folder, nothing of the real system's.
struct FakeXdg {
    // The TempFolder member owns the folder, so every path in dirs stays valid for as long as the
    // struct lives.
    TempFolder root;
    x11::XdgDirectories dirs;

    FakeXdg() {
        dirs.configHome = root.path() / "config";
        // Two entries in each list let tests tell whether the earlier folder wins over the later
        // one.
        dirs.configDirs = {root.path() / "etc1", root.path() / "etc2"};
        dirs.dataHome = root.path() / "data";
        dirs.dataDirs = {root.path() / "share1", root.path() / "share2"};
    }
    // Every entry gets the group header and Type line; relative may include a subfolder, which
    // tests use to check how a '-' in an ID is resolved.
    void entry(const fs::path& dataDir, const std::string& relative, const std::string& body) {
        WriteFile(dataDir / "applications" / relative, "[Desktop Entry]\nType=Application\n" + body);
    }
    void list(const fs::path& file, const std::string& body) { WriteFile(file, body); }
};

constexpr const char* kHttp = "x-scheme-handler/http";

TEST(MimeAppsTest, ListsTheFilesInLookupOrderWithDesktopVariantsFirst) {
    x11::XdgDirectories dirs;
    dirs.configHome = "/h/config";
    dirs.configDirs = {"/etc/xdg"};
    dirs.dataHome = "/h/data";
    dirs.dataDirs = {"/usr/share"};
    dirs.desktops = {"kde"};
    // Each folder contributes its desktop-specific list before its general one, and folders go
    // config home, config dirs, data home, data dirs, with the data folders' lists under
    // applications/.
    const std::vector<fs::path> expected = {"/h/config/kde-mimeapps.list",
                                            "/h/config/mimeapps.list",
                                            "/etc/xdg/kde-mimeapps.list",
                                            "/etc/xdg/mimeapps.list",
                                            "/h/data/applications/kde-mimeapps.list",
                                            "/h/data/applications/mimeapps.list",
                                            "/usr/share/applications/kde-mimeapps.list",
                                            "/usr/share/applications/mimeapps.list"};
    EXPECT_EQ(x11::mimeAppsListFiles(dirs), expected);
}

TEST(MimeAppsTest, UserDefaultsWinAndUninstalledOrHiddenEntriesAreSkipped) {
    FakeXdg xdg;
    xdg.entry(xdg.dirs.dataDirs[1], "present.desktop", "Exec=present %u\n");
    xdg.entry(xdg.dirs.dataHome, "hidden.desktop", "Exec=hidden %u\nHidden=true\n");
    xdg.entry(xdg.dirs.dataDirs[0], "system.desktop", "Exec=system %u\n");
    // The user's default list names a missing entry and a Hidden=true entry before
    // present.desktop, so present.desktop is the first usable one. system.desktop is offered by
    // the user's added associations and by a system default list, and loses to both.
    xdg.list(
        xdg.dirs.configHome / "mimeapps.list",
        "[Added Associations]\nx-scheme-handler/http=system.desktop;\n"
        "[Default Applications]\nx-scheme-handler/http=missing.desktop;hidden.desktop;present.desktop;\n");
    xdg.list(xdg.dirs.dataDirs[0] / "applications/mimeapps.list",
             "[Default Applications]\nx-scheme-handler/http=system.desktop\n");
    // The command comes back with its field codes, here %u, still in place; expanding them is left
    // to the caller.
    EXPECT_EQ(x11::defaultApplicationCommand(xdg.dirs, kHttp), "present %u");
}

TEST(MimeAppsTest, DesktopSpecificListComesBeforeTheGeneralOne) {
    FakeXdg xdg;
    xdg.dirs.desktops = {"xfce"};
    xdg.entry(xdg.dirs.dataHome, "general.desktop", "Exec=general\n");
    xdg.entry(xdg.dirs.dataHome, "xfce.desktop", "Exec=xfce\n");
    // The user's general list sits at lookup position 2, ahead of anything in the config dirs, so
    // it beats etc2's xfce list.
    xdg.list(xdg.dirs.configHome / "mimeapps.list",
             "[Default Applications]\nx-scheme-handler/http=general.desktop\n");
    xdg.list(xdg.dirs.configDirs[1] / "xfce-mimeapps.list",
             "[Default Applications]\nx-scheme-handler/http=xfce.desktop\n");
    // The user's general list comes before the system's desktop-specific one.
    EXPECT_EQ(x11::defaultApplicationCommand(xdg.dirs, kHttp), "general");
    // Once the user's own xfce list exists, it comes first of all and wins.
    xdg.list(xdg.dirs.configHome / "xfce-mimeapps.list",
             "[Default Applications]\nx-scheme-handler/http=xfce.desktop\n");
    EXPECT_EQ(x11::defaultApplicationCommand(xdg.dirs, kHttp), "xfce");
}

TEST(MimeAppsTest, FallsBackToAssociationsThenToTheMimeCache) {
    FakeXdg xdg;
    xdg.entry(xdg.dirs.dataDirs[0], "vendor/browser.desktop", "Exec=vendor-browser %U\n");
    xdg.entry(xdg.dirs.dataDirs[1], "cached.desktop", "Exec=cached\n");
    // With no mimeapps.list anywhere, the cache in share2 is the only source of a handler.
    xdg.list(xdg.dirs.dataDirs[1] / "applications/mimeinfo.cache",
             "[MIME Cache]\nx-scheme-handler/http=cached.desktop;\n");
    EXPECT_EQ(x11::defaultApplicationCommand(xdg.dirs, kHttp), "cached");

    // A '-' in the ID stands for a subfolder.
    xdg.list(xdg.dirs.configDirs[0] / "mimeapps.list",
             "[Added Associations]\nx-scheme-handler/http=vendor-browser.desktop;\n");
    // The added association in etc1 is consulted before the cache. Its ID vendor-browser.desktop
    // resolves to applications/vendor/browser.desktop.
    EXPECT_EQ(x11::defaultApplicationCommand(xdg.dirs, kHttp), "vendor-browser %U");
}

TEST(MimeAppsTest, NothingRegisteredGivesNothing) {
    FakeXdg xdg;
    // An entry with no Exec key yields no command, and the text/html line in the same group is
    // never used for the http scheme.
    xdg.entry(xdg.dirs.dataHome, "noexec.desktop", "Name=No Exec\n");
    xdg.list(xdg.dirs.configHome / "mimeapps.list",
             "[Default Applications]\nx-scheme-handler/http=noexec.desktop\n"
             "text/html=other.desktop\n");
    EXPECT_EQ(x11::defaultApplicationCommand(xdg.dirs, kHttp), std::nullopt);
}

// --- Real child processes ------------------------------------------------------------------------------

// A program that stands in for a browser or xdg-open: it writes its arguments, one per line, to `record`.
void writeRecordingProgram(const fs::path& program, const fs::path& record) {
    // Each argument is written as [arg] so empty or blank-edged arguments stay visible. The record
    // is written to a .part file and then moved into place, so waitForRecord never reads a
    // half-written record.
    WriteFile(program, "#!/bin/sh\n"
                       "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" +
                           record.string() + ".part'\nmv '" + record.string() + ".part' '" + record.string() +
                           "'\n");
    fs::permissions(program, fs::perms::owner_all);
}

// The recorded arguments once the program has run; nothing if it did not run within a generous while.
std::optional<std::string> waitForRecord(const fs::path& record) {
    // 200 tries of 50 ms give the child about ten seconds to appear.
    for (int i = 0; i < 200; ++i) {
        if (fs::exists(record)) {
            std::ifstream in(record);
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

// Shell characters, spaces and quotes: none of them may split the address or reach a shell.
constexpr const char* kTrickyUrl = "http://example.com/a b?x=1;touch${IFS}pwned&y=\"q\"|z";

TEST(WebBrowserX11Test, XdgOpenReceivesTheAddressAsItsOneArgument) {
    TempFolder dir;
    const fs::path record = dir.path() / "record";
    writeRecordingProgram(dir.path() / "xdg-open", record);
    ScopedEnvironment environment;
    // The temp folder goes first so the recording script shadows any real xdg-open, and the rest
    // of PATH remains so the script's own commands still run.
    environment.set("PATH", dir.path().string() + ":" + std::getenv("PATH"));

    ASSERT_TRUE(launchSucceeded(x11::openUrl(kTrickyUrl)));
    EXPECT_EQ(waitForRecord(record), std::string("[") + kTrickyUrl + "]\n");
    EXPECT_FALSE(fs::exists(dir.path() / "pwned"));
}

TEST(WebBrowserX11Test, WithoutXdgOpenTheDesktopFails) {
    TempFolder dir;
    ScopedEnvironment environment;
    // PATH holds only the empty temp folder, so no xdg-open can be found and the launch must
    // report failure.
    environment.set("PATH", dir.path().string());
    EXPECT_FALSE(launchSucceeded(x11::openUrl("http://example.com/")));
}

TEST(WebBrowserX11Test, RegisteredBrowserIsStartedWithTheAddress) {
    TempFolder dir;
    const fs::path record = dir.path() / "record";
    // A folder and file name with spaces check that the quoted program path survives splitting as
    // one argument.
    const fs::path browser = dir.path() / "bin dir/rec browser";
    writeRecordingProgram(browser, record);
    WriteFile(dir.path() / "config/mimeapps.list",
              "[Default Applications]\nx-scheme-handler/http=rec.desktop;\n");
    WriteFile(dir.path() / "data/applications/rec.desktop",
              "[Desktop Entry]\nType=Application\nName=Recorder\nExec=\"" + browser.string() +
                  "\" --new-window %u --never-seen\n");
    ScopedEnvironment environment;
    environment.set("XDG_CONFIG_HOME", (dir.path() / "config").string());
    environment.set("XDG_DATA_HOME", (dir.path() / "data").string());
    // The system lists point at a folder that does not exist, so only the lists written here can
    // name a browser.
    environment.set("XDG_CONFIG_DIRS", (dir.path() / "none").string());
    environment.set("XDG_DATA_DIRS", (dir.path() / "none").string());

    const std::optional<std::string> command = x11::registeredWebBrowserCommand();
    ASSERT_TRUE(command.has_value());
    ASSERT_TRUE(launchSucceeded(x11::startCommandLine(cutBrowserPlaceholder(*command), kTrickyUrl)));
    // Only --new-window and the address arrive: nothing after the %u placeholder, such as
    // --never-seen, reaches the browser.
    EXPECT_EQ(waitForRecord(record), std::string("[--new-window]\n[") + kTrickyUrl + "]\n");
    EXPECT_FALSE(fs::exists(dir.path() / "pwned"));
}

TEST(WebBrowserX11Test, CommandThatCannotBeSplitOrStartedFails) {
    TempFolder dir;
    ScopedEnvironment environment;
    environment.set("PATH", dir.path().string());
    // The three ways to fail: a line that cannot be split, a line with no program, and a program
    // not on PATH.
    EXPECT_FALSE(launchSucceeded(x11::startCommandLine("\"unclosed ", "http://example.com/")));
    EXPECT_FALSE(launchSucceeded(x11::startCommandLine("", "http://example.com/")));
    EXPECT_FALSE(launchSucceeded(x11::startCommandLine("no-such-browser ", "http://example.com/")));
}

// Without a display the beep gives up quietly: it returns, and writes nothing.
TEST(WebBrowserX11Test, BeepWithoutDisplayIsSilent) {
    // A display number that does not exist, an empty value, an unreachable host and a malformed
    // name. A fresh ScopedEnvironment in each pass restores DISPLAY before the next.
    for (const char* display : {":999999", "", "no-such-host:0", "garbage"}) {
        ScopedEnvironment environment;
        environment.set("DISPLAY", display);
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        x11::warningBeep();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << display;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << display;
    }
}

} // namespace
} // namespace quorvel::platform
