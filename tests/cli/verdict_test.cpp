// The game's verdict where users look: the section after the report, the exit status of every format, the
// routes that silence findings (options, comments in the menu, the settings file) and the formats CI reads.
#include "run_capture.h"

#include "cli/ci_writers.h"
#include "cli/quorvel_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace quorvel::cli {
namespace {

using testing::Check;
using testing::CheckResult;

// Inherits a fresh folder per test, used for menus and for settings files.
class Verdict : public testing::FolderTest {};

// The first line every report prints for --name=m.txt, then a blank line, both ended by CR LF;
// each expected report below starts with it.
constexpr const char* kHeader = "Checking m.txt . . .\r\n\r\n";
// Clean for the line rules; to the game the first entry takes the next line's key as its command.
constexpr const char* kShifted = "\"1\" \"Say hi\"\n\"2\" \"Bye\" \"say bye\"\n";
// The exact line the report's section prints for kShifted. It is compared whole, so any change to
// its wording must change this constant.
constexpr const char* kShiftLine =
    "Line 1, error: Fields shift: this entry has too few tokens, so the game takes \"2\" from line 2 as its "
    "command (key \"1\", text \"Say hi\", command \"2\"), and the fields of the next entry move, up to "
    "line 2; add the missing field. Help: readme.html#game-fields-shift\r\n";
// A button for the mouse only, before the shift.
constexpr const char* kMouseOnly = "\"*\" \"Mouse\" \"m\"\n";

// The codes of a gcc output, in order.
std::vector<std::string> Codes(const std::string& gcc) {
    std::vector<std::string> codes;
    // Matches a code in brackets that ends a gcc line. For example, "m.txt:3:1: note: ...
    // [QV412]\n" yields "QV412". A code quoted inside a message is not counted, because a newline
    // must follow the bracket.
    const std::regex code(R"(\[(QV\d{3})\]\n)");
    for (auto it = std::sregex_iterator(gcc.begin(), gcc.end(), code); it != std::sregex_iterator(); ++it) {
        codes.push_back((*it)[1]);
    }
    return codes;
}

// Each row runs its menu twice from standard input. The full check must print the header and then
// afterHeader, and end with the row's status. The --lines-only run must print the classic report.
TEST_F(Verdict, ReportEndsWithWhatTheGameMakesOfTheFile) {
    struct Row {
        const char* what;
        std::string menu;
        std::string afterHeader; // the report after its header
        int status;
    };
    const Row rows[] = {
        {"clean", "\"1\" \"a\" \"b\"\n", "\r\nNo errors found.", kExitClean},
        // A note only is no reason for a section: the report stays the classic one.
        {"notes only", "\"*\" \"a\" \"b\"\n", "\r\nNo errors found.", kExitClean},
        {"line error only", "\"1\" \"a\"\n{\n\"1\" \"b\" \"c\"\n",
         "\r\nERROR: You are missing one or more Right } curly brackets or you have too many Left { curly "
         "brackets..\r\nYou will have to determine where the missing bracket goes.\r\n\r\nSee the "
         "Help/Readme.html for more information.",
         kExitFindings},
        // "No errors found." never stands above an error of the game.
        {"game error only", kShifted, std::string("\r\nWhat the game makes of this file:\r\n") + kShiftLine,
         kExitFindings},
        {"game warning only", "\"1\" \"a\" \"b\"\n\"1\" \"c\" \"d\"\n",
         "\r\nNo errors found.\r\n\r\nWhat the game makes of this file:\r\nLine 2, warning: Key 1 is already "
         "taken by \"a\" on line 1: only that button answers it. Help: readme.html#game-key-clash\r\n",
         kExitClean},
        {"both", "\"1\" \"a\" say hi\n",
         "\r\nERROR: Text outside of quotation marks on Line: 1\r\n"
         "------------------------------------------------------------------\r\nPrevious Line: \t\r\n"
         "Line 1 >>>: \t\"1\" \"a\" say hi\r\n\r\nWhat the game makes of this file:\r\nLine 1, error: Fields "
         "shift: this entry has more tokens than a key, a text and a command, so the game reads key \"1\", "
         "text \"a\", command \"say\" and begins the next entry with \"hi\", and the fields of the next "
         "entry move, up to line 1; put a text or command that holds spaces or any of ( ) ' , : in quotation "
         "marks, or remove the token too many. Help: readme.html#game-fields-shift\r\nLine 1, warning: "
         "Unquoted text: the game splits it at the spaces and reads \"say\", \"hi\" as 2 fields. Help: "
         "readme.html#game-unquoted-split\r\n",
         kExitFindings},
        {"silenced", std::string("// quorvel: disable=QV404\n") + kShifted, "\r\nNo errors found.",
         kExitClean},
    };
    for (const Row& row : rows) {
        const CheckResult run = Check({"--name=m.txt", "-"}, row.menu);
        EXPECT_EQ(run.out, kHeader + row.afterHeader) << row.what;
        EXPECT_EQ(run.status, row.status) << row.what;
        // --lines-only is the classic report, with the line rules' own status.
        const CheckResult lines = Check({"--lines-only", "--name=m.txt", "-"}, row.menu);
        // Rows whose expected tail starts with the classic "ERROR" line have line errors. For
        // those rows only the status of the --lines-only run is checked, not its text.
        const bool lineErrors = row.afterHeader.starts_with("\r\nERROR");
        if (!lineErrors) {
            EXPECT_EQ(lines.out, std::string(kHeader) + "\r\nNo errors found.") << row.what;
        }
        // Line errors alone decide this status. For example, "game error only" exits clean here
        // although the full run reports findings.
        EXPECT_EQ(lines.status, lineErrors ? kExitFindings : kExitClean) << row.what;
    }
}

TEST_F(Verdict, SeverityAndListingOfTheReportSection) {
    const std::string menu = "\"1\" \"a\" \"b\"\n\"1\" \"c\" \"d\"\n\"*\" \"Mouse\" \"m\"\n\"2\" \"Say "
                             "hi\"\n\"3\" \"Bye\" \"say bye\"\n";
    // Every finding at --severity=note, and no count line then; errors alone at --severity=error.
    const CheckResult all = Check({"--severity=note", "--name=m.txt", "-"}, menu);
    EXPECT_NE(all.out.find("\r\nLine 3, note: The key \"*\""), std::string::npos) << all.out;
    EXPECT_NE(all.out.find("\r\nLine 2, warning: "), std::string::npos) << all.out;
    // With everything listed, no line counts hidden findings.
    EXPECT_EQ(all.out.find("not listed"), std::string::npos) << all.out;
    const CheckResult errors = Check({"--severity=error", "--name=m.txt", "-"}, menu);
    // At error level the section ends with the error's help link, then a line that counts the
    // warning and the note it hid.
    EXPECT_TRUE(errors.out.ends_with("Help: readme.html#game-fields-shift\r\nAlso 1 warning and 1 note, not "
                                     "listed (--severity=note lists them).\r\n"))
        << errors.out;
    EXPECT_EQ(errors.status, kExitFindings);
}

TEST_F(Verdict, ExitStatusOfEveryFormatFollowsWhatItShows) {
    // Four files: a game error, a game warning alone, the game error silenced by a file comment,
    // and a line rule error (QV103, text before the quotation marks).
    const std::string gameError = Write("shifted.txt", kShifted);
    const std::string warningOnly = Write("clash.txt", "\"1\" \"a\" \"b\"\n\"1\" \"c\" \"d\"\n");
    const std::string silenced =
        Write("silenced.txt", std::string("// quorvel: disable-file=QV404\n") + kShifted);
    const std::string lineError = Write("line.txt", "TEAM \"1\" \"a\" \"b\"\n");
    // Seven formats. In every one, a warning alone exits clean, and --exclude=QV404 or
    // --lines-only clears the game error. The line error fails every format.
    for (const char* format : {"report", "gcc", "json", "quiet", "checkstyle", "sarif", "github"}) {
        EXPECT_EQ(Check({"-f", format, gameError}).status, kExitFindings) << format;
        EXPECT_EQ(Check({"-f", format, warningOnly}).status, kExitClean) << format;
        EXPECT_EQ(Check({"-f", format, silenced}).status, kExitClean) << format;
        EXPECT_EQ(Check({"-f", format, lineError}).status, kExitFindings) << format;
        EXPECT_EQ(Check({"-f", format, "--exclude=QV404", gameError}).status, kExitClean) << format;
        EXPECT_EQ(Check({"-f", format, "--lines-only", gameError}).status, kExitClean) << format;
    }
    // A line finding silenced where its format prints it no longer fails the run; the report's line report
    // stays what its rules say.
    EXPECT_EQ(Check({"-f", "gcc", "--exclude=QV103", lineError}).status, kExitClean);
    // The report format's classic part follows the line rules alone, so excluding QV103 leaves its
    // status at kExitFindings.
    EXPECT_EQ(Check({"-f", "report", "--exclude=QV103", lineError}).status, kExitFindings);
}

TEST_F(Verdict, EachRouteSilencesWhatItNames) {
    // The menu goes into pack/cstrike, so pack/.quorvel sits two folders above it, where the rows'
    // settings file is expected.
    std::filesystem::create_directories(m_folder / "pack" / "cstrike");
    struct Row {
        const char* what;
        std::vector<std::string> options;
        std::string menu;
        const char* settings; // the pack's settings file, two folders above the menu; nullptr: none
        std::vector<std::string> codes;
    };
    const std::string threeOnes = "\"1\" \"a\" \"b\"\n\"1\" \"c\" \"d\"\n\"1\" \"e\" \"f\"\n";
    const std::string noteAndError = std::string(kMouseOnly) + kShifted;
    const Row rows[] = {
        {"nothing", {}, noteAndError, nullptr, {"QV412", "QV404"}},
        {"--exclude", {"--exclude=QV404"}, noteAndError, nullptr, {"QV412"}},
        {"--exclude twice, any case", {"--exclude=qv404", "--exclude", "QV412"}, noteAndError, nullptr, {}},
        {"--include", {"--include=QV412,QV411"}, noteAndError, nullptr, {"QV412"}},
        {"--severity", {"--severity=warning"}, noteAndError, nullptr, {"QV404"}},
        {"comment before the entry",
         {},
         std::string(kMouseOnly) + "// quorvel: disable=QV404\n" + kShifted,
         nullptr,
         {"QV412"}},
        {"comment after the entry",
         {},
         std::string(kMouseOnly) + "\"1\" \"Say hi\" // quorvel: disable=QV404\n\"2\" \"Bye\" \"say bye\"\n",
         nullptr,
         {"QV412"}},
        // Blank lines and other comments between the comment and its entry are passed over; the entry after
        // that one is not silenced.
        {"the next entry only",
         {},
         "\"1\" \"a\" \"b\"\n// quorvel: disable=QV411\n\n// more\n\"1\" \"c\" \"d\"\n\"1\" \"e\" \"f\"\n",
         nullptr,
         {"QV411"}},
        {"no entry after it", {}, threeOnes + "// quorvel: disable=QV411\n", nullptr, {"QV411", "QV411"}},
        {"for the file, at its end",
         {},
         noteAndError + "// quorvel: disable-file=QV412, QV404\n",
         nullptr,
         {}},
        {"an unknown code in a comment",
         {},
         "// quorvel: disable=QV999,QV412\n\"*\" \"a\" \"b\"\n\"a\" \"c\" \"d\"",
         nullptr,
         {"QV412"}},
        {"a line finding", {}, "// quorvel: disable-file=QV103\nTEAM \"1\" \"a\" \"b\"\n", nullptr, {}},
        {"the settings file", {}, noteAndError, "severity=error\n", {"QV404"}},
        {"the command line wins",
         {"--severity=note"},
         noteAndError,
         "severity=error\nexclude=QV412\n",
         {"QV404"}},
        {"--no-config", {"--no-config"}, noteAndError, "exclude=QV404,QV412\n", {"QV412", "QV404"}},
    };
    for (const Row& row : rows) {
        const std::filesystem::path settings = m_folder / "pack" / ".quorvel";
        // Removes the previous row's settings file, so no setting carries over to the next row.
        // Removing a file that does not exist only returns false.
        std::filesystem::remove(settings);
        if (row.settings != nullptr) {
            Write("pack/.quorvel", row.settings);
        }
        // The gcc format is used so that Codes can read the findings back in order.
        std::vector<std::string> arguments = {"-f", "gcc"};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        // The menu is written last, as the run's only file argument.
        arguments.push_back(Write("pack/cstrike/commandmenu.txt", row.menu));
        const CheckResult run = Check(arguments);
        EXPECT_EQ(Codes(run.out), row.codes) << row.what << "\n" << run.out;
    }
}

// Each row writes a broken .quorvel beside the menu. The run must exit with bad usage, print
// nothing on standard output, and report the file's path followed by the line number and the
// reason. With --no-config the same menu gives kExitFindings, so the settings file was the only
// cause.
TEST_F(Verdict, ABadSettingsFileIsAnErrorNeverPassedOver) {
    const std::string menu = Write("commandmenu.txt", kShifted);
    struct Row {
        const char* text;
        const char* error; // after the file's path
    };
    const Row rows[] = {
        {"bogus\n", ":1: expected name=value"},
        {"# a comment\n\nseverity=loud\n", ":3: severity must be error, warning or note, not 'loud'"},
        {"exclude=QV412,QV999\n", ":1: unknown code 'QV999' in exclude"},
        {"include=\n", ":1: unknown code '' in include"},
        {"menu-limit=0\n", ":1: menu-limit must be a whole number"},
        {"game=CSTRIKE\n",
         ":1: game needs the name of a game (generic, cstrike, czero, valve, tfc, dod, svencoop), "
         "not 'CSTRIKE'"},
        {"severity=note\r\ncolour=red\r\n", ":2: unknown setting 'colour'"},
    };
    for (const Row& row : rows) {
        Write(".quorvel", row.text);
        const CheckResult run = Check({menu});
        EXPECT_EQ(run.status, kExitBadUsage) << row.text;
        EXPECT_EQ(run.out, "") << row.text;
        EXPECT_TRUE(run.err.starts_with("quorvel-check: ")) << run.err;
        EXPECT_NE(run.err.find(".quorvel" + std::string(row.error)), std::string::npos) << run.err;
        // Confirms the menu itself is unchanged: only the settings file made the run fail.
        EXPECT_EQ(Check({"--no-config", menu}).status, kExitFindings) << row.text;
    }
    // Spaces, comments and CR LF are fine; a menu-limit of the file counts like --menu-limit.
    Write(".quorvel", "# the pack's settings\r\n severity = error \r\nmenu-limit=1\r\ninclude = QV406\r\n");
    // The expected list holds only QV406, the one code that the file's include setting admits.
    EXPECT_EQ(Codes(Check({"-f", "gcc",
                           Write("limited.txt", "\"1\" \"a\"\n{\n\"1\" \"b\" \"c\"\n}\n\"2\" \"x\" \"y\"\n")})
                        .out),
              std::vector<std::string>{"QV406"});
}

// A menu whose every button has the key "*" or " " is made for the mouse: one note for it, at its first
// button; a menu that mixes keys keeps a note for each button that cannot be pressed.
TEST_F(Verdict, AMenuForTheMouseGetsOneNote) {
    const std::string menu =
        "\"1\" \"Say\"\n{\n\"*\" \"Hi\" \"say hi\"\n\" \" \"Bye\" \"say bye\"\n"
        "\"*\" \"Yes\" \"say yes\"\n}\n\"*\" \"Quit\" \"quit\"\n\"2\" \"Team\" \"chooseteam\"\n";
    const CheckResult run = Check({"-f", "gcc", "--name=m.txt", "-"}, menu);
    EXPECT_EQ(
        run.out,
        "m.txt:3:1: note: Every button of this menu (3) has the key \"*\" or \" \", which cannot be pressed "
        "on the keyboard: a menu for the mouse [QV412]\n"
        "m.txt:7:1: note: The key \"*\" cannot be pressed on the keyboard (only 0 to 9 can): the button "
        "works "
        "with the mouse only [QV412]\n");
    // Silencing the code silences the menu's note too.
    EXPECT_EQ(Check({"-f", "gcc", "--exclude=QV412", "-"}, menu).out, "");
}

TEST_F(Verdict, BadUsageOfTheVerdictOptions) {
    // Each list is malformed: an unknown severity, a missing value, a short code, an empty code in
    // a list, a missing exclude value, or an unknown format.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--severity=loud"},
                                                      {"--severity"},
                                                      {"--exclude=QV4"},
                                                      {"--include=QV404,,"},
                                                      {"--exclude"},
                                                      {"-f", "xml"}}) {
        // Each run must exit with bad usage, write nothing on standard output, and start its error
        // with the program's name.
        const CheckResult run = Check(arguments);
        EXPECT_EQ(run.status, kExitBadUsage) << ::testing::PrintToString(arguments);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with("quorvel-check: ")) << run.err;
    }
}

TEST_F(Verdict, GithubAndCheckstyleEscapeWhatTheirReadersWouldSplit) {
    // The name holds a comma, a colon and a percent sign, which GitHub's annotation syntax uses as
    // separators. They appear as %2C, %3A and %25.
    const CheckResult github = Check({"-f", "github", "--name=a,b:c%.txt", "-"}, "TEAM \"1\" \"a\" \"b\"\n");
    EXPECT_EQ(github.out,
              "::error file=a%2Cb%3Ac%25.txt,line=1,col=1,title=QV103::Text before quotation marks\n");
    // The five XML special characters become entities and the tab becomes a character reference.
    // The control byte 0x01 and the byte 0xff each become the UTF-8 bytes of the replacement
    // character.
    EXPECT_EQ(XmlAttribute("a<&>\"'\t\x01\xff"), "a&lt;&amp;&gt;&quot;&apos;&#9;\xEF\xBF\xBD\xEF\xBF\xBD");
    // Backslashes become forward slashes, spaces become %20, and "#" becomes %23, so it is not
    // read as the start of a fragment.
    EXPECT_EQ(UriReference("my menus\\cs 1.6/menu#1.txt"), "my%20menus/cs%201.6/menu%231.txt");
}

} // namespace
} // namespace quorvel::cli
