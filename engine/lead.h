#pragma once

#include <string_view>

namespace quorvel::engine {

// The eight bytes that never count as stray text: tab, LF, CR, space, '"', '/', '{' and '}'.
constexpr bool IsNeutral(unsigned char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '"' || c == '/' || c == '{' || c == '}';
}

// The lead of a line is what stands before its first quotation mark (outside a comment). The game accepts
// one modifier word there, and menus use it: `CUSTOM "1" ...`, `TOGGLE ...`, `TEAM1 "2" ...` and
// `MAP de_aztec "1" ...`. True when the words of `lead` (its runs of non-neutral bytes) are exactly one
// such modifier; letter case counts.
bool IsModifierLead(std::string_view lead);

} // namespace quorvel::engine
