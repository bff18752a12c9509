/*
 * Takes each finding kind's code, help id and severity from the one code-info entry, so the three
 * stay in step.
 */
#include "quorvel/game/game_findings.h"

#include "quorvel/finding_codes.h"

namespace quorvel::engine::game {

std::string_view GameFindingCode(GameFindingKind kind) {
    return CodeInfoOf(kind).code;
}

std::string_view GameFindingHelpId(GameFindingKind kind) {
    return CodeInfoOf(kind).helpId;
}

Severity GameFindingSeverity(GameFindingKind kind) {
    return CodeInfoOf(kind).severity;
}

} // namespace quorvel::engine::game
