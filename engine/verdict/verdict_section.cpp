/*
 * Builds the verdict section that is appended to a report. Findings pass through MouseOnlyMenus,
 * which may drop or replace each one, and then the filter decides whether each is shown, hidden
 * below the severity, or otherwise left out. AppendVerdict walks the findings twice, once to count
 * them and once to write them, so the finding source must give the same findings on every call.
 */
#include "quorvel/verdict/verdict_section.h"

#include "quorvel/menu_checker.h"
#include "quorvel/verdict/mouse_only_menus.h"

#include <optional>

namespace quorvel::engine {

namespace {

std::string Counted(std::int64_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

} // namespace

// Only shown findings and those hidden for their severity are counted, by severity; any other
// decision leaves the counts unchanged.
void VerdictCounts::count(const FindingCodeInfo& info, FindingFilter::Decision decision) {
    const auto severity = static_cast<std::size_t>(info.severity);
    if (decision == FindingFilter::Decision::Shown) {
        ++shown[severity];
    } else if (decision == FindingFilter::Decision::BelowSeverity) {
        ++hidden[severity];
    }
}

// When the report already ends its line, one CRLF leaves a blank line before the heading;
// otherwise two are needed.
std::string VerdictHeading(bool reportEndsLine) {
    return std::string(reportEndsLine ? "\r\n" : "\r\n\r\n") + std::string(kVerdictHeadingLine) + "\r\n";
}

std::string VerdictLine(const FindingCodeInfo& info, std::int64_t line, std::string_view message) {
    std::string text =
        "Line " + std::to_string(line) + ", " + std::string(SeverityName(info.severity)) + ": ";
    // A message is one sentence; a line break in it would start a line of its own in the box.
    for (char c : message) {
        text += c == '\n' || c == '\r' ? ' ' : c;
    }
    return text + ". Help: readme.html#" + std::string(info.helpId) + "\r\n";
}

// Hidden errors are not mentioned. With 2 warnings and 1 note hidden, the line reads "Also 2
// warnings and 1 note, not listed (hint)."; with none hidden, it is empty.
std::string VerdictHiddenLine(const VerdictCounts& counts, std::string_view hint) {
    const std::int64_t warnings = counts.hidden[static_cast<std::size_t>(Severity::Warning)];
    const std::int64_t notes = counts.hidden[static_cast<std::size_t>(Severity::Note)];
    if (warnings + notes == 0) {
        return "";
    }
    std::string what = warnings > 0 ? Counted(warnings, "warning", "warnings") : "";
    if (notes > 0) {
        what += (what.empty() ? "" : " and ") + Counted(notes, "note", "notes");
    }
    return "Also " + what + ", not listed (" + std::string(hint) + ").\r\n";
}

void VisitFindings(const GameFindingSource& all, const game::MenuTree& tree, const FindingFilter& filter,
                   const std::function<void(const game::GameFinding&, FindingFilter::Decision)>& visit) {
    MouseOnlyMenus mouseOnly(tree);
    all([&](const game::GameFinding& finding) {
        if (const std::optional<game::GameFinding> shown = mouseOnly.fold(finding)) {
            visit(*shown, filter.decide(CodeInfoOf(shown->kind), shown->place.line));
        }
    });
}

VerdictCounts CountFindings(const GameFindingSource& all, const game::MenuTree& tree,
                            const FindingFilter& filter) {
    VerdictCounts counts;
    VisitFindings(all, tree, filter, [&](const game::GameFinding& finding, FindingFilter::Decision decision) {
        counts.count(CodeInfoOf(finding.kind), decision);
    });
    return counts;
}

VerdictCounts AppendVerdict(ReportSink& report, bool cleanReportLeftOpen, bool reportEndsLine,
                            const GameFindingSource& all, const game::MenuTree& tree,
                            const FindingFilter& filter, std::string_view hint) {
    // Counting first lets the code know, before writing anything, whether there are errors and
    // whether a section is due.
    const VerdictCounts counts = CountFindings(all, tree, filter);
    // "No errors found." never stands above an error of the game.
    if (cleanReportLeftOpen && !counts.hasErrors()) {
        report.append(kNoErrorsFound);
        // The line just appended is treated as not ending, so the heading begins with two line
        // breaks.
        reportEndsLine = false;
    }
    if (counts.showsSection()) {
        report.append(VerdictHeading(reportEndsLine));
        VisitFindings(
            all, tree, filter, [&](const game::GameFinding& finding, FindingFilter::Decision decision) {
                if (decision == FindingFilter::Decision::Shown) {
                    report.append(VerdictLine(CodeInfoOf(finding.kind), finding.place.line, finding.message));
                }
            });
        report.append(VerdictHiddenLine(counts, hint));
    }
    // The report is refreshed whether or not anything was appended.
    report.refresh();
    return counts;
}

} // namespace quorvel::engine
