/*
 * Turns each finding into one compiler-style line written to m_out. beginFile keeps the file's
 * shown path with its control characters marked. problem and gameFinding both pass their line,
 * column, severity, message and code to writeLine, which builds the whole line in one string
 * before writing it. Line-rule findings are always errors, and game findings take the severity
 * their kind gives. Colour sequences are added only when m_color is set.
 */
#include "cli/gcc_writer.h"

#include "cli/terminal_text.h"

namespace quorvel::cli {

namespace {

constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kBoldRed = "\x1b[1;31m";
constexpr std::string_view kReset = "\x1b[0m";
constexpr std::string_view kBoldMagenta = "\x1b[1;35m";
constexpr std::string_view kBoldCyan = "\x1b[1;36m";

// Error, and any value outside the three cases, falls through to bold red.
std::string_view SeverityColour(engine::game::Severity severity) {
    switch (severity) {
    case engine::game::Severity::Warning:
        return kBoldMagenta;
    case engine::game::Severity::Note:
        return kBoldCyan;
    case engine::game::Severity::Error:
        break;
    }
    return kBoldRed;
}

} // namespace

void GccWriter::beginFile(std::string_view shownPath) {
    // A newline in a file's name must not split a finding's line.
    m_path = TerminalLine(shownPath);
}

void GccWriter::problem(const engine::Finding& finding, std::string_view message) {
    writeLine(finding.line, finding.column, engine::game::Severity::Error, message,
              engine::FindingCode(finding.kind));
}

void GccWriter::gameFinding(const engine::game::GameFinding& finding) {
    writeLine(finding.place.line, finding.place.column, engine::game::GameFindingSeverity(finding.kind),
              finding.message, engine::game::GameFindingCode(finding.kind));
}

void GccWriter::writeLine(std::int64_t lineNumber, std::int64_t column, engine::game::Severity severity,
                          std::string_view message, std::string_view code) {
    const std::string_view severityColour = SeverityColour(severity);
    std::string line;
    // The extra 64 bytes are room for the two numbers, the severity name, the code and the
    // punctuation.
    line.reserve(m_path.size() + message.size() + 64);
    const auto mark = [&](std::string_view colour, std::string_view text) {
        if (m_color) {
            line += colour;
        }
        line += text;
        if (m_color) {
            line += kReset;
        }
    };
    mark(kBold, m_path + ':' + std::to_string(lineNumber) + ':' + std::to_string(column) + ':');
    line += ' ';
    mark(severityColour, std::string(engine::game::SeverityName(severity)) + ":");
    line += ' ';
    // One finding a line whatever the menu's bytes hold, never steering a terminal.
    line += TerminalLine(message);
    line += " [";
    mark(severityColour, code);
    line += "]\n";
    writeOut(m_out, line);
}

} // namespace quorvel::cli
