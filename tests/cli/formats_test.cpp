// What quorvel-check prints in each format: the places and codes of findings, several files in one run,
// standard input, exit statuses and colour.

#include "json_reader.h"
#include "run_capture.h"

#include "cli/json_writer.h"
#include "cli/quorvel_check.h"
#include "support/scoped_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::cli {
namespace {

using testing::Check;
using testing::CheckResult;
using testing::JsonReader;
using testing::JsonValue;
using ::quorvel::test::ScopedEnvironment;

// ---------------------------------------------------------------------------------------------------------
// Places and codes, through the gcc format: one menu, the lines it must give.

struct GccCase {
    // Returned as is by the name generator at the end of the instantiation, so it becomes the last
    // part of each test's name and must keep to the letters, digits and underscores that
    // GoogleTest accepts there.
    const char* name;
    // Written to menu.txt and piped to standard input byte for byte; cases that hold a NUL build
    // it with an explicit length so the byte is not cut off.
    std::string menu;
    std::string lines; // as printed for a file shown as m.txt
};

// GoogleTest finds this overload and uses it to print the parameter, so a failure names the case
// instead of dumping the struct's bytes.
void PrintTo(const GccCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the folder fixture with the parameter interface, so each GccCase runs as its own test.
// Write, Missing and m_folder come from the fixture.
class GccLines : public testing::FolderTest, public ::testing::WithParamInterface<GccCase> {};

// The same bytes are checked twice, by path and on standard input. The test demands the same lines
// and status both times, so any difference between reading a file and reading standard input shows
// up here.
TEST_P(GccLines, FromAFileAndFromStandardInput) {
    const GccCase& c = GetParam();
    // The stored file is menu.txt, but --name makes every printed place say m.txt, which lets the
    // expected lines be fixed text.
    const std::string path = Write("menu.txt", c.menu);
    // The line rules alone: the game's reading has tests of its own.
    const CheckResult fromFile = Check({"-f", "gcc", "--lines-only", "--name", "m.txt", path});
    EXPECT_EQ(fromFile.out, c.lines);
    // Every menu here can be read, so only two statuses can occur: an empty expectation means
    // kExitClean, and any printed line means kExitFindings.
    EXPECT_EQ(fromFile.status, c.lines.empty() ? kExitClean : kExitFindings);
    EXPECT_EQ(fromFile.err, "");
    // Standard input and a file are each read once, bracket findings placed from the same read.
    const CheckResult fromInput = Check({"--format=gcc", "--lines-only", "--name=m.txt", "-"}, c.menu);
    EXPECT_EQ(fromInput.out, c.lines);
    // Compared with the first run rather than worked out again, so both runs must agree even if a
    // case's expectation is wrong.
    EXPECT_EQ(fromInput.status, fromFile.status);
}

// Each constant is the tail of a gcc line, from the colon after the column to the newline. A case
// puts "m.txt:line:column" in front of it, giving "place: error: message [code]".
const std::string kQV101 = ": error: Too few or too many quotation marks (\") [QV101]\n";
const std::string kQV102 = ": error: Text outside of quotation marks [QV102]\n";
const std::string kQV103 = ": error: Text before quotation marks [QV103]\n";
// QV201 is reported at a closing brace that takes the depth below zero.
const std::string kQV201 =
    ": error: Missing one or more Left { curly brackets, or too many Right } curly brackets [QV201]\n";
// QV202 is reported at an opening brace that is still open at the end.
const std::string kQV202 =
    ": error: Missing one or more Right } curly brackets, or too many Left { curly brackets [QV202]\n";

INSTANTIATE_TEST_SUITE_P(
    Findings, GccLines,
    ::testing::Values(
        GccCase{"Clean", "\"1\" \"Chat\"\n{\n\t\"1\" \"Hi\" \"say hi\" // greet\n}\n", ""},
        // The quotation mark that was counted last; the tab before it is one byte.
        GccCase{"WorkedExample", "\"1\" \"Chat\"\r\n{\r\n\t\"1\" \"Hello\" \"say hello\r\n",
                "m.txt:3:14" + kQV101 + "m.txt:2:1" + kQV202},
        GccCase{"QuoteCountAloneHidesTextOutside", "\"1\" x \"Menu\n", "m.txt:1:7" + kQV101},
        GccCase{"QuoteCountThenTextBefore", "x \"1\" \"Menu\n", "m.txt:1:7" + kQV101 + "m.txt:1:1" + kQV103},
        GccCase{"FourStringsMakeNoComment", "\"1\" \"2\" \"3\" \"4\" // \"note\"\n", "m.txt:1:25" + kQV101},
        GccCase{"QuotationMarksInACommentDoNotCount", "\"1\" \"a\" \"b // c\n", "m.txt:1:9" + kQV101},
        GccCase{"BothTextKindsOnOneLine", "x \"1\" y \"a\"\n", "m.txt:1:7" + kQV102 + "m.txt:1:1" + kQV103},
        GccCase{"FirstStrayByteBetweenStrings", "\"1\" \"a\" \t yz \"b\"\n", "m.txt:1:11" + kQV102},
        GccCase{"ModifierWordsAreNoStrayText",
                "CUSTOM \"1\" \"a\"\nTEAM2 \"2\" \"b\"\nMAP de_x \"3\" \"c\"\n", ""},
        GccCase{"FirstWordOfALeadThatIsNoModifier", "  \tMAP de_x y \"1\" \"a\"\n", "m.txt:1:4" + kQV103},
        GccCase{"ALineOfWordsAlone", "\"1\" \"a\"\nhello there\n", "m.txt:2:1" + kQV103},
        GccCase{"TextAfterACommentIsNotJudged", "// x \"\n\"1\" \"a\" // y \"\n", ""},
        GccCase{"CrLfLosesItsCrButALoneCrIsAByte", "\"1\" \"a\" y\r\n\"1\" \"a\"\ry\n",
                "m.txt:1:9" + kQV102 + "m.txt:2:9" + kQV102},
        GccCase{"NulIsStrayText", std::string("\"1\" \"a\" \0\n", 10), "m.txt:1:9" + kQV102},
        // A line is shown up to its first NUL, but its findings stand where they are.
        GccCase{"ColumnsCountOnAfterANul", std::string("x\0\"1\" \"a\" y \"b\n", 15),
                "m.txt:1:13" + kQV101 + "m.txt:1:1" + kQV103},
        GccCase{"HighBytesAreStrayText", "\"1\" \"\xe4\" \xe4\n", "m.txt:1:9" + kQV102},
        // The report never names a last line without a line feed; its stray text still fails the check.
        GccCase{"UnendedLastLineWithStrayText", "\"1\" \"a\"\nfoo \"b\" z",
                "m.txt:2:9" + kQV102 + "m.txt:2:1" + kQV103},
        // ... and so does an unclosed quotation mark there, as Notepad saves a file without a last line feed.
        GccCase{"UnendedLastLineWithAnOddCount", "\"1\" \"a\"\r\n\"2\" \"AK\" \"buy ak47",
                "m.txt:2:10" + kQV101},
        GccCase{"UnendedLastLineWithAnOddCountHidesTextOutside", "\"1\" x \"a", "m.txt:1:7" + kQV101},
        GccCase{"CtrlZEndsTheInput", "\"1\" \"a\"\n\x1a\"b\n}\n", ""},
        // Bracket findings: the brace where the imbalance shows.
        GccCase{"MissingCloseIsTheLastUnclosedOpen", "{\n\"1\" \"a\"\n  {\n\"2\" \"b\"\n}\n",
                "m.txt:1:1" + kQV202},
        GccCase{"MissingCloseAfterAClosedGroup", "{\n}\n\"1\" \"a\" {\n", "m.txt:3:9" + kQV202},
        GccCase{"SurplusCloseIsTheFirstBelowZero", "{\n}\n\"1\" \"a\" }\n{\n}\n\"2\" \"b\"\n",
                "m.txt:3:9" + kQV201},
        GccCase{"SurplusCloseBeforeAQuotedString", "{\n}\n}\n\"1\" \"a\"\n", "m.txt:3:1" + kQV201},
        GccCase{"TwoSurplusClosesAtTheEnd", "{\n}\n  }\n}\n", "m.txt:3:3" + kQV201},
        GccCase{"OneTrailingSurplusCloseIsTolerated", "{\n\"1\" \"a\"\n}\n}\n", ""},
        GccCase{"NestedGroupClosedAtTheEndBalances", "{\n{\n\"1\" \"a\"\n}\n}\n", ""},
        GccCase{"MissingCloseInBracesNestedOnOneLine", "{{{{\n}}\n", "m.txt:1:2" + kQV202},
        GccCase{"MissingCloseInOneOpenPerLine", "{\n{\n{\n}\n", "m.txt:2:1" + kQV202},
        GccCase{"MissingCloseInUnevenlyNestedBraces", "{\n {\n  {{\n}\n}\n", "m.txt:2:2" + kQV202},
        GccCase{"BracesInStringsAndCommentsDoNotCount", "\"1\" \"{\" \"}}\" // {\n", ""},
        GccCase{"LineFindingsComeBeforeTheBracketFinding", "{\n\"1\n",
                "m.txt:2:1" + kQV101 + "m.txt:1:1" + kQV202}),
    [](const ::testing::TestParamInfo<GccCase>& testCase) { return std::string(testCase.param.name); });

// ---------------------------------------------------------------------------------------------------------
// JSON: the whole document read back.

// Every byte sequence of `text` is valid UTF-8, as JSON text must be.
bool IsUtf8(std::string_view text) {
    // Walks the text one sequence at a time. The lead byte gives the length: for example 0xC3
    // gives 2, so "\xc3\xa4" is taken as one two-byte sequence. A lead outside the listed ranges,
    // such as a lone continuation byte or 0xFF, gets length 0 and fails.
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80                 ? 1
                                   : c >= 0xC2 && c <= 0xDF ? 2
                                   : c >= 0xE0 && c <= 0xEF ? 3
                                   : c >= 0xF0 && c <= 0xF4 ? 4
                                                            : 0;
        // A sequence whose lead promises more bytes than remain, for example a final 0xC3, fails
        // instead of reading past the end.
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            // Every byte after the lead must have 10 as its top two bits, as UTF-8 continuation
            // bytes do.
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

// Uses only non-fatal checks, because GoogleTest's ASSERT macros can appear only in functions that
// return void. When parsing fails, it returns a null value so the caller goes on and its own
// checks report the failure.
JsonValue ParseDocument(const std::string& text) {
    EXPECT_TRUE(text.ends_with("\n"));
    EXPECT_TRUE(IsUtf8(text)) << text;
    const std::optional<JsonValue> document = JsonReader::Parse(text);
    EXPECT_TRUE(document.has_value()) << text;
    return document.value_or(JsonValue{nullptr});
}

class JsonFormat : public testing::FolderTest {};

// One readable clean file, one broken file and one that does not exist. The unreadable file
// decides the status even though another file has findings. Each argument gets its own entry in
// order, and the clean file's entry is kept with an empty list.
TEST_F(JsonFormat, EveryFileWithItsFindings) {
    const std::string clean = Write("clean.txt", "\"1\" \"a\"\n");
    const std::string broken = Write("broken.txt", "x \"1\" y \"a\"\n{\n");
    const std::string missing = Missing();
    const CheckResult run = Check({"-f", "json", "--lines-only", clean, broken, missing});
    EXPECT_EQ(run.status, kExitUnreadable);
    const JsonValue document = ParseDocument(run.out);
    // The top-level object holds exactly one key, "files", so nothing else may appear beside it.
    ASSERT_EQ(document.object().size(), 1u);
    const auto& files = document["files"].array();
    ASSERT_EQ(files.size(), 3u);

    EXPECT_EQ(files[0]["file"].str(), clean);
    EXPECT_TRUE(files[0]["findings"].array().empty());

    struct Expected {
        std::int64_t line, column;
        const char *code, *message, *help;
    };
    const Expected brokenFindings[] = {
        {1, 7, "QV102", "Text outside of quotation marks", "readme.html#text-outside"},
        {1, 1, "QV103", "Text before quotation marks", "readme.html#text-before"},
        {2, 1, "QV202", "Missing one or more Right } curly brackets, or too many Left { curly brackets",
         "readme.html#missing-right-brace"},
    };
    EXPECT_EQ(files[1]["file"].str(), broken);
    const auto& findings = files[1]["findings"].array();
    ASSERT_EQ(findings.size(), std::size(brokenFindings));
    for (std::size_t i = 0; i < findings.size(); ++i) {
        SCOPED_TRACE(i);
        const JsonValue& f = findings[i];
        // Seven keys: file, line, column, code, severity, message and help. Any extra key fails
        // this check.
        EXPECT_EQ(f.object().size(), 7u);
        EXPECT_EQ(f["file"].str(), broken);
        EXPECT_EQ(f["line"].integer(), brokenFindings[i].line);
        EXPECT_EQ(f["column"].integer(), brokenFindings[i].column);
        EXPECT_EQ(f["code"].str(), brokenFindings[i].code);
        EXPECT_EQ(f["severity"].str(), "error");
        EXPECT_EQ(f["message"].str(), brokenFindings[i].message);
        EXPECT_EQ(f["help"].str(), brokenFindings[i].help);
    }

    // A file that cannot be opened still gets a finding list, with a single QV301 placed at 1:1
    // whose message ends in the system's reason text.
    const auto& unreadable = files[2]["findings"].array();
    ASSERT_EQ(unreadable.size(), 1u);
    EXPECT_EQ(unreadable[0]["code"].str(), "QV301");
    EXPECT_EQ(unreadable[0]["line"].integer(), 1);
    EXPECT_EQ(unreadable[0]["column"].integer(), 1);
    EXPECT_EQ(unreadable[0]["message"].str(), "Cannot open the menu file: No such file or directory");
    EXPECT_EQ(unreadable[0]["help"].str(), "readme.html#file-not-found");
}

TEST_F(JsonFormat, AnyFileNameMakesValidJson) {
    // Quotation mark, backslash, control characters, valid UTF-8 and bytes that are not UTF-8.
    const std::string name = "a\"b\\c\td\x01\x7f \xc3\xa4 \xe2\x82\xac \xff\xc3(\xed\xa0\x80.txt";
    // The input "\"1" on standard input has one stray quotation mark, so there is exactly one
    // finding whose file name can be compared with the entry's.
    const CheckResult run = Check({"-f", "json", "--name", name, "-"}, "\"1\n");
    const JsonValue document = ParseDocument(run.out);
    const JsonValue& file = document["files"][0];
    EXPECT_EQ(file["findings"][0]["file"].str(), file["file"].str());
    // Every byte comes back as it was, bytes outside UTF-8 included.
    EXPECT_EQ(file["file"].str(), name);
    EXPECT_EQ(JsonString("\x1f\n\r/"), "\"\\u001f\\n\\r/\"");
    // The byte 0xFF and the character \u00ff are told apart.
    EXPECT_EQ(JsonString("\xff"), "\"\\udcff\"");
    EXPECT_EQ(JsonString("\xc3\xbf"), "\"\xc3\xbf\"");
}

// ---------------------------------------------------------------------------------------------------------
// Several files, standard input, exit statuses.

class FileSets : public testing::FolderTest {};

// Status precedence, whatever the order of files: any unreadable file or folder gives
// kExitUnreadable, otherwise any finding gives kExitFindings, otherwise kExitClean. The sets put
// missing first, middle and alone to cover this.
TEST_F(FileSets, ExitStatusOfEverySetInEveryFormat) {
    const std::string clean = Write("clean.txt", "\"1\" \"a\"\n");
    const std::string broken = Write("broken.txt", "\"1\" \"a\" }\n");
    // The report says "No errors found." as its rules say, but the run fails.
    const std::string unclosedLast = Write("last.txt", "\"1\" \"Buy\"\r\n\"2\" \"AK\" \"buy ak47");
    const std::string missing = Missing();
    const std::string folder = (m_folder / "sub folder").string();
    struct Set {
        std::vector<std::string> files;
        int status;
    };
    const Set sets[] = {
        {{clean}, kExitClean},
        {{clean, clean}, kExitClean},
        {{broken}, kExitFindings},
        {{clean, broken, clean}, kExitFindings},
        {{missing}, kExitUnreadable},
        {{folder}, kExitUnreadable},
        {{broken, missing, clean}, kExitUnreadable},
        {{missing, broken}, kExitUnreadable},
        {{unclosedLast}, kExitFindings},
    };
    for (const char* format : {"report", "gcc", "json", "quiet"}) {
        for (const Set& set : sets) {
            // The whole argument list is rebuilt for each format, so no set inherits another's
            // arguments.
            std::vector<std::string> arguments = {std::string("--format=") + format};
            arguments.insert(arguments.end(), set.files.begin(), set.files.end());
            const CheckResult run = Check(arguments);
            EXPECT_EQ(run.status, set.status) << format << " " << ::testing::PrintToString(set.files);
            // Only the report, whose text gives no reason, needs standard error to say why.
            const bool sayWhy = set.status == kExitUnreadable && std::string_view(format) == "report";
            EXPECT_EQ(run.err.empty(), !sayWhy) << format << " " << run.err;
            // Quiet prints nothing to standard output in any set; only its status speaks.
            if (std::string_view(format) == "quiet") {
                EXPECT_EQ(run.out, "");
            }
        }
    }
}

// The short option with its value attached (-fgcc) is accepted. Output follows the argument order:
// each unreadable path gets its QV301 line with its own reason, and the broken file after them is
// still checked.
TEST_F(FileSets, AnUnreadableFileDoesNotStopTheOthers) {
    const std::string broken = Write("broken.txt", "\"1\n");
    const std::string missing = Missing();
    const CheckResult run = Check({"-fgcc", missing, (m_folder / "sub folder").string(), broken});
    EXPECT_EQ(run.out, missing +
                           ":1:1: error: Cannot open the menu file: No such file or directory [QV301]\n" +
                           (m_folder / "sub folder").string() +
                           ":1:1: error: Cannot open the menu file: Is a directory [QV301]\n" + broken +
                           ":1:1: error: Too few or too many quotation marks (\") [QV101]\n");
}

#ifndef _WIN32

// Files that cannot be opened: every format says why, the report format on standard error.
TEST_F(FileSets, EveryFormatSaysWhyAFileCannotBeOpened) {
    // The link points at its own name, so opening it fails with the system's too-many-links error.
    const std::string loop = (m_folder / "loop.txt").string();
    std::filesystem::create_symlink("loop.txt", loop);
    const std::string locked = Write("locked.txt", "\"1\"\n");
    // With no permission bits at all, an ordinary user cannot open the file.
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    struct Unopenable {
        std::string file;
        std::string reason;
    };
    std::vector<Unopenable> files = {{Missing(), "No such file or directory"},
                                     {(m_folder / "sub folder").string(), "Is a directory"},
                                     {loop, "Too many levels of symbolic links"}};
    if (::geteuid() != 0) { // permissions do not stop the superuser
        files.push_back({locked, "Permission denied"});
    }
    for (const Unopenable& f : files) {
        SCOPED_TRACE(f.file);
        // Without -f the report format is used: the classic not-found text goes to standard
        // output, and the program name, path and reason go to standard error.
        const CheckResult report = Check({f.file});
        EXPECT_EQ(report.status, kExitUnreadable);
        EXPECT_NE(report.out.find("ERROR: Cannot find the commandmenu.txt file"), std::string::npos);
        EXPECT_EQ(report.err, "quorvel-check: " + f.file + ": cannot open: " + f.reason + "\n");
        const CheckResult gcc = Check({"-f", "gcc", f.file});
        EXPECT_EQ(gcc.out, f.file + ":1:1: error: Cannot open the menu file: " + f.reason + " [QV301]\n");
        EXPECT_EQ(gcc.err, "");
    }
}

#endif

TEST_F(FileSets, ReportsFollowOneAnotherAfterAnEmptyLine) {
    const std::string clean = Write("clean.txt", "\"1\" \"a\"\n");
    const std::string broken = Write("sub folder/broken.txt", "\"1\n");
    const std::string missing = Missing();
    const std::string block = "\r\nERROR: Too few or too many quotation marks (\") on Line: 1\r\n" +
                              std::string(75, '-') + "\r\nPrevious Line: \t\r\nLine 1 >>>: \t\"1\r\n";
    const CheckResult run = Check({clean, broken, missing, clean});
    EXPECT_EQ(run.out,
              "Checking clean.txt . . .\r\n\r\n\r\nNo errors found.\r\n\r\n"
              "Checking broken.txt . . .\r\n\r\n" +
                  block + // ends its line itself
                  "\r\nChecking missing.txt . . .\r\n\r\n"
                  "\r\nERROR: Cannot find the commandmenu.txt file"
                  "\r\n\r\nEither place this Quorvel in the same folder your hack is installed in -OR-"
                  "\r\nSelect the menu you want to check by clicking File/Select Menu to Check\r\n\r\n"
                  "Checking clean.txt . . .\r\n\r\n\r\nNo errors found.");
}

// The menu is the WorkedExample bytes, stored under the name the report looks for.
TEST_F(FileSets, StandardInputIsReadLikeAFile) {
    const std::string menu = "\"1\" \"Chat\"\r\n{\r\n\t\"1\" \"Hello\" \"say hello\r\n";
    const std::string path = Write("commandmenu.txt", menu);
    const CheckResult fromFile = Check({path});
    const CheckResult fromInput = Check({"-"}, menu);
    EXPECT_EQ(fromInput.status, kExitFindings);
    EXPECT_TRUE(fromInput.out.starts_with("Checking - . . .\r\n")) << fromInput.out;
    // Standard input is shown as "-" on the Checking line. Everything from the first line feed on
    // must match the file's report.
    EXPECT_EQ(fromInput.out.substr(fromInput.out.find('\n')), fromFile.out.substr(fromFile.out.find('\n')));
    // With --name the whole report, first line included, is the same as for the file.
    EXPECT_EQ(Check({"--name", "commandmenu.txt", "-"}, menu).out, fromFile.out);
    EXPECT_EQ(Check({"-f", "gcc", "--lines-only", "-"}, "\"1\"\n").out, "");
    EXPECT_EQ(Check({"-f", "gcc", "--lines-only", "-"}, "\"1\n").out, "-:1:1" + kQV101);

    // Standard input among files, in the order given.
    const CheckResult mixed = Check({"-f", "gcc", "--lines-only", path, "-"}, "x\n");
    // The file's findings come first (3:14 and 2:1, as in WorkedExample), then standard input's
    // "x" before any quotation mark, giving QV103 at 1:1.
    EXPECT_EQ(mixed.out, path + ":3:14" + kQV101 + path + ":2:1" + kQV202 + "-:1:1" + kQV103);
}

// ---------------------------------------------------------------------------------------------------------
// Colour, on a pseudo-terminal.

#ifndef _WIN32

// The gcc lines for a broken menu, printed to a terminal (a pseudo-terminal) or to a file.
std::string GccOutput(const std::vector<std::string>& options, bool toTerminal) {
    // The input is always the one-line menu "\"1", which gives exactly one QV101 at 1:1. Options
    // go before "-" so they are read as options, not file names.
    std::vector<std::string> arguments = {"-f", "gcc", "--name", "m.txt"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back("-");
    return (toTerminal ? testing::CheckOnTerminal(arguments, "\"1\n") : Check(arguments, "\"1\n")).out;
}

// Colour layout: the place is bold, "error:" and the code are bold red, and a reset follows each.
// The bare --color means the same as always. NO_COLOR is held absent so the runner's environment
// cannot affect the result.
TEST(Color, MarksTheGccLinesAsGccDoes) {
    const ScopedEnvironment noColor("NO_COLOR", std::nullopt);
    const std::string coloured = GccOutput({"--color=always"}, false);
    EXPECT_EQ(coloured,
              "\x1b[1mm.txt:1:1:\x1b[0m \x1b[1;31merror:\x1b[0m Too few or too many quotation marks "
              "(\") [\x1b[1;31mQV101\x1b[0m]\n");
    EXPECT_EQ(GccOutput({"--color"}, false), coloured);
    EXPECT_EQ(GccOutput({"--color=never"}, false), "m.txt:1:1" + kQV101);
}

// TERM is fixed to xterm so the runner's own terminal type cannot switch colour off.
TEST(Color, AutoColoursATerminalUnlessAskedNotTo) {
    const ScopedEnvironment term("TERM", "xterm");
    const std::string plain = "m.txt:1:1" + kQV101;
    const auto isColoured = [](const std::string& out) { return out.find("\x1b[") != std::string::npos; };
    {
        const ScopedEnvironment noColor("NO_COLOR", std::nullopt);
        // Auto colour goes by where output goes: a captured file stays plain, a pseudo-terminal is
        // coloured, and never wins even on a terminal.
        EXPECT_EQ(GccOutput({}, false), plain); // a file is no terminal
        EXPECT_TRUE(isColoured(GccOutput({}, true)));
        EXPECT_TRUE(isColoured(GccOutput({"--color=auto"}, true)));
        EXPECT_FALSE(isColoured(GccOutput({"--color=never"}, true)));
    }
    {
        // A non-empty NO_COLOR turns auto colour off, but an explicit always still wins over it.
        const ScopedEnvironment noColor("NO_COLOR", "1");
        EXPECT_FALSE(isColoured(GccOutput({}, true)));
        EXPECT_TRUE(isColoured(GccOutput({"--color=always"}, true))); // asked for by name
    }
    {
        const ScopedEnvironment noColor("NO_COLOR", ""); // empty counts as unset
        EXPECT_TRUE(isColoured(GccOutput({}, true)));
    }
    {
        const ScopedEnvironment noColor("NO_COLOR", std::nullopt);
        // TERM=dumb turns auto colour off on a terminal even with NO_COLOR absent.
        const ScopedEnvironment dumb("TERM", "dumb");
        EXPECT_FALSE(isColoured(GccOutput({}, true)));
    }
}

// --color=always is accepted with these formats, but no escape byte may appear in their output.
TEST(Color, OnlyTheGccFormatIsColoured) {
    for (const char* format : {"report", "json"}) {
        const CheckResult run = Check({"--color=always", "-f", format, "-"}, "\"1\n");
        EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << format;
    }
}

#endif

} // namespace
} // namespace quorvel::cli
