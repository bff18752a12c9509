#include "quorvel/byte_source.h"

#include "engine/reading/open_menu_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#if defined(__unix__) || defined(__APPLE__)
#define QUORVEL_READ_AGAIN 1
#include <unistd.h>
#endif

namespace quorvel::engine {

FileByteSource::FileByteSource(const std::string& path) {
    m_file = openMenuFile(path, m_openError);
    if (m_file == nullptr) {
        return;
    }
    // Whole blocks are read at once; the stream's own buffer would only add a copy.
    std::setvbuf(m_file, nullptr, _IONBF, 0);
    m_owned = true;
    m_knownSize = regularFileSize(m_file);
}

FileByteSource::FileByteSource(std::FILE* stream) : m_file(stream), m_knownSize(regularFileSize(stream)) {}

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

} // namespace quorvel::engine
