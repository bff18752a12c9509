#include "platform/desktop.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
// The most of a title read: one longer than the title sought is read a little past its length, enough to
// differ from it.
constexpr std::size_t kTitleReadLength = 1024;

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

// Every question to the server is asked for all the windows at once and the answers collected after: a
// search costs a few round trips, however many windows there are, and a title is read only as far as the
// title sought goes.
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
            if (anyTitled(topLevelClients(it.data->root), title)) {
                return true;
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
        return clientsOf(childrenOf({root}).front());
    }

    // The children of each window, asked together.
    std::vector<std::vector<xcb_window_t>> childrenOf(const std::vector<xcb_window_t>& windows) {
        std::vector<xcb_query_tree_cookie_t> cookies;
        cookies.reserve(windows.size());
        for (xcb_window_t window : windows) {
            cookies.push_back(xcb_query_tree(m_c, window));
        }
        std::vector<std::vector<xcb_window_t>> children(windows.size());
        for (std::size_t i = 0; i < cookies.size(); ++i) {
            Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(m_c, cookies[i], nullptr));
            if (tree) {
                const xcb_window_t* ids = xcb_query_tree_children(tree.get());
                children[i].assign(ids, ids + xcb_query_tree_children_length(tree.get()));
            }
        }
        return children;
    }

    // Whether each window carries WM_STATE, asked together.
    std::vector<bool> haveWmState(const std::vector<xcb_window_t>& windows) {
        std::vector<bool> result(windows.size(), false);
        if (m_wmState == XCB_ATOM_NONE) {
            return result;
        }
        std::vector<xcb_get_property_cookie_t> cookies;
        cookies.reserve(windows.size());
        for (xcb_window_t window : windows) {
            cookies.push_back(xcb_get_property(m_c, 0, window, m_wmState, XCB_GET_PROPERTY_TYPE_ANY, 0, 0));
        }
        for (std::size_t i = 0; i < cookies.size(); ++i) {
            Reply<xcb_get_property_reply_t> state(xcb_get_property_reply(m_c, cookies[i], nullptr));
            result[i] = state && state->type != XCB_ATOM_NONE;
        }
        return result;
    }

    // A child of the root that carries WM_STATE is a client itself; otherwise it may be a window manager's
    // frame holding the client somewhere below it (breadth first, as the nearest one is the client). A child
    // with no client below it is a top-level window of a display without a window manager. All frames are
    // searched together, one level of their trees at a time.
    std::vector<xcb_window_t> clientsOf(const std::vector<xcb_window_t>& rootChildren) {
        std::vector<xcb_window_t> clients = rootChildren;
        std::vector<std::size_t> visited(rootChildren.size(), 0);
        std::vector<bool> found = haveWmState(rootChildren);
        // The windows of the level being searched, each with the root child whose tree holds it.
        std::vector<xcb_window_t> level;
        std::vector<std::size_t> owners;
        for (std::size_t i = 0; i < rootChildren.size(); ++i) {
            if (!found[i]) {
                level.push_back(rootChildren[i]);
                owners.push_back(i);
            }
        }
        while (!level.empty()) {
            const std::vector<std::vector<xcb_window_t>> children = childrenOf(level);
            std::vector<xcb_window_t> next;
            std::vector<std::size_t> nextOwners;
            for (std::size_t i = 0; i < level.size(); ++i) {
                for (xcb_window_t child : children[i]) {
                    if (!found[owners[i]] && visited[owners[i]] < kMaxDescendantsPerFrame) {
                        ++visited[owners[i]];
                        next.push_back(child);
                        nextOwners.push_back(owners[i]);
                    }
                }
            }
            const std::vector<bool> states = haveWmState(next);
            level.clear();
            owners.clear();
            for (std::size_t i = 0; i < next.size(); ++i) {
                const std::size_t owner = nextOwners[i];
                if (found[owner]) {
                    continue;
                }
                if (states[i]) {
                    // The nearest client of the frame: the first one met on its level.
                    found[owner] = true;
                    clients[owner] = next[i];
                } else {
                    level.push_back(next[i]);
                    owners.push_back(owner);
                }
            }
        }
        return clients;
    }

    // True when one of the windows has the whole title `title`: the UTF-8 title where a window has one, else
    // the old one. Each window's title is read only a little past the length sought.
    bool anyTitled(const std::vector<xcb_window_t>& windows, std::string_view title) {
        std::vector<xcb_window_t> untitled;
        if (m_netWmName != XCB_ATOM_NONE && m_utf8String != XCB_ATOM_NONE) {
            const std::vector<std::optional<std::string>> names =
                titles(windows, m_netWmName, m_utf8String, title);
            for (std::size_t i = 0; i < windows.size(); ++i) {
                if (!names[i]) {
                    untitled.push_back(windows[i]);
                } else if (EqualIgnoringAsciiCase(*names[i], title)) {
                    return true;
                }
            }
        } else {
            untitled = windows;
        }
        for (const std::optional<std::string>& name :
             titles(untitled, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, title)) {
            if (name && EqualIgnoringAsciiCase(*name, title)) {
                return true;
            }
        }
        return false;
    }

    // The property `name` of each window as text, asked together; nothing for a window without it. A title
    // longer than `sought` is read only in part, enough to differ from it.
    std::vector<std::optional<std::string>> titles(const std::vector<xcb_window_t>& windows, xcb_atom_t name,
                                                   xcb_atom_t type, std::string_view sought) {
        const auto length =
            static_cast<std::uint32_t>(std::min<std::size_t>(sought.size(), kTitleReadLength) / 4 + 1);
        std::vector<xcb_get_property_cookie_t> cookies;
        cookies.reserve(windows.size());
        for (xcb_window_t window : windows) {
            cookies.push_back(xcb_get_property(m_c, 0, window, name, type, 0, length));
        }
        std::vector<std::optional<std::string>> result(windows.size());
        for (std::size_t i = 0; i < cookies.size(); ++i) {
            Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_c, cookies[i], nullptr));
            if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 8) {
                continue;
            }
            const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
            result[i].emplace(bytes, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
        }
        return result;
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
