// The game-window watch's search with many top-level windows on the X display named by DISPLAY: makes
// them (titled "Window 1", "Window 2", ...), then times searches for a title none has, as the watch
// makes one every second. Prints the median time of a search in milliseconds.
//   quorvel-window-watch-bench [WINDOWS] [SEARCHES]
#include "platform/desktop.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const int windows = argc > 1 ? std::atoi(argv[1]) : 3000;
    const int searches = argc > 2 ? std::atoi(argv[2]) : 21;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) != 0) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    for (int i = 1; i <= windows; ++i) {
        const xcb_window_t window = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        const std::string title = "Window " + std::to_string(i);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(title.size()), title.data());
    }
    xcb_flush(c);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    std::vector<double> times;
    for (int i = 0; i < searches; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (quorvel::platform::findTopLevelWindow("Counter-Strike")) {
            std::fprintf(stderr, "a window titled Counter-Strike exists\n");
            return 1;
        }
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("%d windows: %.2f ms a search (median of %d)\n", windows, times[times.size() / 2], searches);
    xcb_disconnect(c);
    return 0;
}
