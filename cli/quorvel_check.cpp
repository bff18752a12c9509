#include "cli/quorvel_check.h"

#include "cli/ci_writers.h"
#include "cli/color.h"
#include "cli/file_identity.h"
#include "cli/file_settings.h"
#include "cli/finding_spool.h"
#include "cli/fix_writer.h"
#include "cli/game_report_writer.h"
#include "cli/gcc_writer.h"
#include "cli/help_page.h"
#include "cli/json_writer.h"
#include "cli/lsp/run_language_server.h"
#include "cli/menu_encoding.h"
#include "cli/menu_text_format.h"
#include "cli/options.h"
#include "cli/quiet_writer.h"
#include "cli/report_writer.h"
#include "quorvel/check_state.h"
#include "quorvel/game/game_profile.h"
#include "quorvel/game/game_reading_tap.h"
#include "quorvel/menu_checker.h"
#include "quorvel/verdict/finding_filter.h"
#include "quorvel/verdict/settings_file.h"
#include "quorvel/verdict/verdict_section.h"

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
    "                         report      the report of the Quorvel window, byte for byte, with CR LF line\n"
    "                                     breaks, and what the game makes of the file after it (default)\n"
    "                         gcc         FILE:LINE:COLUMN: SEVERITY: MESSAGE [CODE], one line per finding\n"
    "                         json        one JSON document with the findings of every file\n"
    "                         checkstyle  Checkstyle XML, as CI servers read it\n"
    "                         sarif       SARIF 2.1.0, as code scanning services read it\n"
    "                         github      ::error file=F,line=L,col=C,title=CODE::MESSAGE annotations\n"
    "                         quiet       nothing; the exit status alone\n"
    "                         diff        a unified diff of the fixes of the findings, for git apply or\n"
    "                                     patch -p1; nothing when there is nothing to fix\n"
    "      --color[=WHEN]   colour the gcc format: auto (the default: on a terminal unless NO_COLOR is\n"
    "                       set), always (a bare --color) or never\n"
    "      --name=NAME      show the file under NAME (at most one FILE); standard input shows as -\n"
    "      --severity=LEVEL the least severity shown: error, warning or note (note for the formats that\n"
    "                       tools read, warning for the report)\n"
    "      --exclude=CODES  never show these codes (QV411,QV412)\n"
    "      --include=CODES  show only these codes\n"
    "      --no-config      read no settings file (.quorvel in the menu's folder or a folder above it)\n"
    "      --lines-only     only the line rules: the classic report, and their exit status alone\n"
    "      --game-report    report format: list every finding of the game's reading, with a summary\n"
    "      --tree           report format: as --game-report, and the menu tree as the game builds it\n"
    "      --encoding=NAME  print the menu's texts converted to UTF-8 from the code page NAME: auto (found\n"
    "                       as the window finds it), utf-8, windows-1250 to windows-1257, koi8-r, gbk,\n"
    "                       big5, shift-jis or euc-kr (also cp1251, gb18030, sjis, ...); texts that are\n"
    "                       UTF-8 already stay; without it, they are printed as the file's bytes\n"
    "      --game=GAME      read as GAME's client does: cstrike (also czero), valve, tfc, dod, svencoop\n"
    "                       or generic (the published SDK's rules); without it, the game is taken from\n"
    "                       the file's folder (cstrike, cstrike_russian, ...), else generic\n"
    "      --fix            write the fixes of the findings into the files (the old text kept as\n"
    "                       FILE.bak), then check them again and print what remains\n"
    "      --no-backup      with --fix: keep no FILE.bak\n"
    "      --menu-limit=N   the most menus the game keeps: the game's own (80 in the published client\n"
    "                       code) unless given; 40 in older Counter-Strike headers\n"
    "      --lsp            serve the language server protocol on standard input and output, for editors:\n"
    "                       findings as the text is typed, hover, outline, folding\n"
    "      --list-codes     list every code with its severity, help section and one line, and exit\n"
    "      --explain=CODE   print the help page's section on CODE (such as QV404) as text, and exit\n"
    "  -h, --help           show this help and exit\n"
    "  -V, --version        show the version and exit\n"
    "\n"
    "A comment in the menu silences findings: // quorvel: disable=QV412 on its own line those of the next\n"
    "entry, // quorvel: disable-file=QV411,QV412 those of the whole file. Silenced findings are not shown\n"
    "and do not count for the exit status.\n"
    "\n"
    "Columns count bytes from 1. A file that cannot be opened is reported at line 1, column 1.\n"
    "\n"
    "Codes (QV1xx to QV3xx the line rules and the file, QV4xx the game's reading; each has a section in the\n"
    "help page readme.html, which --explain=CODE prints):\n";

constexpr const char* kHelpEnd =
    "\n"
    "Exit status:\n"
    "  0  every file is clean\n"
    "  1  an error was shown: a line rule broken, or an error in the game's reading\n"
    "  2  a file could not be opened or read (the others are still checked), or the output not\n"
    "     written\n"
    "  3  bad usage, or a bad line in a settings file\n";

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
    case Format::Checkstyle:
        return std::make_unique<CheckstyleWriter>(out);
    case Format::Sarif:
        return std::make_unique<SarifWriter>(out);
    case Format::Github:
        return std::make_unique<GithubWriter>(out);
    case Format::Report:
        break;
    }
    return std::make_unique<ReportWriter>(out, IsTerminal(out));
}

std::string Reason(int error) {
    return std::generic_category().message(error);
}

// Whether the chosen output shows the game's reading: every format but the plain report with --lines-only.
bool ShowsGameReading(const Options& options) {
    return !options.linesOnly;
}

// The report lists warnings and errors, as a reader of the window's report wants; the formats that tools
// read, and the full section --game-report adds, list every finding, as compilers and linters do.
engine::Severity DefaultSeverity(const Options& options) {
    return options.format == Format::Report && !options.gameReport ? engine::Severity::Warning
                                                                   : engine::Severity::Note;
}

// The game whose client reads `file`: the one named by --game, else by the settings file, else the one whose
// folder holds the file (standard input by the name it is shown under), else the generic one.
const engine::game::GameProfile& GameOf(const std::string& file, const Options& options,
                                        const engine::SettingsFile& found) {
    if (file == kStandardInput) {
        return engine::GameOfMenu(options.name.value_or(""), options.game, found);
    }
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(file, error);
    return engine::GameOfMenu(error ? file : path.string(), options.game, found);
}

// The settings of `file`, or the error of its settings file.
std::optional<engine::SettingsError> SettingsFor(const std::string& file, const Options& options,
                                                 FileSettings& settings) {
    engine::SettingsFile found;
    if (!options.noConfig) {
        std::filesystem::path folder;
        if (file != kStandardInput) {
            const std::u8string_view utf8(reinterpret_cast<const char8_t*>(file.data()), file.size());
            folder = std::filesystem::path(utf8).parent_path();
        }
        if (const std::optional<std::filesystem::path> path =
                engine::FindSettingsFile(folder.empty() ? "." : folder)) {
            if (std::optional<engine::SettingsError> error = engine::ReadSettingsFile(*path, found)) {
                return error;
            }
        }
    }
    settings.verdict.least = options.severity.value_or(found.severity.value_or(DefaultSeverity(options)));
    settings.verdict.excluded = options.excluded.value_or(found.excluded.value_or(engine::CodeSet{}));
    settings.verdict.included = options.included.value_or(found.included.value_or(engine::CodeSet{}));
    settings.menuLimit =
        options.menuLimitGiven ? options.menuLimit : found.menuLimit.value_or(options.menuLimit);
    settings.game = &GameOf(file, options, found);
    return std::nullopt;
}

// The line findings of a file on their way to a format that prints them: held until the input has ended,
// so that a comment further down (disable-file) still silences them. A file with more of them than are
// held lets the first ones through with what the comments above them say, which keeps memory bounded.
class LineFindingGate final : public engine::FindingSink {
public:
    LineFindingGate(OutputFormat& format, const engine::FindingFilter& filter)
        : m_format(format), m_filter(filter) {}

    void finding(const engine::Finding& finding) override {
        if (m_held.size() == kHeld) {
            release();
        }
        m_held.push_back(finding);
    }
    void release() {
        for (const engine::Finding& finding : m_held) {
            if (m_filter.shows(engine::CodeInfoOf(finding.kind), finding.line)) {
                m_format.finding(finding);
                m_shownAny = true;
            }
        }
        m_held.clear();
    }
    bool shownAny() const { return m_shownAny; }

private:
    static constexpr std::size_t kHeld = 4096;
    OutputFormat& m_format;
    const engine::FindingFilter& m_filter;
    std::vector<engine::Finding> m_held;
    bool m_shownAny = false;
};

// The game's findings as the chosen output shows them, collected while the line check reads the input and
// written after its line findings. The reading gives them in file order.
class GameFindings {
public:
    // Quiet prints none of them: only whether one of them is an error that is shown is kept, one place
    // for each code, as a silencing comment for the whole file may still come further down.
    GameFindings(int menuLimit, const engine::game::GameProfile& game, bool keepFindings)
        : m_tap({menuLimit, &game},
                keepFindings ? engine::game::GameFindingSink(
                                   [this](const engine::game::GameFinding& f) { m_findings.add(f); })
                             : engine::game::GameFindingSink(
                                   [this](const engine::game::GameFinding& f) { noteError(f); })) {}

    // The filter that decides which findings are shown; set before the input is read.
    void decideWith(const engine::FindingFilter& filter) { m_filter = &filter; }

    engine::ByteTap& tap() { return m_tap; }

    // The input has ended: writes the game's findings that `filter` shows into `format`, and in the report
    // its last line. True when one of them is an error.
    bool writeTo(OutputFormat& format, std::string_view shownName, const Options& options,
                 const engine::FindingFilter& filter, bool cleanReportLeftOpen) {
        const engine::game::GameReading reading = m_tap.finish();
        if (options.format == Format::Quiet) {
            return std::any_of(m_firstErrors.begin(), m_firstErrors.end(), [&](const KeptError& kept) {
                return filter.shows(engine::CodeInfoOf(kept.kind), kept.line);
            });
        }
        const engine::GameFindingSource all = [this](const engine::GameFindingVisitor& visit) {
            m_findings.forEach(visit);
        };
        if (options.format == Format::Report && !options.gameReport) {
            const bool notesHidden = filter.settings().least < engine::Severity::Note;
            return engine::AppendVerdict(
                       format, cleanReportLeftOpen, format.lastLineEnded(), all, reading.tree, filter,
                       notesHidden ? "--severity=note lists them" : "--severity=warning lists them")
                .hasErrors();
        }
        const engine::VerdictCounts counts = engine::CountFindings(all, reading.tree, filter);
        const auto shown = [&](const engine::GameFindingVisitor& write) {
            engine::VisitFindings(
                all, reading.tree, filter,
                [&](const engine::game::GameFinding& f, engine::FindingFilter::Decision decision) {
                    if (decision == engine::FindingFilter::Decision::Shown) {
                        write(f);
                    }
                });
        };
        if (options.format != Format::Report) {
            shown([&](const engine::game::GameFinding& f) { format.gameFinding(f); });
            format.gameRead(reading);
            return counts.hasErrors();
        }
        // "No errors found." never stands above an error of the game.
        if (cleanReportLeftOpen && !counts.hasErrors()) {
            format.append(engine::kNoErrorsFound);
        }
        format.append(GameReportHeading(shownName));
        shown([&](const engine::game::GameFinding& f) { format.append(GameReportLine(f)); });
        format.append(GameReportSummary(reading, options.tree));
        return counts.hasErrors();
    }

private:
    struct KeptError {
        engine::game::GameFindingKind kind;
        std::int64_t line;
    };

    // The first error of each code that the filter shows so far; what the comments above a line say is
    // known when its finding comes, a file-wide one is asked again at the end.
    void noteError(const engine::game::GameFinding& finding) {
        if (engine::game::GameFindingSeverity(finding.kind) != engine::Severity::Error ||
            m_filter == nullptr || !m_filter->shows(engine::CodeInfoOf(finding.kind), finding.place.line)) {
            return;
        }
        const bool known = std::any_of(m_firstErrors.begin(), m_firstErrors.end(),
                                       [&](const KeptError& kept) { return kept.kind == finding.kind; });
        if (!known) {
            m_firstErrors.push_back({finding.kind, finding.place.line});
        }
    }

    FindingSpool m_findings;
    const engine::FindingFilter* m_filter = nullptr;
    std::vector<KeptError> m_firstErrors;
    engine::game::GameReadingTap m_tap;
};

// Checks one file into `format`; returns its exit status.
// `menuText`: the format again when it converts the menu's texts (--encoding), else null.
int CheckOne(const std::string& file, const Options& options, const FileSettings& settings, std::FILE* in,
             std::FILE* err, OutputFormat& format, MenuTextFormat* menuText) {
    const bool standardInput = file == kStandardInput;
    const std::string headerName = options.name.value_or(standardInput ? file : HeaderName(file));
    // --encoding=auto looks at the menu's start first; standard input, which cannot be read twice, is then
    // checked from what was read of it and what follows.
    std::optional<engine::FileByteSource> stream;
    if (standardInput) {
        stream.emplace(in);
    }
    std::string start;
    if (menuText != nullptr) {
        if (*options.encoding == text::TextEncoding::Automatic) {
            if (standardInput) {
                start = ReadMenuStart(*stream);
            } else if (engine::FileByteSource source(file); source.isOpen()) {
                start = ReadMenuStart(source);
            }
        }
        menuText->setEncoding(MenuEncoding(*options.encoding, start));
    }
    format.beginFile(options.name.value_or(file));

    // The game's reading follows the same read of the input: a pipe cannot be read twice.
    std::optional<GameFindings> game;
    engine::ScanOptions scanOptions;
    if (ShowsGameReading(options)) {
        game.emplace(settings.menuLimit, *settings.game, options.format != Format::Quiet);
    }
    // The line findings a format prints can be silenced; the report's line report stays what its rules
    // say, and --lines-only keeps quiet's status the line rules' alone.
    const bool filtersLines =
        format.needsFindings() || (options.format == Format::Quiet && !options.linesOnly);
    // The comments that silence findings come from the same read, before the game's reading sees the bytes.
    std::optional<engine::SilencingComments> comments;
    if (game || filtersLines) {
        scanOptions.tap = &comments.emplace(game ? &game->tap() : nullptr);
    }
    const engine::FindingFilter filter(settings.verdict, comments ? &*comments : nullptr);
    if (game) {
        game->decideWith(filter);
    }
    std::optional<LineFindingGate> gate;
    if (filtersLines) {
        gate.emplace(format, filter);
    }
    scanOptions.callerEndsCleanReport = options.format == Format::Report;
    // A failed write ends the run: the rest of the input would be read for nothing.
    engine::RunControl run;
    scanOptions.control = &run;
    format.follow(&run);
    engine::CheckState state;
    engine::MenuChecker checker(state, format, gate ? &*gate : nullptr, scanOptions);
    engine::CheckOutcome outcome;
    bool gameErrors = false;
    try {
        if (standardInput) {
            // Streamed through the same reader as a file, never held whole.
            ReplayedSource source(std::move(start), *stream);
            outcome = checker.OnStartCheck(headerName, source);
        } else {
            outcome = checker.OnStartCheck(engine::MenuFileNames{file, headerName});
        }
        if (comments) {
            comments->endOfInput();
        }
        if (gate) {
            gate->release();
        }
        if (outcome.fileOpened && game && format.writeError() == 0) {
            gameErrors = game->writeTo(format, headerName, options, filter, outcome.cleanReportLeftOpen);
        } else if (outcome.cleanReportLeftOpen) {
            format.append(engine::kNoErrorsFound);
        }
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

    const bool lineErrors = gate ? gate->shownAny() : outcome.errorsFound;
    int status = lineErrors ? kExitFindings : kExitClean;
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
        const std::string codes = CodeSummary();
        for (const char* text : {kUsage, kHelp, codes.c_str(), kHelpEnd}) {
            if (std::fputs(text, out) == EOF && writeError == 0) {
                writeError = errno;
            }
        }
        return WroteAll(out, err, writeError) ? kExitClean : kExitUnreadable;
    }
    if (options.listCodes) {
        std::fputs(CodeList().c_str(), out);
        return WroteAll(out, err) ? kExitClean : kExitUnreadable;
    }
    if (options.explain) {
        const engine::FindingCodeInfo* info = engine::FindFindingCode(*options.explain);
        const std::optional<std::string> section =
            info ? HelpSectionText(HelpPageHtml(), info->helpId) : std::nullopt;
        if (!section) {
            std::fprintf(err, "quorvel-check: unknown code '%s' (quorvel-check --list-codes lists them)\n",
                         options.explain->c_str());
            return kExitBadUsage;
        }
        std::fputs(section->c_str(), out);
        std::fprintf(out, "\nFrom the help page readme.html#%.*s\n", static_cast<int>(info->helpId.size()),
                     info->helpId.data());
        return WroteAll(out, err) ? kExitClean : kExitUnreadable;
    }
    if (options.showVersion) {
        std::fputs("quorvel-check " QUORVEL_VERSION "\n", out);
        return WroteAll(out, err) ? kExitClean : kExitUnreadable;
    }

    if (options.lsp) {
        return lsp::RunLanguageServer(
            in, out, err,
            {options.linesOnly, options.menuLimit,
             options.game ? engine::game::FindGameProfile(*options.game) : nullptr});
    }

    const std::vector<std::string> files =
        options.files.empty() ? std::vector<std::string>{kDefaultMenuFile} : options.files;
    // Every settings file is read before any output: a bad line in one is bad usage, as a bad option is.
    std::vector<FileSettings> settings(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (const std::optional<engine::SettingsError> error = SettingsFor(files[i], options, settings[i])) {
            const std::u8string path = error->path.u8string();
            std::fprintf(err, "quorvel-check: %.*s", static_cast<int>(path.size()),
                         reinterpret_cast<const char*>(path.data()));
            const std::string where = error->line > 0 ? ":" + std::to_string(error->line) : "";
            std::fprintf(err, "%s: %s\n", where.c_str(), error->reason.c_str());
            return kExitBadUsage;
        }
    }
    std::unique_ptr<OutputFormat> format = MakeFormat(options, out);
    MenuTextFormat* menuText = nullptr;
    if (options.encoding) {
        auto converting = std::make_unique<MenuTextFormat>(std::move(format));
        menuText = converting.get();
        format = std::move(converting);
    }
    // Known before any input is opened, as an input opened later could take a closed output's place.
    const std::optional<FileIdentity> output = OutputFileIdentity(out);
    int status = kExitClean;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string& file = files[i];
        if (output && InputFileIdentity(file, in) == output) {
            // Reading the output while writing it would check the report it writes, without end.
            std::fprintf(err, "quorvel-check: %s: input file is output file\n", file.c_str());
            status = kExitUnreadable;
            continue;
        }
        if (options.format == Format::Diff) {
            status = std::max(status, PrintFixDiff(file, options, settings[i], in, out, err));
            continue;
        }
        if (options.fix) {
            // The check that follows reads the fixed file and says what remains.
            status = std::max(status, WriteFixes(file, options, settings[i], err));
        }
        const int fileStatus = CheckOne(file, options, settings[i], in, err, *format, menuText);
        status = std::max(status, fileStatus);
        if (format->writeError() != 0) {
            break; // the first failed write ends the run: no other file is checked for nothing
        }
    }
    format->finish();

    return WroteAll(out, err, format->writeError()) ? status : kExitUnreadable;
}

} // namespace quorvel::cli
