// The games' profiles: which game a menu's folder names, and what each game's client does differently with
// the same menu.

#include "quorvel/game/game_profile.h"
#include "quorvel/game/game_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel::engine::game {
namespace {

struct FolderCase {
    const char* name;
    std::string path;
    std::string game;
};

class GameFolderTable : public ::testing::TestWithParam<FolderCase> {};

TEST_P(GameFolderTable, NamesTheGameOfTheMenusFolder) {
    EXPECT_EQ(GameProfileForMenu(GetParam().path).name, GetParam().game);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameFolderTable,
    ::testing::Values(
        FolderCase{"cstrike", "/games/Half-Life/cstrike/commandmenu.txt", "cstrike"},
        FolderCase{"language_folder", "/games/Half-Life/cstrike_russian/commandmenu.txt", "cstrike"},
        FolderCase{"condition_zero", "/hl/czero/commandmenu.txt", "cstrike"},
        FolderCase{"windows_path_in_capitals", "C:\\Half-Life\\TFC\\commandmenu.txt", "tfc"},
        FolderCase{"valve", "/hl/valve/commandmenu.txt", "valve"},
        FolderCase{"day_of_defeat_german", "/hl/dod_german/commandmenu.txt", "dod"},
        FolderCase{"sven_coop_addon", "/hl/svencoop_addon/commandmenu.txt", "svencoop"},
        FolderCase{"unknown_mod", "/hl/esf/commandmenu.txt", "generic"},
        FolderCase{"game_name_inside_a_longer_name", "/hl/cstrike2/commandmenu.txt", "generic"},
        FolderCase{"suffix_that_is_no_language", "/hl/cstrike_1.6/commandmenu.txt", "generic"},
        FolderCase{"no_folder", "commandmenu.txt", "generic"},
        FolderCase{"folder_named_as_the_generic_profile", "/generic/commandmenu.txt", "generic"},
        FolderCase{"game_name_as_the_file", "/hl/cstrike", "generic"}),
    [](const ::testing::TestParamInfo<FolderCase>& testInfo) { return std::string(testInfo.param.name); });

TEST(GameProfiles, AreFoundByTheNamesGameTakes) {
    for (const GameProfile& profile : GameProfiles()) {
        EXPECT_EQ(FindGameProfile(profile.name), &profile);
        EXPECT_GE(profile.menuLimit, 2) << profile.name;
        EXPECT_NE(profile.findBuiltIn("!CHANGETEAM"), nullptr) << profile.name;
    }
    EXPECT_EQ(FindGameProfile("czero"), FindGameProfile("cstrike"));
    EXPECT_EQ(FindGameProfile("CSTRIKE"), nullptr);
    EXPECT_EQ(&GenericProfile(), FindGameProfile("generic"));
}

// The same menu read as different games: each row is a difference between the profiles.
struct ProfileCase {
    const char* name;
    std::string input;
    // The codes of the findings ("QV403@1:1") for each game of the row.
    std::vector<std::pair<std::string, std::vector<std::string>>> findingsByGame;
    std::vector<std::pair<std::string, std::size_t>> buttonsByGame = {};
};

class GameProfileTable : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(GameProfileTable, ReadsTheMenuAsEachGameDoes) {
    const auto readAs = [&](const std::string& game, std::vector<std::string>* findings) {
        GameReadOptions options;
        options.profile = FindGameProfile(game);
        const GameReading reading = ReadAsGame(
            GetParam().input,
            [&](const GameFinding& finding) {
                findings->push_back(std::string(GameFindingCode(finding.kind)) + "@" +
                                    std::to_string(finding.place.line) + ":" +
                                    std::to_string(finding.place.column));
            },
            options);
        EXPECT_EQ(reading.profile->name, game);
        return reading;
    };
    for (const auto& [game, expected] : GetParam().findingsByGame) {
        std::vector<std::string> findings;
        readAs(game, &findings);
        EXPECT_EQ(findings, expected) << game;
    }
    for (const auto& [game, expected] : GetParam().buttonsByGame) {
        std::vector<std::string> findings;
        EXPECT_EQ(readAs(game, &findings).tree.buttons.size(), expected) << game;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameProfileTable,
    ::testing::Values(
        // Counter-Strike's stock menu has a map briefing button; games without it drop the button.
        ProfileCase{"map_briefing",
                    "CUSTOM \"1\" \"Briefing\" \"!MAPBRIEFING\"\n",
                    {{"cstrike", {}}, {"tfc", {}}, {"generic", {}}},
                    {{"cstrike", 1}, {"tfc", 1}, {"valve", 0}, {"generic", 0}}},
        // Team Fortress's own buttons are unknown elsewhere: a submenu after one crashes the client.
        ProfileCase{"team_fortress_button_with_a_submenu",
                    "CUSTOM \"1\" \"Spy\" \"!SPY\"\n{\n\"1\" \"a\" \"b\"\n}\n",
                    {{"cstrike", {"QV403@1:1"}},
                     {"dod", {"QV403@1:1"}},
                     {"svencoop", {"QV403@1:1"}},
                     {"generic", {"QV403@1:1"}},
                     {"tfc", {}}}},
        // The detpack's start and stop buttons never show together; two feign buttons do.
        ProfileCase{"buttons_that_never_show_together",
                    "CUSTOM \"5\" \"Set detpack\" \"!DETPACKSTART\"\nCUSTOM \"5\" \"Stop\" \"!DETPACKSTOP\"\n"
                    "CUSTOM \"6\" \"Feign\" \"!FEIGN\"\nCUSTOM \"6\" \"Stop feigning\" \"!FEIGNSTOP\"\n"
                    "CUSTOM \"6\" \"Silent\" \"!FEIGNSILENT\"\n",
                    {{"tfc", {"QV411@5:1"}}, {"cstrike", {}}},
                    {{"tfc", 5}, {"cstrike", 0}}},
        // The menus a built-in button makes count towards the limit in the games that know it: Team
        // Fortress's disguise button makes five, so the 75th submenu is one too many there.
        ProfileCase{"menus_of_built_in_buttons",
                    "CUSTOM \"1\" \"Disguise\" \"!DISGUISE\"\n" + [] {
                            std::string menus;
                            for (int i = 0; i < 75; ++i) {
                                menus += "\"2\" \"M\" {\n";
                            }
                            return menus + std::string(75, '}') + "\n";
                        }(),
                    {{"tfc", {"QV406@76:9"}}, {"generic", {}}}}),
    [](const ::testing::TestParamInfo<ProfileCase>& testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace quorvel::engine::game
