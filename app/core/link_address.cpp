#include "app/core/link_address.h"

namespace quorvel::app::core {

namespace {

// Letters, digits, "-._~", the sub-delimiters and ":@/" stand in a path as they are.
bool KeptInPath(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    return std::string_view("-._~!$&'()*+,;=:@/").find(static_cast<char>(c)) != std::string_view::npos;
}

} // namespace

std::string_view ConfiguredLinkAddress() {
    return QUORVEL_LINK_URL;
}

std::string_view LinkCaption() {
    return QUORVEL_LINK_CAPTION;
}

std::string LinkAddress(std::string_view configured, std::string_view installedHelpPage) {
    if (!configured.empty()) {
        return std::string(configured);
    }
    return installedHelpPage.empty() ? std::string() : FileUrl(installedHelpPage);
}

std::string FileUrl(std::string_view path) {
    std::string url = "file://";
    // A drive letter starts a Windows path; the address's path starts with a slash all the same.
    const bool drive = path.size() >= 2 && path[1] == ':';
    if (drive) {
        url += '/';
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char byte : path) {
        const auto c = static_cast<unsigned char>(byte);
        if (c == '\\' && drive) {
            url += '/';
        } else if (KeptInPath(c)) {
            url += byte;
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

} // namespace quorvel::app::core
