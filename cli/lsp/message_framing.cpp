/*
 * Reads and writes the protocol's framed messages over C stdio streams. MessageReader::next reads
 * header lines one byte at a time through readHeaderLine, bounded in both length and count, and
 * takes the Content-Length among them. It then reads the body, or, when that is over the kept
 * limit, reads past it in chunks so that the stream stays in step with the messages. A header it
 * cannot make sense of gives BrokenFraming, after which nothing more can be read. WriteMessage
 * frames a body the same way and flushes it at once.
 */
#include "cli/lsp/message_framing.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

namespace quorvel::cli::lsp {

namespace {

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// ASCII comparison without regard to case, so "content-length" matches as well.
bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

ReadResult Broken(std::string error) {
    return {ReadStatus::BrokenFraming, {}, std::move(error)};
}

} // namespace

MessageReader::LineStatus MessageReader::readHeaderLine(std::string& line) {
    line.clear();
    for (;;) {
        const int c = std::getc(m_in);
        if (c == EOF) {
            return LineStatus::EndOfInput;
        }
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            return LineStatus::Line;
        }
        // A line of exactly kMaxHeaderLine bytes is accepted; only a further byte before the line
        // feed gives TooLong, and a CR counts among those bytes.
        if (line.size() == kMaxHeaderLine) {
            return LineStatus::TooLong;
        }
        line += static_cast<char>(c);
    }
}

ReadResult MessageReader::next() {
    std::string line;
    bool anyHeader = false;
    bool haveLength = false;
    std::size_t length = 0;
    bool tooLarge = false;
    for (int count = 0;; ++count) {
        if (count == kMaxHeaderLines) {
            return Broken("more than " + std::to_string(kMaxHeaderLines) + " header lines in one message");
        }
        const LineStatus status = readHeaderLine(line);
        if (status == LineStatus::EndOfInput) {
            // Input ending before any part of a message is the client's normal leaving; once a
            // header or part of a line was read, it breaks the framing.
            if (!anyHeader && line.empty()) {
                return {ReadStatus::EndOfInput, {}, {}};
            }
            return Broken("the input ended inside a message's headers");
        }
        if (status == LineStatus::TooLong) {
            return Broken("a header line longer than " + std::to_string(kMaxHeaderLine) + " bytes");
        }
        if (line.empty()) {
            if (!anyHeader) {
                continue; // blank lines between messages are harmless
            }
            break;
        }
        anyHeader = true;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            return Broken("a header line without a colon: the input is not framed as the protocol frames it");
        }
        const std::string_view name = Trimmed(std::string_view(line).substr(0, colon));
        const std::string_view value = Trimmed(std::string_view(line).substr(colon + 1));
        if (!SameLetters(name, "Content-Length")) {
            continue;
        }
        // A length too large for the reader to keep is still read past, so that the next message can be read.
        unsigned long long parsed = 0;
        // from_chars accepts no sign or inner spaces, so "+5" or "5 x" fail; the trimmed value
        // must be all digits.
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
        if (value.empty() || error != std::errc() || end != value.data() + value.size()) {
            if (error == std::errc::result_out_of_range) {
                return Broken("a Content-Length too large to be read past");
            }
            return Broken("a Content-Length that is not a whole number: '" + std::string(value) + "'");
        }
        // A repeated Content-Length overrides the length, but tooLarge once set stays set.
        if (parsed > m_maxBody) {
            tooLarge = true;
        }
        // Only a too-large body can reach this clamp, since m_maxBody is a size_t and any parsed
        // value above SIZE_MAX exceeds it.
        length = static_cast<std::size_t>(std::min<unsigned long long>(parsed, SIZE_MAX));
        haveLength = true;
    }
    if (!haveLength) {
        return Broken("a message without a Content-Length header");
    }

    std::string body;
    if (!tooLarge) {
        body.resize(length);
        if (std::fread(body.data(), 1, length, m_in) != length) {
            return Broken("the input ended inside a message's body");
        }
        return {ReadStatus::Message, std::move(body), {}};
    }
    // The dropped body goes through a 64 KiB buffer, so its size does not decide the memory used.
    std::vector<char> skip(64 * 1024);
    for (std::size_t left = length; left > 0;) {
        const std::size_t chunk = std::min(left, skip.size());
        if (std::fread(skip.data(), 1, chunk, m_in) != chunk) {
            return Broken("the input ended inside a message's body");
        }
        left -= chunk;
    }
    return {ReadStatus::TooLarge,
            {},
            "a message of " + std::to_string(length) + " bytes, more than the " + std::to_string(m_maxBody) +
                " kept"};
}

bool WriteMessage(std::FILE* out, std::string_view body) {
    const std::string header = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    return std::fwrite(header.data(), 1, header.size(), out) == header.size() &&
           std::fwrite(body.data(), 1, body.size(), out) == body.size() && std::fflush(out) == 0;
}

} // namespace quorvel::cli::lsp
