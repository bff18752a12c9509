#pragma once

#include "quorvel/finding_codes.h"
#include "quorvel/game/game_findings.h"
#include "quorvel/game/menu_tree.h"
#include "quorvel/report_sink.h"
#include "quorvel/verdict/finding_filter.h"

#include <cstdint>
#include <functional>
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
// The heading's own line, without its line breaks.
inline constexpr std::string_view kVerdictHeadingLine = "What the game makes of this file:";
// One finding: its line, its severity in words, its message and its help section.
std::string VerdictLine(const FindingCodeInfo& info, std::int64_t line, std::string_view message);
// The findings below the least severity, counted in one line with `hint` (where to see them); empty when
// there are none.
std::string VerdictHiddenLine(const VerdictCounts& counts, std::string_view hint);

// Every finding of a game reading, in file order, handed to the visitor it is given: findings may be kept
// anywhere (in memory, in a temporary file), and are read again for each pass.
using GameFindingVisitor = std::function<void(const game::GameFinding&)>;
using GameFindingSource = std::function<void(const GameFindingVisitor&)>;

// Hands every finding of `all` as the user sees it (a menu made for the mouse noted once) to `visit`, with
// what `filter` decides for it.
void VisitFindings(const GameFindingSource& all, const game::MenuTree& tree, const FindingFilter& filter,
                   const std::function<void(const game::GameFinding&, FindingFilter::Decision)>& visit);
VerdictCounts CountFindings(const GameFindingSource& all, const game::MenuTree& tree,
                            const FindingFilter& filter);

// Ends a report after its line report: "No errors found." when the line report left it open
// (`cleanReportLeftOpen`) and no error of the game is shown, then the section when a finding is shown;
// `hint` says where the findings not listed are. Returns what was counted.
VerdictCounts AppendVerdict(ReportSink& report, bool cleanReportLeftOpen, bool reportEndsLine,
                            const GameFindingSource& all, const game::MenuTree& tree,
                            const FindingFilter& filter, std::string_view hint);

} // namespace quorvel::engine
