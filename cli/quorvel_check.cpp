#include "cli/quorvel_check.h"

#include "cli/options.h"
#include "cli/report_writer.h"
#include "engine/check_state.h"
#include "engine/menu_checker.h"

#include <filesystem>

#ifndef QUORVEL_VERSION
#define QUORVEL_VERSION "unknown"
#endif

namespace quorvel::cli {

namespace {

constexpr const char* kUsage = "Usage: quorvel-check [--name NAME] [FILE]\n";

constexpr const char* kHelp =
    "Checks a command menu file (commandmenu.txt) of a Half-Life engine game and prints the report,\n"
    "line by line, exactly as the Quorvel window shows it (CR LF line breaks).\n"
    "\n"
    "  FILE         the menu file to check (default: commandmenu.txt in the current folder)\n"
    "  --name NAME  the file name the report header shows (default: the file-name part of FILE)\n"
    "  -h, --help   show this help and exit\n"
    "  -V, --version  show the version and exit\n"
    "\n"
    "Exit status: 0 no errors found, 1 errors found, 2 the file could not be opened, 3 bad usage.\n";

std::string HeaderName(const std::string& file) {
    std::string name = std::filesystem::path(file).filename().string();
    return name.empty() ? file : name;
}

} // namespace

int RunQuorvelCheck(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
    const ParseResult parsed = ParseArguments(arguments);
    if (!parsed.error.empty()) {
        std::fprintf(err, "quorvel-check: %s\nTry 'quorvel-check --help' for more information.\n",
                     parsed.error.c_str());
        return kExitBadUsage;
    }
    const Options& options = parsed.options;
    if (options.showHelp) {
        std::fputs(kUsage, out);
        std::fputs(kHelp, out);
        return kExitClean;
    }
    if (options.showVersion) {
        std::fputs("quorvel-check " QUORVEL_VERSION "\n", out);
        return kExitClean;
    }

    engine::MenuFileNames names;
    if (!options.files.empty()) {
        names.g_menuPath = options.files.front();
        names.g_menuFileName = HeaderName(names.g_menuPath);
    }
    if (options.name) {
        names.g_menuFileName = *options.name;
    }

    engine::CheckState state;
    ReportWriter writer(out);
    const engine::CheckOutcome outcome = engine::MenuChecker(state, writer).OnStartCheck(names);
    writer.flush();
    if (!outcome.fileOpened) {
        return kExitUnreadable;
    }
    return outcome.errorsFound ? kExitFindings : kExitClean;
}

} // namespace quorvel::cli
