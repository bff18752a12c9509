#include "quorvel/game/game_findings.h"

namespace quorvel::engine::game {

namespace {

struct KindInfo {
    std::string_view code;
    std::string_view helpId;
    Severity severity;
};

// Indexed by GameFindingKind; a new kind takes the next free number and no code is ever reused.
constexpr KindInfo kKinds[kGameFindingKindCount] = {
    {"QV401", "game-top-level-closed", Severity::Error},
    {"QV402", "game-close-without-menu", Severity::Error},
    {"QV403", "game-custom-crash", Severity::Error},
    {"QV404", "game-fields-shift", Severity::Error},
    {"QV405", "game-unquoted-split", Severity::Warning},
    {"QV406", "game-menu-limit", Severity::Error},
    {"QV407", "game-too-many-buttons", Severity::Warning},
    {"QV408", "game-text-cut", Severity::Warning},
    {"QV409", "game-byte-order-mark", Severity::Error},
    {"QV410", "game-nul-byte", Severity::Error},
    {"QV411", "game-key-clash", Severity::Warning},
    {"QV412", "game-mouse-only-key", Severity::Note},
    {"QV413", "game-missing-close", Severity::Note},
};

const KindInfo& InfoOf(GameFindingKind kind) {
    return kKinds[static_cast<int>(kind)];
}

} // namespace

std::string_view GameFindingCode(GameFindingKind kind) {
    return InfoOf(kind).code;
}

std::string_view GameFindingHelpId(GameFindingKind kind) {
    return InfoOf(kind).helpId;
}

Severity GameFindingSeverity(GameFindingKind kind) {
    return InfoOf(kind).severity;
}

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

} // namespace quorvel::engine::game
