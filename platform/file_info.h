#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the window needs to know of a file before and while it is checked.
namespace quorvel::platform {

// The size of a regular file, to show how far a check has come; nothing for a pipe, a device, a folder or a
// file that cannot be looked at.
std::optional<std::uint64_t> regularFileSize(const std::string& path);

// A reader that waits in open() for a writer to the named pipe `path` is let go: a writer opens the pipe and
// closes it at once, so the reader sees an empty input. False when `path` is no pipe or nobody waits on it.
bool releasePipeReader(const std::string& path);

} // namespace quorvel::platform
