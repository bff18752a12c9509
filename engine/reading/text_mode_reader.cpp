#include "quorvel/reading/text_mode_reader.h"

#include <algorithm>
#include <cstring>

namespace quorvel::engine {

TextModeReader::TextModeReader(ByteSource& source, std::size_t blockSize)
    : m_source(source), m_buffer(std::max<std::size_t>(blockSize, 1) + 1) {}

std::string_view TextModeReader::next() {
    while (!m_ended) {
        char* const start = m_buffer.data() + 1;
        const std::size_t count = m_source.read(start, m_buffer.size() - 1);
        char* first = start;
        std::size_t size = count;
        if (m_heldCR) {
            // The CR that ended the previous block: it stays unless this block starts with its LF.
            m_heldCR = false;
            if (count == 0 || *start != '\n') {
                --first;
                *first = '\r';
                ++size;
            }
        }
        if (count == 0) {
            m_ended = true;
        }
        if (void* eof = std::memchr(first, 0x1A, size)) {
            size = static_cast<std::size_t>(static_cast<char*>(eof) - first);
            m_ended = true;
        }
        // Drop every CR that is directly followed by an LF, in place.
        char* out = first;
        const char* in = first;
        const char* const end = first + size;
        while (in < end) {
            const char* cr =
                static_cast<const char*>(std::memchr(in, '\r', static_cast<std::size_t>(end - in)));
            const char* stop = cr ? cr : end;
            if (out != in) {
                std::memmove(out, in, static_cast<std::size_t>(stop - in));
            }
            out += stop - in;
            if (cr == nullptr) {
                break;
            }
            if (cr + 1 == end) {
                if (m_ended) {
                    *out++ = '\r'; // a CR at the very end of the input arrives as it is
                } else {
                    m_heldCR = true; // decided by the first byte of the next block
                }
                in = end;
            } else {
                if (cr[1] != '\n') {
                    *out++ = '\r';
                }
                in = cr + 1;
            }
        }
        const std::size_t produced = static_cast<std::size_t>(out - first);
        if (produced > 0) {
            return {first, produced};
        }
    }
    return {};
}

} // namespace quorvel::engine
