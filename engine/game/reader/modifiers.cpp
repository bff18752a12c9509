#include "engine/game/reader/modifiers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace quorvel::engine::game {

namespace {

// What the game keeps of a modifier token: its buffer holds 32 bytes with the terminating NUL.
constexpr std::size_t kStoredModifier = 31;

// The names CUSTOM buttons may take, in any build of the published client code (Counter-Strike's
// stock menu uses !MAPBRIEFING, which that code keeps for Team Fortress Classic).
constexpr BuiltInButton kBuiltInButtons[] = {
    {"!CHANGETEAM", 1},
    {"!CHANGECLASS", 1},
    {"!MAPBRIEFING", 0},
    {"!CLASSDESC", 0},
    {"!SERVERINFO", 0},
    {"!SPY", 0},
    {"!FEIGN", 0},
    {"!FEIGNSILENT", 0},
    {"!FEIGNSTOP", 0},
    {"!DISGUISEENEMY", 1},
    {"!DISGUISEFRIENDLY", 1},
    {"!DISGUISE", 5},
    {"!DETPACKSTART", 1},
    {"!DETPACKSTOP", 0},
    {"!BUILD", 0},
    {"!BUILDSENTRY", 0},
    {"!BUILDDISPENSER", 0},
    {"!ROTATESENTRY180", 0},
    {"!ROTATESENTRY", 0},
    {"!DISMANTLEDISPENSER", 0},
    {"!DISMANTLESENTRY", 0},
    {"!DETONATEDISPENSER", 0},
    {"!DETONATESENTRY", 0},
    {"!BUILDENTRYTELEPORTER", 0},
    {"!DISMANTLEENTRYTELEPORTER", 0},
    {"!DETONATEENTRYTELEPORTER", 0},
    {"!BUILDEXITTELEPORTER", 0},
    {"!DISMANTLEEXITTELEPORTER", 0},
    {"!DETONATEEXITTELEPORTER", 0},
    {"!BUILDSTOP", 0},
};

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

const BuiltInButton* FindBuiltIn(std::string_view name) {
    for (const BuiltInButton& button : kBuiltInButtons) {
        if (button.name == name) {
            return &button;
        }
    }
    return nullptr;
}

} // namespace quorvel::engine::game
