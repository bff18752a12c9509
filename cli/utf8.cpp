/*
 * Decodes one UTF-8 sequence at a time into its length and code point, and rebuilds text with
 * U+FFFD in place of bytes that fail the check. Utf8SequenceAt returns a zero length for any
 * invalid start, and ValidUtf8 walks the input with it.
 */
#include "cli/utf8.h"

#include <cstdint>

namespace quorvel::cli {

Utf8Sequence Utf8SequenceAt(std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
        return {1, lead};
    }
    // Leads C0 and C1 are left out because they can only encode overlong two-byte forms, and leads
    // above F4 would exceed U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return {};
    }
    // A sequence cut short by the end of `bytes` counts as invalid.
    if (bytes.size() < length) {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) {
            return {};
        }
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    // For example, E0 80 80 decodes to 0 with three bytes, which is below 0x800, so it is rejected
    // as overlong.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF) {
        return {};
    }
    return {length, static_cast<char32_t>(code)};
}

std::string ValidUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (const std::size_t length = Utf8SequenceAt(bytes.substr(i)).length; length > 0) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            // Only the one bad byte is replaced, and the scan resumes at the next byte, so E2 82
            // at the end gives two U+FFFD.
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

} // namespace quorvel::cli
