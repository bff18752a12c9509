#pragma once

#include "quorvel/finding_codes.h"
#include "quorvel/game/game_tokenizer.h"

#include <functional>
#include <string>
#include <string_view>

namespace quorvel::engine::game {

// What the game does with a file beyond what the line rules see. The codes and help anchors are a
// published interface, like those of the line rules; the 4xx codes are the game's reading.
enum class GameFindingKind {
    TopLevelClosed,   // QV401: a } closes the top level and more follows; the command menu is switched off
    CloseWithoutMenu, // QV402: a } where no menu is open: the client crashes
    CustomCrash,      // QV403: CUSTOM that makes a submenu for a button never created: the client crashes
    FieldsShift,      // QV404: an entry with too many or too few tokens; the later fields move
    UnquotedSplit,    // QV405: unquoted text the game splits into several fields
    MenuLimit,        // QV406: the menu count reached the limit; the rest is ignored
    TooManyButtons,   // QV407: more than 100 buttons in one menu
    TextCut,          // QV408: a label or a command longer than the game keeps
    ByteOrderMark,    // QV409: a UTF-8 byte order mark glued to the first token
    NulByte,          // QV410: a NUL byte ends the file for the game
    KeyClash,         // QV411: two buttons that can show together have the same key 0..9
    MouseOnlyKey,     // QV412: a key that cannot be pressed on the keyboard
    MissingClose,     // QV413: } missing at the end; the game closes the menus itself
};

inline constexpr int kGameFindingKindCount = 13;

using engine::Severity;
using engine::SeverityName;

struct GameFinding {
    GameFindingKind kind;
    Place place;
    std::string message; // one sentence saying what the game will do, without a full stop
    int button = -1;     // the button of the menu tree it concerns, or -1
};

// Takes each finding of the game's reading as soon as it is known, in file order.
using GameFindingSink = std::function<void(const GameFinding&)>;

// "QV401" ...
std::string_view GameFindingCode(GameFindingKind kind);
// The id of the help page's section on the kind: "game-top-level-closed" ...
std::string_view GameFindingHelpId(GameFindingKind kind);
Severity GameFindingSeverity(GameFindingKind kind);

} // namespace quorvel::engine::game
