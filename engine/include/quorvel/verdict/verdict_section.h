#pragma once

#include "quorvel/finding_codes.h"
#include "quorvel/verdict/finding_filter.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::engine {

// The game's verdict after the line report, where the user reads it: the window's report box and the
// report of quorvel-check, the same text in both (CR LF line breaks):
//
//   What the game makes of this file:
//   Line 204, error: A } where no menu is open: the client crashes. Help: readme.html#game-close-without-menu
//   Also 318 notes, not listed (the Menu Preview lists them).
//
// It is shown when a finding the user sees is left; then "No errors found." is written only when none of
// them is an error, so that it never stands above a game error.
struct VerdictCounts {
    std::int64_t shown[3] = {};  // by severity: error, warning, note
    std::int64_t hidden[3] = {}; // below the least severity shown

    void count(const FindingCodeInfo& info, FindingFilter::Decision decision);
    bool showsSection() const { return shown[0] + shown[1] + shown[2] > 0; }
    bool hasErrors() const { return shown[0] > 0; }
};

// The heading, after a report that ends its last line (`reportEndsLine`) or not.
std::string VerdictHeading(bool reportEndsLine);
// One finding: its line, its severity in words, its message and its help section.
std::string VerdictLine(const FindingCodeInfo& info, std::int64_t line, std::string_view message);
// The findings below the least severity, counted in one line with `hint` (where to see them); empty when
// there are none.
std::string VerdictHiddenLine(const VerdictCounts& counts, std::string_view hint);

} // namespace quorvel::engine
