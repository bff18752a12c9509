#include "engine/byte_source.h"

#include "engine/reading/open_menu_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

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

std::size_t MemoryByteSource::read(char* buffer, std::size_t capacity) {
    const std::size_t count = std::min(capacity, m_rest.size());
    std::memcpy(buffer, m_rest.data(), count);
    m_rest.remove_prefix(count);
    return count;
}

} // namespace quorvel::engine
