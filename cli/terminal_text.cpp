#include "cli/terminal_text.h"

#include "quorvel/text/utf8.h"

#include <cstdio>

namespace quorvel::cli {

namespace {

bool IsDirectionControl(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

void AppendByteMark(std::string& out, unsigned char byte) {
    char mark[8];
    std::snprintf(mark, sizeof mark, "\\x%02x", static_cast<unsigned>(byte));
    out += mark;
}

void AppendCharacterMark(std::string& out, char32_t c) {
    char mark[16];
    std::snprintf(mark, sizeof mark, "<U+%04X>", static_cast<unsigned>(c));
    out += mark;
}

// How many bytes the UTF-8 sequence led by `lead` takes; 0 for a byte that leads none.
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    return lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
}

// Whether `tail`, the last bytes of a piece, could begin a character that the next piece completes.
bool MayBeCutCharacter(std::string_view tail) {
    const std::size_t length = SequenceLength(static_cast<unsigned char>(tail[0]));
    if (length <= tail.size()) {
        return false;
    }
    for (std::size_t i = 1; i < tail.size(); ++i) {
        if ((static_cast<unsigned char>(tail[i]) & 0xC0u) != 0x80u) {
            return false;
        }
    }
    return true;
}

} // namespace

std::size_t TerminalText::markUpToCut(std::string_view bytes, std::string& out) const {
    const bool keepBreaks = m_lineBreaks == LineBreaks::Kept;
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Plain text goes out in runs.
        std::size_t run = i;
        while (run < bytes.size()) {
            const auto c = static_cast<unsigned char>(bytes[run]);
            if (c < 0x20 || c >= 0x7F) {
                if (c != '\t' && !(c == '\n' && keepBreaks)) {
                    break;
                }
            }
            ++run;
        }
        out.append(bytes.substr(i, run - i));
        i = run;
        if (i == bytes.size()) {
            break;
        }
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\r' && keepBreaks) {
            if (i + 1 == bytes.size()) {
                return i; // a line feed may follow in the next piece
            }
            if (bytes[i + 1] == '\n') {
                out += "\r\n";
                i += 2;
                continue;
            }
        }
        if (c < 0x80) {
            AppendByteMark(out, c);
            ++i;
            continue;
        }
        const engine::Utf8Sequence sequence = engine::Utf8SequenceAt(bytes.substr(i));
        if (sequence.length == 0) {
            const std::size_t rest = bytes.size() - i;
            if (rest < 4 && MayBeCutCharacter(bytes.substr(i))) {
                return i;
            }
            // Not UTF-8: a byte of a legacy code page passes, but one that an 8-bit terminal takes for a
            // C1 control is marked.
            if (c <= 0x9F) {
                AppendByteMark(out, c);
            } else {
                out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        if ((sequence.character >= 0x80 && sequence.character <= 0x9F) ||
            IsDirectionControl(sequence.character)) {
            AppendCharacterMark(out, sequence.character);
        } else {
            out.append(bytes.substr(i, sequence.length));
        }
        i += sequence.length;
    }
    return bytes.size();
}

void TerminalText::feed(std::string_view bytes, std::string& out) {
    if (m_held.empty()) {
        const std::size_t cut = markUpToCut(bytes, out);
        m_held.assign(bytes.substr(cut));
        return;
    }
    // A held tail is at most three bytes: it is joined with the start of this piece.
    std::string joined = m_held;
    joined.append(bytes);
    const std::size_t cut = markUpToCut(joined, out);
    m_held = joined.substr(cut);
}

void TerminalText::finish(std::string& out) {
    const std::string held = std::move(m_held);
    m_held.clear();
    // Nothing follows: a held carriage return is a lone one, and a cut character no character.
    for (char c : held) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || (byte >= 0x7F && byte <= 0x9F)) {
            AppendByteMark(out, byte);
        } else {
            out += c;
        }
    }
}

std::string TerminalLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    TerminalText line(TerminalText::LineBreaks::Marked);
    line.feed(text, out);
    line.finish(out);
    return out;
}

} // namespace quorvel::cli
