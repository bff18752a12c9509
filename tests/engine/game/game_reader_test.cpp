// What the game makes of small menus: the findings each gives (code and place) and the tree the game
// builds, one row for each way a file goes wrong in the game and for what it accepts.

#include "quorvel/game/game_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quorvel::engine::game {
namespace {

// Gathers everything one reading gives, so that a row can compare findings, tree text and end at
// once; `findings` and `details` are filled by the same callback, so they have the same length and
// order.
struct Reading {
    std::vector<std::string> findings; // "QV404@1:1"
    // The full findings, for tests that check a finding's kind, message or button rather than its
    // code and place.
    std::vector<GameFinding> details;
    // The tree as `MenuTreeText` writes it: each button on a line ending in its source line,
    // submenu entries indented four spaces, and each submenu closed by its own `}` line, as the
    // rows' expected strings show.
    std::string tree;
    // The reading itself, for what the text cannot show: how it ended, the menus and buttons as
    // indices, and the finding counts.
    GameReading reading;
};

// Reads `bytes` once through `ReadAsGame` and records each finding in the order the reader reports
// it. Options left at their default give the reading that `GameReaderTable` and most other tests
// check.
Reading Read(std::string_view bytes, GameReadOptions options = {}) {
    Reading result;
    result.reading = ReadAsGame(
        bytes,
        [&](const GameFinding& finding) {
            result.findings.push_back(std::string(GameFindingCode(finding.kind)) + "@" +
                                      std::to_string(finding.place.line) + ":" +
                                      std::to_string(finding.place.column));
            result.details.push_back(finding);
        },
        options);
    // The text is taken after the reading has finished, so it shows the final tree, including the
    // menus the reader closed itself at the end of the file.
    result.tree = MenuTreeText(result.reading.tree);
    return result;
}

// One row of the table: its input, the codes and places expected in order, the tree text, and how
// the reading ends.
struct MenuCase {
    const char* name;
    std::string input;
    std::vector<std::string> findings;
    std::string tree;
    // Most rows read to the end of the file, so only rows where the game stops give `end`.
    GameReadEnd end = GameReadEnd::EndOfFile;
};

// Parameterised over `MenuCase`, so each row runs as its own test, named by the row's `name`.
class GameReaderTable : public ::testing::TestWithParam<MenuCase> {};

TEST_P(GameReaderTable, GivesTheFindingsAndTheTreeOfTheGame) {
    // Read with default options; no row sets a profile or limit of its own.
    const Reading reading = Read(GetParam().input);
    EXPECT_EQ(reading.findings, GetParam().findings);
    EXPECT_EQ(reading.tree, GetParam().tree);
    EXPECT_EQ(reading.reading.end, GetParam().end);
}

// The rows fall into four groups: what the game accepts, fields that shift, where it stops, and
// what it cuts or hides. The name generator returns `name` as it stands, so each row's name must
// be unique and valid as a test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameReaderTable,
    ::testing::Values(
        // What the game accepts.
        MenuCase{"entry_over_two_lines",
                 "\"1\" \"Say hi\"\n\t\"say hi\"\n\"2\" \"Bye\" \"say bye\"\n",
                 {},
                 "\"1\" \"Say hi\" \"say hi\"  // line 1\n\"2\" \"Bye\" \"say bye\"  // line 3\n"},
        MenuCase{"unquoted_single_words",
                 "1 Help help\n\"2\" Bye \"say bye\"\n",
                 {},
                 "\"1\" \"Help\" \"help\"  // line 1\n\"2\" \"Bye\" \"say bye\"  // line 2\n"},
        MenuCase{
            "modifiers",
            "CUSTOM \"1\" \"Team\" \"!CHANGETEAM\"\nMAP de_dust \"2\" \"Dust\" \"say dust\"\n"
            "TEAM1 \"3\" \"T\" \"say t\"\nTOGGLE \"4\" \"Hand\" \"cl_righthand\"\n",
            {},
            "CUSTOM \"1\" \"Team\" \"!CHANGETEAM\"  // line 1\nMAP \"de_dust\" \"2\" \"Dust\" \"say dust\"  "
            "// line 2\n"
            "TEAM1 \"3\" \"T\" \"say t\"  // line 3\nTOGGLE \"4\" \"Hand\" \"cl_righthand\"  // line 4\n"},
        MenuCase{"single_trailing_close", "\"1\" \"a\" \"b\"\n}\n", {}, "\"1\" \"a\" \"b\"  // line 1\n"},
        MenuCase{"submenu_brace_before_an_entry",
                 "\"1\" \"Menu\"\n{\t\"1\" \"a\" \"b\"\n}\n\"2\" \"c\" \"d\"\n",
                 {},
                 "\"1\" \"Menu\" {  // line 1\n    \"1\" \"a\" \"b\"  // line 2\n}\n\"2\" \"c\" \"d\"  // "
                 "line 4\n"},
        MenuCase{
            "several_entries_on_one_line",
            "\"1\" \"a\" \"b\" \"2\" \"c\" \"d\"\n\"3\" \"e\" \"f\"\n",
            {},
            "\"1\" \"a\" \"b\"  // line 1\n\"2\" \"c\" \"d\"  // line 1\n\"3\" \"e\" \"f\"  // line 2\n"},
        // An empty token where an entry starts closes the menu, as } does.
        MenuCase{"empty_token_closes_a_menu",
                 "\"1\" \"Menu\" {\n\"1\" \"a\" \"b\"\n\"\"\n\"2\" \"c\" \"d\"\n",
                 {},
                 "\"1\" \"Menu\" {  // line 1\n    \"1\" \"a\" \"b\"  // line 2\n}\n\"2\" \"c\" \"d\"  // "
                 "line 4\n"},
        MenuCase{"unknown_custom_name_is_dropped",
                 "CUSTOM \"1\" \"Odd\" \"!NOSUCH\"\n\"2\" \"b\" \"c\"\n",
                 {},
                 "\"2\" \"b\" \"c\"  // line 2\n"},
        // A quotation mark left open at a line's end is closed by the next line's first one: the quoted
        // token ends there and `2"` is one word whose first byte is the key. Nothing shifts.
        MenuCase{"quote_closed_by_the_next_line",
                 "\"1\" \"A\" \"say a\n\"2\" \"B\" \"say b\"\n",
                 {},
                 "\"1\" \"A\" \"say a\\n\"  // line 1\n\"2\"\" \"B\" \"say b\"  // line 2\n"},
        // The game copies a text whatever its first byte; only a command opens a submenu.
        MenuCase{"text_starting_with_a_brace",
                 "\"1\" \"}Brace text\" \"say a\"\n\"2\" \"{Brace\" \"say b\"\n",
                 {},
                 "\"1\" \"}Brace text\" \"say a\"  // line 1\n\"2\" \"{Brace\" \"say b\"  // line 2\n"},
        MenuCase{"same_key_for_other_teams_and_maps",
                 "TEAM1 \"1\" \"a\" \"x\"\nTEAM2 \"1\" \"b\" \"y\"\nMAP m1 \"2\" \"c\" \"z\"\nMAP m2 \"2\" "
                 "\"d\" \"w\"\n",
                 {},
                 "TEAM1 \"1\" \"a\" \"x\"  // line 1\nTEAM2 \"1\" \"b\" \"y\"  // line 2\n"
                 "MAP \"m1\" \"2\" \"c\" \"z\"  // line 3\nMAP \"m2\" \"2\" \"d\" \"w\"  // line 4\n"},

        // Fields that shift.
        MenuCase{"too_few_tokens",
                 "\"1\" \"Say hi\"\n\"2\" \"Bye\" \"say bye\"\n",
                 {"QV404@1:1"},
                 "\"1\" \"Say hi\" \"2\"  // line 1\n\"Bye\" \"say bye\" \"\"  // line 2\n"},
        MenuCase{"unquoted_text_with_a_space",
                 "\"1\" \"Hi\" say hello\n\"2\" \"b\" \"c\"\n",
                 {"QV404@1:1", "QV405@1:10"},
                 "\"1\" \"Hi\" \"say\"  // line 1\n\"hello\" \"2\" \"b\"  // line 1\n\"c\" \"\" \"\"  // "
                 "line 2\n"},
        // The address makes an entry of its own: the fields moved within the line. Its key 1 clashing with
        // the first button follows from the shift and is told by it.
        MenuCase{"split_at_a_colon",
                 "\"1\" \"Server\" connect 10.0.0.1:27015\n",
                 {"QV404@1:1", "QV405@1:14"},
                 "\"1\" \"Server\" \"connect\"  // line 1\n\"10.0.0.1\" \":\" \"27015\"  // line 1\n"},
        // What a shift's moved entries show is told by the shift; the entry that starts its line again is
        // checked as any other: its key 1 clashes with the first button's.
        MenuCase{
            "shift_ends_where_an_entry_starts_its_line",
            "\"1\" \"a\"\n\"2\" \"b\" \"c\"\n}\n\"1\" \"d\" \"e\"\n",
            {"QV404@1:1", "QV411@4:1"},
            "\"1\" \"a\" \"2\"  // line 1\n\"b\" \"c\" \"}\"  // line 2\n\"1\" \"d\" \"e\"  // line 4\n"},
        MenuCase{"open_brace_where_an_entry_starts",
                 "\"1\" \"a\" \"b\"\n{\n\"2\" \"c\" \"d\"\n}\n",
                 {"QV404@2:1"},
                 "\"1\" \"a\" \"b\"  // line 1\n\"{\" \"2\" \"c\"  // line 2\n\"d\" \"}\" \"\"  // line 3\n"},

        // Where the game stops.
        MenuCase{"top_level_closed_and_more_follows",
                 "\"1\" \"a\" \"b\"\n}\n\"2\" \"c\" \"d\"\n",
                 {"QV401@2:1"},
                 "\"1\" \"a\" \"b\"  // line 1\n",
                 GameReadEnd::SwitchedOff},
        MenuCase{"close_where_no_menu_is_open",
                 "\"1\" \"a\" \"b\"\n}\n}\n",
                 {"QV402@3:1"},
                 "\"1\" \"a\" \"b\"  // line 1\n",
                 GameReadEnd::Crash},
        MenuCase{"unknown_custom_opens_a_submenu",
                 "CUSTOM \"1\" \"Odd\" \"!NOSUCH\"\n{\n\"1\" \"a\" \"b\"\n}\n",
                 {"QV403@1:1"},
                 "",
                 GameReadEnd::Crash},
        MenuCase{"custom_whose_command_is_a_brace",
                 "CUSTOM \"1\" \"Odd\" {\n\"1\" \"a\" \"b\"\n}\n",
                 {"QV403@1:1"},
                 "",
                 GameReadEnd::Crash},
        MenuCase{"nul_byte",
                 std::string("\"1\" \"a\" \"b\"\n\0\"2\" \"c\" \"d\"\n", 25),
                 {"QV410@2:1"},
                 "\"1\" \"a\" \"b\"  // line 1\n",
                 GameReadEnd::NulByte},
        // After a close, and as the file's first token, an empty token ends the game's reading.
        MenuCase{
            "empty_token_first", "\"\"\n\"1\" \"a\" \"b\"\n", {"QV414@1:1"}, "", GameReadEnd::EmptyToken},
        MenuCase{"empty_token_after_a_close",
                 "\"1\" \"M\" {\n\"1\" \"a\" \"b\"\n}\n\"\"\n\"2\" \"c\" \"d\"\n",
                 {"QV414@4:1"},
                 "\"1\" \"M\" {  // line 1\n    \"1\" \"a\" \"b\"  // line 2\n}\n",
                 GameReadEnd::EmptyToken},
        MenuCase{"empty_token_with_only_closes_after_it",
                 "\"1\" \"M\" {\n\"1\" \"a\" \"b\"\n}\n\"\"\n}\n\"\"\n",
                 {},
                 "\"1\" \"M\" {  // line 1\n    \"1\" \"a\" \"b\"  // line 2\n}\n"},
        MenuCase{"nul_byte_in_a_quoted_token_where_an_entry_starts",
                 std::string("\"1\" \"a\" \"b\"\n\"\0\"2\" \"c\" \"d\"\n", 26),
                 {"QV410@2:2"},
                 "\"1\" \"a\" \"b\"  // line 1\n",
                 GameReadEnd::NulByte},
        MenuCase{"close_missing_at_the_end",
                 "\"1\" \"Menu\"\n{\n\"1\" \"a\" \"b\"\n",
                 {"QV413@4:1"},
                 "\"1\" \"Menu\" {  // line 1\n    \"1\" \"a\" \"b\"  // line 3\n}\n"},

        // What the game cuts or hides.
        MenuCase{"byte_order_mark",
                 "\xEF\xBB\xBF\"1\" \"a\" \"b\"\n",
                 {"QV409@1:1", "QV412@1:1"},
                 "\"\xEF\xBB\xBF\"1\"\" \"a\" \"b\"  // line 1\n"},
        MenuCase{"long_text",
                 "\"1\" \"abcdefghijklmnopqrstuvwxyz0123456789\" \"x\"\n\"2\" "
                 "\"#Long_title_from_the_titles_file\" \"y\"\n",
                 {"QV408@1:5"},
                 "\"1\" \"abcdefghijklmnopqrstuvwxyz\" \"x\"  // line 1 (the label shows 26 of the 31 bytes "
                 "stored)\n"
                 "\"2\" \"#Long_title_from_the_titles_fil\" \"y\"  // line 2\n"},
        MenuCase{"long_command",
                 "\"1\" \"a\" \"" + std::string(130, 'c') + "\"\n",
                 {"QV408@1:9"},
                 "\"1\" \"a\" \"" + std::string(127, 'c') + "\"  // line 1\n"},
        MenuCase{
            "same_key_twice",
            "\"1\" \"a\" \"x\"\n\"1\" \"b\" \"y\"\n\"10\" \"c\" \"z\"\n",
            {"QV411@2:1", "QV411@3:1"},
            "\"1\" \"a\" \"x\"  // line 1\n\"1\" \"b\" \"y\"  // line 2\n\"10\" \"c\" \"z\"  // line 3\n"},
        MenuCase{"key_that_cannot_be_pressed",
                 "\"*\" \"a\" \"b\"\n",
                 {"QV412@1:1"},
                 "\"*\" \"a\" \"b\"  // line 1\n"}),
    [](const ::testing::TestParamInfo<MenuCase>& testInfo) { return std::string(testInfo.param.name); });

TEST(GameReader, StopsAfterTheCloseThatReachesTheMenuLimit) {
    const std::string menu =
        "\"1\" \"A\" {\n\"1\" \"a\" \"b\"\n}\n\"2\" \"B\" {\n\"1\" \"a\" \"b\"\n}\n\"3\" \"C\" \"c\"\n";
    // The first field of `GameReadOptions` is the limit; the profile is left unset.
    const Reading limited = Read(menu, GameReadOptions{3});
    EXPECT_EQ(limited.findings, std::vector<std::string>{"QV406@6:1"});
    EXPECT_EQ(limited.reading.end, GameReadEnd::MenuLimit);
    EXPECT_EQ(limited.reading.tree.menus.size(), 3u);
    // Searching for `"3"` in the tree text confirms that nothing after the stop reached the tree.
    EXPECT_EQ(limited.tree.find("\"3\""), std::string::npos);

    // Only closing braces after the stop: nothing is lost.
    EXPECT_TRUE(Read("\"1\" \"A\" {\n\"1\" \"a\" \"b\"\n}\n}\n", GameReadOptions{2}).findings.empty());
    // The same menu with default options gives no finding, so the default limit is above 3.
    EXPECT_TRUE(Read(menu).findings.empty());
}

// Past the limit every { makes no submenu for one cause: one finding, however many braces follow.
TEST(GameReader, GivesOneFindingForTheMenuLimitWhateverFollows) {
    // A small and a large count: the finding count must stay at one however long the run of braces
    // is.
    for (const std::size_t braces : {std::size_t{30}, std::size_t{30000}}) {
        SCOPED_TRACE(braces);
        // An input made only of `{` opens nested submenus until the limit of 3 is passed, and
        // every later brace is past the limit.
        const Reading reading = Read(std::string(braces, '{'), GameReadOptions{3});
        // Counted over `details` by kind, because other findings, such as the missing closes at
        // the end, may come with it.
        EXPECT_EQ(std::count_if(reading.details.begin(), reading.details.end(),
                                [](const GameFinding& f) { return f.kind == GameFindingKind::MenuLimit; }),
                  1);
    }
}

TEST(GameReader, CountsTheMenusBuiltInButtonsMakeForThemselves) {
    const std::string menu =
        "CUSTOM \"1\" \"Team\" \"!CHANGETEAM\"\n\"2\" \"A\" {\n\"1\" \"a\" \"b\"\n}\n\"3\" \"C\" \"c\"\n";
    EXPECT_EQ(Read(menu, GameReadOptions{3}).findings, std::vector<std::string>{"QV406@4:1"});
    EXPECT_TRUE(Read(menu, GameReadOptions{4}).findings.empty());
}

// A menu of 100 buttons shows them all and no more; the buttons after the hundredth give one
// finding between them.
TEST(GameReader, ShowsAHundredButtonsOfAMenuAndNoMore) {
    std::string menu;
    // The 102 entries use keys 0 to 9 in turn, so keys repeat and same-key findings come as well;
    // that is why the checks below count one kind rather than compare the whole list.
    for (int i = 0; i < 102; ++i) {
        menu += "\"" + std::to_string(i % 10) + "\" \"b" + std::to_string(i) + "\" \"c\"\n";
    }
    const Reading reading = Read(menu);
    // `findingCounts` is indexed by the kind's integer value; the two surplus buttons give one
    // count together, not one each.
    EXPECT_EQ(reading.reading.findingCounts[static_cast<int>(GameFindingKind::TooManyButtons)], 1);
    EXPECT_EQ(reading.reading.tree.menus[0].buttons.size(), 100u);
    EXPECT_EQ(std::count(reading.findings.begin(), reading.findings.end(), "QV407@101:1"), 1);
}

// Checks the wording of messages: they must name what the game actually takes for each field, with
// the tokens quoted as the game reads them.
TEST(GameReader, SaysWhatTheGameReadsInItsMessages) {
    struct Message {
        std::string menu;
        GameFindingKind kind;
        std::string message;
    };
    // The Cyrillic rows check that a cut falling inside a multi-byte UTF-8 character drops that
    // character whole before the `…`.
    const std::vector<Message> messages{
        {"\"1\" \"Hi\" say hello\n\"2\" \"b\" \"c\"\n", GameFindingKind::FieldsShift,
         "Fields shift: this entry has more tokens than a key, a text and a command, so the game reads key "
         "\"1\", text \"Hi\", command \"say\" and begins the next entry with \"hello\", and the fields of "
         "the next "
         "2 entries move, up to line 2; put a text or command that holds spaces or any of ( ) ' , : in "
         "quotation marks, or remove the token too many"},
        {"\"1\" \"Say hi\"\n\"2\" \"Bye\" \"say bye\"\n\n\"3\" \"c\" \"d\"\n", GameFindingKind::FieldsShift,
         "Fields shift: this entry has too few tokens, so the game takes \"2\" from line 2 as its command "
         "(key "
         "\"1\", text \"Say hi\", command \"2\"), and the fields of the next 2 entries move, up to line 4; "
         "add the "
         "missing field"},
        {"\"1\" \"a\" \"b\"\n\"2\" \"c\" }\n\"3\" \"d\" \"e\"\n", GameFindingKind::FieldsShift,
         "Fields shift: the game reads the command of this entry from a } (key \"2\", text \"c\", command "
         "\"}\"); "
         "add the missing field before the }"},
        // A cut that would split a character of UTF-8 text leaves it out whole.
        {"\"1\" \"ABКупить оружие сейчас\" \"x\"\n", GameFindingKind::TextCut,
         "The label shows only the first 26 of the text's 40 bytes: \"ABКупить оружи…\""},
        {"\"1\" \"a\" \"" + std::string(120, 'c') + "ДДДДД\"\n", GameFindingKind::TextCut,
         "The game keeps only the first 127 bytes of the command, which end in \"…" + std::string(18, 'c') +
             "ДДД\""},
    };
    // For each row, only the first finding of the expected kind is compared; other findings of the
    // same menu are ignored.
    for (const Message& expected : messages) {
        const Reading reading = Read(expected.menu);
        const auto found =
            std::find_if(reading.details.begin(), reading.details.end(),
                         [&](const GameFinding& finding) { return finding.kind == expected.kind; });
        // `ASSERT` stops this test if the kind is missing, before `found` would be dereferenced at
        // the end iterator.
        ASSERT_NE(found, reading.details.end()) << expected.menu;
        EXPECT_EQ(found->message, expected.message);
    }
    EXPECT_EQ(Read(messages[0].menu).details.at(0).button, 0);

    // A top-level close followed by more entries: the message quotes the game's own error text,
    // naming the text of the last button read.
    const Reading off = Read("\"1\" \"Last one\" \"b\"\n}\n\"2\" \"c\" \"d\"\n");
    EXPECT_NE(off.details.at(0).message.find("Error in commandmenu.txt file after 'Last one'."),
              std::string::npos);

    // Line breaks in a token stay out of the one-line message.
    const Reading broken = Read("\"1\" \"a\" \"b\n\"2\" \"c\" \"d\"\n");
    for (const GameFinding& finding : broken.details) {
        EXPECT_EQ(finding.message.find('\n'), std::string::npos) << finding.message;
    }
}

// Checks the tree's two-way links: each button index appears in exactly one menu's `buttons` list,
// and that button's `menu` names that same menu.
TEST(GameReader, KeepsEveryButtonInExactlyOneMenu) {
    const Reading reading = Read(
        "\"1\" \"A\"\n{\n\"1\" \"a\" \"b\"\n\"2\" \"B\" {\n\"1\" \"c\" \"d\"\n}\n}\n\"2\" \"e\" \"f\"\n");
    // Menu 0 is the top level, menu 1 is opened by "A" and menu 2 by "B" inside it, so there are
    // three menus in the order they open.
    const MenuTree& tree = reading.reading.tree;
    ASSERT_EQ(tree.menus.size(), 3u);
    EXPECT_EQ(tree.menus[1].parent, 0);
    EXPECT_EQ(tree.menus[2].parent, 1);
    // `seen` counts, for each button index, how many menu lists hold it; the whole vector must
    // come out all ones.
    std::vector<int> seen(tree.buttons.size(), 0);
    for (std::size_t menu = 0; menu < tree.menus.size(); ++menu) {
        for (int button : tree.menus[menu].buttons) {
            ++seen[static_cast<std::size_t>(button)];
            EXPECT_EQ(tree.buttons[static_cast<std::size_t>(button)].menu, static_cast<int>(menu));
        }
    }
    EXPECT_EQ(seen, std::vector<int>(tree.buttons.size(), 1));
    // `openedBy` is a button index, and for menu 1 it must lead back to the button whose text is
    // "A".
    EXPECT_EQ(tree.buttons[static_cast<std::size_t>(tree.menus[1].openedBy)].text, "A");
}

} // namespace
} // namespace quorvel::engine::game
