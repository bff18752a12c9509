/*
 * Turns the command-line arguments into an `Options` value, or into a one-line error.
 * `ParseArguments` walks the arguments once with an `ArgumentCursor`, which yields each argument
 * and also lends the next one as an option's value when none is attached. Parsing returns at the
 * first bad option. After the loop, options that conflict are checked, and only the first conflict
 * is reported. The name helpers return nullopt for unknown names so that the caller can build its
 * own message.
 */
#include "cli/options.h"

#include "quorvel/game/game_profile.h"
#include "quorvel/verdict/settings_file.h"

#include <algorithm>
#include <string_view>

namespace quorvel::cli {

namespace {

// Names must match exactly, case included; anything else gives nullopt, which `SetFormat` turns
// into the usage error.
std::optional<Format> FormatNamed(std::string_view name) {
    if (name == "report") {
        return Format::Report;
    }
    if (name == "gcc") {
        return Format::Gcc;
    }
    if (name == "json") {
        return Format::Json;
    }
    if (name == "quiet") {
        return Format::Quiet;
    }
    if (name == "diff") {
        return Format::Diff;
    }
    if (name == "checkstyle") {
        return Format::Checkstyle;
    }
    if (name == "sarif") {
        return Format::Sarif;
    }
    if (name == "github") {
        return Format::Github;
    }
    return std::nullopt;
}

std::optional<ColorMode> ColorModeNamed(std::string_view name) {
    if (name == "auto") {
        return ColorMode::Auto;
    }
    if (name == "always") {
        return ColorMode::Always;
    }
    if (name == "never") {
        return ColorMode::Never;
    }
    return std::nullopt;
}

// Reads the value of an option given as "--opt VALUE", "--opt=VALUE" or, for a short one, "-oVALUE".
class ArgumentCursor {
public:
    // Keeps a reference, so `arguments` must outlive the cursor; `m_index` is the next argument to
    // take, and `take` itself does no bounds check.
    explicit ArgumentCursor(const std::vector<std::string>& arguments) : m_arguments(arguments) {}

    bool atEnd() const { return m_index == m_arguments.size(); }
    const std::string& take() { return m_arguments[m_index++]; }

    // The value of the option `argument` whose name takes `nameLength` bytes of it.
    std::optional<std::string> valueOf(const std::string& argument, std::size_t nameLength) {
        // A value attached to the name: for "--game=cstrike" with `nameLength` 6, `argument[6]` is
        // '=' and the value is "cstrike". For "-fgcc" with `nameLength` 2 nothing is skipped and
        // the value is "gcc". A bare "=" gives an empty value.
        if (argument.size() > nameLength) {
            const std::size_t skip = argument[nameLength] == '=' ? 1 : 0;
            return argument.substr(nameLength + skip);
        }
        // Otherwise the next argument is the value, whatever it looks like, so "--name --help"
        // names the file "--help".
        if (atEnd()) {
            return std::nullopt;
        }
        return take();
    }

private:
    const std::vector<std::string>& m_arguments;
    std::size_t m_index = 0;
};

using engine::kMaxMenuLimit;
using engine::MenuLimitNamed;

// Listed in every message about a format; `FormatNamed` accepts the same eight names.
constexpr const char* kFormatNames = "report, gcc, json, quiet, checkstyle, sarif, github or diff";

bool IsOption(const std::string& argument, std::string_view name) {
    // Matches the bare name or the name followed by '=', so "--names" fails on its 's'. The index
    // is in range, because an argument equal to `name` already passed the first test.
    return argument == name || (argument.starts_with(name) && argument[name.size()] == '=');
}

// One or more short options after a single hyphen, such as "-h", "-hV" or "-fgcc".
bool IsShortOptions(const std::string& argument) {
    return argument.size() >= 2 && argument[0] == '-' && argument[1] != '-';
}

// On an unknown name it writes the error into `result` and returns false, leaving `options.format`
// as it was.
bool SetFormat(const std::string& name, Options& options, ParseResult& result) {
    const std::optional<Format> format = FormatNamed(name);
    if (!format) {
        result.error = "unknown format '" + name + "' (choose " + kFormatNames + ")";
        return false;
    }
    options.format = *format;
    return true;
}

} // namespace

// Arguments are read left to right. A later value of an option overwrites an earlier one, except
// `--exclude` and `--include`, which accumulate.
ParseResult ParseArguments(const std::vector<std::string>& arguments) {
    ParseResult result;
    Options& options = result.options;
    ArgumentCursor cursor(arguments);
    // Set by "--": every later argument is a file, even one starting with a hyphen.
    bool onlyFiles = false;
    while (!cursor.atEnd()) {
        const std::string& argument = cursor.take();
        if (onlyFiles || argument.size() < 2 || argument[0] != '-') {
            options.files.push_back(argument); // "-" included: standard input
        } else if (argument == "--") {
            onlyFiles = true;
        } else if (argument == "--help") {
            options.showHelp = true;
        } else if (argument == "--version") {
            options.showVersion = true;
        } else if (IsOption(argument, "--name")) {
            // 6 is the length of "--name". The same rule gives 8 for `--format`, 9 for
            // `--explain`, `--exclude` and `--include`, 10 for `--encoding` and `--severity`, and
            // 12 for `--menu-limit`.
            const std::optional<std::string> value = cursor.valueOf(argument, 6);
            if (!value) {
                result.error = "option '--name' needs a value";
                return result;
            }
            if (value->empty()) {
                // An empty name would print findings that name no file.
                result.error = "option '--name' needs a name that is not empty";
                return result;
            }
            options.name = *value;
        } else if (IsShortOptions(argument)) {
            // Short options may be combined, as in "-hV" or "-Vfgcc"; -f takes the rest as its value.
            std::size_t at = 1;
            // Walks the flag letters up to the first 'f': "-hVfjson" sets both flags and stops at
            // index 3, while "-hx" fails on 'x'.
            for (; at < argument.size() && argument[at] != 'f'; ++at) {
                if (argument[at] == 'h') {
                    options.showHelp = true;
                } else if (argument[at] == 'V') {
                    options.showVersion = true;
                } else {
                    result.error = std::string("unknown option '-") + argument[at] + "'";
                    return result;
                }
            }
            // No 'f' was met: every letter was a flag.
            if (at == argument.size()) {
                continue;
            }
            // Rebuilds "-f..." from the 'f' onward so that `valueOf` finds the value after two
            // bytes. "-Vfgcc" becomes "-fgcc" and gives "gcc", while "-Vf" becomes "-f" and takes
            // the next argument.
            const std::string formatOption = "-" + argument.substr(at);
            const std::optional<std::string> value = cursor.valueOf(formatOption, 2);
            if (!value) {
                result.error = std::string("option '-f' needs a value (") + kFormatNames + ")";
                return result;
            }
            if (!SetFormat(*value, options, result)) {
                return result;
            }
        } else if (IsOption(argument, "--format")) {
            const std::optional<std::string> value = cursor.valueOf(argument, 8);
            if (!value) {
                result.error = std::string("option '--format' needs a value (") + kFormatNames + ")";
                return result;
            }
            if (!SetFormat(*value, options, result)) {
                return result;
            }
        } else if (argument == "--fix") {
            options.fix = true;
        } else if (argument == "--no-backup") {
            options.backup = false;
        } else if (argument == "--lsp") {
            options.lsp = true;
        } else if (argument == "--list-codes") {
            options.listCodes = true;
        } else if (IsOption(argument, "--explain")) {
            const std::optional<std::string> value = cursor.valueOf(argument, 9);
            if (!value) {
                result.error = "option '--explain' needs a code, such as QV404 (see --list-codes)";
                return result;
            }
            options.explain = *value;
        } else if (argument == "--lines-only") {
            options.linesOnly = true;
        } else if (argument == "--game-report") {
            options.gameReport = true;
        } else if (argument == "--tree") {
            options.tree = true;
        } else if (IsOption(argument, "--menu-limit")) {
            const std::optional<std::string> value = cursor.valueOf(argument, 12);
            // A missing value and one that `MenuLimitNamed` rejects give the same error.
            const std::optional<int> limit = value ? MenuLimitNamed(*value) : std::nullopt;
            if (!limit) {
                result.error = "option '--menu-limit' needs a whole number of menus from 1 to " +
                               std::to_string(kMaxMenuLimit);
                return result;
            }
            options.menuLimit = *limit;
            options.menuLimitGiven = true;
        } else if (IsOption(argument, "--game")) {
            const std::optional<std::string> value = cursor.valueOf(argument, 6);
            // A missing value and an unknown game name give one message listing the profiles.
            if (!value || engine::game::FindGameProfile(*value) == nullptr) {
                result.error =
                    "option '--game' needs the name of a game: " + engine::game::GameProfileNames();
                return result;
            }
            options.game = *value;
        } else if (IsOption(argument, "--encoding")) {
            const std::optional<std::string> value = cursor.valueOf(argument, 10);
            // Stored straight into `options`; nullopt there, from no value or an unknown name, is
            // the error case, and `value` tells the two apart in the message.
            options.encoding = value ? text::EncodingFromName(*value) : std::nullopt;
            if (!options.encoding) {
                result.error = (value ? "unknown encoding '" + *value + "' for '--encoding'"
                                      : std::string("option '--encoding' needs an encoding")) +
                               " (choose " + text::EncodingNames() + ")";
                return result;
            }
        } else if (IsOption(argument, "--severity")) {
            const std::optional<std::string> value = cursor.valueOf(argument, 10);
            options.severity = value ? engine::SeverityNamed(*value) : std::nullopt;
            if (!options.severity) {
                result.error = "option '--severity' needs error, warning or note";
                return result;
            }
        } else if (IsOption(argument, "--exclude") || IsOption(argument, "--include")) {
            // Both names are nine bytes, so one `valueOf` length serves either option.
            const bool exclude = argument.starts_with("--exclude");
            const std::optional<std::string> value = cursor.valueOf(argument, 9);
            engine::CodeSet codes;
            std::string bad;
            // On a bad list, the part that `ParseCodeList` put in `bad` is quoted; with no value
            // at all, the message stops at the example.
            if (!value || !engine::ParseCodeList(*value, codes, bad)) {
                result.error = std::string("option '") + (exclude ? "--exclude" : "--include") +
                               "' needs codes such as QV411,QV412" +
                               (value ? ", not '" + bad + "' (quorvel-check --list-codes lists them)" : "");
                return result;
            }
            std::optional<engine::CodeSet>& set = exclude ? options.excluded : options.included;
            // Repeats add up: "--exclude QV411 --exclude QV412" leaves both codes, the first one
            // joined to an empty set.
            set = set.value_or(engine::CodeSet{}) | codes;
        } else if (argument == "--no-config") {
            options.noConfig = true;
        } else if (argument == "--color") {
            // A bare `--color` means always. Only "--color=WHEN" reads a value, never from the
            // next argument, so "--color never" makes "never" a file.
            options.color = ColorMode::Always;
        } else if (argument.starts_with("--color=")) {
            const std::string value = argument.substr(8);
            const std::optional<ColorMode> mode = ColorModeNamed(value);
            if (!mode) {
                result.error =
                    "unknown colour mode '" + value + "' for '--color' (choose auto, always or never)";
                return result;
            }
            options.color = *mode;
        } else {
            result.error = "unknown option '" + argument + "'";
            return result;
        }
    }
    // `--tree` implies `--game-report`, so the tests below can rely on `gameReport` for both.
    options.gameReport = options.gameReport || options.tree;
    // Only the first conflict that applies is reported, so the order of these tests decides which
    // message wins.
    if (options.linesOnly && options.gameReport) {
        result.error = std::string("option '") + (options.tree ? "--tree" : "--game-report") +
                       "' shows the game's reading, which '--lines-only' turns off";
    } else if ((options.gameReport || options.tree) && options.format != Format::Report) {
        result.error = std::string("option '") + (options.tree ? "--tree" : "--game-report") +
                       "' adds to the report format; gcc and json carry the game's findings themselves";
    } else if (options.name && options.files.size() > 1) {
        result.error = "option '--name' names one file, but " + std::to_string(options.files.size()) +
                       " FILEs are given";
    } else if (options.lsp && !options.files.empty()) {
        result.error = "option '--lsp' checks the documents an editor sends, never a FILE";
    } else if (std::count(options.files.begin(), options.files.end(), kStandardInput) > 1) {
        result.error = "standard input ('-') can be checked only once";
    } else if (options.encoding && options.format == Format::Diff) {
        result.error =
            "option '--encoding' converts the texts printed, but a diff must keep the file's bytes";
    } else if (options.encoding && options.lsp) {
        result.error = "option '--encoding' converts the texts printed; with '--lsp' the editor sends text";
    } else if (options.fix && options.format == Format::Diff) {
        result.error = "option '--fix' writes the fixes that '-f diff' prints: choose one";
    } else if (options.fix && std::count(options.files.begin(), options.files.end(), kStandardInput) > 0) {
        result.error = "option '--fix' writes into files; standard input ('-') cannot be written";
    } else if (!options.backup && !options.fix) {
        result.error = "option '--no-backup' goes with '--fix'";
    }
    // The error stays empty when nothing conflicts; callers must check it before using `options`.
    return result;
}

} // namespace quorvel::cli
