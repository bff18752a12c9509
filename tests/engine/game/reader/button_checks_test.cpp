// The checks of a button as the game adds it to a menu, at their edges: the bytes a label shows, the bytes a
// command keeps, and which buttons of a menu can answer the same key.

#include "engine/game/reader/button_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quorvel::engine::game {
namespace {

MenuButton Button(std::string key, std::string text, ButtonModifier modifier = ButtonModifier::None,
                  int team = 0, std::string map = {}) {
    MenuButton button;
    button.key = std::move(key);
    button.textLength = text.size();
    button.text = text.substr(0, kStoredText);
    button.command = "say";
    button.modifier = modifier;
    button.team = team;
    button.map = std::move(map);
    return button;
}

// The codes the checks give the last of `buttons`, all in the top level, each on a line of its own.
std::vector<std::string> CodesOfLast(std::vector<MenuButton> buttons, std::size_t commandLength = 3) {
    buttons.back().command.assign(std::min(commandLength, kStoredCommand), 'c');
    MenuTree tree;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        buttons[i].place = {static_cast<std::int64_t>(i) + 1, 1};
        tree.menus[0].buttons.push_back(static_cast<int>(i));
        tree.buttons.push_back(buttons[i]);
    }
    std::vector<std::string> codes;
    const GameFindingSink sink = [&](const GameFinding& finding) {
        codes.emplace_back(GameFindingCode(finding.kind));
    };
    int counts[kGameFindingKindCount] = {};
    FindingQueue findings(sink, counts);
    CheckButton(tree, static_cast<int>(tree.buttons.size()) - 1, commandLength, findings);
    findings.releaseAll();
    return codes;
}

struct CheckCase {
    const char* name;
    std::vector<MenuButton> buttons;
    std::vector<std::string> codes;
    std::size_t commandLength = 3;
};

class ButtonCheckTable : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ButtonCheckTable, GivesTheFindingsOfTheLastButton) {
    EXPECT_EQ(CodesOfLast(GetParam().buttons, GetParam().commandLength), GetParam().codes);
}

const std::string k26(26, 't');

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonCheckTable,
    ::testing::Values(
        CheckCase{"text_of_26_bytes_shows_whole", {Button("1", k26)}, {}},
        CheckCase{"text_of_27_bytes_is_cut", {Button("1", k26 + "t")}, {"QV408"}},
        // A key byte of 255 is drawn without the key: 31 bytes show.
        CheckCase{"key_255_shows_31_bytes", {Button("\xFF", k26 + "ttttt")}, {"QV412"}},
        CheckCase{"titles_name_is_not_cut", {Button("1", "#" + k26 + "ttt")}, {}},
        CheckCase{"command_of_127_bytes_is_kept", {Button("1", "a")}, {}, 127},
        CheckCase{"command_of_128_bytes_is_cut", {Button("1", "a")}, {"QV408"}, 128},
        CheckCase{"same_key_clashes", {Button("1", "a"), Button("1", "b")}, {"QV411"}},
        CheckCase{"same_first_byte_clashes", {Button("1", "a"), Button("10", "b")}, {"QV411"}},
        CheckCase{"same_team_clashes",
                  {Button("1", "a", ButtonModifier::Team, 1), Button("1", "b", ButtonModifier::Team, 1)},
                  {"QV411"}},
        CheckCase{"other_teams_do_not",
                  {Button("1", "a", ButtonModifier::Team, 1), Button("1", "b", ButtonModifier::Team, 2)},
                  {}},
        CheckCase{"same_map_clashes",
                  {Button("1", "a", ButtonModifier::Map, 0, "de_dust"),
                   Button("1", "b", ButtonModifier::Map, 0, "de_dust")},
                  {"QV411"}},
        CheckCase{"other_maps_do_not",
                  {Button("1", "a", ButtonModifier::Map, 0, "de_dust"),
                   Button("1", "b", ButtonModifier::Map, 0, "de_aztec")},
                  {}},
        // A button for one team shows with a button for everyone.
        CheckCase{"team_and_everyone_clash",
                  {Button("1", "a"), Button("1", "b", ButtonModifier::Team, 1)},
                  {"QV411"}},
        CheckCase{"mouse_only_keys_never_clash", {Button("*", "a"), Button("*", "b")}, {"QV412"}}),
    [](const ::testing::TestParamInfo<CheckCase>& testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace quorvel::engine::game
