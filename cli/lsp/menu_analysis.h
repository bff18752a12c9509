#pragma once

#include "quorvel/findings.h"
#include "quorvel/game/game_findings.h"
#include "quorvel/game/game_reader.h"

#include <optional>
#include <string_view>
#include <vector>

namespace quorvel::cli::lsp {

// A { and the } that closes it, as the game's tokens pair them; a { that nothing closes has no close.
struct BracePair {
    engine::game::Place open;
    std::optional<engine::game::Place> close;
};

struct AnalysisOptions {
    bool linesOnly = false; // the line rules alone, without the game's reading
    int menuLimit = 80;
    // The game whose client reads the text; null for the generic one.
    const engine::game::GameProfile* profile = nullptr;
};

// Both readings of one text: the line rules' findings, the game's findings and the tree it builds, and the
// braces for the outline and the folding.
struct MenuAnalysis {
    std::vector<engine::Finding> lineFindings;
    std::vector<engine::game::GameFinding> gameFindings;
    engine::game::GameReading reading;
    std::vector<BracePair> braces; // in the order of their {

    // The pair whose { is the first at or after `place`, or none.
    const BracePair* firstBraceFrom(const engine::game::Place& place) const;
};

// Checks `text` in memory, as a file of these bytes would be checked.
MenuAnalysis AnalyseMenu(std::string_view text, const AnalysisOptions& options);

} // namespace quorvel::cli::lsp
