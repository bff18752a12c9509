#include "platform/desktop.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The top-level windows the user sees are client windows. Under a window manager that follows the
// freedesktop conventions the root's _NET_CLIENT_LIST names them; under an older manager (twm) they are
// reparented into frames and carry WM_STATE; with no manager at all the root's children are the clients.
namespace quorvel::platform {

namespace {

struct ConnectionDeleter {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionDeleter>;

template <typename T> struct ReplyDeleter {
    void operator()(T* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, ReplyDeleter<T>>;

// Deep frame trees are rare; the limit only keeps a hostile client from making a watch tick slow.
constexpr std::size_t kMaxDescendantsPerFrame = 4096;
// Titles longer than this cannot be the one we look for, but reading a little more costs nothing.
constexpr std::uint32_t kTitleReadLength = 1024;

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(static_cast<unsigned char>(x)) == lower(static_cast<unsigned char>(y));
           });
}

xcb_atom_t InternAtom(xcb_connection_t* c, const char* name) {
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

class WindowFinder {
public:
    explicit WindowFinder(xcb_connection_t* c) : m_c(c) {
        m_netClientList = InternAtom(c, "_NET_CLIENT_LIST");
        m_netWmName = InternAtom(c, "_NET_WM_NAME");
        m_utf8String = InternAtom(c, "UTF8_STRING");
        m_wmState = InternAtom(c, "WM_STATE");
    }

    bool find(std::string_view title) {
        for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_c)); it.rem;
             xcb_screen_next(&it)) {
            for (xcb_window_t window : topLevelClients(it.data->root)) {
                if (EqualIgnoringAsciiCase(titleOf(window), title)) {
                    return true;
                }
            }
        }
        return false;
    }

private:
    std::vector<xcb_window_t> topLevelClients(xcb_window_t root) {
        if (m_netClientList != XCB_ATOM_NONE) {
            Reply<xcb_get_property_reply_t> list(xcb_get_property_reply(
                m_c, xcb_get_property(m_c, 0, root, m_netClientList, XCB_ATOM_WINDOW, 0, UINT32_MAX / 4),
                nullptr));
            if (list && list->type == XCB_ATOM_WINDOW && list->format == 32) {
                const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
                const int count = xcb_get_property_value_length(list.get()) / 4;
                return {ids, ids + count};
            }
        }
        std::vector<xcb_window_t> clients;
        for (xcb_window_t child : childrenOf(root)) {
            clients.push_back(clientOf(child));
        }
        return clients;
    }

    std::vector<xcb_window_t> childrenOf(xcb_window_t window) {
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(m_c, xcb_query_tree(m_c, window), nullptr));
        if (!tree) {
            return {};
        }
        const xcb_window_t* ids = xcb_query_tree_children(tree.get());
        return {ids, ids + xcb_query_tree_children_length(tree.get())};
    }

    bool hasWmState(xcb_window_t window) {
        if (m_wmState == XCB_ATOM_NONE) {
            return false;
        }
        Reply<xcb_get_property_reply_t> state(xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, window, m_wmState, XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr));
        return state && state->type != XCB_ATOM_NONE;
    }

    // A child of the root that carries WM_STATE is a client itself; otherwise it may be a window manager's
    // frame holding the client somewhere below it (breadth first, as the nearest one is the client). A child
    // with no client below it is a top-level window of a display without a window manager.
    xcb_window_t clientOf(xcb_window_t rootChild) {
        if (hasWmState(rootChild)) {
            return rootChild;
        }
        std::deque<xcb_window_t> pending;
        for (xcb_window_t w : childrenOf(rootChild)) {
            pending.push_back(w);
        }
        std::size_t visited = 0;
        while (!pending.empty() && visited < kMaxDescendantsPerFrame) {
            const xcb_window_t window = pending.front();
            pending.pop_front();
            ++visited;
            if (hasWmState(window)) {
                return window;
            }
            for (xcb_window_t w : childrenOf(window)) {
                pending.push_back(w);
            }
        }
        return rootChild;
    }

    std::string titleOf(xcb_window_t window) {
        if (m_netWmName != XCB_ATOM_NONE && m_utf8String != XCB_ATOM_NONE) {
            if (auto name = property(window, m_netWmName, m_utf8String)) {
                return *name;
            }
        }
        return property(window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY).value_or(std::string());
    }

    std::optional<std::string> property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, window, name, type, 0, kTitleReadLength / 4), nullptr));
        if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 8) {
            return std::nullopt;
        }
        const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
        return std::string(bytes, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    }

    xcb_connection_t* m_c;
    xcb_atom_t m_netClientList = XCB_ATOM_NONE;
    xcb_atom_t m_netWmName = XCB_ATOM_NONE;
    xcb_atom_t m_utf8String = XCB_ATOM_NONE;
    xcb_atom_t m_wmState = XCB_ATOM_NONE;
};

} // namespace

bool findTopLevelWindow(std::string_view title) {
    // A connection of its own, made per search: the watch runs once a second, and the toolkit's connection
    // (if it even has one) is not ours to share.
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        return false;
    }
    Connection connection(xcb_connect(display, nullptr));
    if (!connection || xcb_connection_has_error(connection.get()) != 0) {
        return false;
    }
    return WindowFinder(connection.get()).find(title);
}

} // namespace quorvel::platform
