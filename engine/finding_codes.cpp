/*
 * Maps each finding kind, of the line rules and of the game, to its code, severity, help id and
 * description through one table, and looks codes up by their text. Line kinds index the table
 * directly and game kinds follow at kFirstGameCode, so the rows must keep the order of FindingKind
 * and then GameFindingKind; the static_asserts check this when the code is built.
 */
#include "quorvel/finding_codes.h"

#include "quorvel/findings.h"
#include "quorvel/game/game_findings.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace quorvel::engine {

namespace {

// A new code takes the next free number of its group and no code is ever reused. The line codes come
// first, in the order of FindingKind, then the game's, in the order of GameFindingKind.
constexpr FindingCodeInfo kCodes[] = {
    {"QV101", Severity::Error, "quote-count", "too few or too many quotation marks on a line"},
    {"QV102", Severity::Error, "text-outside", "text between the quoted strings of a line"},
    {"QV103", Severity::Error, "text-before", "text before the first quotation mark of a line"},
    {"QV201", Severity::Error, "missing-left-brace", "a Left { curly bracket missing, or a Right } too many"},
    {"QV202", Severity::Error, "missing-right-brace",
     "a Right } curly bracket missing, or a Left { too many"},
    {"QV301", Severity::Error, "file-not-found", "the file cannot be opened"},
    {"QV302", Severity::Error, "read-failed", "reading the file failed before its end"},
    {"QV401", Severity::Error, "game-top-level-closed",
     "a } closes the top level and more follows: the command menu is switched off"},
    {"QV402", Severity::Error, "game-close-without-menu", "a } where no menu is open: the game crashes"},
    {"QV403", Severity::Error, "game-custom-crash",
     "CUSTOM with an unknown name opens a submenu, or its command is {: the game crashes"},
    {"QV404", Severity::Error, "game-fields-shift",
     "an entry with too many or too few tokens: the fields after it shift"},
    {"QV405", Severity::Warning, "game-unquoted-split",
     "unquoted text that the game splits into several fields"},
    {"QV406", Severity::Error, "game-menu-limit",
     "the menu count reached its limit: the game ignores the rest"},
    {"QV407", Severity::Warning, "game-too-many-buttons",
     "more than 100 buttons in one menu: the rest are not shown"},
    {"QV408", Severity::Warning, "game-text-cut",
     "a text longer than its label shows, or a command longer than 127 bytes"},
    {"QV409", Severity::Error, "game-byte-order-mark",
     "a UTF-8 byte order mark, which the game reads as part of the first entry"},
    {"QV410", Severity::Error, "game-nul-byte", "a NUL byte: the game stops reading there"},
    {"QV411", Severity::Warning, "game-key-clash",
     "two buttons with the same key 0..9 in one menu: only the first answers it"},
    {"QV412", Severity::Note, "game-mouse-only-key",
     "a key that is not 0..9: the button works with the mouse only"},
    {"QV413", Severity::Note, "game-missing-close",
     "a } missing at the end: the game accepts it, the line rules do not"},
};

// The game rows start right after the row of ReadFailed, the last line kind; with the seven line
// rows above, this is index 7.
constexpr std::size_t kFirstGameCode = static_cast<std::size_t>(FindingKind::ReadFailed) + 1;

// A kind added to either enum without its row, or a row without its kind, moves one of these ends
// or the total and stops the build.
static_assert(kCodes[static_cast<std::size_t>(FindingKind::QuoteCount)].code == "QV101");
static_assert(kCodes[static_cast<std::size_t>(FindingKind::ReadFailed)].code == "QV302");
static_assert(kCodes[kFirstGameCode].code == "QV401");
static_assert(kFirstGameCode + game::kGameFindingKindCount == std::size(kCodes));
static_assert(kCodes[kFirstGameCode + static_cast<std::size_t>(game::GameFindingKind::MissingClose)].code ==
              "QV413");

// ASCII-only upper-casing: every byte outside 'a'..'z' passes unchanged, and the locale plays no
// part.
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

// Any value other than Error or Warning, Note included, falls out of the switch to "note".
std::string_view SeverityName(Severity severity) {
    switch (severity) {
    case Severity::Error:
        return "error";
    case Severity::Warning:
        return "warning";
    case Severity::Note:
        break;
    }
    return "note";
}

// A view over the static table, valid for the whole run of the program.
std::span<const FindingCodeInfo> FindingCodes() {
    return kCodes;
}

// Case is folded on the given side only: each byte of `code` is upper-cased and compared with the
// table's upper-case code, so "qv405" finds QV405. Sizes are compared first, so a prefix such as
// "QV4" never matches. A linear scan of the twenty rows; nullptr when none matches.
const FindingCodeInfo* FindFindingCode(std::string_view code) {
    for (const FindingCodeInfo& info : kCodes) {
        if (info.code.size() == code.size() && std::equal(code.begin(), code.end(), info.code.begin(),
                                                          [](char a, char b) { return Upper(a) == b; })) {
            return &info;
        }
    }
    return nullptr;
}

// A direct index, kept in step with FindingKind by the static_asserts above.
const FindingCodeInfo& CodeInfoOf(FindingKind kind) {
    return kCodes[static_cast<std::size_t>(kind)];
}

// Offset by kFirstGameCode, so the first GameFindingKind maps to QV401.
const FindingCodeInfo& CodeInfoOf(game::GameFindingKind kind) {
    return kCodes[kFirstGameCode + static_cast<std::size_t>(kind)];
}

} // namespace quorvel::engine
