// Launches followed until their outcome is known: a real child's exit status, a program that cannot start,
// one that keeps running; and the programs the system desktop picks for the editor and web addresses.
#include "platform/desktop.h"
#include "support/recorded_launch.h"
#include "support/scoped_environment.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

using quorvel::platform::Launch;
using quorvel::platform::LaunchFailure;
using quorvel::platform::startFollowed;
using quorvel::test::RecordedLaunch;

namespace {

namespace fs = std::filesystem;

// Looks at a launch as the window does, until its outcome is known.
std::optional<LaunchFailure> OutcomeOf(Launch& launch) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!launch.decided()) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the launch was never decided";
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return launch.failure();
}

void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void WriteScript(const fs::path& file, const std::string& body) {
    WriteFile(file, "#!/bin/sh\n" + body + "\n");
    fs::permissions(file, fs::perms::owner_all);
}

struct FollowedCase {
    const char* name;
    std::string program;
    std::vector<std::string> arguments;
    int patienceMs;
    std::optional<LaunchFailure> failure;
};

void PrintTo(const FollowedCase& c, std::ostream* os) {
    *os << c.name;
}

class StartFollowed : public testing::TestWithParam<FollowedCase> {};

TEST_P(StartFollowed, TellsHowTheProgramFared) {
    const FollowedCase& c = GetParam();
    const auto launch = startFollowed(c.program, c.arguments, c.patienceMs);
    EXPECT_EQ(OutcomeOf(*launch), c.failure);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, StartFollowed,
    testing::Values(
        FollowedCase{"EndsWell", "/bin/true", {}, 3000, std::nullopt},
        FollowedCase{
            "EndsWithAStatus", "/bin/sh", {"-c", "exit 3"}, 3000, LaunchFailure::Ended("/bin/sh", 3)},
        FollowedCase{"StoppedBySignal",
                     "/bin/sh",
                     {"-c", "kill -TERM $$"},
                     3000,
                     LaunchFailure::Stopped("/bin/sh", SIGTERM)},
        FollowedCase{"NotFound",
                     "quorvel-no-such-program",
                     {},
                     3000,
                     LaunchFailure::NotStarted("quorvel-no-such-program", ENOENT)},
        // An editor that xdg-open runs in the foreground is still running: it worked.
        FollowedCase{"StillRunningAfterAWhile", "/bin/sleep", {"5"}, 100, std::nullopt}),
    [](const testing::TestParamInfo<FollowedCase>& testCase) { return std::string(testCase.param.name); });

// The desktop's folders, empty but for what a test puts there.
class IsolatedDesktop {
public:
    explicit IsolatedDesktop(const fs::path& root) : m_root(root) {
        Set("XDG_CONFIG_HOME", root / "config");
        Set("XDG_CONFIG_DIRS", root / "etc");
        Set("XDG_DATA_HOME", root / "data");
        Set("XDG_DATA_DIRS", root / "share");
        Set("XDG_CURRENT_DESKTOP", "");
    }
    ~IsolatedDesktop() {
        for (const auto& [name, value] : m_saved) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    void Install(const std::string& id, const std::string& exec, bool terminal = false) {
        WriteFile(m_root / "share/applications" / id, "[Desktop Entry]\nType=Application\nName=" + id +
                                                          "\nExec=" + exec +
                                                          (terminal ? "\nTerminal=true\n" : "\n"));
    }
    void Defaults(const std::string& mimeType, const std::string& ids) {
        WriteFile(m_root / "config/mimeapps.list", "[Default Applications]\n" + mimeType + "=" + ids + "\n");
    }

private:
    void Set(const std::string& name, const fs::path& value) {
        const char* old = std::getenv(name.c_str());
        m_saved.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    fs::path m_root;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// The editor commands ask for the desktop's text editor, never for Quorvel, even where Quorvel is the
// default for plain text.
TEST(SystemDesktop, TextEditorIsTheDefaultForPlainTextButNeverQuorvel) {
    RecordedLaunch launch;
    IsolatedDesktop desktop(launch.folder() / "desktop");
    launch.provide("quorvel-fake-editor");
    launch.provide("quorvel");
    desktop.Install("org.quorvel.Quorvel.desktop", "quorvel %f");
    desktop.Install("fake-editor.desktop", "quorvel-fake-editor --new-window %F");
    desktop.Defaults("text/plain", "org.quorvel.Quorvel.desktop;fake-editor.desktop;");

    const auto started = quorvel::platform::systemDesktop().startTextEditor("/tmp/a pack/commandmenu.txt");
    EXPECT_EQ(OutcomeOf(*started), std::nullopt);
    const auto argv = launch.waitForRecord();
    ASSERT_TRUE(argv.has_value());
    EXPECT_EQ(*argv, (std::vector<std::string>{"quorvel-fake-editor", "--new-window",
                                               "/tmp/a pack/commandmenu.txt"}));
}

// At a line, the editor gets the line in its own form, an editor that takes none the file alone, and a
// terminal editor starts in the desktop's terminal; every argument is its own argv element.
TEST(SystemDesktop, TextEditorAtALine) {
    struct Case {
        const char* name;
        std::string exec;
        bool terminal;
        std::vector<std::string> argv;
    };
    const std::string menu = "/tmp/a pack/commandmenu.txt";
    const Case cases[] = {
        {"takes a line", "gedit %U", false, {"gedit", "+204", menu}},
        {"an option", "kate -b %U", false, {"kate", "-b", "--line", "204", menu}},
        {"unknown editor", "quorvel-fake-editor --new-window %F", false,
         {"quorvel-fake-editor", "--new-window", menu}},
        {"in the terminal", "vim %F", true, {"x-terminal-emulator", "-e", "vim", "+204", menu}},
    };
    for (const Case& c : cases) {
        RecordedLaunch launch;
        IsolatedDesktop desktop(launch.folder() / "desktop");
        launch.provide(c.argv.front());
        desktop.Install("editor.desktop", c.exec, c.terminal);
        desktop.Defaults("text/plain", "editor.desktop;");

        const auto started = quorvel::platform::systemDesktop().startTextEditorAt(menu, 204);
        EXPECT_EQ(OutcomeOf(*started), std::nullopt) << c.name;
        const auto argv = launch.waitForRecord();
        ASSERT_TRUE(argv.has_value()) << c.name;
        EXPECT_EQ(*argv, c.argv) << c.name;
    }
}

// A terminal editor where no terminal can be started: xdg-open opens the file as it would.
TEST(SystemDesktop, TerminalEditorWithoutATerminalFallsBackToXdgOpen) {
    RecordedLaunch launch;
    IsolatedDesktop desktop(launch.folder() / "desktop");
    launch.provide("xdg-open");
    desktop.Install("editor.desktop", "vim %F", true);
    desktop.Defaults("text/plain", "editor.desktop;");
    quorvel::test::ScopedEnvironment environment;
    environment.set("PATH", launch.folder().string());
    environment.unset("TERMINAL");

    EXPECT_EQ(OutcomeOf(*quorvel::platform::systemDesktop().startTextEditorAt("menu.txt", 3)), std::nullopt);
    const auto argv = launch.waitForRecord();
    ASSERT_TRUE(argv.has_value());
    EXPECT_EQ(*argv, (std::vector<std::string>{"xdg-open", "menu.txt"}));
}

// Without an editor of its own choosing, xdg-open; and xdg-open's exit status is its outcome.
TEST(SystemDesktop, XdgOpenIsFollowedToItsExitStatus) {
    RecordedLaunch launch;
    IsolatedDesktop desktop(launch.folder() / "desktop");
    desktop.Install("org.quorvel.Quorvel.desktop", "quorvel %f");
    desktop.Defaults("text/plain", "org.quorvel.Quorvel.desktop;");
    auto& system = quorvel::platform::systemDesktop();

    launch.provide("xdg-open");
    EXPECT_EQ(OutcomeOf(*system.startTextEditor("-menu.txt")), std::nullopt);
    auto argv = launch.waitForRecord();
    ASSERT_TRUE(argv.has_value());
    EXPECT_EQ(*argv, (std::vector<std::string>{"xdg-open", "./-menu.txt"}));

    // xdg-open that finds no handler: every launch through it fails with its status.
    WriteScript(launch.folder() / "xdg-open", "exit 3");
    EXPECT_EQ(OutcomeOf(*system.startTextEditor("commandmenu.txt")), LaunchFailure::Ended("xdg-open", 3));
    EXPECT_EQ(OutcomeOf(*system.startHelpPage("/usr/share/quorvel/readme.html")),
              LaunchFailure::Ended("xdg-open", 3));
    EXPECT_EQ(OutcomeOf(*system.startUrl("https://example.org/")), LaunchFailure::Ended("xdg-open", 3));

    // No xdg-open at all.
    fs::remove(launch.folder() / "xdg-open");
    ::setenv("PATH", launch.folder().c_str(), 1);
    EXPECT_EQ(OutcomeOf(*system.startHelpPage("readme.html")), LaunchFailure::NotStarted("xdg-open", ENOENT));
}

// The registered browser command is started without a shell, and followed like xdg-open.
TEST(SystemDesktop, BrowserCommandIsFollowed) {
    RecordedLaunch launch;
    launch.provide("quorvel-fake-browser");
    auto& system = quorvel::platform::systemDesktop();
    EXPECT_EQ(OutcomeOf(*system.startBrowserCommand("quorvel-fake-browser --new-window ",
                                                    "https://example.org/a b")),
              std::nullopt);
    const auto argv = launch.waitForRecord();
    ASSERT_TRUE(argv.has_value());
    EXPECT_EQ(*argv,
              (std::vector<std::string>{"quorvel-fake-browser", "--new-window", "https://example.org/a b"}));

    WriteScript(launch.folder() / "failing-browser", "exit 1");
    EXPECT_EQ(OutcomeOf(*system.startBrowserCommand("failing-browser", "https://example.org/")),
              LaunchFailure::Ended("failing-browser", 1));
}

} // namespace
