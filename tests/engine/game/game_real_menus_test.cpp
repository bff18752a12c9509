// The game's reading of the real menu files: none of the game's own stock menus gives an error, and the
// number of findings of each code is pinned, so that any change in what the reading finds shows here.

#include "../real_menus.h"

#include "quorvel/game/game_reader.h"
#include "quorvel/verdict/finding_filter.h"
#include "quorvel/verdict/verdict_section.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::engine::game {
namespace {

using RealMenusGameTest = engine::testing::RealMenusTest;

// Menus whose repository is the game's folder itself, so that their path names no game.
constexpr std::pair<const char*, const char*> kRepositoryIsTheGameFolder[] = {
    {"Vladislav4KZ__tfc-russian__commandmenu.txt", "tfc"},
};

// The game each real menu is read as: its file name is the path it had in its repository, with __ for /.
GameReadOptions AsItsGame(const engine::testing::RealMenu& menu) {
    std::string path = menu.path.filename().string();
    for (const auto& [file, game] : kRepositoryIsTheGameFolder) {
        if (path == file) {
            return {0, FindGameProfile(game)};
        }
    }
    for (std::size_t at = path.find("__"); at != std::string::npos; at = path.find("__", at + 1)) {
        path.replace(at, 2, "/");
    }
    GameReadOptions options;
    options.profile = &GameProfileForMenu(path);
    return options;
}

// Counter-Strike's stock Steam menu and Sven Co-op 5's stock English one.
constexpr const char* kStockMenus[] = {
    "tonitaga__incomsystem_cstrike__cstrike__commandmenu.txt",
    "RASSTAMAN-STUDIOS__svencoop-localization__svencoop__commandmenu.txt",
};

TEST_F(RealMenusGameTest, StockMenusGiveNoError) {
    int checked = 0;
    for (const auto& menu : engine::testing::ReadRealMenus()) {
        for (const char* stock : kStockMenus) {
            if (menu.path.filename() != stock) {
                continue;
            }
            ++checked;
            const GameReading reading = ReadAsGame(
                menu.bytes,
                [&](const GameFinding& finding) {
                    EXPECT_NE(GameFindingSeverity(finding.kind), Severity::Error)
                        << stock << ":" << finding.place.line << ": " << finding.message;
                },
                AsItsGame(menu));
            EXPECT_EQ(reading.end, GameReadEnd::EndOfFile) << stock;
            EXPECT_GT(reading.tree.buttons.size(), 20u) << stock;
        }
    }
    EXPECT_EQ(checked, 2);
}

TEST_F(RealMenusGameTest, FindingsPerCodeArePinned) {
    std::map<std::string, int> counts;
    std::map<std::string, int> filesWithErrors;
    for (const auto& menu : engine::testing::ReadRealMenus()) {
        const GameReading reading = ReadAsGame(
            menu.bytes,
            [&](const GameFinding& finding) { ++counts[std::string(GameFindingCode(finding.kind))]; },
            AsItsGame(menu));
        if (reading.hasErrors()) {
            ++filesWithErrors["files"];
        }
    }
    const std::map<std::string, int> expected = {
        {"QV401", 4},   {"QV402", 1}, {"QV404", 17},  {"QV405", 1},    {"QV406", 7},
        {"QV408", 294}, {"QV409", 7}, {"QV411", 449}, {"QV412", 1167}, {"QV413", 1},
    };
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(filesWithErrors["files"], 16);
}

// What a user is shown of the game's reading by default, by severity (error, warning, note): every finding
// in the formats that tools read, where a menu made for the mouse is one note; errors and warnings in the
// report and the window, the notes counted in one line. The errors are all shown either way.
TEST_F(RealMenusGameTest, FindingsShownByDefaultArePinned) {
    std::map<Severity, std::vector<std::int64_t>> shown; // least severity -> shown by severity
    for (const Severity least : {Severity::Note, Severity::Warning}) {
        std::vector<std::int64_t> totals(3, 0);
        for (const auto& menu : engine::testing::ReadRealMenus()) {
            std::vector<GameFinding> findings;
            const GameReading reading = ReadAsGame(
                menu.bytes, [&](const GameFinding& finding) { findings.push_back(finding); }, AsItsGame(menu));
            VerdictSettings settings;
            settings.least = least;
            const VerdictCounts counts = CountFindings(
                [&](const GameFindingVisitor& visit) {
                    for (const GameFinding& finding : findings) {
                        visit(finding);
                    }
                },
                reading.tree, FindingFilter(settings));
            for (int i = 0; i < 3; ++i) {
                totals[static_cast<std::size_t>(i)] += counts.shown[i];
            }
        }
        shown[least] = totals;
    }
    EXPECT_EQ(shown[Severity::Note], (std::vector<std::int64_t>{36, 744, 307}));
    EXPECT_EQ(shown[Severity::Warning], (std::vector<std::int64_t>{36, 744, 0}));
}

bool InFileOrder(const std::vector<GameFinding>& findings) {
    return std::is_sorted(findings.begin(), findings.end(), [](const GameFinding& a, const GameFinding& b) {
        return std::pair(a.place.line, a.place.column) < std::pair(b.place.line, b.place.column);
    });
}

// Consumers write the findings as they come: the reading itself gives them in file order, including the
// shifts and unquoted runs it knows of only later.
TEST_F(RealMenusGameTest, FindingsComeInFileOrder) {
    for (const auto& menu : engine::testing::ReadRealMenus()) {
        std::vector<GameFinding> findings;
        ReadAsGame(menu.bytes, [&](const GameFinding& finding) { findings.push_back(finding); });
        EXPECT_TRUE(InFileOrder(findings)) << menu.path;
    }
}

// A file read in blocks gives the tree and findings it gives in memory.
TEST_F(RealMenusGameTest, BlocksChangeNothing) {
    for (const auto& menu : engine::testing::ReadRealMenus()) {
        std::vector<std::string> inMemory;
        const GameReading expected =
            ReadAsGame(menu.bytes, [&](const GameFinding& finding) { inMemory.push_back(finding.message); });
        MemoryByteSource source(menu.bytes);
        GameTokenizer tokens(source, 1);
        std::vector<std::string> inBlocks;
        const GameReading actual =
            ReadAsGame(tokens, [&](const GameFinding& finding) { inBlocks.push_back(finding.message); });
        EXPECT_EQ(inBlocks, inMemory) << menu.path;
        EXPECT_EQ(MenuTreeText(actual.tree), MenuTreeText(expected.tree)) << menu.path;
    }
}

} // namespace
} // namespace quorvel::engine::game
