/*
 * Helpers that run quorvel-check in the same process on a given argument list and capture its exit
 * status, standard output and standard error as strings. Check passes the input through a
 * temporary file and reads the other two streams back from temporary files after the run.
 * CheckOnTerminal does the same, except that standard output goes to a raw pseudo-terminal whose
 * master side is drained afterwards. FolderTest gives each test its own temporary folder, with a
 * "sub folder" made in SetUp, where Write places files and Missing names a path the helpers never
 * write.
 */
#pragma once

#include "cli/quorvel_check.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace quorvel::cli::testing {

// Rewinds first, so the whole file is read wherever the last write left the position. An empty
// file gives an empty string.
inline std::string Contents(std::FILE* file) {
    std::string text;
    std::rewind(file);
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, count);
    }
    return text;
}

// status is what RunQuorvelCheck returned; out and err hold every byte the run wrote to those
// streams.
struct CheckResult {
    int status;
    std::string out;
    std::string err;
};

// One run of quorvel-check with `input` as its standard input.
inline CheckResult Check(const std::vector<std::string>& arguments, const std::string& input = {}) {
    // Temporary files rather than pipes, so the run can write any amount without blocking. Each
    // file is deleted when it is closed.
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    // Without the rewind the run would read from the end fwrite left behind and see no input.
    std::rewind(in);
    const int status = RunQuorvelCheck(arguments, in, out, err);
    // Read back before the fclose calls below, since a tmpfile's contents are gone once it is
    // closed.
    CheckResult run{status, Contents(out), Contents(err)};
    std::fclose(in);
    std::fclose(out);
    std::fclose(err);
    return run;
}

#ifndef _WIN32
// One run of quorvel-check printing to a terminal (a pseudo-terminal that passes bytes as they are), with
// `input` as its standard input. The output must fit the terminal's buffer: nothing reads it meanwhile.
inline CheckResult CheckOnTerminal(const std::vector<std::string>& arguments, const std::string& input = {}) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    // If any of the three steps fails, the test records a failure and gets status -1 with empty
    // output.
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return {-1, {}, {}};
    }
    const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    // Raw mode turns off output processing on the slave, so a LF is not turned into CR LF and the
    // bytes read back equal the bytes written.
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    std::FILE* in = std::tmpfile();
    std::FILE* err = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
    // The stream takes over the slave descriptor, so the fclose below also closes it. It flushes
    // the stream before the master is read.
    std::FILE* terminal = ::fdopen(slave, "w");
    const int status = RunQuorvelCheck(arguments, in, terminal, err);
    std::fclose(terminal);
    std::string out;
    char buffer[4096];
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    // The master is non-blocking, so the loop ends once the buffered bytes are read (read returns
    // -1) instead of waiting for more.
    for (ssize_t count; (count = ::read(master, buffer, sizeof buffer)) > 0;) {
        out.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(master);
    CheckResult run{status, out, Contents(err)};
    std::fclose(in);
    std::fclose(err);
    return run;
}
#endif

// A fresh folder per test for the menu files it writes.
class FolderTest : public ::testing::Test {
protected:
    // The subfolder's name holds a space, for tests of paths with spaces.
    void SetUp() override { std::filesystem::create_directories(m_folder / "sub folder"); }

    // Writes in binary, so CR LF and any other bytes reach the file unchanged. Folders in `name`
    // must exist already. Returns the full path, ready to pass as an argument.
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::filesystem::path path = m_folder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    std::string Missing() const { return (m_folder / "missing.txt").string(); }

    // Declared before m_folder, so it is constructed first and m_folder can copy its path.
    quorvel::test::TempFolder m_temp{"quorvel-cli"};
    std::filesystem::path m_folder = m_temp.path();
};

} // namespace quorvel::cli::testing
