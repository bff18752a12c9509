#include "run_capture.h"

#include "cli/quorvel_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#ifndef _WIN32
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#endif

namespace quorvel::cli {
namespace {

namespace fs = std::filesystem;

using testing::Check;
using testing::CheckResult;

class QuorvelCheck : public testing::FolderTest {};

TEST_F(QuorvelCheck, ExitStatusFollowsTheReport) {
    const std::string clean = Write("sub folder/clean.txt", "\"1\" \"a\"\n");
    const std::string broken = Write("broken.txt", "\"1\" \"a\n");
    const std::string missing = (m_folder / "missing.txt").string();

    const CheckResult cleanRun = Check({clean});
    EXPECT_EQ(cleanRun.status, kExitClean);
    EXPECT_EQ(cleanRun.out, "Checking clean.txt . . .\r\n\r\n\r\nNo errors found.");
    EXPECT_EQ(cleanRun.err, "");

    const CheckResult brokenRun = Check({broken});
    EXPECT_EQ(brokenRun.status, kExitFindings);
    EXPECT_TRUE(brokenRun.out.starts_with("Checking broken.txt . . .\r\n\r\n\r\nERROR: Too few"))
        << brokenRun.out;

    const CheckResult missingRun = Check({missing});
    EXPECT_EQ(missingRun.status, kExitUnreadable);
    EXPECT_NE(missingRun.out.find("ERROR: Cannot find the commandmenu.txt file"), std::string::npos);
    EXPECT_EQ(Check({m_folder.string()}).status, kExitUnreadable);
}

TEST_F(QuorvelCheck, NameReplacesTheFileNameInTheHeader) {
    const std::string file = Write("menu.txt", "\"1\" \"a\"\n");
    EXPECT_TRUE(Check({"--name", "commandmenu.txt", file}).out.starts_with("Checking commandmenu.txt . . ."));
    EXPECT_TRUE(Check({file, "--name=x y.txt"}).out.starts_with("Checking x y.txt . . ."));
    EXPECT_TRUE(Check({"--", "--name"}).out.starts_with("Checking --name . . ."));
}

TEST_F(QuorvelCheck, BadUsageSaysWhatAndPointsToHelp) {
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--frobnicate"},
                                                      {"--name"},
                                                      {"--name", "", "a.txt"},
                                                      {"--name=", "a.txt"},
                                                      {"--name", "x", "a.txt", "b.txt"},
                                                      {"-f"},
                                                      {"-f", "xml"},
                                                      {"--format="},
                                                      {"--color=sometimes"},
                                                      {"-", "-"},
                                                      {"-hx"},
                                                      {"-Vf"},
                                                      {"--fix", "-f", "diff", "a.txt"},
                                                      {"--fix", "-"},
                                                      {"--no-backup", "a.txt"},
                                                      {"--encoding=latin-9"},
                                                      {"--encoding"},
                                                      {"--encoding=gbk", "-f", "diff", "a.txt"}}) {
        const CheckResult run = Check(arguments);
        EXPECT_EQ(run.status, kExitBadUsage);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with("quorvel-check: ")) << run.err;
        // One line that says what is wrong, one that points to the help.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
        EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
    }
}

struct EncodedOutput {
    std::vector<std::string> arguments;
    std::string expected; // UTF-8
};

// --encoding: the menu's texts come out in UTF-8 in every format that prints them, the checker's own text
// stays; --encoding=auto finds the code page as the window does, on standard input too; without the
// option the menu's bytes are printed as they are.
TEST_F(QuorvelCheck, EncodingConvertsTheMenuTextsPrinted) {
    // Бросить in Windows-1251: in a line that breaks a rule, in a finding of the game's reading and in its
    // tree.
    const std::string russian =
        Write("ru.txt", "\"1\" \"a\" \"say hi\"\n\"2\" \"\xC1\xF0\xEE\xF1\xE8\xF2\xFC \n{\n\"3\" "
                        "\"\xC1\xF0\xEE\xF1\xE8\xF2\xFC\" \"x\"\n");
    const std::string word = "\xD0\x91\xD1\x80\xD0\xBE\xD1\x81\xD0\xB8\xD1\x82\xD1\x8C";
    const EncodedOutput outputs[] = {
        {{"--encoding=windows-1251", russian}, "Checking ru.txt . . .\r\n\r\n\r\nERROR: Too few"},
        {{"--encoding=windows-1251", russian}, "Line 2 >>>: \t\"2\" \"" + word + " "},
        {{"--encoding=CP1251", "-f", "gcc", russian}, "text \"" + word + " \\n{\\n\""},
        {{"--encoding=windows-1251", "-f", "json", russian}, "text \\\"" + word + " \\\\n{\\\\n\\\""},
        {{"--encoding=windows-1251", "-f", "sarif", russian}, "text \\\"" + word + " \\\\n{\\\\n\\\""},
        {{"--encoding=windows-1251", "--tree", russian}, "\"" + word + "\" \"x\""},
        {{"--encoding=koi8-r", "-f", "gcc", russian}, "text \"\xD0\xB0\xD0\x9F\xD0\x9D\xD0\xAF"},
        {{"-f", "gcc", russian}, "text \"\xC1\xF0\xEE\xF1\xE8\xF2\xFC \\n"},
    };
    for (const EncodedOutput& output : outputs) {
        const CheckResult run = Check(output.arguments);
        EXPECT_NE(run.out.find(output.expected), std::string::npos) << output.arguments[0] << "\n" << run.out;
    }
    std::ifstream gbkFile(QUORVEL_SOURCE_DIR "/tests/data/code_pages/gbk.txt", std::ios::binary);
    const std::string gbk((std::istreambuf_iterator<char>(gbkFile)), std::istreambuf_iterator<char>());
    const CheckResult detected = Check({"--encoding=auto", "--tree", "-"}, gbk);
    EXPECT_NE(detected.out.find("\"1\" \"\xE8\xB4\xAD\xE4\xB9\xB0\xE6\xAD\xA6\xE5\x99\xA8\" \"say_team 1\""),
              std::string::npos)
        << detected.out;
    EXPECT_EQ(detected.status, kExitClean);
}

TEST_F(QuorvelCheck, HelpAndVersion) {
    const CheckResult help = Check({"--help"});
    EXPECT_EQ(help.status, kExitClean);
    EXPECT_TRUE(help.out.starts_with("Usage: quorvel-check")) << help.out;
    for (const char* topic :
         {"--format", "report", "gcc", "json", "quiet", "diff", "--fix", "--no-backup", "--color", "NO_COLOR",
          "--name", "QV101", "QV102", "QV103", "QV201", "QV202", "QV301", "readme.html", "Exit status"}) {
        EXPECT_NE(help.out.find(topic), std::string::npos) << topic;
    }
    const CheckResult version = Check({"--version"});
    EXPECT_EQ(version.status, kExitClean);
    EXPECT_TRUE(version.out.starts_with("quorvel-check 1.")) << version.out;
    // Short options combine, as with any command.
    EXPECT_EQ(Check({"-hV"}).out, help.out);
    EXPECT_EQ(Check({"-V"}).out, version.out);
    EXPECT_EQ(Check({"-Vh"}).status, kExitClean);
    EXPECT_EQ(Check({"-Vfgcc", "-"}).out, version.out);
}

TEST_F(QuorvelCheck, AnOutputThatCannotBeWrittenFailsTheRun) {
    std::FILE* full = std::fopen("/dev/full", "w");
    if (full == nullptr) {
        GTEST_SKIP() << "this system has no /dev/full";
    }
    const std::string clean = Write("clean.txt", "\"1\" \"a\"\n");
    std::FILE* err = std::tmpfile();
    const std::string diskFull = "quorvel-check: write error: No space left on device\n";
    EXPECT_EQ(RunQuorvelCheck({"-f", "gcc", clean, Missing()}, nullptr, full, err), kExitUnreadable);
    EXPECT_EQ(testing::Contents(err), diskFull);
    // The help and the version too, as `--help > /dev/full` and `--version >&-`.
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        std::FILE* optionErr = std::tmpfile();
        std::clearerr(full);
        EXPECT_EQ(RunQuorvelCheck({option}, nullptr, full, optionErr), kExitUnreadable);
        EXPECT_EQ(testing::Contents(optionErr), diskFull);
        std::fclose(optionErr);
#ifndef _WIN32
        optionErr = std::tmpfile();
        std::FILE* closed = std::tmpfile(); // after the other, which would take its descriptor
        ::close(::fileno(closed));
        EXPECT_EQ(RunQuorvelCheck({option}, nullptr, closed, optionErr), kExitUnreadable);
        EXPECT_EQ(testing::Contents(optionErr), "quorvel-check: write error: Bad file descriptor\n");
        std::fclose(optionErr);
        std::fclose(closed);
#endif
    }
    std::fclose(full);
    std::fclose(err);
}

#ifndef _WIN32
// The first failed write ends the run with that write's own reason, whatever was read after it. (That the
// input is not read on for nothing is shown by the limits test, through a pipe.)
TEST_F(QuorvelCheck, TheFirstFailedWriteEndsTheRun) {
    std::FILE* full = std::fopen("/dev/full", "w");
    if (full == nullptr) {
        GTEST_SKIP() << "this system has no /dev/full";
    }
    // Every line broken: every format has plenty to write.
    std::FILE* in = std::tmpfile();
    for (int line = 0; line < 5 << 20; ++line) {
        std::fputs("\"1\n", in);
    }
    std::vector<std::string> many = {"-f", "gcc"};
    for (int i = 0; i < 300; ++i) {
        many.push_back(Write("menu" + std::to_string(i) + ".txt", "\"1\n"));
    }
    for (const char* format : {"report", "gcc", "json"}) {
        SCOPED_TRACE(format);
        std::rewind(in);
        std::clearerr(full);
        std::FILE* err = std::tmpfile();
        EXPECT_EQ(RunQuorvelCheck({"-f", format, "-"}, in, full, err), kExitUnreadable);
        EXPECT_EQ(testing::Contents(err), "quorvel-check: write error: No space left on device\n");
        std::fclose(err);
    }
    std::clearerr(full);
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(RunQuorvelCheck(many, nullptr, full, err), kExitUnreadable);
    EXPECT_EQ(testing::Contents(err), "quorvel-check: write error: No space left on device\n");
    std::fclose(err);
    std::fclose(in);
    std::fclose(full);
}
#endif

TEST_F(QuorvelCheck, TheOutputFileIsNotReadAsAnInput) {
    const std::string before = "\"1\" \"broken\n";
    const std::string results = Write("results.txt", before);
    const std::string other = Write("other.txt", "\"1\n");
    for (const char* format : {"report", "gcc", "json"}) {
        SCOPED_TRACE(format);
        Write("results.txt", before);
        // As `quorvel-check results.txt other.txt >> results.txt`.
        std::FILE* out = std::fopen(results.c_str(), "ab");
        std::FILE* err = std::tmpfile();
        const int status = RunQuorvelCheck({"-f", format, results, other}, nullptr, out, err);
        std::fclose(out);
        EXPECT_EQ(status, kExitUnreadable);
        EXPECT_EQ(testing::Contents(err), "quorvel-check: " + results + ": input file is output file\n");
        std::fclose(err);
        // Only the other file was checked: its name follows the first contents, which are not named.
        std::ifstream written(results, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(text.starts_with(before)) << text;
        EXPECT_EQ(text.find("results.txt", before.size()), std::string::npos) << text;
        EXPECT_NE(text.find("other.txt", before.size()), std::string::npos) << text;
    }

    // Standard input that is the output file, as `quorvel-check - < results.txt >> results.txt`.
    Write("results.txt", before);
    std::FILE* in = std::fopen(results.c_str(), "rb");
    std::FILE* out = std::fopen(results.c_str(), "ab");
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(RunQuorvelCheck({"-"}, in, out, err), kExitUnreadable);
    EXPECT_EQ(testing::Contents(err), "quorvel-check: -: input file is output file\n");
    std::fclose(in);
    std::fclose(out);
    std::fclose(err);
}

#ifndef _WIN32

// A menu whose bracket finding stands on line 3, column 9, as gcc prints it for a file named `path`.
const std::string kUnclosedMenu = "{\n}\n\"1\" \"a\" {\n";
std::string UnclosedMenuLine(const std::string& path) {
    return path + ":3:9: error: Missing one or more Right } curly brackets, or too many Left { curly "
                  "brackets [QV202]\n";
}

TEST_F(QuorvelCheck, AFifoIsReadOnceAndItsBracesPlaced) {
    const std::string fifo = (m_folder / "menu.fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<bool> readAgain = false;
    std::atomic<bool> checked = false;
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY); // waits for the checker
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, kUnclosedMenu.data(), kUnclosedMenu.size()),
                  static_cast<ssize_t>(kUnclosedMenu.size()));
        ::close(fd);
        // A checker that opens the FIFO a second time would wait for a writer for ever. Once the first read
        // is long over, be that writer, with nothing to say, and note it.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        while (!checked) {
            const int again = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (again >= 0) {
                readAgain = true;
                ::close(again);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
    });
    const CheckResult run = Check({"-f", "gcc", "--lines-only", fifo});
    checked = true;
    writer.join();
    EXPECT_FALSE(readAgain);
    EXPECT_EQ(run.out, UnclosedMenuLine(fifo));
    EXPECT_EQ(run.status, kExitFindings);
}

TEST_F(QuorvelCheck, APipeNamedByPathIsReadOnceAndItsBracesPlaced) {
    if (!fs::exists("/proc/self/fd")) {
        GTEST_SKIP() << "this system has no /proc/self/fd";
    }
    for (const char* format : {"gcc", "json"}) {
        SCOPED_TRACE(format);
        // As /dev/stdin or <(...): a path to a pipe that is already open, holding the whole menu.
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        ASSERT_EQ(::write(ends[1], kUnclosedMenu.data(), kUnclosedMenu.size()),
                  static_cast<ssize_t>(kUnclosedMenu.size()));
        ::close(ends[1]);
        const CheckResult run =
            Check({"-f", format, "--lines-only", "--name", "p", "/proc/self/fd/" + std::to_string(ends[0])});
        ::close(ends[0]);
        EXPECT_EQ(run.status, kExitFindings);
        if (std::string_view(format) == "gcc") {
            EXPECT_EQ(run.out, UnclosedMenuLine("p"));
        } else {
            EXPECT_NE(run.out.find("\"line\":3,\"column\":9,\"code\":\"QV202\""), std::string::npos)
                << run.out;
        }
    }
}

// One run with standard input from `openInput` (opened after the outputs, so that a descriptor it closes
// is not taken by them).
CheckResult CheckWithInput(const std::vector<std::string>& arguments,
                           const std::function<std::FILE*()>& openInput) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    std::FILE* in = openInput();
    const int status = RunQuorvelCheck(arguments, in, out, err);
    CheckResult run{status, testing::Contents(out), testing::Contents(err)};
    if (in != nullptr) {
        std::fclose(in);
    }
    std::fclose(out);
    std::fclose(err);
    return run;
}

// Inputs whose reading fails: the run must fail too, never pass as a clean file.
struct UnreadableInput {
    const char* name;
    std::string file;                 // the FILE argument
    std::function<std::FILE*()> open; // standard input, or nullptr
    const char* reason;
};

TEST_F(QuorvelCheck, AReadErrorFailsTheRunInEveryFormat) {
    const std::string folder = m_folder.string();
    const UnreadableInput inputs[] = {
        {"a folder on standard input", "-", [&] { return std::fopen(folder.c_str(), "rb"); },
         "Is a directory"},
        {"a closed standard input", "-",
         [] {
             // A stream whose descriptor is closed, as after `<&-`.
             std::FILE* stream = std::tmpfile();
             ::close(::fileno(stream));
             return stream;
         },
         "Bad file descriptor"},
        // Reading this process's own memory at address 0 fails with an I/O error.
        {"/proc/self/mem", "/proc/self/mem", [] { return nullptr; }, "Input/output error"},
    };
    for (const UnreadableInput& input : inputs) {
        if (input.file != "-" && !fs::exists(input.file)) {
            continue;
        }
        for (const char* format : {"report", "gcc", "json", "quiet"}) {
            SCOPED_TRACE(std::string(input.name) + ", " + format);
            const CheckResult run = CheckWithInput({"-f", format, input.file}, input.open);
            EXPECT_EQ(run.status, kExitUnreadable);
            EXPECT_EQ(run.err, "quorvel-check: " + input.file + ": cannot read: " + input.reason + "\n");
            // The report ends where the input did, as its rules say; only the run's result tells.
            if (std::string_view(format) == "json") {
                EXPECT_NE(run.out.find("\"code\":\"QV302\""), std::string::npos) << run.out;
                EXPECT_NE(run.out.find("\"help\":\"readme.html#read-failed\""), std::string::npos) << run.out;
            }
        }
    }
}

#endif

} // namespace
} // namespace quorvel::cli
