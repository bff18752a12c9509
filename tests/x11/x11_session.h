#pragma once

// Shared by the X11 tests: a connection of the test's own that makes top-level and child windows with
// titles, and a window manager (twm) started for one test.
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quorvel::test {

class X11Session {
public:
    // A connection to $DISPLAY, or nothing when there is no display. An X server resets itself when its
    // last client leaves, as happens between two test programs, and refuses connections meanwhile; so a
    // refused connection is tried again for a while. The session then keeps the server up until it ends.
    static std::unique_ptr<X11Session> Open() {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') {
            return nullptr;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            xcb_connection_t* c = xcb_connect(display, nullptr);
            if (xcb_connection_has_error(c) == 0) {
                return std::unique_ptr<X11Session>(new X11Session(c));
            }
            xcb_disconnect(c);
            if (std::chrono::steady_clock::now() > deadline) {
                return nullptr;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~X11Session() { xcb_disconnect(m_c); }
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    xcb_connection_t* connection() const { return m_c; }
    xcb_window_t root() const { return m_screen->root; }

    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_c, xcb_intern_atom(m_c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    // A mapped window below `parent` (the root: a top-level window). An empty title sets no property.
    xcb_window_t createWindow(const std::string& wmName, const std::string& netWmName = {},
                              xcb_window_t parent = XCB_WINDOW_NONE) {
        const xcb_window_t window = xcb_generate_id(m_c);
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, window, parent == XCB_WINDOW_NONE ? root() : parent, 10,
                          10, 120, 80, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual, 0, nullptr);
        if (!wmName.empty()) {
            xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                                static_cast<uint32_t>(wmName.size()), wmName.data());
        }
        if (!netWmName.empty()) {
            xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_NAME"), atom("UTF8_STRING"),
                                8, static_cast<uint32_t>(netWmName.size()), netWmName.data());
        }
        xcb_map_window(m_c, window);
        xcb_aux_sync();
        return window;
    }

    void destroy(xcb_window_t window) {
        xcb_destroy_window(m_c, window);
        xcb_aux_sync();
    }

    // Waits until the server has handled every request sent so far.
    void xcb_aux_sync() { std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

    // True while some client (a window manager) has selected the root's substructure redirection. Only
    // read: trying to select it ourselves would make a starting manager fail.
    bool windowManagerRunning() {
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, root()), nullptr);
        const bool redirected = attributes != nullptr &&
                                (attributes->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
        std::free(attributes);
        return redirected;
    }

private:
    explicit X11Session(xcb_connection_t* c) : m_c(c) {
        m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
    }

    xcb_connection_t* m_c;
    xcb_screen_t* m_screen;
};

// twm for the length of one test, placing windows by itself so that nobody has to click.
class WindowManager {
public:
    explicit WindowManager(X11Session& session) {
        if (session.windowManagerRunning()) {
            m_running = true; // the desktop's own manager serves as well
            return;
        }
        if (std::string(QUORVEL_TWM).empty()) {
            return;
        }
        m_config = std::filesystem::temp_directory_path() / ("quorvel-twmrc-" + std::to_string(::getpid()));
        std::ofstream(m_config) << "RandomPlacement\nUsePPosition \"on\"\nNoGrabServer\n";
        m_pid = ::fork();
        if (m_pid == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execl(QUORVEL_TWM, "twm", "-f", m_config.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        for (int i = 0; i < 100 && !session.windowManagerRunning(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        m_running = session.windowManagerRunning();
    }
    ~WindowManager() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (!m_config.empty()) {
            std::filesystem::remove(m_config);
        }
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool running() const { return m_running; }

private:
    pid_t m_pid = -1;
    bool m_running = false;
    std::filesystem::path m_config;
};

} // namespace quorvel::test
