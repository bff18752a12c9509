#include "quorvel/game/game_reading_tap.h"

#include "../report_capture.h"
#include "quorvel/game/game_reader.h"
#include "quorvel/menu_checker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel::engine::game {
namespace {

// A menu of `entries` buttons in one submenu, with a surplus } after the top level is closed: findings at
// both ends of the input, so a reading that lost or reordered bytes shows.
std::string MenuOf(int entries) {
    std::string menu = "\"1\" \"Say\" {\n";
    for (int i = 0; i < entries; ++i) {
        menu += "    \"" + std::to_string(i % 10) + "\" \"Hello there\" \"say hello\"\n";
    }
    menu += "}\n}\n\"2\" \"After\" \"say after\"\n";
    return menu;
}

struct Seen {
    GameReading reading;
    std::vector<GameFindingKind> kinds;
};

// The game's reading of `bytes` as the line check hands them over.
Seen ReadFollowingTheCheck(std::string_view bytes) {
    Seen seen;
    GameReadingTap tap({}, [&](const GameFinding& f) { seen.kinds.push_back(f.kind); });
    CheckState state;
    testing::ReportCapture report;
    ScanOptions options;
    options.tap = &tap;
    MenuChecker(state, report, nullptr, options).OnStartCheck("commandmenu.txt", bytes);
    seen.reading = tap.finish();
    return seen;
}

Seen ReadAtOnce(std::string_view bytes) {
    Seen seen;
    seen.reading = ReadAsGame(bytes, [&](const GameFinding& f) { seen.kinds.push_back(f.kind); });
    return seen;
}

void ExpectSameReading(const Seen& followed, const Seen& direct) {
    EXPECT_EQ(followed.kinds, direct.kinds);
    EXPECT_EQ(followed.reading.tree.buttons.size(), direct.reading.tree.buttons.size());
    EXPECT_EQ(followed.reading.tree.menus.size(), direct.reading.tree.menus.size());
    EXPECT_EQ(followed.reading.end, direct.reading.end);
    EXPECT_EQ(followed.reading.endPlace, direct.reading.endPlace);
}

// Small inputs are kept and read at the end, large ones on the tap's own thread: both give the reading of
// the whole input at once.
TEST(GameReadingTap, FollowsTheLineCheckToTheSameReading) {
    for (int entries : {3, 20000}) {
        SCOPED_TRACE(entries);
        const std::string menu = MenuOf(entries);
        const Seen followed = ReadFollowingTheCheck(menu);
        ExpectSameReading(followed, ReadAtOnce(menu));
        EXPECT_EQ(followed.reading.end, GameReadEnd::SwitchedOff);
    }
}

// A 0x1A ends the input for the line rules; the game reads on.
TEST(GameReadingTap, ReadsPastTheEndOfTheLineCheck) {
    for (int entries : {3, 20000}) {
        SCOPED_TRACE(entries);
        const std::string menu = "\"0\" \"First\" \"say first\"\n\x1A" + MenuOf(entries);
        ExpectSameReading(ReadFollowingTheCheck(menu), ReadAtOnce(menu));
    }
}

// Once the game has stopped reading (a NUL ends the file for it), the run stops feeding the tap.
TEST(GameReadingTap, WantsNoMoreOnceTheGameStopped) {
    std::string menu = "\"1\" \"A\" \"a\"\n";
    menu += '\0';
    menu += MenuOf(20000) + MenuOf(20000);
    GameReadingTap tap;
    tap.take(menu);
    tap.take(menu);
    const GameReading reading = tap.finish();
    EXPECT_FALSE(tap.wantsMore());
    EXPECT_EQ(reading.tree.buttons.size(), 1u);
}

} // namespace
} // namespace quorvel::engine::game
