#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace quorvel::cli {

// Which file a stream or a path is, as far as telling whether two of them are the same file.
struct FileIdentity {
    unsigned long long device;
    unsigned long long inode;

    bool operator==(const FileIdentity&) const = default;
};

// The file the output goes to, when reading it back could feed the output into itself: a regular file.
std::optional<FileIdentity> OutputFileIdentity(std::FILE* out);
// The file a FILE argument names, or standard input's when it is "-". Empty when it cannot be told.
std::optional<FileIdentity> InputFileIdentity(const std::string& path, std::FILE* standardInput);

} // namespace quorvel::cli
