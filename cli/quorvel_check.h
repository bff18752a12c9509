#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace quorvel::cli {

enum ExitStatus : int {
    kExitClean = 0,      // every file checked without a finding
    kExitFindings = 1,   // a report found errors
    kExitUnreadable = 2, // a file could not be opened
    kExitBadUsage = 3,
};

// quorvel-check with its arguments (without the program name); the report goes to `out`, usage errors to
// `err`. Returns the exit status.
int RunQuorvelCheck(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);

} // namespace quorvel::cli
