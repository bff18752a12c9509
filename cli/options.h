#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorvel::cli {

struct Options {
    std::optional<std::string> name; // the name the report header shows instead of the file's own
    std::vector<std::string> files;  // empty: commandmenu.txt in the current folder
    bool showHelp = false;
    bool showVersion = false;
};

struct ParseResult {
    Options options;
    std::string error; // one line for standard error when the usage is wrong; empty when it is right
};

ParseResult ParseArguments(const std::vector<std::string>& arguments);

} // namespace quorvel::cli
