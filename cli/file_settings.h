#pragma once

#include "quorvel/verdict/finding_filter.h"

namespace quorvel::cli {

// What applies to one file: the command line's choice, else its settings file's, else the format's default.
struct FileSettings {
    engine::VerdictSettings verdict;
    int menuLimit = 80;
};

} // namespace quorvel::cli
