#pragma once

#include "quorvel/fixes/fixes.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::engine::fixes {

// A run of lines that fixes change, as a reader compares them: the old lines from line `first` on and the
// lines that replace them. Each line keeps its line break; the last line of a text may have none.
struct LineChange {
    std::int64_t first = 1; // the first old line; one past the last line when lines are only added at the end
    std::vector<std::string> before;
    std::vector<std::string> after;
    std::vector<std::string> titles; // what the fixes in these lines do, one each

    bool operator==(const LineChange&) const = default;
};

// The changes of the fixes that ApplyFixes makes.
std::vector<LineChange> LineChangesOf(std::string_view text, std::span<const Fix> fixes,
                                      Apply which = Apply::SureOnly);

// A unified diff of the changes, with `context` lines around them, from `oldName` to `newName` (such as
// "a/commandmenu.txt" and "b/commandmenu.txt"); empty when nothing changes.
std::string UnifiedDiff(std::string_view text, std::span<const LineChange> changes, std::string_view oldName,
                        std::string_view newName, int context = 3);

} // namespace quorvel::engine::fixes
