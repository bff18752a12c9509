/*
 * Turns the engine's findings into language-server diagnostics. LineParts and GameParts reduce
 * either kind of finding to a DiagnosticParts, whose range comes from FindingRange. FindingSpan
 * turns the 1-based line and byte column into a byte span on that line, which then becomes client
 * positions in the session's encoding. ToJson builds one diagnostic as a Json value, which the
 * code actions use. WriteDiagnostics instead streams the whole array through JsonWriter without
 * building Json values.
 */
#include "cli/lsp/diagnostics.h"

#include <algorithm>
#include <string>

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
    // Error, and any value outside the three cases, maps to the protocol's error severity.
    return kSeverityError;
}

bool IsBlank(char c) {
    // Every byte up to the space counts as blank, control characters and NUL included.
    return static_cast<unsigned char>(c) <= ' ';
}

// A byte the game reads as a token of its own.
bool IsSingleByteToken(char c) {
    return c == '{' || c == '}' || c == '(' || c == ')' || c == '\'' || c == ',' || c == ':';
}

// What a diagnostic says, before it is written as a Json value or straight as text.
struct DiagnosticParts {
    Range range;
    int severity = kSeverityError;
    // code, message and helpId are views, so whatever they refer to, such as a game finding's
    // message, must outlive the parts.
    std::string_view code;
    std::string_view message;
    std::string_view helpId;
};

DiagnosticParts LineParts(const TextDocument& document, const engine::Finding& finding,
                          PositionEncoding encoding) {
    // A quotation-count finding marks everything from its column to the line's end, since an
    // unclosed quote runs there.
    const bool toLineEnd = finding.kind == engine::FindingKind::QuoteCount;
    return {FindingRange(document, finding.line, finding.column, toLineEnd, encoding), kSeverityError,
            engine::FindingCode(finding.kind), engine::FindingMessage(finding.kind),
            engine::FindingHelpId(finding.kind)};
}

DiagnosticParts GameParts(const TextDocument& document, const engine::game::GameFinding& finding,
                          PositionEncoding encoding) {
    return {FindingRange(document, finding.place.line, finding.place.column, false, encoding),
            SeverityOf(engine::game::GameFindingSeverity(finding.kind)),
            engine::game::GameFindingCode(finding.kind), finding.message,
            engine::game::GameFindingHelpId(finding.kind)};
}

Json ToJson(const DiagnosticParts& parts, const SessionSettings& settings) {
    Json diagnostic = {{"range", ToJson(parts.range)},
                       {"severity", parts.severity},
                       {"code", parts.code},
                       {"source", "quorvel"},
                       {"message", parts.message}};
    if (const std::optional<std::string> link = HelpLink(settings, parts.helpId)) {
        diagnostic["codeDescription"] = {{"href", *link}};
    }
    return diagnostic;
}

void WritePosition(JsonWriter& out, const Position& position) {
    out.beginObject();
    out.key("character");
    out.value(position.character);
    out.key("line");
    out.value(position.line);
    out.endObject();
}

// The same text as ToJson(parts).dump(): the keys in Json's order.
void Write(JsonWriter& out, const DiagnosticParts& parts, const SessionSettings& settings,
           std::string& link) {
    out.beginObject();
    out.key("code");
    out.value(parts.code);
    if (!settings.helpPageUri.empty()) {
        // `link` is the caller's buffer, reassigned for each diagnostic so that one string serves
        // the whole array.
        link.assign(settings.helpPageUri).append("#").append(parts.helpId);
        out.key("codeDescription");
        out.beginObject();
        out.key("href");
        out.value(link);
        out.endObject();
    }
    out.key("message");
    out.value(parts.message);
    out.key("range");
    out.beginObject();
    out.key("end");
    WritePosition(out, parts.range.end);
    out.key("start");
    WritePosition(out, parts.range.start);
    out.endObject();
    out.key("severity");
    out.value(std::int64_t{parts.severity});
    out.key("source");
    out.value("quorvel");
    out.endObject();
}

} // namespace

ByteSpan FindingSpan(std::string_view line, std::size_t column, bool toLineEnd) {
    if (column >= line.size()) {
        // A column at or past the line's end gives the empty span at the end: column 9 on a 5-byte
        // line gives [5, 5).
        return {line.size(), line.size()};
    }
    std::size_t last = column + 1;
    if (toLineEnd) {
        last = line.size();
        // Trailing blanks are dropped, but the span keeps at least its first byte.
        while (last > column + 1 && IsBlank(line[last - 1])) {
            --last;
        }
    } else if (line[column] == '"') {
        const std::size_t close = line.find('"', column + 1);
        last = close == std::string_view::npos ? line.size() : close + 1;
    } else if (!IsSingleByteToken(line[column])) {
        // A word runs to the next blank or quotation mark: on `foo bar`, column 0 gives [0, 3). A
        // single-byte token such as '{' keeps [column, column + 1).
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
    return ToJson(LineParts(document, finding, settings.encoding), settings);
}

Json GameDiagnostic(const TextDocument& document, const engine::game::GameFinding& finding,
                    const SessionSettings& settings) {
    return ToJson(GameParts(document, finding, settings.encoding), settings);
}

void WriteDiagnostics(JsonWriter& out, const TextDocument& document, const MenuAnalysis& analysis,
                      const SessionSettings& settings) {
    std::string link;
    out.beginArray();
    for (const engine::Finding& finding : analysis.lineFindings) {
        Write(out, LineParts(document, finding, settings.encoding), settings, link);
    }
    for (const engine::game::GameFinding& finding : analysis.gameFindings) {
        Write(out, GameParts(document, finding, settings.encoding), settings, link);
    }
    out.endArray();
}

} // namespace quorvel::cli::lsp
