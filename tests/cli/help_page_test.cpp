// Every help text of the project holds the same codes as the engine's table: gcc and json findings point
// into the help page by section id, --help and --list-codes are made from the table, and the manual page and
// the README are written by hand, so they are held against it here.
#include "run_capture.h"

#include "cli/help_page.h"
#include "quorvel/finding_codes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quorvel::cli {
namespace {

using engine::FindingCodeInfo;
using engine::FindingCodes;
using testing::Check;
using testing::CheckResult;

// Reads the whole file as bytes; a file that cannot be opened gives an empty string, which is why
// each test asserts the text is not empty before checking it.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// getline keeps empty parts between two separators but gives none after a trailing one: "a\n\nb\n"
// becomes {"a", "", "b"}, so text ending in a newline gives exactly one part per line.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);) {
        parts.push_back(part);
    }
    return parts;
}

// Strips spaces and backticks from both ends, so a Markdown cell such as " `quote-count` "
// compares as quote-count; a cell of nothing but those characters gives "".
std::string Trimmed(const std::string& text) {
    const std::size_t start = text.find_first_not_of(" `");
    const std::size_t end = text.find_last_not_of(" `");
    return start == std::string::npos ? "" : text.substr(start, end - start + 1);
}

bool IsSeverityName(const std::string& word) {
    return word == "error" || word == "warning" || word == "note";
}

// The line of `text` that starts with `prefix`, or "".
std::string LineStarting(const std::string& text, const std::string& prefix) {
    // Lines are split on '\n' alone, and the first line with the prefix wins when several share
    // it.
    for (const std::string& line : Split(text, '\n')) {
        if (line.starts_with(prefix)) {
            return line;
        }
    }
    return "";
}

// A table row by hand: its cells hold the code's help section where they name one, and its severity where
// they name one (a table without a severity column lists errors only).
void ExpectRowAgrees(const std::vector<std::string>& cells, const FindingCodeInfo& info, const char* where) {
    // A row that names no severity at all is taken to list an error.
    bool severityNamed = false;
    for (const std::string& cell : cells) {
        const std::string value = Trimmed(cell);
        if (IsSeverityName(value)) {
            severityNamed = true;
            EXPECT_EQ(value, engine::SeverityName(info.severity)) << where << ": " << info.code;
        }
        // A cell counts as a help id by its shape alone; each such cell must equal the code's
        // helpId exactly, e.g. quote-count for QV101.
        if (value.starts_with("game-") || value == "quote-count" || value.ends_with("-brace") ||
            value.starts_with("text-") || value == "file-not-found" || value == "read-failed") {
            EXPECT_EQ(value, info.helpId) << where << ": " << info.code;
        }
    }
    if (!severityNamed) {
        EXPECT_EQ(info.severity, engine::Severity::Error) << where << " gives no severity for " << info.code;
    }
}

TEST(CodesTable, HelpPageHasASectionForEveryCode) {
    const std::string html = FileText(QUORVEL_HELP_PAGE);
    ASSERT_FALSE(html.empty()) << QUORVEL_HELP_PAGE;
    // The page on disk and the page compiled into quorvel-check must match byte for byte, so the
    // checks below on the file also hold for the built-in page.
    EXPECT_EQ(html, HelpPageHtml()) << "the page built into quorvel-check is not the page of the sources";
    for (const FindingCodeInfo& info : FindingCodes()) {
        // Each code's section opens with an h3 whose id is its helpId, the fragment that findings
        // link to.
        const std::string anchor = "<h3 id=\"" + std::string(info.helpId) + "\"";
        const std::size_t section = html.find(anchor);
        ASSERT_NE(section, std::string::npos) << anchor;
        // The section runs to the next tag starting with "<h"; when there is none, next is npos
        // and substr takes the rest of the page.
        const std::size_t next = html.find("<h", section + 1);
        const std::string body = html.substr(section, next - section);
        // Skips the heading's own line, then takes the first line that opens the code paragraph,
        // which must hold the code between code tags.
        const std::string codeLine = LineStarting(body.substr(body.find('\n') + 1), "<p class=\"code\">");
        EXPECT_NE(codeLine.find("<code>" + std::string(info.code) + "</code>"), std::string::npos) << anchor;
        // The game's sections name their severity; the line rules' are errors by their headings.
        if (info.code.starts_with("QV4")) {
            EXPECT_NE(codeLine.find("(" + std::string(engine::SeverityName(info.severity)) + ")"),
                      std::string::npos)
                << anchor;
        }
        // A failed read has no menu text to show broken and mended.
        if (info.code != "QV302") {
            EXPECT_NE(body.find("class=\"broken\""), std::string::npos) << anchor;
            EXPECT_NE(body.find("class=\"mended\""), std::string::npos) << anchor;
        }
    }
}

TEST(CodesTable, ManualPageHasARowForEveryCode) {
    const std::string page = FileText(QUORVEL_SOURCE_DIR "/res/man/quorvel-check.1");
    ASSERT_FALSE(page.empty());
    for (const FindingCodeInfo& info : FindingCodes()) {
        // A manual page row is a line that begins with the code and a tab; its cells are the
        // tab-separated fields.
        const std::string row = LineStarting(page, std::string(info.code) + "\t");
        ASSERT_FALSE(row.empty()) << info.code;
        ExpectRowAgrees(Split(row, '\t'), info, "quorvel-check.1");
    }
}

TEST(CodesTable, ReadmeHasARowForEveryCodeAndNoOther) {
    const std::string readme = FileText(QUORVEL_SOURCE_DIR "/README.md");
    ASSERT_FALSE(readme.empty());
    for (const FindingCodeInfo& info : FindingCodes()) {
        // The row must begin with the code between "| " and " |", spaced just as the README's
        // table writes it.
        const std::string row = LineStarting(readme, "| " + std::string(info.code) + " |");
        ASSERT_FALSE(row.empty()) << info.code;
        ExpectRowAgrees(Split(row, '|'), info, "README.md");
    }
    // The reverse check: each line beginning with "| QV" must name a code the engine knows, so the
    // README lists no code beyond the table.
    for (const std::string& line : Split(readme, '\n')) {
        if (line.starts_with("| QV")) {
            // substr(2, 5) takes the five characters after "| ", e.g. QV101 from "| QV101 | ...".
            EXPECT_NE(engine::FindFindingCode(line.substr(2, 5)), nullptr) << line;
        }
    }
}

TEST(CodesTable, HelpAndListCodesGiveEveryCodeWithItsSeverity) {
    const CheckResult help = Check({"--help"});
    const CheckResult list = Check({"--list-codes"});
    EXPECT_EQ(list.status, kExitClean);
    // Split drops the output's final newline, so listed has one entry per printed line and the
    // size check catches any extra or missing line.
    const std::vector<std::string> listed = Split(list.out, '\n');
    ASSERT_EQ(listed.size(), FindingCodes().size()) << list.out;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        // Lines are held against the table position by position, so --list-codes must print the
        // codes in table order.
        const FindingCodeInfo& info = FindingCodes()[i];
        const std::string severity(engine::SeverityName(info.severity));
        std::istringstream fields(listed[i]);
        std::string code, listedSeverity, helpId;
        // Takes the first three white-space-separated fields: code, severity and help id; the
        // summary is checked as the line's tail.
        fields >> code >> listedSeverity >> helpId;
        EXPECT_EQ(code, info.code);
        EXPECT_EQ(listedSeverity, severity) << code;
        EXPECT_EQ(helpId, info.helpId) << code;
        EXPECT_TRUE(listed[i].ends_with(std::string(info.summary))) << listed[i];

        // In --help, a code's line begins with two spaces, the code and two more spaces; a missing
        // line gives "" and fails both checks below.
        const std::string helpLine = LineStarting(help.out, "  " + std::string(info.code) + "  ");
        EXPECT_NE(helpLine.find(severity), std::string::npos) << helpLine;
        EXPECT_TRUE(helpLine.ends_with(std::string(info.summary))) << helpLine;
    }
}

TEST(CodesTable, ExplainPrintsTheSectionAsText) {
    for (const FindingCodeInfo& info : FindingCodes()) {
        const CheckResult run = Check({"--explain", std::string(info.code)});
        EXPECT_EQ(run.status, kExitClean) << info.code;
        EXPECT_NE(run.out.find(std::string(info.code)), std::string::npos) << run.out;
        // The first '<' in the text, if any, must begin a "<U+" notation, so no HTML tag is left;
        // with no '<' both finds give npos and agree.
        EXPECT_EQ(run.out.find('<'), run.out.find("<U+")) << "a tag left in " << info.code;
        EXPECT_EQ(run.out.find("&lt;"), std::string::npos) << run.out;
        // The text ends with the link to the code's section of the help page.
        EXPECT_TRUE(run.out.ends_with("readme.html#" + std::string(info.helpId) + "\n")) << run.out;
        if (info.code != "QV302") {
            EXPECT_NE(run.out.find("\nBroken"), std::string::npos) << run.out;
            EXPECT_NE(run.out.find("\nMended:\n"), std::string::npos) << run.out;
        }
    }
    // The examples keep their lines and spaces, indented; the paragraphs are filled to 78 columns.
    const CheckResult shift = Check({"--explain=qv404"});
    // The example keeps its quoting and spacing, indented four spaces after the blank line that
    // follows its heading.
    EXPECT_NE(shift.out.find("Broken:\n\n    \"1\" \"Say hello\" say hello\n    \"2\" \"Bye\" \"say bye\"\n"),
              std::string::npos)
        << shift.out;
    for (const std::string& line : Split(shift.out, '\n')) {
        EXPECT_LE(line.size(), 78u) << line;
    }
}

TEST(CodesTable, ExplainRefusesWhatIsNoCode) {
    // Each case is a usage error: an unknown code, a help id given in place of a code, no
    // argument, and an empty one after "=".
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--explain=QV999"},
                                                      {"--explain", "quote-count"},
                                                      {"--explain"},
                                                      {"--explain="}}) {
        const CheckResult run = Check(arguments);
        EXPECT_EQ(run.status, kExitBadUsage) << ::testing::PrintToString(arguments);
        // A refusal writes nothing to standard output, and its message on standard error begins
        // with the program's name.
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with("quorvel-check: ")) << run.err;
    }
}

} // namespace
} // namespace quorvel::cli
