/*
 * Streams JSON tokens into the caller's string. m_needsComma records whether the last thing
 * written was a complete value, so that separate() puts a comma before the next sibling; key()
 * clears it so the value that follows gets none. Nothing checks nesting, so the caller must pair
 * every begin with its end and put a key before each value in an object.
 */
#include "cli/lsp/json_writer.h"

#include "cli/lsp/protocol.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace quorvel::cli::lsp {

namespace {

bool Ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The escape of an ASCII byte as Json writes it, or nothing when the byte stands as it is.
std::string_view EscapeOf(char c, char (&buffer)[7]) {
    switch (c) {
    case '"':
        return "\\\"";
    case '\\':
        return "\\\\";
    case '\b':
        return "\\b";
    case '\f':
        return "\\f";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        break;
    }
    // Other bytes from 0x20 up, 0x7F included, stand as they are.
    if (static_cast<unsigned char>(c) >= 0x20) {
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    buffer[0] = '\\';
    buffer[1] = 'u';
    buffer[2] = '0';
    buffer[3] = '0';
    buffer[4] = kHex[static_cast<unsigned char>(c) >> 4];
    buffer[5] = kHex[static_cast<unsigned char>(c) & 0xFu];
    return {buffer, 6};
}

} // namespace

void JsonWriter::separate() {
    if (m_needsComma) {
        m_out += ',';
    }
    m_needsComma = false;
}

void JsonWriter::beginObject() {
    separate();
    m_out += '{';
}

void JsonWriter::endObject() {
    m_out += '}';
    m_needsComma = true;
}

void JsonWriter::beginArray() {
    separate();
    m_out += '[';
}

void JsonWriter::endArray() {
    m_out += ']';
    m_needsComma = true;
}

// value() sets m_needsComma; clearing it again keeps a comma from landing between the key and its
// value.
void JsonWriter::key(std::string_view name) {
    value(name);
    m_out += ':';
    m_needsComma = false;
}

void JsonWriter::value(std::string_view text) {
    separate();
    m_needsComma = true;
    if (!Ascii(text)) {
        // The replacement of bytes that are not UTF-8 is left to Json, so that it is the same as in every
        // other answer.
        m_out += Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
    m_out += '"';
    char buffer[7];
    // Bytes between escapes are copied in one append per run, not one by one.
    std::size_t plainFrom = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::string_view escape = EscapeOf(text[at], buffer);
        if (!escape.empty()) {
            m_out.append(text.substr(plainFrom, at - plainFrom));
            m_out.append(escape);
            plainFrom = at + 1;
        }
    }
    m_out.append(text.substr(plainFrom));
    m_out += '"';
}

void JsonWriter::value(std::int64_t number) {
    separate();
    char digits[24];
    // 24 bytes hold any int64, whose longest form has 20 characters.
    const auto written = std::to_chars(std::begin(digits), std::end(digits), number);
    m_out.append(digits, written.ptr);
    m_needsComma = true;
}

} // namespace quorvel::cli::lsp
