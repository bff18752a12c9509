#include "engine/game/reader/modifiers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace quorvel::engine::game {

namespace {

// What the game keeps of a modifier token: its buffer holds 32 bytes with the terminating NUL.
constexpr std::size_t kStoredModifier = 31;

} // namespace

ButtonModifier ModifierOf(std::string_view token) {
    const std::string_view stored = token.substr(0, kStoredModifier);
    if (stored == "CUSTOM") {
        return ButtonModifier::Custom;
    }
    if (stored == "MAP") {
        return ButtonModifier::Map;
    }
    if (stored.starts_with("TEAM")) {
        return ButtonModifier::Team;
    }
    if (stored.starts_with("TOGGLE")) {
        return ButtonModifier::Toggle;
    }
    return ButtonModifier::None;
}

int TeamOf(std::string_view token) {
    char stored[kStoredModifier + 1] = {};
    const std::string_view kept = token.substr(0, kStoredModifier);
    std::memcpy(stored, kept.data(), kept.size());
    if (kept.size() <= 4) {
        return 0;
    }
    // As atoi reads it, with a number too large for an int held at the int's ends.
    const long team = std::strtol(stored + 4, nullptr, 10);
    return static_cast<int>(
        std::clamp<long>(team, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace quorvel::engine::game
