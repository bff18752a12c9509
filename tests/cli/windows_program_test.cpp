// quorvel-check.exe as a Windows user starts it: arguments on a UTF-16 command line, file names with letters
// of any script, standard output read through a pipe byte for byte, and the exit status.
#include "cli/color.h"
#include "cli/quorvel_check.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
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

// Runs quorvel-check.exe with the command line tail `arguments` and collects its standard output.
ProgramRun RunProgram(const std::wstring& arguments, const fs::path& folder) {
    const fs::path program = fs::absolute(fs::path(QUORVEL_CHECK_EXE)).make_preferred();
    std::wstring commandLine = L"\"" + program.wstring() + L"\" " + arguments;

    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    EXPECT_TRUE(CreatePipe(&readEnd, &writeEnd, &inheritable, 0));
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    ProgramRun run;
    const bool started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        folder.c_str(), &startup, &process) != 0;
    CloseHandle(writeEnd);
    EXPECT_TRUE(started) << "cannot start " << program.string();
    if (started) {
        char buffer[4096];
        DWORD count = 0;
        while (ReadFile(readEnd, buffer, sizeof buffer, &count, nullptr) && count > 0) {
            run.out.append(buffer, count);
        }
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &run.status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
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

} // namespace
} // namespace quorvel::cli
