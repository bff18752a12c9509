#include "cli/quorvel_check.h"

#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include "cli/windows_console.h"
#include "cli/windows_console_text.h"
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    (void)argc;
    (void)argv;
    quorvel::cli::windows::UseBinaryStandardStreams();
    // Until main returns, which waits for the last text to reach the console.
    const quorvel::cli::windows::ConsoleText consoleText;
    const std::vector<std::string> arguments = quorvel::cli::windows::CommandLineArguments();
#else
    const std::vector<std::string> arguments(argv + 1, argv + argc);
#endif
#ifdef __GLIBC__
    // The game's reading runs on a second thread. glibc would give it an arena of its own, reserving 64 MB
    // of address space; under a limit on address space (ulimit -v) that reservation fails on every
    // allocation, and each failed try is a system call: a run a hundred times slower. One arena serves both.
    mallopt(M_ARENA_MAX, 1);
#endif
    return quorvel::cli::RunQuorvelCheck(arguments, stdin, stdout, stderr);
}
