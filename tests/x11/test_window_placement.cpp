// Where the window opens on a real X server: centred on the screen, its frame included, and whole, with
// and without a window manager.
#include "x11_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

using quorvel::test::QuorvelProcess;
using quorvel::test::WindowManager;
using quorvel::test::X11Session;

namespace {

// A window's outer rectangle in its parent's coordinates, its border counted into width and
// height.
struct Frame {
    int x, y, width, height;
};

// Reads up to 256 four-byte units of WM_NAME of any type; a failed request gives an empty name.
std::string WmName(xcb_connection_t* c, xcb_window_t window) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256), nullptr);
    std::string name;
    if (reply != nullptr) {
        name.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                    static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    }
    std::free(reply);
    return name;
}

// The direct children of `window` as the server lists them; a failed request gives an empty list.
std::vector<xcb_window_t> Children(xcb_connection_t* c, xcb_window_t window) {
    std::vector<xcb_window_t> children;
    if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr)) {
        const xcb_window_t* list = xcb_query_tree_children(tree);
        children.assign(list, list + xcb_query_tree_children_length(tree));
        std::free(tree);
    }
    return children;
}

// The outermost window below the root that holds (or is) the mapped window titled `title`: the manager's
// frame under a window manager, the window itself without one.
std::optional<Frame> FrameOf(X11Session& session, const std::string& title) {
    xcb_connection_t* c = session.connection();
    // Looks only one level below each child of the root, which reaches a client held directly in a
    // manager's frame.
    for (xcb_window_t top : Children(c, session.root())) {
        bool holds = WmName(c, top) == title;
        for (xcb_window_t child : Children(c, top)) {
            holds = holds || WmName(c, child) == title;
        }
        if (!holds) {
            continue;
        }
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, top), nullptr);
        // A match that is not viewable, such as a frame not mapped yet, is passed over so a later
        // mapped one can still be returned.
        const bool mapped = attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, top), nullptr);
        std::optional<Frame> frame;
        if (mapped && g != nullptr) {
            // The border is added on both sides: a frame 300 pixels wide with a border of 1 counts
            // as 302; x and y are relative to the root, the parent of `top`.
            frame = Frame{g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width};
        }
        std::free(g);
        if (frame) {
            return frame;
        }
    }
    return std::nullopt;
}

class WindowPlacement : public testing::TestWithParam<bool> {};

TEST_P(WindowPlacement, MainWindowOpensCentredAndWhole) {
    const auto session = X11Session::Open();
    if (!session) {
        GTEST_SKIP() << "no X display (DISPLAY is unset or unreachable); ./test starts an Xvfb";
    }
    std::unique_ptr<WindowManager> manager;
    if (GetParam()) {
        if (!WindowManager::Installed() && !session->windowManagerRunning()) {
            GTEST_SKIP() << "twm is not installed";
        }
        manager = std::make_unique<WindowManager>(*session);
        ASSERT_TRUE(manager->running()) << manager->whyNotRunning();
    } else if (session->windowManagerRunning()) {
        GTEST_SKIP() << "a window manager runs on this display already";
    }
    // The screen's size comes from the root window's geometry; centring is judged against it.
    xcb_get_geometry_reply_t* root = xcb_get_geometry_reply(
        session->connection(), xcb_get_geometry(session->connection(), session->root()), nullptr);
    ASSERT_NE(root, nullptr);
    const int screenWidth = root->width;
    const int screenHeight = root->height;
    std::free(root);

    QuorvelProcess quorvel;
    // The frame comes from the manager a moment after the window shows; the window then moves once.
    std::optional<Frame> frame;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    int centreX = 0;
    int centreY = 0;
    // Polls every 100 ms for up to 15 seconds, stopping early once the frame's centre is within 2
    // pixels of the screen's, which rides out the one move after the manager adds its frame.
    do {
        ASSERT_TRUE(quorvel.running()) << "quorvel ended";
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        frame = FrameOf(*session, "Quorvel 1.0 - By Tobbin");
        if (frame) {
            // Integer centre: a frame at x 100 and 301 wide gives 100 + 150 = 250.
            centreX = frame->x + frame->width / 2;
            centreY = frame->y + frame->height / 2;
        }
    } while (
        (!frame || std::abs(centreX - screenWidth / 2) > 2 || std::abs(centreY - screenHeight / 2) > 2) &&
        std::chrono::steady_clock::now() < deadline);
    ASSERT_TRUE(frame.has_value()) << "quorvel's window did not appear";
    // The same 2-pixel tolerance as the loop allows for halving odd sizes on both the frame and
    // the screen.
    EXPECT_NEAR(centreX, screenWidth / 2, 2) << "frame at x " << frame->x << ", width " << frame->width;
    EXPECT_NEAR(centreY, screenHeight / 2, 2) << "frame at y " << frame->y << ", height " << frame->height;
    // Whole means no part of the frame lies past the screen's left or top edge.
    EXPECT_GE(frame->x, 0);
    EXPECT_GE(frame->y, 0);
    if (manager) {
        EXPECT_TRUE(manager->running())
            << "the window manager died during the case: " << manager->whyNotRunning();
    }
}

// Names the cases UnderTwm and WithoutWindowManager, as in the finder's tests.
INSTANTIATE_TEST_SUITE_P(X11, WindowPlacement, testing::Bool(), [](const testing::TestParamInfo<bool>& testCase) {
    return testCase.param ? std::string("UnderTwm") : std::string("WithoutWindowManager");
});

} // namespace
