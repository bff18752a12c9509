#pragma once

#include "quorvel/game/game_findings.h"
#include "quorvel/game/game_profile.h"
#include "quorvel/game/game_tokenizer.h"
#include "quorvel/game/menu_tree.h"

#include <string_view>

namespace quorvel::engine::game {

struct GameReadOptions {
    // The most menus the game keeps (the top level, every submenu, and those built-in buttons make for
    // themselves); 0 for the profile's own.
    int menuLimit = 0;
    // The game whose client reads the file; null for the generic one, the published SDK's rules.
    const GameProfile* profile = nullptr;
};

// How the game's reading of the file ended.
enum class GameReadEnd {
    EndOfFile,   // the tokens ran out (or a NUL byte ended them) and the menu works
    SwitchedOff, // a } closed the top level and more followed: the command menu is off
    Crash,       // the client crashes while reading
    MenuLimit,   // the menu count reached the limit: the rest is ignored
    EmptyToken,  // an empty token where a close (or the file's start) asks for a new entry: the rest is ignored
    NulByte,     // a NUL byte with more after it: the rest is ignored
};

struct GameReading {
    MenuTree tree;
    const GameProfile* profile = &GenericProfile(); // the game read as
    int menuLimit = 0;                              // the limit of menus read with
    GameReadEnd end = GameReadEnd::EndOfFile;
    Place endPlace; // where the reading ended
    int findingCounts[kGameFindingKindCount] = {};

    bool hasErrors() const;
    // Whether the game shows a command menu at all: not when it crashes or switches the menu off.
    bool showsAMenu() const { return end != GameReadEnd::Crash && end != GameReadEnd::SwitchedOff; }
};

// Reads the tokens as the game's command menu builder does and builds the same tree, stopping where the
// game stops. Each finding goes to `sink` as soon as it is known (roughly in file order); the tree holds
// only what the game keeps, so memory is bounded by the menus whatever the size of the input.
// Where the game's reading ends, as a sentence: "The game reads the whole file.", "The game crashes while
// reading line 204."
std::string ReadingEndSentence(const GameReading& reading);

GameReading ReadAsGame(GameTokenizer& tokens, const GameFindingSink& sink = {}, GameReadOptions options = {});
GameReading ReadAsGame(std::string_view bytes, const GameFindingSink& sink = {},
                       GameReadOptions options = {});

} // namespace quorvel::engine::game
