// The search for the game's window on a real X server, with no window manager and under twm, which
// reparents every client into a frame.
#include "platform/desktop.h"
#include "x11_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

using quorvel::platform::findTopLevelWindow;
using quorvel::test::WindowManager;
using quorvel::test::X11Session;

namespace {

// The whole title the finder must match; shorter or longer titles, or one with a leading space,
// must not match.
constexpr char kGame[] = "Counter-Strike";

// A window manager takes a moment to adopt a new window; this waits for the expected answer.
bool Eventually(bool expected, const std::string& title = kGame) {
    // Polls every 20 ms for up to three seconds until findTopLevelWindow answers `expected`; e.g.
    // after a window is destroyed, Eventually(false) succeeds once the finder no longer sees it
    // and fails if it still does after 3 s.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (findTopLevelWindow(title) != expected) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// With the parameter true each test runs under a window manager started for it; with false, on a
// bare display.
class WindowFinder : public testing::TestWithParam<bool> {
protected:
    // Skips when there is no display, when a managed case can get no manager, or when a bare case
    // finds a manager already running; an assertion failing here stops the test before its body
    // runs.
    void SetUp() override {
        m_session = X11Session::Open();
        if (!m_session) {
            GTEST_SKIP() << "no X display (DISPLAY is unset or unreachable); ./test starts an Xvfb";
        }
        if (GetParam()) {
            if (!WindowManager::Installed() && !m_session->windowManagerRunning()) {
                GTEST_SKIP() << "twm is not installed";
            }
            m_manager = std::make_unique<WindowManager>(*m_session);
            ASSERT_TRUE(m_manager->running()) << m_manager->whyNotRunning();
        } else if (m_session->windowManagerRunning()) {
            GTEST_SKIP() << "a window manager runs on this display already";
        }
        ASSERT_FALSE(findTopLevelWindow(kGame)) << "a game window exists before the test";
    }

    void TearDown() override {
        if (m_manager) {
            EXPECT_TRUE(m_manager->running())
                << "the window manager died during the case: " << m_manager->whyNotRunning();
        }
    }

    // m_manager stays null in the bare cases, which TearDown uses to skip its check.
    std::unique_ptr<X11Session> m_session;
    std::unique_ptr<WindowManager> m_manager;
};

std::string ManagerName(const testing::TestParamInfo<bool>& info) {
    return info.param ? "UnderTwm" : "WithoutWindowManager";
}

} // namespace

TEST_P(WindowFinder, FindsTheWholeTitleInAnyLetterCase) {
    const auto window = m_session->createWindow("COUNTER-STRIKE");
    EXPECT_TRUE(Eventually(true));
    // The lower-case query finds the upper-case window, so matching ignores letter case in both
    // directions.
    EXPECT_TRUE(findTopLevelWindow("counter-strike"));
    m_session->destroy(window);
    EXPECT_TRUE(Eventually(false));
}

// The first window has an empty WM_NAME and the title only in the UTF-8 name, so finding it shows
// that the UTF-8 name is read.
TEST_P(WindowFinder, ReadsNetWmNameBeforeWmName) {
    const auto utf8Only = m_session->createWindow("", "Counter-Strike");
    EXPECT_TRUE(Eventually(true));
    m_session->destroy(utf8Only);
    EXPECT_TRUE(Eventually(false));

    // The UTF-8 title is the one the user sees; the old property is only a fallback.
    m_session->createWindow("Counter-Strike", "Counter-Strike 1.6 \xE2\x80\x94 Steam");
    EXPECT_TRUE(Eventually(true, "Counter-Strike 1.6 \xE2\x80\x94 Steam"));
    // Both names are set and they differ; only the UTF-8 one may match, so this fails if WM_NAME
    // were preferred.
    EXPECT_FALSE(findTopLevelWindow(kGame));
}

// None of these windows may match: near titles, and the whole title only on a child of the
// launcher.
TEST_P(WindowFinder, IgnoresOtherTitlesAndChildWindows) {
    m_session->createWindow("Counter-Strike 1.6");
    m_session->createWindow("Counter-Strik");
    m_session->createWindow(" Counter-Strike");
    const auto launcher = m_session->createWindow("Game Launcher");
    m_session->createWindow("Counter-Strike", {}, launcher);
    // Waits until the finder sees the other windows, so the false answer below is not only because
    // it looked too early.
    ASSERT_TRUE(Eventually(true, "Game Launcher"));
    ASSERT_TRUE(Eventually(true, "Counter-Strike 1.6"));
    EXPECT_FALSE(findTopLevelWindow(kGame));
}

INSTANTIATE_TEST_SUITE_P(X11, WindowFinder, testing::Bool(), ManagerName);

// A window manager that keeps the freedesktop client list names the top-level windows there; windows it
// does not list (its own, or ones it has not adopted) are not the user's.
TEST(WindowFinderClientList, FollowsNetClientList) {
    const auto opened = X11Session::Open();
    if (!opened) {
        GTEST_SKIP() << "no X display (DISPLAY is unset or unreachable); ./test starts an Xvfb";
    }
    X11Session& session = *opened;
    // A running manager would keep its own _NET_CLIENT_LIST and overwrite what the test sets.
    if (session.windowManagerRunning()) {
        GTEST_SKIP() << "a window manager runs on this display already and owns _NET_CLIENT_LIST";
    }
    const xcb_atom_t clientList = session.atom("_NET_CLIENT_LIST");
    const auto launcher = session.createWindow("Game Launcher");
    const auto game = session.createWindow("Counter-Strike");
    // Replaces the root's _NET_CLIENT_LIST with `windows` as 32-bit WINDOW values, then syncs so
    // the server holds the new list before the finder looks.
    auto setList = [&](std::vector<xcb_window_t> windows) {
        xcb_change_property(session.connection(), XCB_PROP_MODE_REPLACE, session.root(), clientList,
                            XCB_ATOM_WINDOW, 32, static_cast<uint32_t>(windows.size()), windows.data());
        session.xcb_aux_sync();
    };
    // The game window exists but is not listed, so with the list present it must not be found.
    setList({launcher});
    EXPECT_TRUE(findTopLevelWindow("Game Launcher"));
    EXPECT_FALSE(findTopLevelWindow(kGame));
    setList({launcher, game});
    EXPECT_TRUE(findTopLevelWindow(kGame));
    // Deletes the list so later tests on the same display do not see it.
    xcb_delete_property(session.connection(), session.root(), clientList);
    session.xcb_aux_sync();
}

TEST(WindowFinderWithoutDisplay, FindsNothingAndDoesNotFail) {
    // Copies the value before changing the environment, since unsetenv and setenv may invalidate
    // the pointer getenv returned.
    const char* saved = std::getenv("DISPLAY");
    const std::string display = saved ? saved : "";
    ::unsetenv("DISPLAY");
    // No DISPLAY, a display that cannot be reached and a malformed display name must each give
    // false without failing.
    EXPECT_FALSE(findTopLevelWindow(kGame));
    ::setenv("DISPLAY", ":4711", 1);
    EXPECT_FALSE(findTopLevelWindow(kGame));
    ::setenv("DISPLAY", "not a display", 1);
    EXPECT_FALSE(findTopLevelWindow(kGame));
    // Puts DISPLAY back as it was, unset included, so later tests open the same display.
    if (saved) {
        ::setenv("DISPLAY", display.c_str(), 1);
    } else {
        ::unsetenv("DISPLAY");
    }
}
