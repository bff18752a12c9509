#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace quorvel::engine {

// Opens the regular file at `path` (UTF-8) for reading its bytes, or gives the system's reason (an errno
// value) in `error` and null when it is missing, unreadable or a folder. On Windows the name goes through the
// wide API, so that every letter of it counts, not only those of the system's code page.
std::FILE* openMenuFile(const std::string& path, int& error);

// The size of an open regular file; a pipe, a terminal or a device has none until it ends.
std::optional<std::uint64_t> regularFileSize(std::FILE* file);

} // namespace quorvel::engine
