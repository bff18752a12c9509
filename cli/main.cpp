#include "cli/quorvel_check.h"

#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include "cli/windows_console.h"
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    (void)argc;
    (void)argv;
    quorvel::cli::windows::UseBinaryStandardStreams();
    const std::vector<std::string> arguments = quorvel::cli::windows::CommandLineArguments();
#else
    const std::vector<std::string> arguments(argv + 1, argv + argc);
#endif
    return quorvel::cli::RunQuorvelCheck(arguments, stdin, stdout, stderr);
}
