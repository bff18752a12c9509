// Starting programs: real child processes, no shell, every argument its own argv element, nothing left
// behind.
#include "platform/desktop.h"
#include "support/recorded_launch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

using quorvel::platform::startDetached;
using quorvel::test::RecordedLaunch;
using quorvel::test::RecordingProgram;

namespace {

// Strings a shell would split, expand or run; they must arrive as they are.
const std::vector<std::string> kAwkwardArguments{
    "/home/player/My Games/cstrike/commandmenu.txt",
    "it's a \"quoted\" name",
    "a;b && echo hacked | cat > pwned",
    "$(touch pwned) `touch pwned` $HOME ~",
    "",
    "  leading and trailing  ",
    "-n",
    "ünïcödé\tand tab",
};

void ExpectNoChildLeft() {
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "a child process is left to reap";
    EXPECT_EQ(errno, ECHILD);
}

} // namespace

TEST(StartDetached, PassesEveryArgumentAsItIs) {
    RecordedLaunch launch;
    ASSERT_TRUE(startDetached(RecordingProgram().string(), kAwkwardArguments));
    const auto argv = launch.waitForRecord();
    ASSERT_TRUE(argv.has_value()) << "the program did not run";
    ASSERT_EQ(argv->size(), kAwkwardArguments.size() + 1);
    EXPECT_EQ(argv->front(), RecordingProgram().string());
    EXPECT_EQ(std::vector<std::string>(argv->begin() + 1, argv->end()), kAwkwardArguments);
    EXPECT_FALSE(std::filesystem::exists(launch.folder() / "pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    ExpectNoChildLeft();
}

TEST(StartDetached, FindsTheProgramOnPath) {
    RecordedLaunch launch;
    launch.provide("quorvel-fake-editor");
    ASSERT_TRUE(startDetached("quorvel-fake-editor", {"menu file.txt"}));
    const auto argv = launch.waitForRecord();
    ASSERT_TRUE(argv.has_value());
    EXPECT_EQ(*argv, (std::vector<std::string>{"quorvel-fake-editor", "menu file.txt"}));
    ExpectNoChildLeft();
}

TEST(StartDetached, ReportsAProgramThatCannotStart) {
    RecordedLaunch launch;
    EXPECT_FALSE(startDetached("quorvel-no-such-program", {"x"}));
    EXPECT_FALSE(startDetached((launch.folder() / "missing").string(), {}));

    // A file that is not executable, and a folder.
    const auto plain = launch.folder() / "not-a-program";
    std::ofstream(plain) << "#!/bin/sh\n";
    EXPECT_FALSE(startDetached(plain.string(), {}));
    EXPECT_FALSE(startDetached(launch.folder().string(), {}));
    EXPECT_FALSE(launch.waitForRecord(std::chrono::milliseconds(200)).has_value());
    ExpectNoChildLeft();
}

// The program keeps running after the launch returns, and is not our child: ending it leaves no zombie.
TEST(StartDetached, DoesNotWaitAndLeavesNoZombie) {
    RecordedLaunch launch;
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(startDetached("/bin/sleep", {"3"}));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    ExpectNoChildLeft();
}

// The system desktop's editor and page viewer are started through xdg-open with one argument each.
TEST(SystemDesktop, OpensFilesThroughXdgOpen) {
    RecordedLaunch launch;
    launch.provide("xdg-open");
    auto& desktop = quorvel::platform::systemDesktop();

    desktop.openInTextEditor("/tmp/a pack/commandmenu.txt");
    auto argv = launch.waitForRecord();
    ASSERT_TRUE(argv.has_value());
    EXPECT_EQ(*argv, (std::vector<std::string>{"xdg-open", "/tmp/a pack/commandmenu.txt"}));

    // xdg-open would read a name starting with '-' as an option.
    desktop.openInTextEditor("-menu.txt");
    argv = launch.waitForRecord();
    ASSERT_TRUE(argv.has_value());
    EXPECT_EQ(*argv, (std::vector<std::string>{"xdg-open", "./-menu.txt"}));

    desktop.openHelpPage("/usr/share/quorvel/readme.html");
    argv = launch.waitForRecord();
    ASSERT_TRUE(argv.has_value());
    EXPECT_EQ(*argv, (std::vector<std::string>{"xdg-open", "/usr/share/quorvel/readme.html"}));
    ExpectNoChildLeft();
}
