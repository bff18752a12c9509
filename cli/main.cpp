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
    // The report is bytes with CR LF line breaks already; a text-mode stdout would double the CRs.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return quorvel::cli::RunQuorvelCheck(arguments, stdout, stderr);
}
