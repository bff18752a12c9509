#include "cli/quorvel_check.h"

#include "cli/color.h"
#include "cli/file_identity.h"
#include "cli/gcc_writer.h"
#include "cli/json_writer.h"
#include "cli/options.h"
#include "cli/quiet_writer.h"
#include "cli/report_writer.h"
#include "engine/check_state.h"
#include "engine/menu_checker.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

#ifndef QUORVEL_VERSION
#define QUORVEL_VERSION "unknown"
#endif

namespace quorvel::cli {

namespace {

constexpr const char* kUsage = "Usage: quorvel-check [OPTION]... [FILE]...\n";

constexpr const char* kHelp =
    "Checks command menu files (commandmenu.txt) of Half-Life engine games: the quotation marks and the\n"
    "stray text of every line, and the curly brackets of the whole file.\n"
    "\n"
    "With no FILE, checks commandmenu.txt in the current folder; FILE - reads standard input.\n"
    "Several FILEs are checked one after another.\n"
    "\n"
    "Options:\n"
    "  -f, --format=FORMAT  how to print what was found:\n"
    "                         report  the report of the Quorvel window, byte for byte, with CR LF line\n"
    "                                 breaks; an empty line between the reports of two files (default)\n"
    "                         gcc     FILE:LINE:COLUMN: error: MESSAGE [CODE], one line per finding\n"
    "                         json    one JSON document with the findings of every file\n"
    "                         quiet   nothing; the exit status alone\n"
    "      --color[=WHEN]   colour the gcc format: auto (the default: on a terminal unless NO_COLOR is\n"
    "                       set), always (a bare --color) or never\n"
    "      --name=NAME      show the file under NAME (at most one FILE); standard input shows as -\n"
    "  -h, --help           show this help and exit\n"
    "  -V, --version        show the version and exit\n"
    "\n"
    "Columns count bytes from 1. A file that cannot be opened is reported at line 1, column 1.\n"
    "\n"
    "Codes (each has a section of that id in the help page readme.html):\n"
    "  QV101  quote-count          too few or too many quotation marks on a line\n"
    "  QV102  text-outside         text between the quoted strings of a line\n"
    "  QV103  text-before          text before the first quotation mark of a line\n"
    "  QV201  missing-left-brace   a Left { curly bracket missing, or a Right } too many\n"
    "  QV202  missing-right-brace  a Right } curly bracket missing, or a Left { too many\n"
    "  QV301  file-not-found       the file cannot be opened\n"
    "  QV302  file-not-found       reading the file failed before its end\n"
    "\n"
    "Exit status:\n"
    "  0  every file is clean\n"
    "  1  something was found in a file\n"
    "  2  a file could not be opened or read (the others are still checked), or the output not\n"
    "     written\n"
    "  3  bad usage\n";

constexpr const char* kDefaultMenuFile = "commandmenu.txt";

// The report header names the file without its folder, as the window does.
std::string HeaderName(const std::string& file) {
    std::string name = std::filesystem::path(file).filename().string();
    return name.empty() ? file : name;
}

std::unique_ptr<OutputFormat> MakeFormat(const Options& options, std::FILE* out) {
    switch (options.format) {
    case Format::Gcc:
        return std::make_unique<GccWriter>(out, ShouldUseColor(options.color, out));
    case Format::Json:
        return std::make_unique<JsonWriter>(out);
    case Format::Quiet:
        return std::make_unique<QuietWriter>();
    case Format::Report:
        break;
    }
    return std::make_unique<ReportWriter>(out);
}

std::string Reason(int error) {
    return std::generic_category().message(error);
}

// Checks one file into `format`; returns its exit status.
int CheckOne(const std::string& file, const Options& options, std::FILE* in, std::FILE* err,
             OutputFormat& format) {
    const bool standardInput = file == kStandardInput;
    const std::string headerName = options.name.value_or(standardInput ? file : HeaderName(file));
    format.beginFile(options.name.value_or(file));

    engine::CheckState state;
    engine::MenuChecker checker(state, format, format.needsFindings() ? &format : nullptr);
    engine::CheckOutcome outcome;
    try {
        if (standardInput) {
            // Streamed through the same reader as a file, never held whole.
            engine::FileByteSource source(in);
            outcome = checker.OnStartCheck(headerName, source);
        } else {
            outcome = checker.OnStartCheck(engine::MenuFileNames{file, headerName});
        }
    } catch (const std::bad_alloc&) {
        // A line that must be kept to be shown did not fit: the check of this file ends, the others go on.
        std::fprintf(err, "quorvel-check: %s: out of memory\n", file.c_str());
        format.problem({engine::FindingKind::ReadFailed, 1, 1},
                       std::string(engine::FindingMessage(engine::FindingKind::ReadFailed)) + ": " +
                           Reason(ENOMEM));
        format.endFile();
        return kExitUnreadable;
    }

    int status = outcome.errorsFound ? kExitFindings : kExitClean;
    if (!outcome.fileOpened) {
        const std::string reason = Reason(outcome.openError != 0 ? outcome.openError : ENOENT);
        format.problem({engine::FindingKind::FileNotFound, 1, 1},
                       std::string(engine::FindingMessage(engine::FindingKind::FileNotFound)) + ": " +
                           reason);
        // The report's own text names no reason (and always names commandmenu.txt).
        if (options.format == Format::Report) {
            std::fprintf(err, "quorvel-check: %s: cannot open: %s\n", file.c_str(), reason.c_str());
        }
        status = kExitUnreadable;
    }
    if (outcome.readError != 0) {
        // The report ends where the input ended, as its rules say; the run must not pass for clean.
        const std::string reason = Reason(outcome.readError);
        std::fprintf(err, "quorvel-check: %s: cannot read: %s\n", file.c_str(), reason.c_str());
        format.problem({engine::FindingKind::ReadFailed, 1, 1},
                       std::string(engine::FindingMessage(engine::FindingKind::ReadFailed)) + ": " + reason);
        status = kExitUnreadable;
    }
    format.endFile();
    return status;
}

// Whatever was printed must have reached the output: a full disk or a closed output fails the run, and
// standard error says so, as ls and cat do.
bool WroteAll(std::FILE* out, std::FILE* err) {
    if (std::fflush(out) == 0 && !std::ferror(out)) {
        return true;
    }
    const int error = errno;
    std::fprintf(err, "quorvel-check: write error: %s\n", Reason(error != 0 ? error : EIO).c_str());
    return false;
}

} // namespace

int RunQuorvelCheck(const std::vector<std::string>& arguments, std::FILE* in, std::FILE* out,
                    std::FILE* err) {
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
        return WroteAll(out, err) ? kExitClean : kExitUnreadable;
    }
    if (options.showVersion) {
        std::fputs("quorvel-check " QUORVEL_VERSION "\n", out);
        return WroteAll(out, err) ? kExitClean : kExitUnreadable;
    }

    const std::vector<std::string> files =
        options.files.empty() ? std::vector<std::string>{kDefaultMenuFile} : options.files;
    const std::unique_ptr<OutputFormat> format = MakeFormat(options, out);
    // Known before any input is opened, as an input opened later could take a closed output's place.
    const std::optional<FileIdentity> output = OutputFileIdentity(out);
    int status = kExitClean;
    for (const std::string& file : files) {
        if (output && InputFileIdentity(file, in) == output) {
            // Reading the output while writing it would check the report it writes, without end.
            std::fprintf(err, "quorvel-check: %s: input file is output file\n", file.c_str());
            status = kExitUnreadable;
            continue;
        }
        const int fileStatus = CheckOne(file, options, in, err, *format);
        status = std::max(status, fileStatus);
    }
    format->finish();

    return WroteAll(out, err) ? status : kExitUnreadable;
}

} // namespace quorvel::cli
