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
#include <vector>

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

// twm for the length of one test, placing windows by itself so that nobody has to click. A manager that
// holds the root window for a moment and then dies (twm without its fonts) does not count as running.
class WindowManager {
public:
    static bool Installed() { return !std::string(QUORVEL_TWM).empty(); }

    explicit WindowManager(X11Session& session) : m_session(session) {
        if (session.windowManagerRunning()) {
            m_foreign = true; // the desktop's own manager serves as well
            return;
        }
        if (!Installed()) {
            return;
        }
        m_config = std::filesystem::temp_directory_path() / ("quorvel-twmrc-" + std::to_string(::getpid()));
        // twm's own fonts (Helvetica) are not among the base X fonts; without a font it gives up at once.
        std::ofstream(m_config) << "RandomPlacement\nUsePPosition \"on\"\nNoGrabServer\n"
                                   "TitleFont \"fixed\"\nResizeFont \"fixed\"\nMenuFont \"fixed\"\n"
                                   "IconFont \"fixed\"\nIconManagerFont \"fixed\"\n";
        m_pid = ::fork();
        if (m_pid == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execl(QUORVEL_TWM, "twm", "-f", m_config.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        for (int i = 0; i < 100 && !session.windowManagerRunning() && Alive(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // A manager that cannot start up takes the root first and gives up a moment later.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    ~WindowManager() {
        if (m_pid > 0 && Alive()) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (!m_config.empty()) {
            std::filesystem::remove(m_config);
        }
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // True while the manager's process lives and holds the root window: asked anew each time.
    bool running() { return m_session.windowManagerRunning() && (m_foreign || Alive()); }
    // Why it is not running, for a test's failure message.
    std::string whyNotRunning() const {
        if (m_exitStatus >= 0) {
            return "twm exited with status " + std::to_string(m_exitStatus) +
                   " (it exits when it cannot open its fonts: is xfonts-base installed?)";
        }
        return "twm does not hold the root window";
    }

private:
    bool Alive() {
        if (m_pid <= 0) {
            return false;
        }
        int status = 0;
        if (m_exitStatus < 0 && ::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return m_exitStatus < 0;
    }

    X11Session& m_session;
    pid_t m_pid = -1;
    int m_exitStatus = -1;
    bool m_foreign = false;
    std::filesystem::path m_config;
};

// The program under test, started with `arguments` and ended when the test ends.
class QuorvelProcess {
public:
    explicit QuorvelProcess(std::vector<std::string> arguments = {}) {
        m_pid = ::fork();
        if (m_pid == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            std::vector<char*> argv{const_cast<char*>("quorvel")};
            for (std::string& argument : arguments) {
                argv.push_back(argument.data());
            }
            argv.push_back(nullptr);
            ::execv(QUORVEL_EXECUTABLE, argv.data());
            ::_exit(127);
        }
    }
    ~QuorvelProcess() {
        if (running()) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    QuorvelProcess(const QuorvelProcess&) = delete;
    QuorvelProcess& operator=(const QuorvelProcess&) = delete;

    bool running() {
        if (m_exited) {
            return false;
        }
        if (::waitpid(m_pid, &m_status, WNOHANG) == m_pid) {
            m_exited = true;
        }
        return !m_exited;
    }
    int status() const { return m_status; }

private:
    pid_t m_pid = -1;
    int m_status = 0;
    bool m_exited = false;
};

} // namespace quorvel::test
