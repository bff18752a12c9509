/*
 * Reads the per-folder settings that steer a check: a name=value text file found by walking up
 * from a folder, whose lines set the severity, the excluded and included codes, the menu limit and
 * the game. FindSettingsFile locates the file, ReadSettingsFile loads it, and ParseSettings fills
 * a SettingsFile line by line through Take, stopping at the first bad line with its number and a
 * reason. GameOfMenu then picks a game profile from a chosen name first, then from the settings'
 * game, and last from the menu's path.
 */
#include "quorvel/verdict/settings_file.h"

#include "quorvel/game/game_profile.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace quorvel::engine {

namespace {

constexpr std::string_view kBlanks = " \t\r";

// Strips spaces, tabs and carriage returns at both ends, so CRLF files parse like LF ones: "  a b
// \r" gives "a b", and an all-blank line gives an empty view.
std::string_view Trimmed(std::string_view text) {
    const std::size_t start = text.find_first_not_of(kBlanks);
    if (start == std::string_view::npos) {
        return {};
    }
    return text.substr(start, text.find_last_not_of(kBlanks) - start + 1);
}

// The reason `value` cannot be the setting `name`, or "" when it is one.
std::string Take(std::string_view name, std::string_view value, SettingsFile& settings) {
    if (name == "severity") {
        settings.severity = SeverityNamed(value);
        return settings.severity
                   ? ""
                   : "severity must be error, warning or note, not '" + std::string(value) + "'";
    }
    // Each exclude or include line replaces the earlier set instead of adding to it, and it does
    // so only when every code in the list is known.
    if (name == "exclude" || name == "include") {
        CodeSet codes;
        std::string bad;
        if (!ParseCodeList(value, codes, bad)) {
            return "unknown code '" + bad + "' in " + std::string(name) +
                   " (quorvel-check --list-codes lists them)";
        }
        (name == "exclude" ? settings.excluded : settings.included) = codes;
        return "";
    }
    if (name == "menu-limit") {
        settings.menuLimit = MenuLimitNamed(value);
        return settings.menuLimit ? ""
                                  : "menu-limit must be a whole number of menus from 1 to " +
                                        std::to_string(kMaxMenuLimit) + ", not '" + std::string(value) + "'";
    }
    if (name == "game") {
        if (game::FindGameProfile(value) == nullptr) {
            return "game needs the name of a game (" + game::GameProfileNames() + "), not '" +
                   std::string(value) + "'";
        }
        settings.game = std::string(value);
        return "";
    }
    return "unknown setting '" + std::string(name) + "' (severity, exclude, include, menu-limit or game)";
}

} // namespace

std::optional<Severity> SeverityNamed(std::string_view name) {
    for (Severity severity : {Severity::Error, Severity::Warning, Severity::Note}) {
        if (name == SeverityName(severity)) {
            return severity;
        }
    }
    return std::nullopt;
}

std::optional<int> MenuLimitNamed(std::string_view text) {
    // Allowing at most seven digits keeps the running value below ten million, so the int cannot
    // overflow before the range check. Signs, blanks and "0" are all refused.
    if (text.empty() || text.size() > 7) {
        return std::nullopt;
    }
    int limit = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        limit = limit * 10 + (c - '0');
    }
    if (limit < 1 || limit > kMaxMenuLimit) {
        return std::nullopt;
    }
    return limit;
}

std::optional<std::filesystem::path> FindSettingsFile(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::path at = std::filesystem::absolute(folder, error);
    if (error) {
        return std::nullopt;
    }
    // Walks from the folder up to the root and takes the nearest settings file. At the root,
    // parent_path() returns the path itself, which ends the loop.
    while (true) {
        const std::filesystem::path candidate = at / kSettingsFileName;
        // A folder named .quorvel is no settings file; a file that cannot be read is, and says so.
        if (std::filesystem::exists(candidate, error) && !std::filesystem::is_directory(candidate, error)) {
            return candidate;
        }
        if (!at.has_parent_path() || at.parent_path() == at) {
            return std::nullopt;
        }
        at = at.parent_path();
    }
}

std::optional<SettingsError> ParseSettings(std::string_view text, const std::filesystem::path& path,
                                           SettingsFile& settings) {
    // Settings are filled in place, so lines before a bad one have already taken effect. A later
    // line with the same name overrides an earlier one.
    settings.path = path;
    std::int64_t lineNumber = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        // Line numbers start at 1 and count every line, blank and # lines included. A final line
        // without a newline is still read, and a trailing newline adds no empty line.
        std::size_t end = text.find('\n', at);
        end = end == std::string_view::npos ? text.size() : end;
        const std::string_view line = Trimmed(text.substr(at, end - at));
        at = end + 1;
        ++lineNumber;
        if (line.empty() || line.starts_with('#')) {
            continue;
        }
        // Only the first = splits the line, so a value may itself contain =.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return SettingsError{path, lineNumber, "expected name=value, such as severity=warning"};
        }
        const std::string reason =
            Take(Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)), settings);
        if (!reason.empty()) {
            return SettingsError{path, lineNumber, reason};
        }
    }
    return std::nullopt;
}

std::optional<SettingsError> ReadSettingsFile(const std::filesystem::path& path, SettingsFile& settings) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        return SettingsError{path, 0, "cannot read the settings file"};
    }
    return ParseSettings(text, path, settings);
}

const game::GameProfile& GameOfMenu(std::string_view menuPath, const std::optional<std::string>& chosen,
                                    const SettingsFile& settings) {
    // The condition binds to chosen when it holds a name and to settings.game otherwise. A name
    // that matches no profile falls through to the guess from the menu's path.
    if (const std::optional<std::string>& named = chosen ? chosen : settings.game) {
        if (const game::GameProfile* profile = game::FindGameProfile(*named)) {
            return *profile;
        }
    }
    return game::GameProfileForMenu(menuPath);
}

const game::GameProfile& GameOfMenu(const std::filesystem::path& menuPath,
                                    const std::optional<std::string>& chosen) {
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(menuPath, error);
    const std::filesystem::path& path = error ? menuPath : whole;
    SettingsFile settings;
    // Settings are searched for only when no game is chosen, starting in the menu's own folder. A
    // file that fails to read or parse is dropped entirely, not used in part.
    if (!chosen) {
        if (const std::optional<std::filesystem::path> found = FindSettingsFile(path.parent_path())) {
            if (ReadSettingsFile(*found, settings)) {
                settings = SettingsFile{};
            }
        }
    }
    const std::u8string utf8 = path.u8string();
    return GameOfMenu(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()), chosen,
                      settings);
}

} // namespace quorvel::engine
