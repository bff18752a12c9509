#pragma once

#include "quorvel/game/game_profile.h"
#include "quorvel/verdict/finding_filter.h"

#include <filesystem>
#include <optional>
#include <string>

namespace quorvel::engine {

// The settings a folder of menus keeps in a file named .quorvel, one "name=value" a line, as linters keep
// theirs; empty lines and lines starting with # say nothing:
//   severity=warning          the least severity shown: error, warning or note
//   exclude=QV411,QV412       codes never shown
//   include=QV404             only these codes are shown
//   menu-limit=40             the most menus the game keeps
//   game=cstrike              the game whose client reads the menu
// A setting the command line gives wins over the file's.
struct SettingsFile {
    std::filesystem::path path;
    std::optional<Severity> severity;
    std::optional<CodeSet> excluded;
    std::optional<CodeSet> included;
    std::optional<int> menuLimit;
    std::optional<std::string> game;
};

// A line of the file that says nothing it can mean: never passed over, as a setting the user wrote must
// not silently do nothing.
struct SettingsError {
    std::filesystem::path path;
    std::int64_t line = 0; // 0: the file as a whole (it cannot be read)
    std::string reason;
};

constexpr std::string_view kSettingsFileName = ".quorvel";
constexpr int kMaxMenuLimit = 1000000;

// The settings file of `folder` or of the nearest folder above it that has one; nothing when none has.
std::optional<std::filesystem::path> FindSettingsFile(const std::filesystem::path& folder);

// Reads the settings of `text`, the contents of the file at `path`; the first bad line gives an error.
std::optional<SettingsError> ParseSettings(std::string_view text, const std::filesystem::path& path,
                                           SettingsFile& settings);

// Reads the file at `path`.
std::optional<SettingsError> ReadSettingsFile(const std::filesystem::path& path, SettingsFile& settings);

// The game whose client reads the menu at `menuPath`: the one `chosen` names (a name FindGameProfile knows),
// else the settings file's, else the one whose folder holds the menu, else the generic one. The command line
// and the window decide it alike.
const game::GameProfile& GameOfMenu(std::string_view menuPath, const std::optional<std::string>& chosen,
                                    const SettingsFile& settings);
// As above, with the settings file found from the menu's folder; a settings file that cannot be read says
// nothing here (the command line reports it, a reader that has no report goes by the folder).
const game::GameProfile& GameOfMenu(const std::filesystem::path& menuPath,
                                    const std::optional<std::string>& chosen);

// "error", "warning" or "note" as a severity.
std::optional<Severity> SeverityNamed(std::string_view name);
// A whole number of menus from 1 to kMaxMenuLimit.
std::optional<int> MenuLimitNamed(std::string_view text);

} // namespace quorvel::engine
