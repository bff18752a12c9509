#pragma once

#include <string>
#include <string_view>

namespace quorvel::engine::fixes {

// Reads the whole regular file at `path` (UTF-8); false with the system's reason in `error` when it cannot.
bool ReadWholeFile(const std::string& path, std::string& bytes, int& error);

enum class RewriteStatus {
    Written,
    ChangedSinceRead, // the file no longer holds the bytes it was read with: nothing was written
    Failed,           // the file could not be written: it keeps its old bytes
};

struct RewriteResult {
    RewriteStatus status = RewriteStatus::Written;
    int error = 0;      // the system's reason, when it failed
    std::string step;   // what failed: "cannot create a temporary file beside it" ...
    std::string backup; // the name of the copy of the old bytes, when one was written
};

enum class Backup { Keep, None };

// Replaces the file's bytes `oldBytes`, as read, with `newBytes`, so that at every moment the file holds the
// one or the other whole, even when the system stops halfway: the new bytes go to a temporary file in the
// same folder, are flushed to the disk and then renamed over the file, with its permissions. With
// Backup::Keep the old bytes are kept first as PATH.bak, written the same way. A file that no longer holds
// `oldBytes` (an editor saved it meanwhile) is left alone.
RewriteResult RewriteFile(const std::string& path, std::string_view oldBytes, std::string_view newBytes,
                          Backup backup = Backup::Keep);

} // namespace quorvel::engine::fixes
