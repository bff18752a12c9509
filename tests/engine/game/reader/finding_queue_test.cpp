// The hold-back queue: findings reported out of order come out in file order, those at one place in the
// order they came, and none before the reader says nothing can precede it.

#include "engine/game/reader/finding_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel::engine::game {
namespace {

TEST(FindingQueue, HandsFindingsOnInFileOrderOnceNothingCanPrecedeThem) {
    std::vector<std::string> seen;
    const GameFindingSink sink = [&](const GameFinding& finding) { seen.push_back(finding.message); };
    int counts[kGameFindingKindCount] = {};
    FindingQueue queue(sink, counts);

    queue.add(GameFindingKind::KeyClash, {3, 1}, "3:1");
    queue.add(GameFindingKind::FieldsShift, {2, 5}, "2:5 first");
    queue.add(GameFindingKind::UnquotedSplit, {2, 5}, "2:5 second");
    queue.add(GameFindingKind::TextCut, {1, 9}, "1:9");
    queue.releaseBefore({2, 5});
    EXPECT_EQ(seen, std::vector<std::string>{"1:9"});
    queue.releaseBefore({3, 1});
    EXPECT_EQ(seen, (std::vector<std::string>{"1:9", "2:5 first", "2:5 second"}));
    queue.releaseAll();
    EXPECT_EQ(seen.back(), "3:1");
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(counts[static_cast<int>(GameFindingKind::FieldsShift)], 1);
}

TEST(FindingQueue, CountsWithoutASink) {
    const GameFindingSink none;
    int counts[kGameFindingKindCount] = {};
    FindingQueue queue(none, counts);
    EXPECT_FALSE(queue.wanted());
    queue.add(GameFindingKind::NulByte, {1, 1}, "");
    queue.add(GameFindingKind::NulByte, {2, 1}, "");
    queue.releaseAll();
    EXPECT_EQ(counts[static_cast<int>(GameFindingKind::NulByte)], 2);
}

} // namespace
} // namespace quorvel::engine::game
