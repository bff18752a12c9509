// The game's findings held while the line findings are written: beyond what is kept in memory they go to a
// temporary file, and come back exactly, in the order they came.

#include "cli/finding_spool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel::cli {
namespace {

using engine::game::GameFinding;
using engine::game::GameFindingKind;

std::vector<GameFinding> Findings(int count) {
    std::vector<GameFinding> findings;
    for (int i = 0; i < count; ++i) {
        // Messages of every length, empty ones and bytes of every value among them.
        std::string message(static_cast<std::size_t>(i % 97), static_cast<char>(i % 256));
        findings.push_back({static_cast<GameFindingKind>(i % engine::game::kGameFindingKindCount),
                            {i + 1, i % 7 + 1},
                            message,
                            i % 5 - 1});
    }
    return findings;
}

std::string Text(const GameFinding& f) {
    return std::to_string(static_cast<int>(f.kind)) + "@" + std::to_string(f.place.line) + ":" +
           std::to_string(f.place.column) + "#" + std::to_string(f.button) + " " + f.message;
}

TEST(FindingSpool, GivesBackEveryFindingInOrder) {
    for (const int count : {0, 1, 3, 4, 5, 1000}) {
        FindingSpool spool(4);
        std::vector<std::string> added;
        for (const GameFinding& finding : Findings(count)) {
            spool.add(finding);
            added.push_back(Text(finding));
        }
        std::vector<std::string> given;
        spool.forEach([&](const GameFinding& finding) { given.push_back(Text(finding)); });
        EXPECT_EQ(given, added) << count << " findings";
        EXPECT_EQ(spool.size(), static_cast<std::size_t>(count));
    }
}

} // namespace
} // namespace quorvel::cli
