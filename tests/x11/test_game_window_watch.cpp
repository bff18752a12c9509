// The running program against a real X server: it ends by itself once a top-level window titled
// "Counter-Strike" exists, and only then.
#include "platform/desktop.h"
#include "x11_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <ostream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using quorvel::platform::findTopLevelWindow;
using quorvel::test::QuorvelProcess;
using quorvel::test::WindowManager;
using quorvel::test::X11Session;

namespace {

// The three kinds of game window a case makes: the whole title in other letter case, the title
// with more text after it, and the whole title on a child of another top-level window.
enum class GameWindow { TopLevelInCapitals, LongerTitle, ChildWindow };

// One case: which window to make, whether a window manager runs during it, and whether the program
// must end because of that window.
struct WatchCase {
    GameWindow window;
    bool underWindowManager;
    bool ends;
};

// Gives gtest a readable description of a case for its messages; the name table is indexed by the
// enum's value, so it must list the kinds in the enum's order.
void PrintTo(const WatchCase& c, std::ostream* os) {
    const char* window[] = {"top-level COUNTER-STRIKE", "Counter-Strike 1.6", "child Counter-Strike"};
    *os << window[static_cast<int>(c.window)]
        << (c.underWindowManager ? " under twm" : " without a window manager");
}

class GameWindowWatch : public testing::TestWithParam<WatchCase> {};

// Builds the case's name suffix from the same enum order as PrintTo, e.g. TopLevelInCapitals under
// a manager gives "TopLevelInCapitalsUnderTwm", letters only as gtest's names need.
std::string CaseName(const testing::TestParamInfo<WatchCase>& info) {
    const char* window[] = {"TopLevelInCapitals", "LongerTitle", "ChildWindow"};
    return std::string(window[static_cast<int>(info.param.window)]) +
           (info.param.underWindowManager ? "UnderTwm" : "WithoutWindowManager");
}

} // namespace

TEST_P(GameWindowWatch, EndsTheProgramOnlyForTheGamesTopLevelWindow) {
    const WatchCase& c = GetParam();
    const auto opened = X11Session::Open();
    if (!opened) {
        GTEST_SKIP() << "no X display (DISPLAY is unset or unreachable); ./test starts an Xvfb";
    }
    X11Session& session = *opened;
    std::unique_ptr<WindowManager> manager;
    if (c.underWindowManager) {
        // The case goes on when the manager's program is installed or one already runs on the
        // display; it is skipped only when neither holds.
        if (!WindowManager::Installed() && !session.windowManagerRunning()) {
            GTEST_SKIP() << "twm is not installed";
        }
        manager = std::make_unique<WindowManager>(session);
        ASSERT_TRUE(manager->running()) << manager->whyNotRunning();
    }
    // A game window left from an earlier case would end the program at once and make the case's
    // answer meaningless.
    ASSERT_FALSE(findTopLevelWindow("Counter-Strike")) << "a game window exists before the test";

    QuorvelProcess quorvel;
    const auto startDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // Polls every 50 ms, for at most 15 seconds, until the program's main window exists, so the
    // game window is made only once the program is up; a program that ends first fails the case.
    while (!findTopLevelWindow("Quorvel 1.0 - By Tobbin")) {
        ASSERT_TRUE(quorvel.running()) << "quorvel ended before its window appeared";
        ASSERT_LT(std::chrono::steady_clock::now(), startDeadline) << "quorvel's window did not appear";
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    switch (c.window) {
    case GameWindow::TopLevelInCapitals:
        session.createWindow("COUNTER-STRIKE");
        break;
    case GameWindow::LongerTitle:
        session.createWindow("Counter-Strike 1.6");
        break;
    case GameWindow::ChildWindow:
        // The third argument makes the game-titled window a child of the launcher, so no top-level
        // window carries the whole title.
        session.createWindow("Counter-Strike", {}, session.createWindow("Game Launcher"));
        break;
    }

    // The watch looks once a second: two and a half seconds give it two looks and room to close.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    // Stops waiting as soon as the program ends, so the ending cases take less than the full two
    // and a half seconds.
    while (quorvel.running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // An ending case needs a normal exit with status 0, not an end by a signal.
    if (c.ends) {
        ASSERT_FALSE(quorvel.running()) << "quorvel is still running with the game's window open";
        EXPECT_TRUE(WIFEXITED(quorvel.status()));
        EXPECT_EQ(WEXITSTATUS(quorvel.status()), 0);
    } else {
        EXPECT_TRUE(quorvel.running()) << "quorvel ended without the game's top-level window";
    }
    if (manager) {
        EXPECT_TRUE(manager->running())
            << "the window manager died during the case: " << manager->whyNotRunning();
    }
}

// Each window kind runs once on a bare display and once under a window manager; only the whole
// title in other letter case ends the program.
INSTANTIATE_TEST_SUITE_P(X11, GameWindowWatch,
                         testing::Values(WatchCase{GameWindow::TopLevelInCapitals, false, true},
                                         WatchCase{GameWindow::LongerTitle, false, false},
                                         WatchCase{GameWindow::ChildWindow, false, false},
                                         WatchCase{GameWindow::TopLevelInCapitals, true, true},
                                         WatchCase{GameWindow::LongerTitle, true, false},
                                         WatchCase{GameWindow::ChildWindow, true, false}),
                         CaseName);
