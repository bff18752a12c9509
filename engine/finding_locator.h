#pragma once

#include "engine/findings.h"
#include "engine/text_mode_reader.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvel::engine {

// Places findings by the scanner's own rules, after the fact: the scan keeps no positions, so that its loop
// does no work for them. A line is looked at again only when it broke a rule, the file only when its braces
// do not balance.

// The 1-based column in `line` (a line's text as the scanner built it) of the byte that breaks the rule of
// a line kind: the last quotation mark counted, the first stray byte between the quoted strings, the first
// byte of the first word before the first quotation mark. 0 when the line does not break the rule.
std::int64_t LineFindingColumn(FindingKind kind, std::string_view line);

struct BracePosition {
    std::int64_t line;
    std::int64_t column;
};

// Reads the input again to find the brace where a bracket finding shows. With d the counted '{' less the
// counted '}' so far: for too many '}' the first '}' that takes d below zero; for too many '{' the last
// '{' that raised d to `finalDepth` (the count at the end of the input), which nothing closed after it.
// Empty when the input holds no such brace, for instance because the file changed.
std::optional<BracePosition> LocateBracketFinding(FindingKind kind, std::int64_t finalDepth,
                                                  TextModeReader& input);

} // namespace quorvel::engine
