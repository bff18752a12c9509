// Whole check runs: the report byte for byte, files on disk, state between runs, and the real menus.

#include "real_menus.h"
#include "report_capture.h"

#include "engine/testing/menu_checker_access.h"
#include "quorvel/menu_checker.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace quorvel::engine {
namespace {

using testing::CheckBytes;
using testing::kHeader;
using testing::kNoErrors;
using testing::ReportCapture;
namespace fs = std::filesystem;

// The rule of 75 hyphens that follows the quotation-mark error heading in the worked example's
// report below.
const std::string kHyphens75(75, '-');

using quorvel::test::TempFolder;
using quorvel::test::WriteFile;

TEST(CheckRun, WorkedExampleByteForByte) {
    const std::string menu = "\"1\" \"Chat\"\r\n{\r\n\t\"1\" \"Hello\" \"say hello\r\n";
    const std::string expected =
        std::string(kHeader) + "\r\nERROR: Too few or too many quotation marks (\") on Line: 3\r\n" +
        kHyphens75 +
        "\r\nPrevious Line: \t{\r\nLine 3 >>>: \t \"1\" \"Hello\" \"say hello\r\n"
        "\r\nERROR: You are missing one or more Right } curly brackets or you have too many Left { curly "
        "brackets..\r\nYou will have to determine where the missing bracket goes.\r\n\r\nSee the "
        "Help/Readme.html for more information.";
    EXPECT_EQ(CheckBytes(menu), expected);
}

// A menu with balanced braces and two or three strings per line gives only the header and the
// no-errors line.
TEST(CheckRun, CleanFileIsHeaderAndFinalLine) {
    EXPECT_EQ(CheckBytes("\"1\" \"Chat\"\n{\n\t\"1\" \"Hi\" \"say hi\"\n}\n"),
              std::string(kHeader) + std::string(kNoErrors));
}

TEST(CheckRun, EveryBlockKindIsWrittenExactly) {
    const std::string report = CheckBytes("x \"1\" y \"a\"\n\"1\" \"a\" z\n");
    const std::string expected =
        std::string(kHeader) + "\r\nERROR: Text outside of quotation marks on Line: 1\r\n" +
        std::string(66, '-') + "\r\nPrevious Line: \t\r\nLine 1 >>>: \tx \"1\" y \"a\"\r\n" +
        "\r\nERROR: Text before quotation marks on Line: 1\r\n" + std::string(60, '-') +
        "\r\nPrevious Line: \t\r\nLine 1 >>>: \tx \"1\" y \"a\"\r\n" +
        "\r\nERROR: Text outside of quotation marks on Line: 2\r\n" + std::string(66, '-') +
        "\r\nPrevious Line: \tx \"1\" y \"a\"\r\nLine 2 >>>: \t\"1\" \"a\" z\r\n";
    EXPECT_EQ(report, expected);
}

TEST(CheckRun, LineTextsShowTabsAtCountZeroAsSpacesAndEndBeforeNul) {
    using namespace std::string_literals;
    const std::string report = CheckBytes("\t{\t// a\tb\n\"1\"\t\0\t\"a\n\"1\"\n\"x\n"s);
    EXPECT_NE(report.find("Line 2 >>>: \t\"1\"\t\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Previous Line: \t { // a b\r\nLine 2"), std::string::npos) << report;
    // The line with the NUL became the previous line of line 3 cut at the NUL as well.
    EXPECT_NE(report.find("Previous Line: \t\"1\"\r\nLine 4"), std::string::npos) << report;
}

TEST(CheckRun, LfAndCrLfLineEndsGiveTheSameReport) {
    // The input has stray text, trailing text, an extra '}' and a broken last line, so most kinds
    // of block appear.
    const std::string lf = "\"1\" \"Chat\"\n{\n\tx \"1\" \"Hi\"\n\t\"2\" \"a\" b\n}\n}\n\"3\n";
    std::string crlf;
    for (char c : lf) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    EXPECT_EQ(CheckBytes(crlf), CheckBytes(lf));
}

// One checker and one state serve two runs over the same file.
TEST(CheckRun, TwoRunsInARowWriteTheSameReportAndRestoreTheStartState) {
    TempFolder folder;
    WriteFile(folder.path() / "commandmenu.txt", "\"a\n\"1\" \"b\"\n{\n}\n}\n");
    MenuFileNames names;
    names.g_menuPath = (folder.path() / "commandmenu.txt").string();

    CheckState state;
    ReportCapture capture;
    MenuChecker checker(state, capture);
    checker.OnStartCheck(names);
    // After a run the shared state equals a default-constructed one, so a later run starts from
    // scratch.
    EXPECT_EQ(state, CheckState{});
    const std::string first = capture.report;
    checker.OnStartCheck(names);
    // The second run's report equals the first, so reports do not pile up in the capture.
    EXPECT_EQ(capture.report, first);
    // The first line is the broken one, and its previous line is empty.
    EXPECT_NE(first.find("Previous Line: \t\r\nLine 1 >>>"), std::string::npos) << first;
}

TEST(CheckRun, MissingFileAndFolderGiveTheMissingFileTexts) {
    TempFolder folder;
    // A folder under a file's name must be reported like a missing file.
    fs::create_directory(folder.path() / "folder.txt");
    const std::string missingTexts =
        "\r\nERROR: Cannot find the commandmenu.txt file"
        "\r\n\r\nEither place this Quorvel in the same folder your hack is installed in -OR-"
        "\r\nSelect the menu you want to check by clicking File/Select Menu to Check";

    for (const char* name : {"absent.txt", "folder.txt"}) {
        // The second name is the one the report shows after "Checking".
        MenuFileNames names{(folder.path() / name).string(), name};
        CheckState state;
        ReportCapture capture;
        const CheckOutcome outcome = MenuChecker(state, capture).OnStartCheck(names);
        EXPECT_EQ(capture.report, "Checking " + std::string(name) + " . . .\r\n\r\n" + missingTexts) << name;
        EXPECT_FALSE(outcome.fileOpened);
        EXPECT_TRUE(outcome.errorsFound);
        EXPECT_EQ(state, CheckState{});

        // The next run over a real file reports normally.
        WriteFile(folder.path() / "menu.txt", "\"1\" \"a\"\n");
        // The same state object is reused, so this shows that a failed open leaves nothing behind
        // for the next run.
        MenuChecker(state, capture).OnStartCheck({(folder.path() / "menu.txt").string(), "menu.txt"});
        EXPECT_EQ(capture.report, "Checking menu.txt . . .\r\n\r\n" + std::string(kNoErrors));
    }
}

TEST(CheckRun, FileOnDiskMatchesTheSameBytesInMemory) {
    TempFolder folder;
    // Lone CRs, a CR before CR LF and a 0x1A byte must reach the checker unchanged when read from
    // disk.
    const std::string menu = "\"1\" \"a\"\r\nx\r\n{\r\n\"2\r\r\n\x1A}\r\n";
    WriteFile(folder.path() / "commandmenu.txt", menu);
    CheckState state;
    ReportCapture capture;
    MenuChecker(state, capture)
        .OnStartCheck({(folder.path() / "commandmenu.txt").string(), "commandmenu.txt"});
    EXPECT_EQ(capture.report, CheckBytes(menu));
}

// A device that fails a read after its first bytes and, asked again, would go on as if nothing happened
// (as a disk or a network file may after a transient error): what follows the failure must never be read.
class FailingDevice final : public ByteSource {
public:
    FailingDevice(std::string before, std::string after, bool readAhead)
        : m_before(std::move(before)), m_after(std::move(after)), m_readAhead(readAhead) {}
    // Serves m_before in pieces of at most `capacity` bytes. The first call after it runs dry
    // returns 0 and marks the failure, and every later call serves m_after.
    std::size_t read(char* buffer, std::size_t capacity) override {
        std::string& rest = m_failed ? m_after : m_before;
        if (!m_failed && rest.empty()) {
            m_failed = true;
            return 0;
        }
        const std::size_t count = std::min(capacity, rest.size());
        rest.copy(buffer, count);
        rest.erase(0, count);
        return count;
    }
    bool worthReadingAhead() const override { return m_readAhead; }
    // EIO only once the failing read has happened.
    int readError() const override { return m_failed ? EIO : 0; }

private:
    std::string m_before;
    std::string m_after;
    bool m_readAhead;
    bool m_failed = false;
};

TEST(CheckRun, ReadFailureEndsTheInputAndIsReported) {
    // The 300000 blanks make `before` span many reads. `after` would close the brace and add a
    // broken line, so any byte of it read would change the report.
    const std::string before = "\"1\" \"a\"\n{\n\"2\" x \"b\"\n" + std::string(300000, ' ') + "\n";
    const std::string after = "}\n\"3\n";
    for (const ScanMode mode : {ScanMode::Fast, ScanMode::PerCharacter}) {
        for (const bool readAhead : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << "mode " << static_cast<int>(mode) << ", read ahead " << readAhead);
            FailingDevice device(before, after, readAhead);
            CheckState state;
            ReportCapture capture;
            MenuChecker checker(state, capture);
            MenuCheckerTestAccess::setTuning(checker, {mode});
            const CheckOutcome outcome = checker.OnStartCheck("commandmenu.txt", device);
            EXPECT_EQ(outcome.readError, EIO);
            // The report equals that of `before` alone in both scan modes, with and without
            // reading ahead.
            EXPECT_EQ(capture.report, CheckBytes(before));
        }
    }
}

// A stream whose file the system no longer has: the read fails in the system, and the file source says so
// instead of taking it for the end of an empty file.
TEST(CheckRun, FileReadFailureIsNotTheEndOfTheFile) {
    TempFolder folder;
    const fs::path path = folder.path() / "commandmenu.txt";
    WriteFile(path, "\"1\" \"a\"\n");
    // The stream is opened first so that closing its descriptor underneath makes the next read
    // fail in the system.
    std::FILE* stream = std::fopen(path.string().c_str(), "rb");
    ASSERT_NE(stream, nullptr);
#ifdef _WIN32
    _close(_fileno(stream));
#else
    close(fileno(stream));
#endif
    FileByteSource source(stream);
    char buffer[16];
    // The read gives no bytes, yet readError tells this apart from an empty file.
    EXPECT_EQ(source.read(buffer, sizeof buffer), 0u);
    EXPECT_NE(source.readError(), 0);

    CheckState state;
    ReportCapture capture;
    const CheckOutcome outcome = MenuChecker(state, capture).OnStartCheck("commandmenu.txt", source);
    EXPECT_NE(outcome.readError, 0);
    // The descriptor is already closed, so this call fails.
    std::fclose(stream); // fails, as its file is gone; the stream's memory is freed all the same
}

using RealMenus = testing::RealMenusTest;

TEST_F(RealMenus, CheckWithoutFaultAndAgreeForLfAndCrLf) {
    const auto menus = testing::ReadRealMenus();
    for (const auto& [path, bytes] : menus) {
        std::string lf;
        std::string crlf;
        // A CR before an LF is dropped from both copies, so lone CRs stay in all three versions.
        // `crlf` then puts a CR before every LF.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                continue;
            }
            lf += bytes[i];
            crlf += bytes[i] == '\n' ? std::string("\r\n") : std::string(1, bytes[i]);
        }
        const std::string report = CheckBytes(bytes);
        EXPECT_TRUE(report.starts_with(kHeader)) << path;
        EXPECT_EQ(CheckBytes(lf), report) << path;
        // The original bytes, the LF-only copy and the CR LF copy must give the same report.
        EXPECT_EQ(CheckBytes(crlf), report) << path;
    }
    // Keeps the loop from passing with no real menus found.
    EXPECT_GT(menus.size(), 0u);
}

} // namespace
} // namespace quorvel::engine
