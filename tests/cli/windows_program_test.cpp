// quorvel-check.exe as a Windows user starts it: arguments on a UTF-16 command line, file names with letters
// of any script, standard output read through a pipe byte for byte, and the exit status.
#include "cli/color.h"
#include "cli/quorvel_check.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace quorvel::cli {
namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    DWORD status = 0;
    std::string out;
};

fs::path CheckProgram() {
    return fs::absolute(fs::path(QUORVEL_CHECK_EXE)).make_preferred();
}

// Starts `program` with the command line tail `arguments` in `folder`, its standard output and error on
// the handles `startup` names, and returns its exit status once it has ended; `whileRunning` reads what it
// writes meanwhile.
DWORD RunWith(const fs::path& program, const std::wstring& arguments, const fs::path& folder,
              STARTUPINFOW& startup, const std::function<void()>& whileRunning = {}) {
    std::wstring commandLine = L"\"" + program.wstring() + L"\" " + arguments;
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    const bool started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        folder.c_str(), &startup, &process) != 0;
    EXPECT_TRUE(started) << "cannot start " << program.string();
    if (!started) {
        return ~DWORD{0};
    }
    if (whileRunning) {
        whileRunning();
    }
    DWORD status = 0;
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

// Runs quorvel-check.exe and collects its standard output through a pipe.
ProgramRun RunProgram(const std::wstring& arguments, const fs::path& folder) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    EXPECT_TRUE(CreatePipe(&readEnd, &writeEnd, &inheritable, 0));
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    ProgramRun run;
    run.status = RunWith(CheckProgram(), arguments, folder, startup, [&] {
        CloseHandle(writeEnd);
        writeEnd = nullptr;
        char buffer[4096];
        DWORD count = 0;
        while (ReadFile(readEnd, buffer, sizeof buffer, &count, nullptr) && count > 0) {
            run.out.append(buffer, count);
        }
    });
    if (writeEnd != nullptr) {
        CloseHandle(writeEnd);
    }
    CloseHandle(readEnd);
    return run;
}

class WindowsProgram : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(m_folder / L"Menüs" / L"Меню пак"); }

    fs::path Write(const fs::path& name, const std::string& bytes) {
        const fs::path path = m_folder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    quorvel::test::TempFolder m_temp{"quorvel Spiele"};
    fs::path m_folder = m_temp.path();
};

TEST_F(WindowsProgram, ReportBytesReachStandardOutputUnchanged) {
    const fs::path clean = Write(L"Menüs/Меню пак/command menu.txt", "\"1\" \"a\"\r\n");
    const ProgramRun run = RunProgram(L"\"" + clean.wstring() + L"\"", m_folder);
    EXPECT_EQ(run.status, kExitClean);
    EXPECT_EQ(run.out, "Checking command menu.txt . . .\r\n\r\n\r\nNo errors found.");
}

TEST_F(WindowsProgram, FileNamesKeepEveryLetter) {
    Write(L"Menüs/commandmenu.txt", "\"1\" \"a\n");
    Write(L"Menüs/Меню пак/Меню & ^.txt", "\"1\" \"a\"\n");
    const ProgramRun run =
        RunProgram(LR"(-f gcc "Menüs\commandmenu.txt" "Menüs\Меню пак\Меню & ^.txt")", m_folder);
    EXPECT_EQ(run.status, kExitFindings);
    EXPECT_TRUE(run.out.starts_with("Menüs\\commandmenu.txt:1:")) << run.out;

    const ProgramRun report = RunProgram(LR"("Menüs\Меню пак\Меню & ^.txt")", m_folder);
    EXPECT_EQ(report.status, kExitClean);
    EXPECT_TRUE(report.out.starts_with("Checking Меню & ^.txt . . .")) << report.out;
}

TEST_F(WindowsProgram, ExitStatusesAsOnEverySystem) {
    EXPECT_EQ(RunProgram(L"--version", m_folder).status, kExitClean);
    EXPECT_EQ(RunProgram(L"-f quiet Menüs\\missing.txt", m_folder).status, kExitUnreadable);
    EXPECT_EQ(RunProgram(L"--frobnicate", m_folder).status, kExitBadUsage);
}

// A pipe, a file and the NUL device are no console: the C runtime calls NUL a terminal, yet colour there
// would only be escape sequences in the bytes.
TEST_F(WindowsProgram, ColourOnlyOnAConsole) {
    std::FILE* nul = std::fopen("NUL", "wb");
    ASSERT_NE(nul, nullptr);
    EXPECT_FALSE(ShouldUseColor(ColorMode::Auto, nul));
    std::fclose(nul);
    std::FILE* file = std::tmpfile();
    EXPECT_FALSE(ShouldUseColor(ColorMode::Auto, file));
    EXPECT_TRUE(ShouldUseColor(ColorMode::Always, file));
    std::fclose(file);

    Write(L"m.txt", "\"1\n");
    const ProgramRun run = RunProgram(L"-f gcc m.txt", m_folder);
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << run.out;
}

// What a user sees in a console in code page 437, read back from the console's own screen by a program
// that owns it: the file names and the menu's line in Cyrillic and Greek, on standard output and standard
// error.
TEST_F(WindowsProgram, ConsoleShowsEveryLetterInAnyCodePage) {
    Write(L"Меню.txt", "\"1\" \"Привет\r\n");
    Write(L"Ελληνικά.txt", "\"1\" \"Γειά\"\r\n");
    const fs::path probe = fs::absolute(fs::path(QUORVEL_CONSOLE_PROBE_EXE)).make_preferred();
    const fs::path screenFile = m_folder / L"screen.txt";
    STARTUPINFOW startup{};
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    const DWORD status = RunWith(probe,
                                 L"\"" + screenFile.wstring() + L"\" \"" + CheckProgram().wstring() +
                                     L"\" Меню.txt missing.txt Ελληνικά.txt",
                                 m_folder, startup);
    if (status == 125) {
        GTEST_SKIP() << "no console could be made: Wine draws one only on a display (DISPLAY is not set)";
    }
    EXPECT_EQ(status, kExitUnreadable);
    std::string screen;
    std::getline(std::ifstream(screenFile, std::ios::binary), screen, '\0');
    for (const char* shown : {"Checking Меню.txt . . .", "Line 1 >>>:     \"1\" \"Привет",
                              "Checking Ελληνικά.txt . . .", "quorvel-check: missing.txt: cannot open"}) {
        EXPECT_NE(screen.find(shown), std::string::npos) << shown << " is not on the screen:\n" << screen;
    }
}

struct WildcardRun {
    std::wstring arguments;
    std::set<std::string> checked; // the names in the gcc lines
    DWORD status;
};

class WindowsWildcards : public ::testing::TestWithParam<WildcardRun> {};

// A folder of three menus, a read-me, and a folder whose name matches too: a pattern checks each file it
// matches once; a quoted one, or one that matches nothing, is a file that cannot be opened.
TEST_P(WindowsWildcards, PatternsAsWindowsToolsExpandThem) {
    quorvel::test::TempFolder folder("quorvel wildcards");
    for (const char* name : {"a.txt", "b.txt", "Меню.txt", "sub/c.txt"}) {
        folder.write(quorvel::test::ToPath(name), "\"1\" \"a\n");
    }
    folder.write("readme.md", "\"1\n");
    fs::create_directories(folder.path() / "folder.txt");
    const ProgramRun run = RunProgram(L"-f gcc " + GetParam().arguments, folder.path());
    std::multiset<std::string> checked;
    std::size_t start = 0;
    for (std::size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = run.out.substr(start, end - start);
        checked.insert(line.substr(0, line.find(":1:")));
    }
    EXPECT_EQ(std::set<std::string>(checked.begin(), checked.end()), GetParam().checked) << run.out;
    EXPECT_EQ(checked.size(), GetParam().checked.size()) << run.out;
    EXPECT_EQ(run.status, GetParam().status) << run.out;
    if (GetParam().status == kExitUnreadable) {
        EXPECT_NE(run.out.find("No such file or directory"), std::string::npos) << run.out;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsWildcards,
    ::testing::Values(WildcardRun{L"*.txt", {"a.txt", "b.txt", "Меню.txt"}, kExitFindings},
                      WildcardRun{L"?.txt sub\\*", {"a.txt", "b.txt", "sub\\c.txt"}, kExitFindings},
                      WildcardRun{L"\"*.txt\"", {"*.txt"}, kExitUnreadable},
                      WildcardRun{L"*.cfg", {"*.cfg"}, kExitUnreadable},
                      WildcardRun{L"s*\\c.txt", {"s*\\c.txt"}, kExitUnreadable}));

} // namespace
} // namespace quorvel::cli
