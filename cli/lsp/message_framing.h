#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace quorvel::cli::lsp {

// What reading one message from the client gave.
enum class ReadStatus {
    Message,      // a whole body was read
    TooLarge,     // the body was longer than the reader keeps; it was read past and dropped
    EndOfInput,   // the input ended between two messages: the client has gone
    BrokenFraming // the headers cannot be read, or the input ended inside a message: nothing can follow
};

struct ReadResult {
    ReadStatus status = ReadStatus::EndOfInput;
    std::string body;  // with Message
    std::string error; // with BrokenFraming and TooLarge: one line saying what was wrong
};

// Reads the messages of the protocol's base layer: header lines "Name: value" ended by CR LF, an empty line,
// then exactly Content-Length bytes of body. A header line ended by a bare LF is taken too, as several
// clients write them. Headers other than Content-Length (Content-Type) are read and ignored.
class MessageReader {
public:
    // The body a message may have; a client sends a whole document in one, so this is generous.
    static constexpr std::size_t kDefaultMaxBody = 64 * 1024 * 1024;
    static constexpr std::size_t kMaxHeaderLine = 8 * 1024;
    static constexpr int kMaxHeaderLines = 32;

    explicit MessageReader(std::FILE* in, std::size_t maxBody = kDefaultMaxBody)
        : m_in(in), m_maxBody(maxBody) {}

    ReadResult next();

private:
    enum class LineStatus { Line, EndOfInput, TooLong };
    LineStatus readHeaderLine(std::string& line);

    std::FILE* m_in;
    std::size_t m_maxBody;
};

// Writes one message with its Content-Length header and flushes it. False when the output failed.
bool WriteMessage(std::FILE* out, std::string_view body);

} // namespace quorvel::cli::lsp
