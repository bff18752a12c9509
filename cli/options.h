#pragma once

#include "platform/text/text_encoding.h"
#include "quorvel/verdict/finding_filter.h"

#include <optional>
#include <string>
#include <vector>

namespace quorvel::cli {

enum class Format {
    Report,     // the window's report, byte for byte
    Gcc,        // FILE:LINE:COLUMN: error: MESSAGE [CODE]
    Json,       // one document with every file's findings
    Quiet,      // nothing; the exit status alone
    Checkstyle, // the XML that CI servers read
    Sarif,      // SARIF 2.1.0, the JSON of code scanning services
    Github,     // ::error file=F,line=L,col=C,title=CODE::MESSAGE workflow commands
    Diff,       // a unified diff of the fixes of the findings
};

enum class ColorMode { Auto, Always, Never };

// The file name standing for standard input.
inline constexpr const char* kStandardInput = "-";

struct Options {
    Format format = Format::Report;
    ColorMode color = ColorMode::Auto;
    std::optional<std::string> name; // the name the output shows instead of the file's own (one FILE only)
    std::vector<std::string> files;  // empty: commandmenu.txt in the current folder
    // The game's reading beside the line rules: on unless lines only; its findings go with the line findings
    // in gcc, json and quiet; the report format shows them in a section of their own on request.
    bool linesOnly = false;
    bool gameReport = false; // report format: a second section with the game's findings
    bool tree = false;       // ...and the menu tree as the game builds it
    int menuLimit = 0;       // the most menus the game keeps; 0 for the game's own
    // The game whose client reads the file (a profile's name); none: taken from the file's folder.
    std::optional<std::string> game;
    bool fix = false;   // write the fixes of the findings into the files, then check them again
    bool backup = true; // with fix: keep the old text as FILE.bak
    bool lsp = false;   // serve the language server protocol on standard input and output instead
    bool menuLimitGiven = false;
    // Which findings are shown; unset, the settings file's or the format's own default.
    std::optional<engine::Severity> severity;
    std::optional<engine::CodeSet> excluded;
    std::optional<engine::CodeSet> included;
    bool noConfig = false; // never read a settings file
    // The code page the menu's texts are converted from to UTF-8 when printed (Automatic: found as the
    // window finds it); none: they are printed as the file's bytes.
    std::optional<text::TextEncoding> encoding;
    bool showHelp = false;
    bool showVersion = false;
    bool listCodes = false;             // every code with its severity, help section and one line
    std::optional<std::string> explain; // the code whose help section to print
};

struct ParseResult {
    Options options;
    std::string error; // one line for standard error when the usage is wrong; empty when it is right
};

ParseResult ParseArguments(const std::vector<std::string>& arguments);

} // namespace quorvel::cli
