/*
 * Builds the menu bar's titles, the Game menu's entries and the Alt-key lookup from the template's
 * menu items. MenuForAccessKey rebuilds the titles on each call, so its indices follow the same
 * left-to-right order as the bar.
 */
#include "app/core/menu_bar.h"

#include "res/templates.h"

namespace quorvel::app::core {

namespace {

char32_t Upper(char32_t c) {
    return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c;
}

} // namespace

std::vector<std::string_view> MenuBarTitles() {
    std::vector<std::string_view> titles;
    for (const res::MenuItem& item : res::kMainMenu) {
        // Only consecutive items of the same menu are merged into one title.
        if (titles.empty() || titles.back() != item.menu) {
            titles.push_back(item.menu);
        }
    }
    titles.insert(titles.end() - (titles.empty() ? 0 : 1), kEncodingMenuTitle);
    // Game goes before the last two titles once Encoding is in: "A, B, Help" becomes "A, B,
    // Encoding, Help", then "A, B, Game, Encoding, Help".
    titles.insert(titles.end() - (titles.size() < 2 ? 0 : 2), kGameMenuTitle);
    return titles;
}

std::vector<const engine::game::GameProfile*> GameMenuChoices() {
    std::vector<const engine::game::GameProfile*> choices{nullptr};
    for (const engine::game::GameProfile& profile : engine::game::GameProfiles()) {
        choices.push_back(&profile);
    }
    return choices;
}

std::string GameMenuText(const engine::game::GameProfile* choice,
                         const engine::game::GameProfile& automatic) {
    if (choice == nullptr) {
        return "Automatic (from the folder): " + std::string(automatic.title);
    }
    return std::string(choice->title);
}

std::optional<std::size_t> MenuForAccessKey(char32_t letter) {
    const std::vector<std::string_view> titles = MenuBarTitles();
    for (std::size_t i = 0; i < titles.size(); ++i) {
        // Case folding covers ASCII letters only. When two titles share a first letter, the
        // leftmost one wins.
        if (!titles[i].empty() && Upper(static_cast<unsigned char>(titles[i].front())) == Upper(letter)) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace quorvel::app::core
