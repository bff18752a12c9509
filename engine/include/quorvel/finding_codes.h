#pragma once

#include <span>
#include <string_view>

namespace quorvel::engine {

enum class FindingKind;
namespace game {
enum class GameFindingKind;
}

// How much a finding matters: an error breaks the menu (or the line rules), a warning loses something the
// author meant, a note is worth knowing. Ordered from the most to the least severe.
enum class Severity { Error, Warning, Note };

// "error", "warning" or "note", as compilers print them.
std::string_view SeverityName(Severity severity);

// One code a check can report. The code, the help page's section id and the severity are a published
// interface: scripts and editors match on them, and every help text of the project (the command line's
// help, the manual page, the help page, the README) is made from this table or held against it by a test.
struct FindingCodeInfo {
    std::string_view code;    // "QV101"
    Severity severity;        // the line rules and the file's own problems are always errors
    std::string_view helpId;  // the id of the help page's section: "quote-count"
    std::string_view summary; // one line without a full stop, for code lists
};

// Every code, in the order of their numbers: the line rules (1xx), the brace balance (2xx), the file
// itself (3xx), the game's reading (4xx).
std::span<const FindingCodeInfo> FindingCodes();

// The code named `code` (letter case ignored, so that "qv404" is found too), or nullptr.
const FindingCodeInfo* FindFindingCode(std::string_view code);

// The code of a line finding's or a game finding's kind.
const FindingCodeInfo& CodeInfoOf(FindingKind kind);
const FindingCodeInfo& CodeInfoOf(game::GameFindingKind kind);

} // namespace quorvel::engine
