#pragma once

#include "cli/file_settings.h"
#include "cli/options.h"
#include "quorvel/fixes/fixes.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::cli {

// The findings the output shows of a file held whole: the game's reading's too unless lines only, and of
// those what the severity, the codes chosen and the file's own silencing comments leave.
std::vector<engine::fixes::TextFinding> ShownFindings(std::string_view bytes, const Options& options,
                                                      const FileSettings& settings);

// -f diff: the fixes of the file's shown findings as a unified diff that `git apply` and `patch -p1` take.
// Returns the file's exit status, as a check of it would.
int PrintFixDiff(const std::string& file, const Options& options, const FileSettings& settings, std::FILE* in,
                 std::FILE* out, std::FILE* err);

// --fix: writes the fixes of the file's shown findings into it and says so on `err`; the caller checks the
// file again. Returns kExitUnreadable when the file could not be read or written, else kExitClean.
int WriteFixes(const std::string& file, const Options& options, const FileSettings& settings, std::FILE* err);

// The name a diff header gives `name` under `prefix` ("a/"), quoted as git quotes it when it holds a byte
// that would end the header or confuse a terminal.
std::string DiffName(std::string_view prefix, std::string_view name);

} // namespace quorvel::cli
