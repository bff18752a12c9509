#include "platform/file_info.h"

#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace quorvel::platform {

std::optional<std::uint64_t> regularFileSize(const std::string& path) {
    std::error_code error;
    const std::filesystem::path file(path);
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(size);
}

bool releasePipeReader(const std::string& path) {
#ifdef _WIN32
    // Windows has no named pipes among the files a dialog offers.
    (void)path;
    return false;
#else
    std::error_code error;
    if (!std::filesystem::is_fifo(std::filesystem::path(path), error)) {
        return false;
    }
    // Without a reader waiting a non-blocking writer's open fails with ENXIO instead of waiting itself.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
#endif
}

} // namespace quorvel::platform
