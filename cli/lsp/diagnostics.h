#pragma once

#include "cli/lsp/json_writer.h"
#include "cli/lsp/menu_analysis.h"
#include "cli/lsp/protocol.h"
#include "cli/lsp/text_document.h"

namespace quorvel::cli::lsp {

// The part of a line a finding at byte `column` (0-based) names, as byte columns [first, last): the
// quoted string, brace or word that starts there; with `toLineEnd`, everything to the end of the line
// but its trailing blanks (an unclosed quotation mark runs to the end of its line). A column past the line
// names its end.
struct ByteSpan {
    std::size_t first = 0;
    std::size_t last = 0;
};
ByteSpan FindingSpan(std::string_view line, std::size_t column, bool toLineEnd);

// The client's range of a finding at the 1-based line and byte column the engine gives.
Range FindingRange(const TextDocument& document, std::int64_t line, std::int64_t column, bool toLineEnd,
                   PositionEncoding encoding);

// The diagnostic of one finding of the line rules or of the game's reading, as it is published.
Json LineDiagnostic(const TextDocument& document, const engine::Finding& finding,
                    const SessionSettings& settings);
Json GameDiagnostic(const TextDocument& document, const engine::game::GameFinding& finding,
                    const SessionSettings& settings);

// The diagnostics of both readings as a JSON array, line findings first, each with its code, severity,
// range and a link to its section of the help page: the same text as an array of the diagnostics above.
void WriteDiagnostics(JsonWriter& out, const TextDocument& document, const MenuAnalysis& analysis,
                      const SessionSettings& settings);

} // namespace quorvel::cli::lsp
