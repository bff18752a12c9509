#include "quorvel/verdict/verdict_section.h"

namespace quorvel::engine {

namespace {

std::string Counted(std::int64_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

} // namespace

void VerdictCounts::count(const FindingCodeInfo& info, FindingFilter::Decision decision) {
    const auto severity = static_cast<std::size_t>(info.severity);
    if (decision == FindingFilter::Decision::Shown) {
        ++shown[severity];
    } else if (decision == FindingFilter::Decision::BelowSeverity) {
        ++hidden[severity];
    }
}

std::string VerdictHeading(bool reportEndsLine) {
    return std::string(reportEndsLine ? "\r\n" : "\r\n\r\n") + "What the game makes of this file:\r\n";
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

} // namespace quorvel::engine
