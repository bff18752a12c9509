/*
 * Splits a line's lead into words at neutral bytes and accepts only a lone CUSTOM, TOGGLE or
 * TEAM-plus-digits word, or MAP followed by exactly one more word.
 */
#include "engine/lead.h"

#include <algorithm>
#include <array>

namespace quorvel::engine {

namespace {

bool IsTeamWord(std::string_view word) {
    constexpr std::string_view team = "TEAM";
    // At least one digit must follow TEAM: TEAM12 passes, while TEAM alone or TEAM1a fails.
    if (word.size() <= team.size() || !word.starts_with(team)) {
        return false;
    }
    return std::all_of(word.begin() + team.size(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

bool IsModifierLead(std::string_view lead) {
    // Only the first three words matter: more than two words is never a modifier.
    std::array<std::string_view, 3> words;
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < lead.size() && count < words.size()) {
        while (pos < lead.size() && IsNeutral(static_cast<unsigned char>(lead[pos]))) {
            ++pos;
        }
        const std::size_t start = pos;
        while (pos < lead.size() && !IsNeutral(static_cast<unsigned char>(lead[pos]))) {
            ++pos;
        }
        if (pos > start) {
            words[count++] = lead.substr(start, pos - start);
        }
    }
    if (count == 1) {
        return words[0] == "CUSTOM" || words[0] == "TOGGLE" || IsTeamWord(words[0]);
    }
    // MAP needs its map name as a second word; a third word makes count 3 and fails.
    return count == 2 && words[0] == "MAP";
}

} // namespace quorvel::engine
