#include "cli/quorvel_check.h"

#include "cli/color.h"
#include "cli/file_identity.h"
#include "cli/finding_spool.h"
#include "cli/fix_writer.h"
#include "cli/game_report_writer.h"
#include "cli/gcc_writer.h"
#include "cli/json_writer.h"
#include "cli/lsp/run_language_server.h"
#include "cli/options.h"
#include "cli/quiet_writer.h"
#include "cli/report_writer.h"
#include "quorvel/check_state.h"
#include "quorvel/game/game_reading_tap.h"
#include "quorvel/menu_checker.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#ifndef QUORVEL_VERSION
#define QUORVEL_VERSION "unknown"
#endif

namespace quorvel::cli {

namespace {

constexpr const char* kUsage = "Usage: quorvel-check [OPTION]... [FILE]...\n";

constexpr const char* kHelp =
    "Checks command menu files (commandmenu.txt) of Half-Life engine games: the quotation marks and the\n"
    "stray text of every line, and the curly brackets of the whole file. A second reading follows the game:\n"
    "it reads tokens, not lines, builds the menus and buttons as the game does, and says what goes wrong.\n"
    "\n"
    "With no FILE, checks commandmenu.txt in the current folder; FILE - reads standard input.\n"
    "Several FILEs are checked one after another.\n"
    "\n"
    "Options:\n"
    "  -f, --format=FORMAT  how to print what was found:\n"
    "                         report  the report of the Quorvel window, byte for byte, with CR LF line\n"
    "                                 breaks; an empty line between the reports of two files (default)\n"
    "                         gcc     FILE:LINE:COLUMN: SEVERITY: MESSAGE [CODE], one line per finding\n"
    "                         json    one JSON document with the findings of every file\n"
    "                         quiet   nothing; the exit status alone\n"
    "                         diff    a unified diff of the fixes of the findings, for git apply or\n"
    "                                 patch -p1; nothing when there is nothing to fix\n"
    "      --color[=WHEN]   colour the gcc format: auto (the default: on a terminal unless NO_COLOR is\n"
    "                       set), always (a bare --color) or never\n"
    "      --name=NAME      show the file under NAME (at most one FILE); standard input shows as -\n"
    "      --lines-only     only the line rules; gcc, json and quiet carry the game's findings otherwise\n"
    "      --game-report    report format: add what the game makes of the file after the report\n"
    "      --tree           report format: add the game's findings and the menu tree as the game builds it\n"
    "      --fix            write the fixes of the findings into the files (the old text kept as\n"
    "                       FILE.bak), then check them again and print what remains\n"
    "      --no-backup      with --fix: keep no FILE.bak\n"
    "      --menu-limit=N   the most menus the game keeps: 80 (the default) in the published client code,\n"
    "                       40 in older Counter-Strike headers\n"
    "      --lsp            serve the language server protocol on standard input and output, for editors:\n"
    "                       findings as the text is typed, hover, outline, folding\n"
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
    "  QV302  read-failed          reading the file failed before its end\n"
    "\n"
    "Codes of the game's reading (sections game-...; severity error, warning or note):\n"
    "  QV401  error    a } closes the top level and more follows: the command menu is switched off\n"
    "  QV402  error    a } where no menu is open: the game crashes\n"
    "  QV403  error    CUSTOM with an unknown name opens a submenu, or its command is {: the game crashes\n"
    "  QV404  error    an entry with too many or too few tokens: the fields after it shift\n"
    "  QV405  warning  unquoted text that the game splits into several fields\n"
    "  QV406  error    the menu count reached its limit: the game ignores the rest\n"
    "  QV407  warning  more than 100 buttons in one menu: the rest are not shown\n"
    "  QV408  warning  a text longer than its label shows, or a command longer than 127 bytes\n"
    "  QV409  error    a UTF-8 byte order mark, which the game reads as part of the first entry\n"
    "  QV410  error    a NUL byte: the game stops reading there\n"
    "  QV411  warning  two buttons with the same key 0..9 in one menu: only the first answers it\n"
    "  QV412  note     a key that is not 0..9: the button works with the mouse only\n"
    "  QV413  note     a } missing at the end: the game accepts it, the line rules do not\n"
    "\n"
    "Exit status:\n"
    "  0  every file is clean\n"
    "  1  something was found in a file: a line rule broken, or an error in the game's reading where the\n"
    "     output shows it (gcc, json, quiet, --game-report); never in a report that says No errors found.\n"
    "  2  a file could not be opened or read (the others are still checked), or the output not\n"
    "     written\n"
    "  3  bad usage\n";

constexpr const char* kDefaultMenuFile = "commandmenu.txt";

// The report header names the file without its folder, as the window does. Names are UTF-8 on every
// system; a path made from a plain string would read them in the Windows code page and lose letters.
std::string HeaderName(const std::string& file) {
    const std::u8string_view utf8(reinterpret_cast<const char8_t*>(file.data()), file.size());
    const std::u8string name = std::filesystem::path(utf8).filename().u8string();
    return name.empty() ? file : std::string(name.begin(), name.end());
}

std::unique_ptr<OutputFormat> MakeFormat(const Options& options, std::FILE* out) {
    switch (options.format) {
    case Format::Gcc:
        return std::make_unique<GccWriter>(out, ShouldUseColor(options.color, out));
    case Format::Json:
        return std::make_unique<JsonWriter>(out);
    case Format::Quiet:
    case Format::Diff: // printed apart, from the whole file
        return std::make_unique<QuietWriter>();
    case Format::Report:
        break;
    }
    return std::make_unique<ReportWriter>(out, IsTerminal(out));
}

std::string Reason(int error) {
    return std::generic_category().message(error);
}

// Whether the chosen output shows the game's reading.
bool ShowsGameReading(const Options& options) {
    return !options.linesOnly && (options.format != Format::Report || options.gameReport);
}

// The game's findings as the chosen output shows them, collected while the line check reads the input and
// written after its line findings. The reading gives them in file order.
class GameFindings {
public:
    // Quiet prints none of them: they are not kept, only counted by the reading.
    explicit GameFindings(const Options& options)
        : m_tap({options.menuLimit}, options.format == Format::Quiet
                                         ? engine::game::GameFindingSink{}
                                         : engine::game::GameFindingSink(
                                               [this](const engine::game::GameFinding& f) { m_findings.add(f); })) {}

    engine::ByteTap& tap() { return m_tap; }

    // The input has ended: writes the game's findings into `format`. True when the game meets an error.
    bool writeTo(OutputFormat& format, std::string_view shownName, const Options& options) {
        const engine::game::GameReading reading = m_tap.finish();
        if (options.format == Format::Report) {
            format.append(GameReportHeading(shownName));
            m_findings.forEach([&](const engine::game::GameFinding& f) { format.append(GameReportLine(f)); });
            format.append(GameReportSummary(reading, options.tree));
        } else {
            m_findings.forEach([&](const engine::game::GameFinding& f) { format.gameFinding(f); });
        }
        return reading.hasErrors();
    }

private:
    FindingSpool m_findings;
    engine::game::GameReadingTap m_tap;
};

// Checks one file into `format`; returns its exit status.
int CheckOne(const std::string& file, const Options& options, std::FILE* in, std::FILE* err,
             OutputFormat& format) {
    const bool standardInput = file == kStandardInput;
    const std::string headerName = options.name.value_or(standardInput ? file : HeaderName(file));
    format.beginFile(options.name.value_or(file));

    // The game's reading follows the same read of the input: a pipe cannot be read twice.
    std::optional<GameFindings> game;
    engine::ScanOptions scanOptions;
    if (ShowsGameReading(options)) {
        scanOptions.tap = &game.emplace(options).tap();
    }
    // A failed write ends the run: the rest of the input would be read for nothing.
    engine::RunControl run;
    scanOptions.control = &run;
    format.follow(&run);
    engine::CheckState state;
    engine::MenuChecker checker(state, format, format.needsFindings() ? &format : nullptr, scanOptions);
    engine::CheckOutcome outcome;
    bool gameErrors = false;
    try {
        if (standardInput) {
            // Streamed through the same reader as a file, never held whole.
            engine::FileByteSource source(in);
            outcome = checker.OnStartCheck(headerName, source);
        } else {
            outcome = checker.OnStartCheck(engine::MenuFileNames{file, headerName});
        }
        gameErrors = outcome.fileOpened && game && format.writeError() == 0 &&
                     game->writeTo(format, headerName, options);
    } catch (const std::bad_alloc&) {
        // What must be kept to be shown did not fit: the check of this file ends, the others go on.
        std::fprintf(err, "quorvel-check: %s: out of memory\n", file.c_str());
        format.problem({engine::FindingKind::ReadFailed, 1, 1},
                       std::string(engine::FindingMessage(engine::FindingKind::ReadFailed)) + ": " +
                           Reason(ENOMEM));
        format.endFile();
        return kExitUnreadable;
    } catch (const std::system_error& error) {
        // The game's findings could not be kept until the line findings were written: a full disk, say.
        // The menu was read; what failed is the temporary file, and the message says so.
        std::string message = error.what();
        std::fprintf(err, "quorvel-check: %s: %s\n", file.c_str(), message.c_str());
        message[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(message[0])));
        format.problem({engine::FindingKind::ReadFailed, 1, 1}, message);
        format.endFile();
        return kExitUnreadable;
    }

    int status = outcome.errorsFound ? kExitFindings : kExitClean;
    if (gameErrors) {
        status = std::max(status, static_cast<int>(kExitFindings));
    }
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
        const std::string reason = engine::ReadErrorReason(outcome.readError);
        std::fprintf(err, "quorvel-check: %s: cannot read: %s\n", file.c_str(), reason.c_str());
        format.problem({engine::FindingKind::ReadFailed, 1, 1},
                       std::string(engine::FindingMessage(engine::FindingKind::ReadFailed)) + ": " + reason);
        status = kExitUnreadable;
    }
    format.endFile();
    format.follow(nullptr);
    return status;
}

// Whatever was printed must have reached the output: a full disk or a closed output fails the run, and
// standard error says so, as ls and cat do.
// `writeError`: the reason of a write that failed before, which says more than errno after it.
bool WroteAll(std::FILE* out, std::FILE* err, int writeError = 0) {
    errno = 0;
    if (writeError == 0 && std::fflush(out) == 0 && !std::ferror(out)) {
        return true;
    }
    const int error = writeError != 0 ? writeError : errno;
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
        // The help is longer than a stream's buffer, so a write can fail inside fputs: keep its reason.
        errno = 0;
        int writeError = 0;
        for (const char* text : {kUsage, kHelp}) {
            if (std::fputs(text, out) == EOF && writeError == 0) {
                writeError = errno;
            }
        }
        return WroteAll(out, err, writeError) ? kExitClean : kExitUnreadable;
    }
    if (options.showVersion) {
        std::fputs("quorvel-check " QUORVEL_VERSION "\n", out);
        return WroteAll(out, err) ? kExitClean : kExitUnreadable;
    }

    if (options.lsp) {
        return lsp::RunLanguageServer(in, out, err, {options.linesOnly, options.menuLimit});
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
        if (options.format == Format::Diff) {
            status = std::max(status, PrintFixDiff(file, options, in, out, err));
            continue;
        }
        if (options.fix) {
            // The check that follows reads the fixed file and says what remains.
            status = std::max(status, WriteFixes(file, options, err));
        }
        const int fileStatus = CheckOne(file, options, in, err, *format);
        status = std::max(status, fileStatus);
        if (format->writeError() != 0) {
            break; // the first failed write ends the run: no other file is checked for nothing
        }
    }
    format->finish();

    return WroteAll(out, err, format->writeError()) ? status : kExitUnreadable;
}

} // namespace quorvel::cli
