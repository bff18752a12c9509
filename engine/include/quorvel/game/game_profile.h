#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace quorvel::engine::game {

// A name a CUSTOM button may take, and how many menus the button makes for itself (a team or class menu it
// opens), which count towards the menu limit.
struct BuiltInButton {
    std::string_view name;
    int ownMenus;
};

// Two sets of built-in buttons that never show at the same time (one shows while a state holds, the other
// while it does not): they may share a key.
struct NeverTogether {
    std::span<const std::string_view> one;
    std::span<const std::string_view> other;
};

// What a game's client does with a command menu, where games differ. One table holds every game; adding a
// game is adding a row.
struct GameProfile {
    std::string_view name;  // as --game takes it: "cstrike"
    std::string_view title; // "Counter-Strike"
    // Other games whose client reads menus as this one does, by their folder name: "czero".
    std::span<const std::string_view> otherNames;
    // The most menus the game keeps (the top level, every submenu, and those built-in buttons make).
    int menuLimit;
    std::span<const BuiltInButton> builtIns; // the CUSTOM names the game knows
    std::span<const NeverTogether> neverTogether;
    // How many bytes of a button's label the game draws: two spaces, the key, two spaces and the text.
    std::size_t labelLength;
    // Whether the game's client code is public. When it is not, the profile holds the published SDK's rules
    // and what the game's own stock menu shows.
    bool clientPublic;

    // The built-in button called `name`, or null when the game does not know it.
    const BuiltInButton* findBuiltIn(std::string_view name) const;
    // Whether two built-in buttons never show at the same time.
    bool neverShowTogether(std::string_view a, std::string_view b) const;
};

// Every profile, generic first.
std::span<const GameProfile> GameProfiles();
// The names --game takes, for messages: "generic, cstrike, czero, ...".
std::string GameProfileNames();
// The profile with the SDK's rules, for a game nothing else is known of.
const GameProfile& GenericProfile();
// The profile --game=`name` names (czero is Counter-Strike's), or null.
const GameProfile* FindGameProfile(std::string_view name);
// The profile of the game whose folder holds the menu at `path`: the folder's name, as the game installs it
// ("cstrike", or "cstrike_russian" for a language's files), else the generic one.
const GameProfile& GameProfileForMenu(std::string_view path);

} // namespace quorvel::engine::game
