#include "cli/options.h"

namespace quorvel::cli {

ParseResult ParseArguments(const std::vector<std::string>& arguments) {
    ParseResult result;
    Options& options = result.options;
    bool onlyFiles = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (onlyFiles || argument.empty() || argument[0] != '-') {
            options.files.push_back(argument);
        } else if (argument == "--") {
            onlyFiles = true;
        } else if (argument == "-h" || argument == "--help") {
            options.showHelp = true;
        } else if (argument == "-V" || argument == "--version") {
            options.showVersion = true;
        } else if (argument == "--name") {
            if (i + 1 == arguments.size()) {
                result.error = "option '--name' needs a value";
                return result;
            }
            options.name = arguments[++i];
        } else if (argument.starts_with("--name=")) {
            options.name = argument.substr(7);
        } else {
            result.error = "unknown option '" + argument + "'";
            return result;
        }
    }
    if (options.files.size() > 1) {
        result.error = "only one FILE can be checked at a time";
    }
    return result;
}

} // namespace quorvel::cli
