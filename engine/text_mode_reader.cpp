#include "engine/text_mode_reader.h"

#include "engine/open_menu_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quorvel::engine {

FileByteSource::FileByteSource(const std::string& path) {
    m_file = OpenMenuFile(path, m_openError);
    if (m_file == nullptr) {
        return;
    }
    // Whole blocks are read at once; the stream's own buffer would only add a copy.
    std::setvbuf(m_file, nullptr, _IONBF, 0);
    m_owned = true;
    m_knownSize = RegularFileSize(m_file);
}

FileByteSource::FileByteSource(std::FILE* stream) : m_file(stream), m_knownSize(RegularFileSize(stream)) {}

FileByteSource::~FileByteSource() {
    if (m_owned && m_file != nullptr) {
        std::fclose(m_file);
    }
}

std::size_t FileByteSource::read(char* buffer, std::size_t capacity) {
    if (m_file == nullptr || m_readError != 0) {
        return 0;
    }
    errno = 0;
    const std::size_t count = std::fread(buffer, 1, capacity, m_file);
    if (count < capacity && std::ferror(m_file)) {
        // A read failure ends the input like the end of the file; what was read before it still counts.
        m_readError = errno != 0 ? errno : EIO;
    }
    return count;
}

std::size_t MemoryByteSource::read(char* buffer, std::size_t capacity) {
    const std::size_t count = std::min(capacity, m_rest.size());
    std::memcpy(buffer, m_rest.data(), count);
    m_rest.remove_prefix(count);
    return count;
}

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
