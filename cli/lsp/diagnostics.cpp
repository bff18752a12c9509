#include "cli/lsp/diagnostics.h"

#include <algorithm>

namespace quorvel::cli::lsp {

namespace {

// The protocol's severities.
constexpr int kSeverityError = 1;
constexpr int kSeverityWarning = 2;
constexpr int kSeverityInformation = 3;

int SeverityOf(engine::game::Severity severity) {
    switch (severity) {
    case engine::game::Severity::Warning:
        return kSeverityWarning;
    case engine::game::Severity::Note:
        return kSeverityInformation;
    case engine::game::Severity::Error:
        break;
    }
    return kSeverityError;
}

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// A byte the game reads as a token of its own.
bool IsSingleByteToken(char c) {
    return c == '{' || c == '}' || c == '(' || c == ')' || c == '\'' || c == ',' || c == ':';
}

Json Diagnostic(const Range& range, int severity, std::string_view code, std::string_view message,
                std::string_view helpId, const SessionSettings& settings) {
    Json diagnostic = {{"range", ToJson(range)},
                       {"severity", severity},
                       {"code", code},
                       {"source", "quorvel"},
                       {"message", message}};
    if (const std::optional<std::string> link = HelpLink(settings, helpId)) {
        diagnostic["codeDescription"] = {{"href", *link}};
    }
    return diagnostic;
}

} // namespace

ByteSpan FindingSpan(std::string_view line, std::size_t column, bool toLineEnd) {
    if (column >= line.size()) {
        return {line.size(), line.size()};
    }
    std::size_t last = column + 1;
    if (toLineEnd) {
        last = line.size();
        while (last > column + 1 && IsBlank(line[last - 1])) {
            --last;
        }
    } else if (line[column] == '"') {
        const std::size_t close = line.find('"', column + 1);
        last = close == std::string_view::npos ? line.size() : close + 1;
    } else if (!IsSingleByteToken(line[column])) {
        while (last < line.size() && !IsBlank(line[last]) && line[last] != '"') {
            ++last;
        }
    }
    return {column, last};
}

Range FindingRange(const TextDocument& document, std::int64_t line, std::int64_t column, bool toLineEnd,
                   PositionEncoding encoding) {
    const std::size_t lineIndex = static_cast<std::size_t>(std::max<std::int64_t>(line, 1) - 1);
    const std::size_t byteColumn = static_cast<std::size_t>(std::max<std::int64_t>(column, 1) - 1);
    const ByteSpan span = FindingSpan(document.line(lineIndex), byteColumn, toLineEnd);
    return {document.positionOf(lineIndex, span.first, encoding),
            document.positionOf(lineIndex, span.last, encoding)};
}

Json LineDiagnostic(const TextDocument& document, const engine::Finding& finding,
                    const SessionSettings& settings) {
    const bool toLineEnd = finding.kind == engine::FindingKind::QuoteCount;
    return Diagnostic(FindingRange(document, finding.line, finding.column, toLineEnd, settings.encoding),
                      kSeverityError, engine::FindingCode(finding.kind), engine::FindingMessage(finding.kind),
                      engine::FindingHelpId(finding.kind), settings);
}

Json GameDiagnostic(const TextDocument& document, const engine::game::GameFinding& finding,
                    const SessionSettings& settings) {
    return Diagnostic(
        FindingRange(document, finding.place.line, finding.place.column, false, settings.encoding),
        SeverityOf(engine::game::GameFindingSeverity(finding.kind)),
        engine::game::GameFindingCode(finding.kind), finding.message,
        engine::game::GameFindingHelpId(finding.kind), settings);
}

Json Diagnostics(const TextDocument& document, const MenuAnalysis& analysis,
                 const SessionSettings& settings) {
    Json diagnostics = Json::array();
    for (const engine::Finding& finding : analysis.lineFindings) {
        diagnostics.push_back(LineDiagnostic(document, finding, settings));
    }
    for (const engine::game::GameFinding& finding : analysis.gameFindings) {
        diagnostics.push_back(GameDiagnostic(document, finding, settings));
    }
    return diagnostics;
}

} // namespace quorvel::cli::lsp
