#pragma once

#include "quorvel/game/game_findings.h"
#include "quorvel/game/game_tokenizer.h"
#include "quorvel/game/menu_tree.h"

#include <string_view>

namespace quorvel::engine::game {

struct GameReadOptions {
    // The most menus the game keeps (the top level, every submenu, and those built-in buttons make for
    // themselves). 80 in the published client code; some builds keep fewer.
    int menuLimit = 80;
};

// How the game's reading of the file ended.
enum class GameReadEnd {
    EndOfFile,   // the tokens ran out (or a NUL byte ended them) and the menu works
    SwitchedOff, // a } closed the top level and more followed: the command menu is off
    Crash,       // the client crashes while reading
    MenuLimit,   // the menu count reached the limit: the rest is ignored
};

struct GameReading {
    MenuTree tree;
    GameReadEnd end = GameReadEnd::EndOfFile;
    Place endPlace; // where the reading ended
    int findingCounts[kGameFindingKindCount] = {};

    bool hasErrors() const;
};

// Reads the tokens as the game's command menu builder does and builds the same tree, stopping where the
// game stops. Each finding goes to `sink` as soon as it is known (roughly in file order); the tree holds
// only what the game keeps, so memory is bounded by the menus whatever the size of the input.
GameReading ReadAsGame(GameTokenizer& tokens, const GameFindingSink& sink = {}, GameReadOptions options = {});
GameReading ReadAsGame(std::string_view bytes, const GameFindingSink& sink = {},
                       GameReadOptions options = {});

} // namespace quorvel::engine::game
