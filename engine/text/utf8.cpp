#include "quorvel/text/utf8.h"

#include <cstdint>

namespace quorvel::engine {

namespace {

// How many bytes the sequence a lead byte starts takes: 1 to 4, or 0 for a byte that starts none.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

} // namespace

Utf8Sequence Utf8SequenceAt(std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    const std::size_t length = SequenceLength(lead);
    if (length == 0) {
        return {};
    }
    if (length == 1) {
        return {1, lead};
    }
    // The lead byte's own bits: 5, 4 or 3 of them.
    std::uint32_t code = lead & (0x7Fu >> length);
    if (bytes.size() < length) {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) {
            return {};
        }
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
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
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

namespace {

constexpr std::string_view kEllipsis = "…";

bool IsContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}

// Whether the bytes around a cut at `at` are UTF-8: a cut inside other text is taken as it falls.
bool CutSplitsCharacter(std::string_view text, std::size_t at) {
    if (at == 0 || at >= text.size() || !IsContinuation(text[at])) {
        return false;
    }
    std::size_t start = at;
    while (start > 0 && at - start < 4 && IsContinuation(text[start])) {
        --start;
    }
    const std::size_t length = Utf8SequenceAt(text.substr(start)).length;
    return length > 0 && start + length > at;
}

} // namespace

std::string HeadForDisplay(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes) {
        return std::string(text);
    }
    std::size_t end = bytes;
    if (CutSplitsCharacter(text, end)) {
        while (IsContinuation(text[end])) {
            --end;
        }
    }
    return std::string(text.substr(0, end)) + std::string(kEllipsis);
}

std::string TailForDisplay(std::string_view text, std::size_t bytes) {
    // A text the game cut can end inside a character: that part of it is left out too.
    std::size_t lead = text.size();
    while (lead > 0 && text.size() - lead < 3 && IsContinuation(text[lead - 1])) {
        --lead;
    }
    if (lead > 0 && SequenceLength(static_cast<unsigned char>(text[lead - 1])) > text.size() - (lead - 1)) {
        text = text.substr(0, lead - 1);
    }
    if (text.size() <= bytes) {
        return std::string(text);
    }
    std::size_t start = text.size() - bytes;
    if (CutSplitsCharacter(text, start)) {
        while (start < text.size() && IsContinuation(text[start])) {
            ++start;
        }
    }
    return std::string(kEllipsis) + std::string(text.substr(start));
}

} // namespace quorvel::engine
