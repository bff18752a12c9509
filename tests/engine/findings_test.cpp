// Findings beside the report: they never change it, they name exactly what it names, and each stands on a
// byte that breaks its rule. Checked over generated menus and the real ones.

#include "real_menus.h"
#include "report_capture.h"

#include "engine/rules/line_rules.h"
#include "engine/testing/menu_checker_access.h"
#include "engine/testing/scan_comparison.h"
#include "quorvel/findings.h"
#include "quorvel/menu_checker.h"
#include "quorvel/reading/text_mode_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

namespace quorvel::engine {
namespace {

namespace fs = std::filesystem;
using testing::ReportCapture;

class FindingCapture final : public FindingSink {
public:
    void finding(const Finding& finding) override { findings.push_back(finding); }
    std::vector<Finding> findings;
};

struct Run {
    std::string report;
    bool errorsFound;
    std::vector<Finding> findings;
};

Run CheckWithFindings(std::string_view bytes) {
    CheckState state;
    ReportCapture report;
    FindingCapture findings;
    const CheckOutcome outcome = MenuChecker(state, report, &findings).OnStartCheck("commandmenu.txt", bytes);
    return {report.report, outcome.errorsFound, findings.findings};
}

// The lines of the input as the scanner receives them.
std::vector<std::string> TranslatedLines(std::string_view bytes) {
    MemoryByteSource source(bytes);
    TextModeReader reader(source);
    std::string text;
    for (std::string_view block = reader.next(); !block.empty(); block = reader.next()) {
        text += block;
    }
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The (kind, line) of every block in a report, in order.
std::vector<std::pair<FindingKind, std::int64_t>> ReportedBlocks(const std::string& report) {
    static const std::pair<std::string_view, FindingKind> kHeaders[] = {
        {"\r\nERROR: Too few or too many quotation marks (\") on Line: ", FindingKind::QuoteCount},
        {"\r\nERROR: Text outside of quotation marks on Line: ", FindingKind::TextOutside},
        {"\r\nERROR: Text before quotation marks on Line: ", FindingKind::TextBefore},
    };
    std::vector<std::pair<FindingKind, std::int64_t>> blocks;
    for (std::size_t pos = report.find("\r\nERROR: "); pos != std::string::npos;
         pos = report.find("\r\nERROR: ", pos + 1)) {
        for (const auto& [header, kind] : kHeaders) {
            if (report.compare(pos, header.size(), header) == 0) {
                blocks.emplace_back(kind, std::stoll(report.substr(pos + header.size(), 12)));
            }
        }
    }
    return blocks;
}

// Everything a run's findings must agree with.
void ExpectFindingsAgree(std::string_view bytes) {
    SCOPED_TRACE(::testing::PrintToString(std::string(bytes)));
    const Run run = CheckWithFindings(bytes);
    EXPECT_EQ(run.report, testing::CheckBytes(bytes)) << "the findings changed the report";
    EXPECT_EQ(run.errorsFound, !run.findings.empty()) << "a failed check must say why, a clean one nothing";

    const std::vector<std::string> lines = TranslatedLines(bytes);
    const auto byteAt = [&](const Finding& f) -> int {
        if (f.line < 1 || static_cast<std::size_t>(f.line) > lines.size()) {
            return -1;
        }
        const std::string& line = lines[static_cast<std::size_t>(f.line - 1)];
        if (f.column < 1 || static_cast<std::size_t>(f.column) > line.size()) {
            return -1;
        }
        return static_cast<unsigned char>(line[static_cast<std::size_t>(f.column - 1)]);
    };

    std::vector<std::pair<FindingKind, std::int64_t>> lineFindings;
    bool bracketSeen = false;
    for (const Finding& f : run.findings) {
        const int c = byteAt(f);
        switch (f.kind) {
        case FindingKind::QuoteCount:
            EXPECT_EQ(c, '"') << "line " << f.line << " column " << f.column;
            break;
        case FindingKind::TextOutside:
        case FindingKind::TextBefore:
            EXPECT_TRUE(c >= 0 && !isNeutral(static_cast<unsigned char>(c)))
                << "line " << f.line << " column " << f.column;
            break;
        case FindingKind::MissingLeftBrace:
            EXPECT_EQ(c, '}') << "line " << f.line << " column " << f.column;
            break;
        case FindingKind::MissingRightBrace:
            EXPECT_EQ(c, '{') << "line " << f.line << " column " << f.column;
            break;
        case FindingKind::FileNotFound:
        case FindingKind::ReadFailed:
            ADD_FAILURE() << "bytes in memory are always there";
            break;
        }
        const bool isBracket =
            f.kind == FindingKind::MissingLeftBrace || f.kind == FindingKind::MissingRightBrace;
        EXPECT_FALSE(bracketSeen) << "the bracket finding comes last, and alone";
        bracketSeen = bracketSeen || isBracket;
        if (!isBracket) {
            lineFindings.emplace_back(f.kind, f.line);
        }
    }
    // Every block has its finding, in the same order; only a last line without a line feed, which the
    // report never names, may add findings after them.
    const auto blocks = ReportedBlocks(run.report);
    ASSERT_GE(lineFindings.size(), blocks.size());
    EXPECT_TRUE(std::equal(blocks.begin(), blocks.end(), lineFindings.begin()));
    for (std::size_t i = blocks.size(); i < lineFindings.size(); ++i) {
        EXPECT_EQ(lineFindings[i].second, static_cast<std::int64_t>(lines.size()));
    }
}

TEST(Findings, AgreeWithTheReportOverGeneratedMenus) {
    // Few byte values, so that every rule meets every other often; a fixed seed for a repeatable run.
    static constexpr char kAlphabet[] = {'"', '"', '"', ' ',  '\t', '/',  '/',
                                         '{', '}', 'x', '\n', '\n', '\r', '\0'};
    std::mt19937 random(20240611);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kAlphabet) - 1);
    std::uniform_int_distribution<std::size_t> length(0, 60);
    for (int i = 0; i < 1500; ++i) {
        std::string menu(length(random), ' ');
        for (char& c : menu) {
            c = kAlphabet[pick(random)];
        }
        ExpectFindingsAgree(menu);
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
}

using RealMenuFindings = testing::RealMenusTest;

TEST_F(RealMenuFindings, AgreeWithTheReportOverTheRealMenus) {
    for (const auto& [path, bytes] : testing::ReadRealMenus()) {
        ExpectFindingsAgree(bytes);

        // A file is read again to place a bracket finding; it must land where the bytes in memory put it.
        CheckState state;
        ReportCapture report;
        FindingCapture fromFile;
        MenuChecker(state, report, &fromFile).OnStartCheck(MenuFileNames{path.string(), "x"});
        EXPECT_EQ(fromFile.findings, CheckWithFindings(bytes).findings) << path;
    }
}

// A file of more than 2^31 lines, or with 2^32 '{', from a state that already counted that far: the report's
// line number wraps as its rules say, the findings and the bracket verdict count on in 64 bits.
TEST(Findings, CountPast32Bits) {
    for (ScanMode mode : {ScanMode::Fast, ScanMode::PerCharacter}) {
        SCOPED_TRACE(static_cast<int>(mode));
        CheckState state;
        state.g_lineNumber = std::numeric_limits<std::int32_t>::max();
        state.g_leftBraces = -1; // 2^32 - 1 counted
        ReportCapture report;
        FindingCapture findings;
        MenuChecker checker(state, report, &findings);
        MenuCheckerTestAccess::setTuning(checker, {mode});
        checker.OnStartCheck("m", "\"1\n\"1\n{\n");
        ASSERT_EQ(findings.findings.size(), 3u);
        EXPECT_EQ(findings.findings[0].line, 2147483647);
        EXPECT_EQ(findings.findings[1].line, 2147483648);
        EXPECT_EQ(findings.findings[2].kind, FindingKind::MissingRightBrace);
        EXPECT_NE(report.report.find("on Line: -2147483648\r\n"), std::string::npos) << report.report;
        EXPECT_NE(report.report.find("missing one or more Right }"), std::string::npos) << report.report;
    }
}

// Past the sixth quotation mark of a line nothing counts, a brace no more than a "//"; the brace a bracket
// finding names is the one the line rules counted, whichever way the scan took the line (whole lines by
// the fast scan, byte by byte by the per-character one).
TEST(Findings, BracesPastTheSixthQuotationMarkDoNotCount) {
    const struct {
        const char* menu;
        Finding bracket;
    } cases[] = {
        {"{\n{\n\"1\" \"2\" \"3\" \"4\" }\n", {FindingKind::MissingRightBrace, 2, 1}},
        {"\"1\" \"2\" \"3\" \"4\" {\n}\n", {FindingKind::MissingLeftBrace, 2, 1}},
        {"\"1\" \"2\" \"3\" \"4\" \"5\" }\n}\n", {FindingKind::MissingLeftBrace, 2, 1}},
        {"{\n\"1\" \"2\" \"3\" \"4\" \"5\" // }\n", {FindingKind::MissingRightBrace, 1, 1}},
        {"{\n{ \"1\" \"2\" \"3\" \"4\" \"\"\"\" } }\r\n", {FindingKind::MissingRightBrace, 2, 1}},
        {"{\n\"1\" \"2\" \"3\" }\n}\n}\n", {FindingKind::MissingLeftBrace, 3, 1}},
    };
    const ScanTuning tunings[] = {{ScanMode::PerCharacter, 0},
                                  {ScanMode::PerCharacter, 1},
                                  {ScanMode::Fast, 0},
                                  {ScanMode::Fast, 3},
                                  {ScanMode::Fast, 0, ByteKernel::Portable}};
    for (const auto& [menu, bracket] : cases) {
        for (const ScanTuning& tuning : tunings) {
            SCOPED_TRACE(::testing::Message()
                         << ::testing::PrintToString(std::string(menu)) << " mode "
                         << static_cast<int>(tuning.mode) << " block " << tuning.blockSize);
            const ScanResult result = scanForComparison(menu, tuning);
            ASSERT_FALSE(result.findings.empty());
            const Finding& found = result.findings.back();
            EXPECT_EQ(found.kind, bracket.kind);
            EXPECT_EQ(found.line, bracket.line);
            EXPECT_EQ(found.column, bracket.column);
        }
    }
}

TEST(Findings, CodesAndHelpIdsAreStable) {
    const std::pair<FindingKind, std::string_view> expected[] = {
        {FindingKind::QuoteCount, "QV101 quote-count"},
        {FindingKind::TextOutside, "QV102 text-outside"},
        {FindingKind::TextBefore, "QV103 text-before"},
        {FindingKind::MissingLeftBrace, "QV201 missing-left-brace"},
        {FindingKind::MissingRightBrace, "QV202 missing-right-brace"},
        {FindingKind::FileNotFound, "QV301 file-not-found"},
        {FindingKind::ReadFailed, "QV302 read-failed"},
    };
    for (const auto& [kind, codeAndId] : expected) {
        EXPECT_EQ(std::string(FindingCode(kind)) + " " + std::string(FindingHelpId(kind)), codeAndId);
        EXPECT_FALSE(FindingMessage(kind).empty());
    }
}

} // namespace
} // namespace quorvel::engine
