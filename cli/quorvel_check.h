#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace quorvel::cli {

enum ExitStatus : int {
    kExitClean = 0,      // every file checked without a finding
    kExitFindings = 1,   // a check found errors
    kExitUnreadable = 2, // a file could not be opened, or the output not written; wins over 1
    kExitBadUsage = 3,
};

// quorvel-check with its arguments (without the program name): FILE "-" is read from `in`, the output goes
// to `out`, usage errors to `err`. Returns the exit status.
int RunQuorvelCheck(const std::vector<std::string>& arguments, std::FILE* in, std::FILE* out, std::FILE* err);

} // namespace quorvel::cli
