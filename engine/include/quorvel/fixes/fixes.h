#pragma once

#include "quorvel/findings.h"
#include "quorvel/game/game_findings.h"
#include "quorvel/game/game_profile.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Mends a menu author would make by hand, computed from a text in memory: what the command line prints as a
// diff and writes with --fix, what the window shows before it writes, what an editor offers as code actions.
namespace quorvel::engine::fixes {

enum class FindingSeverity { Error, Warning, Note };

// A finding of either reading of a text, as every face names it.
struct TextFinding {
    std::string code; // "QV101" ...
    std::int64_t line = 1;
    std::int64_t column = 1;
    FindingSeverity severity = FindingSeverity::Error;
    std::string message;

    bool operator==(const TextFinding&) const = default;
};

struct FixOptions {
    bool linesOnly = false; // the line rules alone, without the game's reading
    int menuLimit = 80;     // the most menus the game keeps
    // The game whose client reads the text; null for the generic one.
    const game::GameProfile* profile = nullptr;
};

// One mend of one finding: the bytes [begin, end) of the text are replaced by `replacement`. Several findings
// may share one mend (an unquoted command is stray text to the line rules and a split to the game); each then
// carries it, with the same bytes.
struct Fix {
    TextFinding finding; // the finding it mends
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    std::string replacement;
    // A sure fix keeps the author's meaning and was checked to remove its finding and add none; a suggestion
    // is a guess (which } is one too many), applied only when asked for.
    bool sure = true;
    std::string title; // one line for a menu or an editor: "Close the quotation mark"

    bool operator==(const Fix&) const = default;
};

// A finding of the line rules or of the game's reading as every face names it.
TextFinding TextFindingOf(const Finding& finding);
TextFinding TextFindingOf(const game::GameFinding& finding);

// Every finding of the text, the line rules' first, then the game's reading's, each in file order.
std::vector<TextFinding> FindingsOf(std::string_view text, const FixOptions& options = {});

// The fixes of `shown`, findings of `text` (all of them, or those a filter left). A sure fix that, applied
// with the other sure ones, would leave its finding or add another is not offered.
std::vector<Fix> FixesFor(std::string_view text, std::span<const TextFinding> shown,
                          const FixOptions& options = {});

// FixesFor every finding of the text.
std::vector<Fix> FixesOf(std::string_view text, const FixOptions& options = {});

enum class Apply { SureOnly, WithSuggestions };

// The text with the fixes made: the sure ones, and the suggestions too when asked. A mend shared by several
// findings is made once; a mend that overlaps one made before it is left out.
std::string ApplyFixes(std::string_view text, std::span<const Fix> fixes, Apply which = Apply::SureOnly);

// The fixes that ApplyFixes makes, in text order, each mend once.
std::vector<Fix> ChosenFixes(std::span<const Fix> fixes, Apply which = Apply::SureOnly);

} // namespace quorvel::engine::fixes
