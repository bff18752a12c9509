/*
 * Builds the --game-report text, with every line break CR LF. GameReportSummary folds the
 * reading's per-kind counts into three severity slots. It then names the profile, how the reading
 * ended, and the submenu and button counts. With the tree it adds the menu text, converted to CR
 * LF.
 */
#include "cli/game_report_writer.h"

namespace quorvel::cli {

namespace {

using engine::game::GameFindingKind;
using engine::game::GameReadEnd;
using engine::game::Severity;

std::string Count(int count, std::string_view one, std::string_view many) {
    // Count(1, "error", "errors") gives "1 error"; 0 and 2 take the plural.
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string CrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        // A CR is put before each LF, so "a\nb" becomes "a\r\nb".
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

} // namespace

std::string GameReportHeading(std::string_view shownName) {
    return "\r\n\r\nWhat the game makes of " + std::string(shownName) + " . . .\r\n\r\n";
}

std::string GameReportLine(const engine::game::GameFinding& finding) {
    return "Line " + std::to_string(finding.place.line) + ", column " + std::to_string(finding.place.column) +
           ": " + std::string(engine::game::SeverityName(engine::game::GameFindingSeverity(finding.kind))) +
           " " + std::string(engine::game::GameFindingCode(finding.kind)) + ": " + CrLf(finding.message) +
           ".\r\n";
}

std::string GameReportSummary(const engine::game::GameReading& reading, bool withTree) {
    int counts[3] = {};
    for (int kind = 0; kind < engine::game::kGameFindingKindCount; ++kind) {
        const Severity severity = engine::game::GameFindingSeverity(static_cast<GameFindingKind>(kind));
        // Each slot is indexed by the severity's value, and the sentence below reads slot 0 as
        // errors, 1 as warnings and 2 as notes.
        counts[static_cast<int>(severity)] += reading.findingCounts[kind];
    }
    // The blank line before the summary appears only when some finding was counted.
    std::string text = counts[0] + counts[1] + counts[2] > 0 ? "\r\n" : "";
    // One menu fewer than the tree holds is counted, so 4 menus read "3 submenus".
    const std::size_t submenus = reading.tree.menus.size() - 1;
    text += "Read as " + std::string(reading.profile->title) +
            " (--game=" + std::string(reading.profile->name) + "). " +
            engine::game::ReadingEndSentence(reading) + " It builds " +
            Count(static_cast<int>(submenus), "submenu", "submenus") + " and " +
            Count(static_cast<int>(reading.tree.buttons.size()), "button", "buttons") + ": " +
            Count(counts[0], "error", "errors") + ", " + Count(counts[1], "warning", "warnings") + ", " +
            Count(counts[2], "note", "notes") + ".\r\n";
    if (withTree) {
        text +=
            "\r\nThe menu as the game builds it:\r\n\r\n" + CrLf(engine::game::MenuTreeText(reading.tree));
    }
    return text;
}

} // namespace quorvel::cli
