#include "engine/text_mode_reader.h"

#include "engine/open_menu_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#if defined(__unix__) || defined(__APPLE__)
#define QUORVEL_READ_AGAIN 1
#include <unistd.h>
#endif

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

bool FileByteSource::canReadAgain() const {
#if QUORVEL_READ_AGAIN
    // Standard input is read as it comes, once, even when it is a regular file.
    return m_owned && m_knownSize.has_value();
#else
    return false;
#endif
}

std::int64_t FileByteSource::readAgain(std::uint64_t offset, char* buffer, std::size_t size) const {
#if QUORVEL_READ_AGAIN
    // By the descriptor, at its place: the stream's own position, which a helper thread may be reading
    // from, stays as it is.
    while (true) {
        const ssize_t count = pread(fileno(m_file), buffer, size, static_cast<off_t>(offset));
        if (count >= 0 || errno != EINTR) {
            return count;
        }
    }
#else
    (void)offset;
    (void)buffer;
    (void)size;
    errno = ENOTSUP;
    return -1;
#endif
}

std::int64_t MemoryByteSource::readAgain(std::uint64_t offset, char* buffer, std::size_t size) const {
    if (offset >= m_all.size()) {
        return 0;
    }
    const std::size_t count = std::min<std::size_t>(size, m_all.size() - static_cast<std::size_t>(offset));
    std::memcpy(buffer, m_all.data() + offset, count);
    return static_cast<std::int64_t>(count);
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
