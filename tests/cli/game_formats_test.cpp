// The game's reading in quorvel-check: its findings beside the line findings in gcc and json, the
// section --game-report adds to the report, the tree, the menu limit, and the exit status each output
// gives.

#include "json_reader.h"
#include "run_capture.h"

#include "cli/quorvel_check.h"

#include "quorvel/game/game_findings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quorvel::cli {
namespace {

using testing::Check;
using testing::CheckResult;
using testing::JsonReader;
using testing::JsonValue;

// Uses the folder fixture from run_capture.h so menus can be written as files where the test needs
// real paths.
class GameFormats : public testing::FolderTest {};

// Clean for the line rules; to the game a button for the mouse only, then an entry that takes the next
// line's key as its command.
const std::string kShifted = "\"*\" \"Mouse\" \"m\"\n\"1\" \"Say hi\"\n\"2\" \"Bye\" \"say bye\"\n";
// A note, not an error: it alone never makes the exit status report findings.
const std::string kNoteLine = "m.txt:1:1: note: The key \"*\" cannot be pressed on the keyboard (only 0 to 9 "
                              "can): the button works with the mouse only [QV412]\n";
const std::string kShiftLine =
    "m.txt:2:1: error: Fields shift: this entry has too few tokens, so the game takes \"2\" from line 3 as "
    "its command (key \"1\", text \"Say hi\", command \"2\"), and the fields of the next entry move, up to "
    "line 3; add the missing field [QV404]\n";

// kShifted is clean for the line rules, so both lines printed here come from the game's reading.
// The QV404 error is what makes the status kExitFindings.
TEST_F(GameFormats, GccCarriesTheGameFindingsAfterTheLineFindings) {
    const CheckResult shifted = Check({"-f", "gcc", "--name=m.txt", "-"}, kShifted);
    EXPECT_EQ(shifted.out, kNoteLine + kShiftLine);
    EXPECT_EQ(shifted.status, kExitFindings);

    // A line finding first, then the game's, each with its own severity: the stray x is a field too, and
    // what its entry shows follows from the shift.
    const CheckResult both =
        Check({"-f", "gcc", "--name=m.txt", "-"}, "\"1\" \"a\" \"b\"\n\"1\" \"c\" \"d\" x\n");
    EXPECT_EQ(
        both.out,
        "m.txt:2:13: error: Text outside of quotation marks [QV102]\n"
        "m.txt:2:1: warning: Key 1 is already taken by \"a\" on line 1: only that button "
        "answers it [QV411]\n"
        "m.txt:2:1: error: Fields shift: this entry has more tokens than a key, a text and a command, so "
        "the game reads key \"1\", text \"c\", command \"d\" and begins the next entry with \"x\", and the "
        "fields of the next entry move, up to line 2; put a text or command that holds spaces or any of ( ) "
        "' , : in quotation marks, or remove the token too many [QV404]\n");

    // --lines-only turns the game's reading off completely, so the same menu prints nothing.
    EXPECT_EQ(Check({"-f", "gcc", "--lines-only", "-"}, kShifted).out, "");
}

// Each JSON finding carries its own severity, so a note and an error from one file can be told
// apart, and the help value names the section of the help page for that code.
TEST_F(GameFormats, JsonGivesEachGameFindingItsSeverityAndHelp) {
    const CheckResult run = Check({"-f", "json", "--name=m.txt", "-"}, kShifted);
    EXPECT_EQ(run.status, kExitFindings);
    const std::optional<JsonValue> document = JsonReader::Parse(run.out);
    ASSERT_TRUE(document) << run.out;
    const auto& findings = (*document)["files"][0]["findings"].array();
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0]["code"].str(), "QV412");
    EXPECT_EQ(findings[0]["severity"].str(), "note");
    EXPECT_EQ(findings[1]["code"].str(), "QV404");
    EXPECT_EQ(findings[1]["severity"].str(), "error");
    EXPECT_EQ(findings[1]["line"].integer(), 2);
    EXPECT_EQ(findings[1]["column"].integer(), 1);
    EXPECT_EQ(findings[1]["help"].str(), "readme.html#game-fields-shift");
}

// A game error counts where the output shows it, the report included; warnings and notes never do.
TEST_F(GameFormats, ExitStatusFollowsWhatTheOutputShows) {
    // kShifted has a QV404 error; clashing.txt has only a duplicate key (warning) and a "*" key
    // (note).
    const std::string shifted = Write("shifted.txt", kShifted);
    const std::string clashing =
        Write("clashing.txt", "\"1\" \"a\" \"b\"\n\"1\" \"c\" \"d\"\n\"*\" \"e\" \"f\"\n");
    struct Row {
        std::vector<std::string> arguments;
        int shiftedStatus;
    };
    const Row rows[] = {
        {{"-f", "report"}, kExitFindings},
        {{"-f", "report", "--lines-only"}, kExitClean},
        {{"-f", "report", "--game-report"}, kExitFindings},
        {{"--tree"}, kExitFindings},
        {{"-f", "gcc"}, kExitFindings},
        {{"-f", "json"}, kExitFindings},
        {{"-f", "quiet"}, kExitFindings},
        {{"-f", "gcc", "--lines-only"}, kExitClean},
        {{"-f", "quiet", "--lines-only"}, kExitClean},
    };
    // Each row is run on both files with the same options. The last argument is swapped in place
    // rather than rebuilding the list.
    for (const Row& row : rows) {
        std::vector<std::string> arguments = row.arguments;
        arguments.push_back(shifted);
        EXPECT_EQ(Check(arguments).status, row.shiftedStatus) << ::testing::PrintToString(row.arguments);
        arguments.back() = clashing;
        EXPECT_EQ(Check(arguments).status, kExitClean) << ::testing::PrintToString(row.arguments);
    }
    // With the line rules alone, the report is the classic one, byte for byte.
    EXPECT_EQ(Check({"--lines-only", shifted}).out, "Checking shifted.txt . . .\r\n\r\n\r\nNo errors found.");
}

// The section follows the classic report. It lists each game finding as "Line, column: severity
// code: message." and ends with a summary. Here Chat, Hi and Quit make 3 buttons, Chat opens 1
// submenu, and the single note leaves the status clean.
TEST_F(GameFormats, GameReportAppendsASectionAndTheTree) {
    const std::string menu = Write(
        "commandmenu.txt", "\"1\" \"Chat\"\n{\n\t\"1\" \"Hi\" \"say hi\"\n}\n\"*\" \"Quit\" \"quit\"\n");
    const std::string line = "Checking commandmenu.txt . . .\r\n\r\n\r\nNo errors found.";
    const std::string section =
        "\r\n\r\nWhat the game makes of commandmenu.txt . . .\r\n\r\n"
        "Line 5, column 1: note QV412: The key \"*\" cannot be pressed on the keyboard (only 0 to 9 can): "
        "the "
        "button works with the mouse only.\r\n\r\n"
        "Read as any game built on the Half-Life SDK (--game=generic). The game reads the whole file. It "
        "builds 1 submenu and 3 buttons: 0 errors, 0 warnings, 1 note.\r\n";
    const CheckResult report = Check({"--game-report", menu});
    EXPECT_EQ(report.out, line + section);
    EXPECT_EQ(report.status, kExitClean);

    // --tree adds the menu as built after the section. Each entry shows its source line, and
    // entries in a submenu are indented by four spaces.
    const CheckResult tree = Check({"--tree", menu});
    EXPECT_EQ(tree.out, line + section +
                            "\r\nThe menu as the game builds it:\r\n\r\n"
                            "\"1\" \"Chat\" {  // line 1\r\n"
                            "    \"1\" \"Hi\" \"say hi\"  // line 3\r\n"
                            "}\r\n"
                            "\"*\" \"Quit\" \"quit\"  // line 5\r\n");
}

// The summary says where the game's reading ends, whatever ends it.
TEST_F(GameFormats, GameReportSaysWhereTheReadingEnds) {
    struct Row {
        std::string menu;
        std::string sentence;
    };
    for (const Row& row : std::vector<Row>{
             {std::string("\"1\" \"a\" \"b\"\n\0\"2\" \"c\" \"d\"\n", 25),
              "The game stops reading at the NUL byte on line 2. It builds 0 submenus and 1 button:"},
             {"\"\"\n\"1\" \"a\" \"b\"\n", "The game reads nothing: it stops at the empty \"\" on line 1. It "
                                           "builds 0 submenus and 0 buttons:"},
             {"\"1\" \"M\" {\n\"1\" \"a\" \"b\"\n}\n\"\"\n\"2\" \"c\" \"d\"\n",
              "The game stops reading at the empty \"\" on line 4. It builds 1 submenu and 2 buttons:"},
             {"\"1\" \"a\" \"b\"\n}\n\"2\" \"c\" \"d\"\n",
              "The game stops reading at line 2 and switches the command menu off."}}) {
        const CheckResult report = Check({"--game-report", "-"}, row.menu);
        EXPECT_NE(report.out.find(row.sentence), std::string::npos) << report.out;
    }
}

TEST_F(GameFormats, MenuLimitIsTheUsersToSet) {
    std::string menu;
    for (int i = 1; i <= 3; ++i) {
        menu += "\"" + std::to_string(i) + "\" \"Menu\"\n{\n\"1\" \"a\" \"b\"\n}\n";
    }
    EXPECT_EQ(Check({"-f", "gcc", "-"}, menu).status, kExitClean);
    const CheckResult limited = Check({"-f", "gcc", "--name=m.txt", "--menu-limit=3", "-"}, menu);
    EXPECT_EQ(limited.status, kExitFindings);
    EXPECT_EQ(limited.out,
              "m.txt:8:1: error: The game stops reading after this }: the count of menus reached "
              "its limit of 3, so everything after it is ignored [QV406]\n");
    EXPECT_EQ(Check({"-f", "gcc", "--menu-limit", "4", "-"}, menu).status, kExitClean);
}

// A submenu after Counter-Strike's map briefing button: Counter-Strike knows the button, other games crash.
TEST_F(GameFormats, TheGameIsTakenFromTheOptionTheSettingsOrTheFolder) {
    // The same bytes go into three folders, so only the choice of game can change the result.
    const std::string bytes = "CUSTOM \"1\" \"Brief\" \"!MAPBRIEFING\"\n{\n\"1\" \"a\" \"b\"\n}\n";
    std::filesystem::create_directories(m_folder / "cstrike_russian");
    std::filesystem::create_directories(m_folder / "mymod");
    std::filesystem::create_directories(m_folder / "pack");
    const std::string counterStrike = Write("cstrike_russian/commandmenu.txt", bytes);
    const std::string other = Write("mymod/commandmenu.txt", bytes);
    // A settings file names the game of a folder that does not.
    const std::string settled = Write("pack/commandmenu.txt", bytes);
    Write("pack/.quorvel", "game=czero\n");
    struct Row {
        std::vector<std::string> arguments;
        int status;
        std::string game;
    };
    // The order of choice is: the --game option first, then a .quorvel settings file in the menu's
    // folder, then the folder's name; anything else falls back to generic. The JSON "game" value
    // can differ from the option given: --game=czero reports "cstrike".
    for (const Row& row : std::vector<Row>{{{counterStrike}, kExitClean, "cstrike"},
                                           {{other}, kExitFindings, "generic"},
                                           {{"--game=generic", counterStrike}, kExitFindings, "generic"},
                                           {{"--game=czero", other}, kExitClean, "cstrike"},
                                           {{"--game", "tfc", other}, kExitClean, "tfc"},
                                           {{settled}, kExitClean, "cstrike"},
                                           {{"--game=valve", settled}, kExitFindings, "valve"}}) {
        // JSON is used because each file's entry carries the chosen game under "game".
        std::vector<std::string> arguments = {"-f", "json"};
        arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
        const CheckResult run = Check(arguments);
        EXPECT_EQ(run.status, row.status) << ::testing::PrintToString(row.arguments);
        const std::optional<JsonValue> document = JsonReader::Parse(run.out);
        ASSERT_TRUE(document) << run.out;
        EXPECT_EQ((*document)["files"][0]["game"].str(), row.game);
    }
    const CheckResult report = Check({"--game-report", counterStrike});
    EXPECT_NE(report.out.find("Read as Counter-Strike (--game=cstrike)."), std::string::npos) << report.out;
}

TEST_F(GameFormats, BadUsageOfTheGameOptions) {
    // Covers a limit of zero, a negative or non-numeric limit, options missing their value, an
    // unknown or wrongly cased game, and pairings that cannot go together: --tree or --game-report
    // with a format other than report, or either one with --lines-only.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--menu-limit=0"},
                                                      {"--menu-limit=x"},
                                                      {"--menu-limit=-3"},
                                                      {"--menu-limit"},
                                                      {"--game=quake"},
                                                      {"--game=CSTRIKE"},
                                                      {"--game"},
                                                      {"--tree", "-f", "gcc"},
                                                      {"--game-report", "--format=json"},
                                                      {"--lines-only", "--game-report"},
                                                      {"--tree", "--lines-only"}}) {
        const CheckResult run = Check(arguments);
        EXPECT_EQ(run.status, kExitBadUsage) << ::testing::PrintToString(arguments);
        EXPECT_EQ(run.out, "");
        // Every rejection prints nothing to standard output and starts standard error with the
        // program name and the offending long option.
        EXPECT_TRUE(run.err.starts_with("quorvel-check: option '--")) << run.err;
    }
}

TEST_F(GameFormats, HelpNamesTheGameOptionsAndCodes) {
    const CheckResult help = Check({"--help"});
    // The codes QV401 through QV414 are listed by hand, so a new game code must be added here as
    // well.
    for (const char* topic : {"--lines-only", "--game-report", "--tree", "--game", "--menu-limit", "QV401",
                              "QV402", "QV403", "QV404", "QV405", "QV406", "QV407", "QV408", "QV409", "QV410",
                              "QV411", "QV412", "QV413", "QV414"}) {
        EXPECT_NE(help.out.find(topic), std::string::npos) << topic;
    }
}

// Each game finding points into the help page; its section names the code and shows a broken and a mended
// example.
TEST(GameHelpPage, HasASectionForEachGameCode) {
    // QUORVEL_HELP_PAGE is a path given to the test at build time. The file is read in binary so
    // its bytes come through unchanged.
    std::ifstream in(QUORVEL_HELP_PAGE, std::ios::binary);
    ASSERT_TRUE(in) << QUORVEL_HELP_PAGE;
    std::ostringstream page;
    page << in.rdbuf();
    const std::string html = page.str();
    // Every kind from 0 up to kGameFindingKindCount is cast to GameFindingKind, so this loop
    // covers every kind only while the enum's values run on from zero without gaps.
    for (int index = 0; index < engine::game::kGameFindingKindCount; ++index) {
        const auto kind = static_cast<engine::game::GameFindingKind>(index);
        const std::string anchor = "id=\"" + std::string(engine::game::GameFindingHelpId(kind)) + "\"";
        const std::size_t section = html.find(anchor);
        ASSERT_NE(section, std::string::npos) << anchor;
        // A section runs from its anchor to the next tag beginning with "<h", or to the end of the
        // page. It must hold the code, the severity's name, and both the broken and mended
        // examples.
        const std::size_t next = html.find("<h", section + 1);
        const std::string body =
            html.substr(section, next == std::string::npos ? std::string::npos : next - section);
        EXPECT_NE(body.find(std::string(engine::game::GameFindingCode(kind))), std::string::npos) << anchor;
        EXPECT_NE(body.find(std::string(engine::game::SeverityName(engine::game::GameFindingSeverity(kind)))),
                  std::string::npos)
            << anchor;
        EXPECT_NE(body.find("class=\"broken\""), std::string::npos) << anchor;
        EXPECT_NE(body.find("class=\"mended\""), std::string::npos) << anchor;
    }
}

} // namespace
} // namespace quorvel::cli
