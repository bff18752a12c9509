#include "quorvel/game/game_profile.h"

#include <algorithm>
#include <string>

namespace quorvel::engine::game {

namespace {

// The published SDK's client knows two CUSTOM names in every game built on it; each opens a menu of its own.
constexpr BuiltInButton kSdkButtons[] = {
    {"!CHANGETEAM", 1},
    {"!CHANGECLASS", 1},
};

// Counter-Strike's client is not public; its stock menu uses !MAPBRIEFING, so the game knows that one too.
constexpr BuiltInButton kCounterStrikeButtons[] = {
    {"!CHANGETEAM", 1},
    {"!CHANGECLASS", 1},
    {"!MAPBRIEFING", 0},
};

// Team Fortress Classic's client is the SDK's with its own buttons compiled in.
constexpr BuiltInButton kTeamFortressButtons[] = {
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

// Team Fortress shows the detpack's start button while no detpack is being set and its stop button while
// one is; the feign buttons while the player stands, the stop button while he feigns.
constexpr std::string_view kDetpackStart[] = {"!DETPACKSTART"};
constexpr std::string_view kDetpackStop[] = {"!DETPACKSTOP"};
constexpr std::string_view kFeign[] = {"!FEIGN", "!FEIGNSILENT"};
constexpr std::string_view kFeignStop[] = {"!FEIGNSTOP"};
constexpr NeverTogether kTeamFortressStates[] = {
    {kDetpackStart, kDetpackStop},
    {kFeign, kFeignStop},
};

// The SDK's menu limit and label: 80 menus, 31 bytes drawn.
constexpr int kSdkMenuLimit = 80;
constexpr std::size_t kSdkLabelLength = 31;

// Condition Zero's client is Counter-Strike's.
constexpr std::string_view kCounterStrikeGames[] = {"czero"};

constexpr GameProfile kProfiles[] = {
    {"generic",
     "any game built on the Half-Life SDK",
     {},
     kSdkMenuLimit,
     kSdkButtons,
     {},
     kSdkLabelLength,
     true},
    {"cstrike",
     "Counter-Strike",
     kCounterStrikeGames,
     kSdkMenuLimit,
     kCounterStrikeButtons,
     {},
     kSdkLabelLength,
     false},
    {"valve", "Half-Life", {}, kSdkMenuLimit, kSdkButtons, {}, kSdkLabelLength, true},
    {"tfc",
     "Team Fortress Classic",
     {},
     kSdkMenuLimit,
     kTeamFortressButtons,
     kTeamFortressStates,
     kSdkLabelLength,
     true},
    {"dod", "Day of Defeat", {}, kSdkMenuLimit, kSdkButtons, {}, kSdkLabelLength, false},
    {"svencoop", "Sven Co-op", {}, kSdkMenuLimit, kSdkButtons, {}, kSdkLabelLength, false},
};

bool Contains(std::span<const std::string_view> names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

const BuiltInButton* GameProfile::findBuiltIn(std::string_view buttonName) const {
    for (const BuiltInButton& button : builtIns) {
        if (button.name == buttonName) {
            return &button;
        }
    }
    return nullptr;
}

bool GameProfile::neverShowTogether(std::string_view a, std::string_view b) const {
    return std::any_of(neverTogether.begin(), neverTogether.end(), [&](const NeverTogether& states) {
        return (Contains(states.one, a) && Contains(states.other, b)) ||
               (Contains(states.one, b) && Contains(states.other, a));
    });
}

std::span<const GameProfile> GameProfiles() {
    return kProfiles;
}

std::string GameProfileNames() {
    std::string names;
    for (const GameProfile& profile : kProfiles) {
        names += (names.empty() ? "" : ", ") + std::string(profile.name);
        for (std::string_view other : profile.otherNames) {
            names += ", " + std::string(other);
        }
    }
    return names;
}

const GameProfile& GenericProfile() {
    return kProfiles[0];
}

const GameProfile* FindGameProfile(std::string_view name) {
    for (const GameProfile& profile : kProfiles) {
        if (profile.name == name || Contains(profile.otherNames, name)) {
            return &profile;
        }
    }
    return nullptr;
}

const GameProfile& GameProfileForMenu(std::string_view path) {
    std::size_t end = path.find_last_of("/\\");
    if (end == std::string_view::npos) {
        return GenericProfile();
    }
    std::string folder(path.substr(0, end));
    folder.erase(0, folder.find_last_of("/\\") + 1);
    // Folder names on Windows keep the letter case they were typed with.
    std::transform(folder.begin(), folder.end(), folder.begin(), Lower);
    // A language's files go in the game's folder name followed by _ and the language: cstrike_russian.
    const std::string_view game = std::string_view(folder).substr(0, folder.find('_'));
    const GameProfile* profile = FindGameProfile(game);
    const bool languageFolder = game.size() == folder.size() ||
                                std::all_of(folder.begin() + static_cast<std::ptrdiff_t>(game.size()) + 1,
                                            folder.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    return profile != nullptr && profile != &GenericProfile() && languageFolder ? *profile : GenericProfile();
}

} // namespace quorvel::engine::game
