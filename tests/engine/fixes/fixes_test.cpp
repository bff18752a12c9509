// The fixes of findings: each sure fix makes the one mend an author would make and keeps its promise (its
// finding gone, none added); guesses are suggestions, made only when asked for.

#include "../real_menus.h"

#include "quorvel/fixes/fixes.h"
#include "quorvel/fixes/line_changes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::engine::fixes {
namespace {

// Collects the codes of the fixes whose sure flag equals sure. It uses a set, so a code mended in
// several places appears once.
std::set<std::string> CodesOf(const std::vector<Fix>& fixes, bool sure) {
    std::set<std::string> codes;
    for (const Fix& fix : fixes) {
        if (fix.sure == sure) {
            codes.insert(fix.finding.code);
        }
    }
    return codes;
}

TextFinding Found(std::string code) {
    return {std::move(code), 1, 1, FindingSeverity::Error, ""};
}

// One case: the text before, what ApplyFixes must make of all its fixes, and the codes the sure
// fixes must cover.
struct SureCase {
    const char* name;
    std::string before;
    std::string after;
    std::set<std::string> mended; // codes of the findings the sure fixes mend
};

class SureFix : public ::testing::TestWithParam<SureCase> {};

TEST_P(SureFix, MakesTheOneMendAndKeepsItsPromise) {
    const SureCase& c = GetParam();
    const std::vector<Fix> fixes = FixesOf(c.before);
    EXPECT_EQ(ApplyFixes(c.before, fixes), c.after);
    EXPECT_EQ(CodesOf(fixes, true), c.mended);
    // Applied once, nothing is left to mend the same way.
    for (const TextFinding& finding : FindingsOf(c.after)) {
        EXPECT_FALSE(c.mended.contains(finding.code)) << finding.code << " at line " << finding.line;
    }
}

// Each name becomes the test's name through the lambda at the end, so names must be unique
// identifiers. In QuoteLeftOpenBeforeBlanksAndCrLf the mark is closed before the trailing blanks,
// not after them. In UnquotedCommand only the run before " // greets" is quoted. In the brace
// cases each unclosed { gets a } at its opening line's indent, using the file's own line break.
INSTANTIATE_TEST_SUITE_P(
    Fixes, SureFix,
    ::testing::Values(
        SureCase{"ByteOrderMark", "\xEF\xBB\xBF\"1\" \"a\" \"b\"\n", "\"1\" \"a\" \"b\"\n", {"QV409"}},
        SureCase{"QuoteLeftOpenBeforeBlanksAndCrLf",
                 "\"1\" \"a\" \"say hi \t\r\n\"2\" \"b\" \"c\"\r\n",
                 "\"1\" \"a\" \"say hi\" \t\r\n\"2\" \"b\" \"c\"\r\n",
                 {"QV101"}},
        SureCase{"QuoteLeftOpenOnTheLastLine",
                 "\"1\" \"a\" \"b\"\n\"2\" \"b\" \"c",
                 "\"1\" \"a\" \"b\"\n\"2\" \"b\" \"c\"",
                 {"QV101"}},
        SureCase{"UnquotedCommand",
                 "\"1\" \"Hi\" say hello // greets\n\"2\" \"b\" \"c\"\n",
                 "\"1\" \"Hi\" \"say hello\" // greets\n\"2\" \"b\" \"c\"\n",
                 {"QV102", "QV405"}},
        SureCase{
            "UnquotedText", "\"1\" Say hi \"say hi\"\n", "\"1\" \"Say hi\" \"say hi\"\n", {"QV102", "QV405"}},
        SureCase{"BracesIndentedAsTheirOpeningLines",
                 "\"1\" \"Sub\"\n{\n    \"1\" \"Deeper\"\n    {\n        \"1\" \"x\" \"y\"\n",
                 "\"1\" \"Sub\"\n{\n    \"1\" \"Deeper\"\n    {\n        \"1\" \"x\" \"y\"\n    }\n}\n",
                 {"QV202", "QV413"}},
        SureCase{"BraceAfterALastLineWithoutABreak",
                 "\"1\" \"Sub\"\r\n{\r\n\t\"1\" \"x\" \"y\"",
                 "\"1\" \"Sub\"\r\n{\r\n\t\"1\" \"x\" \"y\"\r\n}\r\n",
                 {"QV202", "QV413"}},
        SureCase{"AllAtOnce",
                 "\xEF\xBB\xBF\"1\" \"Hi\" say hello\n\"2\" \"Sub\"\n{\n\t\"1\" \"x\" \"y\n",
                 "\"1\" \"Hi\" \"say hello\"\n\"2\" \"Sub\"\n{\n\t\"1\" \"x\" \"y\"\n}\n",
                 {"QV101", "QV102", "QV202", "QV405", "QV409"}}),
    [](const ::testing::TestParamInfo<SureCase>& param) { return param.param.name; });

// Where the text leaves the mend open, nothing is offered as sure.
TEST(Fixes, NoSureFixWhereTheMendIsAGuess) {
    // In each text the mend could go more than one way, so no fix may be sure. Applying the fixes
    // without suggestions must return the text byte for byte.
    for (const std::string& text : {
             std::string("\"1\" Hi say hi\n"),             // text and command: where does one end?
             std::string("\"1\" Hi \"x\" say hi\n"),       // both unquoted
             std::string("\"1\" \"Hi\" say {\n}\n"),       // a brace in the run
             std::string("\"1\" \"Hi\" \"say\nhello\"\n"), // a command over two lines, which the game takes
             std::string("\"1\" \"a\" \"b\" \"\n"),        // a mark with nothing after it
             std::string("\"1\" \"a\" \"b\"\n}\n{\n"),     // a } too many as well as a { too few
             std::string("\"1\" \"a\" \"b\"\n{\n\x1A}\n"), // the line rules stop where the game does not
         }) {
        const std::vector<Fix> fixes = FixesOf(text);
        EXPECT_TRUE(CodesOf(fixes, true).empty()) << text;
        EXPECT_EQ(ApplyFixes(text, fixes), text) << text;
    }
}

TEST(Fixes, GuessesAreSuggestionsMadeOnlyWhenAskedFor) {
    struct Case {
        std::string before;
        std::string suggested;
        std::string code;
    };
    // The first case removes the stray } line whole, blanks and break included, while the second
    // removes only the brace and keeps the blank before it. The third passes its length of 26
    // explicitly because the literal holds a NUL, which the const char* constructor would stop at;
    // the suggestion drops that NUL.
    for (const Case& c : {
             Case{"\"1\" \"a\" \"b\"\n  }  \n\"2\" \"c\" \"d\"\n", "\"1\" \"a\" \"b\"\n\"2\" \"c\" \"d\"\n",
                  "QV201"},
             Case{"\"1\" \"a\" \"b\" }\n", "\"1\" \"a\" \"b\" \n", "QV201"},
             Case{std::string("\"1\" \"a\" \"b\0c\"\n\"2\" \"c\" \"d\"\n", 26),
                  "\"1\" \"a\" \"bc\"\n\"2\" \"c\" \"d\"\n", "QV410"},
         }) {
        const std::vector<Fix> fixes = FixesOf(c.before);
        EXPECT_TRUE(CodesOf(fixes, false).contains(c.code)) << c.before;
        EXPECT_EQ(ApplyFixes(c.before, fixes), c.before);
        EXPECT_EQ(ApplyFixes(c.before, fixes, Apply::WithSuggestions), c.suggested);
    }
}

// With the byte order mark finding QV409 left out of the shown list, the mark stays in place while
// the open quotation mark is still closed. An empty list yields no fixes at all.
TEST(Fixes, OnlyTheFindingsShownAreFixed) {
    const std::string text = "\xEF\xBB\xBF\"1\" \"a\" \"b\n";
    std::vector<TextFinding> shown = FindingsOf(text);
    std::erase_if(shown, [](const TextFinding& f) { return f.code == "QV409"; });
    EXPECT_EQ(ApplyFixes(text, FixesFor(text, shown)), "\xEF\xBB\xBF\"1\" \"a\" \"b\"\n");
    EXPECT_TRUE(FixesFor(text, {}).empty());
}

// Offsets are byte positions with an exclusive end: {1, 3, "X"} replaces "bc" in "abcdef" to give
// "aXdef", and {6, 6, "!"} inserts at the end. {2, 4} overlaps [1, 3), so it is left out.
TEST(Fixes, SharedMendIsMadeOnceAndOverlapsAreLeftOut) {
    const std::string text = "abcdef";
    const std::vector<Fix> fixes = {
        {Found("QV102"), 1, 3, "X", true, ""},
        {Found("QV405"), 1, 3, "X", true, ""}, // the same mend for another finding
        {Found("QV101"), 2, 4, "Y", true, ""}, // overlaps the first
        {Found("QV101"), 6, 6, "!", true, ""},
    };
    EXPECT_EQ(ApplyFixes(text, fixes), "aXdef!");
    // The two identical mends count as one chosen fix, and without the overlapping one that leaves
    // two.
    EXPECT_EQ(ChosenFixes(fixes).size(), 2U);
}

TEST(LineChanges, ShowEachChangedRunOfLinesBeforeAndAfter) {
    const std::string text = "\"1\" \"a\" \"b\n\"2\" \"c\" \"d\"\n\"3\" \"Sub\"\n{\n";
    const std::vector<LineChange> changes = LineChangesOf(text, FixesOf(text));
    ASSERT_EQ(changes.size(), 2U);
    EXPECT_EQ(changes[0],
              (LineChange{1, {"\"1\" \"a\" \"b\n"}, {"\"1\" \"a\" \"b\"\n"}, {"Close the quotation mark"}}));
    EXPECT_EQ(changes[1], (LineChange{5, {}, {"}\n"}, {"Add the missing }"}}));
}

TEST(UnifiedDiff, MarksALastLineWithoutABreakAndCountsEmptyRanges) {
    const std::string unended = "\"1\" \"a\" \"b\"\n\"2\" \"c\" \"d";
    EXPECT_EQ(UnifiedDiff(unended, LineChangesOf(unended, FixesOf(unended)), "a/m", "b/m"),
              "--- a/m\n+++ b/m\n@@ -1,2 +1,2 @@\n \"1\" \"a\" \"b\"\n-\"2\" \"c\" \"d\n\\ No newline at end "
              "of file\n"
              "+\"2\" \"c\" \"d\"\n\\ No newline at end of file\n");
    // Removing all three bytes of the byte order mark leaves an empty text, so the new range
    // counts 0,0.
    const std::string bomOnly = "\xEF\xBB\xBF";
    const std::vector<Fix> removeAll = {{Found("QV409"), 0, 3, "", true, ""}};
    EXPECT_EQ(UnifiedDiff(bomOnly, LineChangesOf(bomOnly, removeAll), "a/m", "b/m"),
              "--- a/m\n+++ b/m\n@@ -1,1 +0,0 @@\n-\xEF\xBB\xBF\n\\ No newline at end of file\n");
    // With no changes, the diff is empty, without even the file headers.
    EXPECT_EQ(UnifiedDiff("\"1\" \"a\" \"b\"\n", {}, "a/m", "b/m"), "");
}

// Every sure fix on the real menus keeps its promise, made all at once; the share of findings that carry a
// fix is printed for the record.
using FixesOnRealMenus = engine::testing::RealMenusTest;

// After all fixes are applied at once, every finding left must have been there before and not be
// claimed by a sure fix. Findings are matched by code and line in a multiset, so repeats on one
// line are counted one by one.
TEST_F(FixesOnRealMenus, KeepTheirPromiseAndTellTheirShare) {
    std::size_t findings = 0;
    std::size_t sure = 0;
    std::size_t suggested = 0;
    std::map<std::string, std::pair<int, int>> byCode; // code: findings, sure fixes
    for (const auto& menu : engine::testing::ReadRealMenus()) {
        const std::vector<TextFinding> before = FindingsOf(menu.bytes);
        const std::vector<Fix> fixes = FixesFor(menu.bytes, before);
        std::multiset<std::pair<std::string, std::int64_t>> left;
        for (const TextFinding& finding : FindingsOf(ApplyFixes(menu.bytes, fixes))) {
            left.insert({finding.code, finding.line});
        }
        std::multiset<std::pair<std::string, std::int64_t>> allowed;
        for (const TextFinding& finding : before) {
            allowed.insert({finding.code, finding.line});
            ++byCode[finding.code].first;
        }
        for (const Fix& fix : fixes) {
            if (fix.sure) {
                // Each sure fix takes away one allowed occurrence of its finding, and only one,
                // since the iterator overload of erase is used.
                allowed.erase(allowed.find({fix.finding.code, fix.finding.line}));
                ++byCode[fix.finding.code].second;
            }
            // The conditional picks which counter to increment by reference, so one statement
            // serves both totals.
            ++(fix.sure ? sure : suggested);
        }
        for (const auto& key : left) {
            EXPECT_GT(allowed.count(key), 0U) << menu.path << ": " << key.first << " at line " << key.second;
        }
        findings += before.size();
    }
    // The share is guarded against dividing by zero when no real menu has any findings.
    std::printf(
        "fix share on the real menus: %zu of %zu findings carry a sure fix (%.1f%%), %zu a suggestion\n",
        sure, findings,
        findings == 0 ? 0.0 : 100.0 * static_cast<double>(sure) / static_cast<double>(findings), suggested);
    for (const auto& [code, counts] : byCode) {
        std::printf("  %s: %d findings, %d with a sure fix\n", code.c_str(), counts.first, counts.second);
    }
}

} // namespace
} // namespace quorvel::engine::fixes
