// The fast scan against the per-character scan: the same report and the same final state for the real menus
// and for tricky inputs, wherever the blocks of the input end and whichever byte classifier runs.

#include "engine/fast_path/line_run.h"
#include "engine/reading/line_text.h"
#include "engine/testing/menu_checker_access.h"
#include "engine/testing/scan_comparison.h"
#include "real_menus.h"
#include "report_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#if defined(__unix__)
#include <sys/resource.h>
#endif

namespace quorvel::engine {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr std::size_t kBlockSizes[] = {1, 2, 3, 7, 63, 64, 65, 100, 1000, 0};

std::vector<ByteKernel> AvailableKernels() {
    std::vector<ByteKernel> kernels;
    for (ByteKernel kernel : {ByteKernel::Portable, ByteKernel::Sse2, ByteKernel::Avx2}) {
        if (isKernelAvailable(kernel)) {
            kernels.push_back(kernel);
        }
    }
    return kernels;
}

// Every kernel at every block size gives what the per-character scan gives.
void ExpectSameAsPerCharacter(const std::string& bytes, const std::string& label) {
    ScanTuning perCharacter;
    perCharacter.mode = ScanMode::PerCharacter;
    const ScanResult expected = scanForComparison(bytes, perCharacter);
    for (ByteKernel kernel : AvailableKernels()) {
        for (std::size_t blockSize : kBlockSizes) {
            ScanTuning fast;
            fast.kernel = kernel;
            fast.blockSize = blockSize;
            const ScanResult actual = scanForComparison(bytes, fast);
            EXPECT_EQ(actual.report, expected.report)
                << label << ", kernel " << static_cast<int>(kernel) << ", block " << blockSize;
            EXPECT_EQ(actual.state, expected.state)
                << label << ", kernel " << static_cast<int>(kernel) << ", block " << blockSize;
            EXPECT_EQ(actual.refreshes, expected.refreshes) << label;
            EXPECT_EQ(actual.findings, expected.findings)
                << label << ", kernel " << static_cast<int>(kernel) << ", block " << blockSize;
        }
    }
}

struct Input {
    const char* name;
    std::string bytes;
};

void PrintTo(const Input& input, std::ostream* os) {
    *os << input.name;
}

class FastScan : public ::testing::TestWithParam<Input> {};

TEST_P(FastScan, MatchesThePerCharacterScan) {
    ExpectSameAsPerCharacter(GetParam().bytes, GetParam().name);
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// `opened` lines with a '{' and then `closed` with a '}', each brace after as many blanks as its line's
// number modulo 70, a quoted string before every third.
std::string openedAndClosed(int opened, int closed) {
    std::string out;
    for (int i = 0; i < opened + closed; ++i) {
        out += std::string(static_cast<std::size_t>(i % 70), i % 2 == 0 ? ' ' : '\t');
        out += i % 3 == 0 ? "\"1\" \"a b\" " : "";
        out += i < opened ? "{" : "}";
        out += i % 2 == 0 ? "\r\n" : "\n";
    }
    return out;
}

// A clean line of 70 bytes, so that lines and 64-byte chunks end in ever new places.
const std::string kCleanLine = "\t\t\"1\" \"Buy a weapon\"\t\"buy; menuselect 1\" // keep it {short}\r\n";

INSTANTIATE_TEST_SUITE_P(
    Tricky, FastScan,
    ::testing::Values(
        Input{"empty", ""}, Input{"one LF", "\n"}, Input{"clean CR LF menu", Repeat(kCleanLine, 40)},
        Input{"broken line among clean ones",
              Repeat(kCleanLine, 20) + "\"1\" \"x\n" + Repeat(kCleanLine, 20)},
        Input{"previous line of an error is a clean line with tabs before its first string",
              Repeat(kCleanLine, 3) + "\t {\t// a\tb\r\nx \"1\"\r\n"},
        Input{"tabs in a comment at count 0 of the previous line", "\t// \"a\tb\n\"1\" y \"a\"\n"},
        Input{"comment with an odd number of quotation marks",
              Repeat("\"1\" // it's \"odd\n\"2\" \"a\"\n", 30)},
        Input{"slashes inside strings and at count 8",
              Repeat("\"1\" \"a//b\" \"c\"\n\"1\" \"2\" \"3\" \"4\" // x\n", 20)},
        Input{"more than six quotation marks on one long line",
              std::string(100, ' ') + Repeat("\"a\" ", 4) + "\n"},
        Input{"six quotation marks spread over chunks", std::string(60, '\t') + "\"1\"" +
                                                            std::string(70, ' ') + "\"2\"" +
                                                            std::string(70, '\t') + "\"3\"\n"},
        Input{"braces: close after close across lines and chunks",
              Repeat("{\n\"1\" \"a\"\n{\n}\n}\n", 20) + std::string(64, ' ') + "}\n}\n{\n"},
        Input{"quotation mark in a comment does not clear close after close", "{\n}\n}\n// \"x\n"},
        Input{"braces inside strings", Repeat("\"1\" \"{a}\" \"}\"\n", 30)},
        Input{"modifier words", Repeat("CUSTOM \"1\" \"a\"\nMAP de_dust \"2\" \"b\"\nTEAM \"3\"\n", 15)},
        Input{"NUL in clean and broken lines", Repeat("\"a\0b\" \"c\"\n\"1\" \0 \"a\"\n"s, 20)},
        Input{"lone CRs and CR at block ends", Repeat("\"1\"\r\"a\" \r\r\n", 25) + "\r"},
        Input{"CR-only line ends", Repeat("\"1\" \"a\"\r", 50)},
        Input{"0x1A in mid-file", Repeat(kCleanLine, 5) + "\"1\" \"a\x1A\"\n" + Repeat(kCleanLine, 5)},
        Input{"0x1A in a string of a clean-looking line", Repeat(kCleanLine, 2) + "\"\x1A\"\n"},
        Input{"last line without LF", Repeat(kCleanLine, 4) + "\"1\" \"unfinished"},
        Input{"last line without LF with stray text", Repeat(kCleanLine, 4) + "junk"},
        Input{"a line longer than the blocks",
              std::string(3000, ' ') + "\"1\" \"" + std::string(3000, 'x') + "\"\n\"1\" x\n"},
        Input{"high bytes outside and inside strings", Repeat("\"\xE9\" \xE9\n\"1\" \"\xFF\"\n", 20)},
        Input{"only braces and blanks", Repeat(" {\t}\t{ }\n", 40)},
        // Lines proven ahead of the scan, without the brace history before them, joined to it later.
        Input{"brace history carried into lines proven ahead",
              Repeat("}\n{\n}\n}\n// \"x\n}\n\"1\" \"a\"\n}\n\t}\n{\n", 25)},
        Input{"close after close kept through lines proven ahead without quotation marks",
              "}\n}\n" + Repeat("{\n  \n// \"c\n", 40)},
        // Long runs of bytes that change nothing but the line, taken at once, in every state that has them.
        Input{"long runs in a comment, a string, past six quotation marks and in stray text",
              "\t// " + Repeat("a\tb ", 40) + "\"\n\"1\" \"" + Repeat("x\ty", 30) + "\" \"" +
                  std::string(40, 'z') + "\n\"1\" \"2\" \"3\" \"4\"" + Repeat("q\0\t\"r", 20) + "\n" +
                  std::string(40, 'w') + " " + std::string(40, '\0') + " \"1\"\n\"1\" " + Repeat("v\0", 30) +
                  " \"a\"\n" + "TEAM" + std::string(40, '7') + " \"1\"\nMAP " + std::string(40, 'd') +
                  " \"1\"\n" + "MAP " + std::string(40, 'd') + " e\"1\"\n"},
        Input{"the rest of a line past six quotation marks, taken at once",
              Repeat("\"1\" \"2\" \"3\" \"4\"" + Repeat("\"x\"\t{ } // \"y", 40) + "\0"s +
                         Repeat("a\"b\t", 30) + "\r\n\"1\" x\n}\n",
                     3)},
        Input{"long runs of blanks in the lead, between the strings, after them and before a comment",
              std::string(40, ' ') + "TEAM1" + std::string(40, '\t') + "\"1\"" + std::string(40, ' ') +
                  "\"a\"" + Repeat(" \t", 30) + "\"c\"" + std::string(50, ' ') + "x\n" + Repeat("\t ", 25) +
                  "{" + std::string(30, ' ') + "//" + std::string(30, ' ') + "\n" + "CUSTOM" +
                  std::string(20, ' ') + "x" + std::string(20, '\t') + "\"1\"\n" + std::string(70, ' ') +
                  "\n"},
        Input{"a NUL early in a line longer than the blocks",
              "x\0" + std::string(3000, ' ') + "\"1\" y \"a\ny\n"},
        // Where a bracket finding stands: open braces kept as runs of evenly spaced places.
        Input{"unclosed braces nested on one line, one per line and unevenly",
              Repeat("{", 70) + "\n" + Repeat("{\n", 30) + Repeat(" {\t{\n", 9) + Repeat("}\n", 100)},
        Input{"too many closing braces, first one below zero in a clean run",
              Repeat(kCleanLine, 3) + "{\n}\n\"1\" \"a\" }\n" + Repeat(kCleanLine, 3) + "}\n\"1\"\n"},
        // Braces of clean lines are placed from the scan's own bit masks, in runs proven on either thread:
        // the brace that a finding names moves through every column of a 64-byte chunk and of a block.
        Input{"open brace left at depth 40 of 100, in clean lines of every length", openedAndClosed(100, 60)},
        Input{"first brace below zero in clean lines of every length, then balanced ones",
              Repeat(kCleanLine, 2) + openedAndClosed(50, 51) + Repeat("{\n\"1\" \"b\" }\n", 30)},
        Input{"braces after a comment with a quotation mark and in strings, one left open",
              Repeat("\"1\" \"{\" // \" {\n{ \"2\" \"}\"\t}\r\n", 40) + "{\n" + Repeat(" {\"a\"}\n", 30)},
        Input{"a brace left open on a line longer than the blocks, after one in a string and a pair",
              Repeat(kCleanLine, 2) + std::string(3000, '\t') + "\"1\" \"{\" {" + std::string(3000, ' ') +
                  "}{ // {\r\n" + Repeat(kCleanLine, 3)},
        // More braces than one run keeps marks for: their lines are read again.
        Input{"a block of little but braces",
              Repeat("{\n", 6000) + Repeat("}\r\n", 5000) + Repeat(" {\n", 500)}));

class FindingList final : public FindingSink {
public:
    void finding(const Finding& finding) override { findings.push_back(finding); }
    std::vector<Finding> findings;
};

// A file is read ahead on a helper thread, many blocks at a time: the run over it must still see every
// block once and in order, also where the helper waits for free room and is woken again.
TEST(FastScanOfAFile, MatchesThePerCharacterScanOfItsBytes) {
    std::string bytes;
    for (int i = 0; bytes.size() < 5 * 1024 * 1024; ++i) {
        bytes += kCleanLine;
        if (i % 89 == 0) {
            // One more '{' than '}' each time: the bracket finding names a brace near the end, placed from
            // blocks proven on the helper.
            bytes += i % 2 == 0 ? "}\r\n}\r\n" : "{\r\n{ {\r\n";
        }
        if (i % 97 == 0) {
            bytes += std::to_string(i) + " \"" + std::to_string(i) + "\"\r\n";
        }
    }

    const quorvel::test::TempFolder folder;
    const fs::path path = folder.write("commandmenu.txt", bytes);

    CheckState fastState;
    testing::ReportCapture fast;
    FindingList fastFindings;
    MenuChecker(fastState, fast, &fastFindings).OnStartCheck(MenuFileNames{path.string(), "commandmenu.txt"});

    CheckState perCharacterState;
    testing::ReportCapture perCharacter;
    FindingList perCharacterFindings;
    MenuChecker perCharacterChecker(perCharacterState, perCharacter, &perCharacterFindings);
    MenuCheckerTestAccess::setTuning(perCharacterChecker, {ScanMode::PerCharacter});
    perCharacterChecker.OnStartCheck("commandmenu.txt", bytes);
    EXPECT_EQ(fast.report.size(), perCharacter.report.size());
    EXPECT_TRUE(fast.report == perCharacter.report);
    EXPECT_EQ(fast.refreshes, perCharacter.refreshes);
    EXPECT_EQ(fastFindings.findings, perCharacterFindings.findings);
}

// Where the text of a line is kept past its first MiB: in a temporary file, in memory when there is no
// temporary folder, and back in memory when the file system stops taking the file half-way.
enum class LineStorage { TemporaryFile, NoTemporaryFolder, FileSizeLimit };

class LineStorageScope {
public:
    explicit LineStorageScope([[maybe_unused]] LineStorage storage) {
#if defined(__unix__)
        if (const char* folder = std::getenv("TMPDIR")) {
            m_tmpdir = folder;
        }
        if (storage == LineStorage::NoTemporaryFolder) {
            ::setenv("TMPDIR", "/nonexistent/quorvel-test", 1);
        }
        if (storage == LineStorage::FileSizeLimit) {
            std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead
            ::getrlimit(RLIMIT_FSIZE, &m_limit);
            rlimit smaller = m_limit;
            smaller.rlim_cur = 3 * 128 * 1024; // the second write of the temporary file goes in part
            ::setrlimit(RLIMIT_FSIZE, &smaller);
        }
#endif
    }
    ~LineStorageScope() {
#if defined(__unix__)
        if (m_tmpdir) {
            ::setenv("TMPDIR", m_tmpdir->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
        if (m_limit.rlim_max != 0) {
            ::setrlimit(RLIMIT_FSIZE, &m_limit);
        }
#endif
    }
    LineStorageScope(const LineStorageScope&) = delete;
    LineStorageScope& operator=(const LineStorageScope&) = delete;

private:
#if defined(__unix__)
    std::optional<std::string> m_tmpdir;
    rlimit m_limit{};
#endif
};

// The state with only the heads of its lines: the rest may be in memory, in a file, or left in the input.
CheckState lineHeads(CheckState state) {
    state.g_curLine.resize(std::min(state.g_curLine.size(), kLineHeadBytes));
    state.g_prevLine.resize(std::min(state.g_prevLine.size(), kLineHeadBytes));
    return state;
}

// Lines of several MiB are shown whole as the line of a block and as the previous line, with tabs at count
// 0 as spaces and cut at a NUL also past their first MiB, and kept as the unended last line, the same by
// both scans and wherever their text is kept; the report shows them piece by piece.
TEST(FastScanOfLongLines, ShowsThemWholeWhereverTheyAreKept) {
    const std::string body = Repeat("\"1\" \"a\tb\"\r{ x }\t", 100000); // 1.8 MB, lone CRs
    const struct {
        const char* name;
        std::string bytes;
    } inputs[] = {
        {"previous line, a comment at count 0", "\t//" + body + "\r\n\"1\" y \"a\"\r\n"},
        {"line of a block, stray text at count 2", "\"1\" x" + body + "\n"},
        {"line of a block and then previous line, text before", "z\t" + body + "\nw \"1\"\n"},
        {"cut at a NUL after its first MiB", "\t//" + body.substr(0, 5 << 18) + "\0"s + body + "\n\"1\n"},
        {"unended last line, past a short broken one", "\"1\n// " + body},
    };
    std::string spaced = body;
    std::replace(spaced.begin(), spaced.end(), '\t', ' ');
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.name);
        ScanTuning perCharacter;
        perCharacter.mode = ScanMode::PerCharacter;
        std::optional<ScanResult> expected;
        {
            const LineStorageScope inMemory(LineStorage::NoTemporaryFolder);
            expected = scanForComparison(input.bytes, perCharacter);
        }
        for (const LineStorage storage :
             {LineStorage::TemporaryFile, LineStorage::NoTemporaryFolder, LineStorage::FileSizeLimit}) {
            SCOPED_TRACE(static_cast<int>(storage));
            const LineStorageScope scope(storage);
            const ScanResult kept = scanForComparison(input.bytes, perCharacter);
            EXPECT_TRUE(kept.report == expected->report);
            for (const std::size_t blockSize : {std::size_t{0}, std::size_t{1000}}) {
                ScanTuning fast;
                fast.blockSize = blockSize;
                const ScanResult actual = scanForComparison(input.bytes, fast);
                EXPECT_EQ(actual.report.size(), kept.report.size()) << "block " << blockSize;
                EXPECT_TRUE(actual.report == kept.report) << "block " << blockSize;
                EXPECT_TRUE(lineHeads(actual.state) == lineHeads(kept.state)) << "block " << blockSize;
                EXPECT_EQ(actual.refreshes, kept.refreshes);
                EXPECT_EQ(actual.findings, kept.findings);
            }
        }
    }
    // From a file by its name, the rest of a shown line is read there again.
    const quorvel::test::TempFolder folder;
    const fs::path path = folder.path() / "commandmenu.txt";
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.name);
        std::ofstream(path, std::ios::binary) << input.bytes;
        CheckState state;
        testing::ReportCapture fromFile;
        const CheckOutcome outcome =
            MenuChecker(state, fromFile).OnStartCheck(MenuFileNames{path.string(), "commandmenu.txt"});
        EXPECT_EQ(outcome.readError, 0);
        EXPECT_TRUE(fromFile.report == std::string(testing::kHeader) +
                                           scanForComparison(input.bytes, {ScanMode::PerCharacter}).report);
    }
    // The text itself, not only the same one each way.
    const std::string shown = scanForComparison(inputs[0].bytes, {}).report;
    EXPECT_NE(shown.find("Previous Line: \t //" + spaced + "\r\nLine 2 >>>: \t\"1\" y \"a\"\r\n"),
              std::string::npos);
}

// An input that can be read again, but is shorter by then (a file cut while it was checked): it changed.
class ShortenedInput final : public ByteSource {
public:
    explicit ShortenedInput(std::string_view bytes) : m_bytes(bytes) {}
    std::size_t read(char* buffer, std::size_t capacity) override { return m_bytes.read(buffer, capacity); }
    bool canReadAgain() const override { return true; }
    std::int64_t readAgain(std::uint64_t, char*, std::size_t) const override { return 0; }

private:
    MemoryByteSource m_bytes;
};

// The rest of a shown line that cannot be read again: the block shows what there is, and the run fails as
// on any read failure instead of passing a report with a line cut short.
TEST(FastScanOfLongLines, FailsWhenTheRestOfAShownLineCannotBeReadAgain) {
    const std::string line = "\"1\" x" + std::string(3 * kLineHeadBytes, 'y') + "\n";
    ShortenedInput input(line);
    CheckState state;
    testing::ReportCapture report;
    const CheckOutcome outcome = MenuChecker(state, report).OnStartCheck("commandmenu.txt", input);
    EXPECT_EQ(outcome.readError, kInputChanged);
    EXPECT_NE(report.report.find(line.substr(0, kLineHeadBytes) + "\r\n"), std::string::npos);
}

// A file's reads, with the threads that made them.
class ThreadRecordingSource final : public ByteSource {
public:
    explicit ThreadRecordingSource(const std::string& path) : m_file(path) {}
    std::size_t read(char* buffer, std::size_t capacity) override {
        {
            const std::lock_guard lock(m_mutex);
            m_readers.insert(std::this_thread::get_id());
        }
        return m_file.read(buffer, capacity);
    }
    bool worthReadingAhead() const override { return m_file.worthReadingAhead(); }
    std::optional<std::uint64_t> knownSize() const override { return m_file.knownSize(); }
    bool readOnlyBy(std::thread::id id) const { return m_readers == std::set<std::thread::id>{id}; }

private:
    FileByteSource m_file;
    std::mutex m_mutex;
    std::set<std::thread::id> m_readers;
};

// Editors check a file on every save and CI checks thousands: a file that fits in one block is read on the
// caller's thread, without starting a helper; a larger one is still read ahead.
TEST(FastScanOfAFile, ReadsASmallFileWithoutAHelperThread) {
    const quorvel::test::TempFolder folder;
    const fs::path path = folder.path() / "commandmenu.txt";
    // Also when the run is followed, as by the game's reading of the same bytes in `-f gcc`.
    class Tap final : public ByteTap {
    public:
        void take(std::string_view) override {}
    } tap;
    for (ByteTap* const followedBy : {static_cast<ByteTap*>(nullptr), static_cast<ByteTap*>(&tap)}) {
        for (const std::size_t lines : {std::size_t{1}, std::size_t{10000}}) {
            SCOPED_TRACE(lines);
            std::ofstream(path, std::ios::binary) << Repeat(kCleanLine, static_cast<int>(lines));
            ThreadRecordingSource source(path.string());
            CheckState state;
            testing::ReportCapture report;
            ScanOptions options;
            options.tap = followedBy;
            MenuChecker(state, report, nullptr, options)
                .OnStartCheck("commandmenu.txt", static_cast<ByteSource&>(source));
            EXPECT_EQ(source.readOnlyBy(std::this_thread::get_id()), lines == 1) << (followedBy != nullptr);
        }
    }
}

using RealMenuFiles = testing::RealMenusTest;

TEST_F(RealMenuFiles, FastScanMatchesThePerCharacterScan) {
    const auto menus = testing::ReadRealMenus();
    for (const auto& [path, bytes] : menus) {
        ExpectSameAsPerCharacter(bytes, path.filename().string());
    }
    EXPECT_GT(menus.size(), 0u);
}

} // namespace
} // namespace quorvel::engine
