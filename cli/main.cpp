#include "cli/quorvel_check.h"

#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    // The engine does the text-mode translation itself and the report already has CR LF line breaks; text
    // mode on either stream would translate them twice.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return quorvel::cli::RunQuorvelCheck(arguments, stdin, stdout, stderr);
}
