// The modifier words before an entry's key, compared as the game compares them.

#include "engine/game/reader/modifiers.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel::engine::game {
namespace {

// team is compared only when the expected modifier is Team; the other cases leave it at 0.
struct ModifierCase {
    const char* name;
    std::string token;
    ButtonModifier modifier;
    int team = 0;
};

class ModifierTable : public ::testing::TestWithParam<ModifierCase> {};

TEST_P(ModifierTable, NamesTheModifierAndTeam) {
    EXPECT_EQ(ModifierOf(GetParam().token), GetParam().modifier);
    // TeamOf is checked only for the team cases, so the other rows say nothing about what it
    // returns for their tokens.
    if (GetParam().modifier == ButtonModifier::Team) {
        EXPECT_EQ(TeamOf(GetParam().token), GetParam().team);
    }
}

// The cases show that every word except TEAM and TOGGLE must match in full and in upper case; a
// number too large gives 2147483647, the largest int, and "TEAM" plus 27 zeros fills exactly 31
// bytes, so the 7, as the 32nd byte, is never read and the team stays 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModifierTable,
    ::testing::Values(
        ModifierCase{"custom", "CUSTOM", ButtonModifier::Custom},
        ModifierCase{"letter_case_counts", "custom", ButtonModifier::None},
        ModifierCase{"custom_is_compared_whole", "CUSTOMS", ButtonModifier::None},
        ModifierCase{"map_is_compared_whole", "MAPS", ButtonModifier::None},
        ModifierCase{"map", "MAP", ButtonModifier::Map},
        ModifierCase{"team", "TEAM3", ButtonModifier::Team, 3},
        ModifierCase{"team_without_a_number", "TEAM", ButtonModifier::Team, 0},
        ModifierCase{"team_with_words_after", "TEAMS", ButtonModifier::Team, 0},
        ModifierCase{"team_number_as_the_c_library_reads_it", "TEAM12x", ButtonModifier::Team, 12},
        ModifierCase{"team_number_too_large", "TEAM99999999999999999999", ButtonModifier::Team, 2147483647},
        // The game keeps 31 bytes: digits past them are not read.
        ModifierCase{"team_number_past_the_kept_bytes", "TEAM" + std::string(27, '0') + "7",
                     ButtonModifier::Team, 0},
        ModifierCase{"toggle_as_a_start", "TOGGLEhand", ButtonModifier::Toggle},
        ModifierCase{"a_key", "1", ButtonModifier::None}),
    [](const ::testing::TestParamInfo<ModifierCase>& testInfo) { return std::string(testInfo.param.name); });

TEST(BuiltInButtons, AreKnownByTheirWholeName) {
    // The assertion stops the test on a null result before the next line dereferences it.
    ASSERT_NE(FindBuiltIn("!CHANGETEAM"), nullptr);
    EXPECT_EQ(FindBuiltIn("!CHANGETEAM")->ownMenus, 1);
    EXPECT_EQ(FindBuiltIn("!changeteam"), nullptr);
    EXPECT_EQ(FindBuiltIn("!CHANGE"), nullptr);
}

} // namespace
} // namespace quorvel::engine::game
