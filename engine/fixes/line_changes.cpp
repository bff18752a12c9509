/*
 * Turns chosen fixes into whole-line changes and writes them as a unified diff. LineChangesOf
 * groups the fixes that touch the same lines, cuts those lines out of the text and applies only
 * that group's fixes to them, giving the old and new lines of each change. UnifiedDiff then merges
 * changes whose context lines meet into hunks, and numbers the new side by the lines that earlier
 * hunks added or removed.
 */
#include "quorvel/fixes/line_changes.h"

#include "engine/fixes/text_lines.h"

#include <algorithm>

namespace quorvel::engine::fixes {

namespace {

// Each piece keeps its line feed; only a last line without one ends without it, and empty text
// gives no lines.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t lineFeed = text.find('\n');
        const std::size_t length = lineFeed == std::string_view::npos ? text.size() : lineFeed + 1;
        lines.emplace_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

void AppendLine(std::string& out, char mark, std::string_view line) {
    out += mark;
    out += line;
    if (line.empty() || line.back() != '\n') {
        // The line ends the file without a line break; diff and patch both read this marker.
        out += "\n\\ No newline at end of file\n";
    }
}

std::string Range(std::int64_t first, std::int64_t count) {
    // An empty range names the line before it, as diff writes it.
    return std::to_string(count == 0 ? first - 1 : first) + "," + std::to_string(count);
}

} // namespace

std::vector<LineChange> LineChangesOf(std::string_view text, std::span<const Fix> fixes, Apply which) {
    const TextLines lines(text);
    struct Group {
        std::int64_t first;
        std::int64_t last; // first - 1 for lines added after the last line
        std::vector<Fix> fixes;
    };
    std::vector<Group> groups;
    for (const Fix& fix : ChosenFixes(fixes, which)) {
        const std::int64_t first = lines.lineAt(fix.begin);
        // An insertion, whose range is empty, touches only the line it stands on.
        const std::int64_t last = fix.end > fix.begin ? lines.lineAt(fix.end - 1) : first;
        // When the fix begins past the last line, the group covers no old line, so its last is
        // first - 1.
        const std::int64_t lastTouched = first > lines.count() ? first - 1 : last;
        // Fixes come sorted by begin, so a fix starting on or before the line the open group ends
        // on joins it; a fix on the next line starts a new change.
        if (!groups.empty() && first <= groups.back().last) {
            groups.back().last = std::max(groups.back().last, lastTouched);
            groups.back().fixes.push_back(fix);
        } else {
            groups.push_back({first, lastTouched, {fix}});
        }
    }

    std::vector<LineChange> changes;
    for (const Group& group : groups) {
        // A group past the last line starts at the text's end; with last below first the loop
        // leaves `to` at `from`, so the old part is empty.
        const std::uint64_t from = group.first > lines.count() ? text.size() : lines.start(group.first);
        std::uint64_t to = from;
        for (std::int64_t number = group.first; number <= group.last; ++number) {
            to = lines.start(number) + lines.lineWithBreak(number).size();
        }
        const std::string_view old =
            text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
        std::vector<Fix> shifted = group.fixes;
        for (Fix& fix : shifted) {
            fix.begin -= from;
            fix.end -= from;
            // Offsets become relative to `old`, and each fix is marked sure so the inner
            // ApplyFixes keeps it whatever its choice; overlaps were already dropped.
            fix.sure = true;
        }
        LineChange change;
        change.first = group.first;
        change.before = SplitLines(old);
        change.after = SplitLines(ApplyFixes(old, shifted));
        for (const Fix& fix : group.fixes) {
            change.titles.push_back(fix.title);
        }
        changes.push_back(std::move(change));
    }
    return changes;
}

std::string UnifiedDiff(std::string_view text, std::span<const LineChange> changes, std::string_view oldName,
                        std::string_view newName, int context) {
    if (changes.empty()) {
        return {};
    }
    // The changes must come from LineChangesOf on this same text, in ascending line order, since
    // old lines are indexed from them.
    const std::vector<std::string> old = SplitLines(text);
    const auto oldCount = static_cast<std::int64_t>(old.size());
    std::string out = "--- " + std::string(oldName) + "\n+++ " + std::string(newName) + "\n";
    std::int64_t shift = 0; // new line number minus old line number, before the current hunk
    for (std::size_t first = 0; first < changes.size();) {
        // The changes whose context lines meet or overlap make one hunk.
        std::size_t last = first;
        while (last + 1 < changes.size() &&
               changes[last + 1].first -
                       (changes[last].first + static_cast<std::int64_t>(changes[last].before.size())) <=
                   2 * context) {
            ++last;
        }
        // The hunk runs from context lines before its first change to context lines after its
        // last, clamped to the file.
        const std::int64_t start = std::max<std::int64_t>(1, changes[first].first - context);
        const std::int64_t end = std::min<std::int64_t>(
            oldCount,
            changes[last].first + static_cast<std::int64_t>(changes[last].before.size()) - 1 + context);
        std::string body;
        std::int64_t oldLines = 0;
        std::int64_t newLines = 0;
        std::int64_t line = start;
        for (std::size_t i = first; i <= last; ++i) {
            const LineChange& change = changes[i];
            for (; line < change.first; ++line, ++oldLines, ++newLines) {
                AppendLine(body, ' ', old[static_cast<std::size_t>(line - 1)]);
            }
            for (const std::string& removed : change.before) {
                AppendLine(body, '-', removed);
            }
            for (const std::string& added : change.after) {
                AppendLine(body, '+', added);
            }
            oldLines += static_cast<std::int64_t>(change.before.size());
            newLines += static_cast<std::int64_t>(change.after.size());
            line += static_cast<std::int64_t>(change.before.size());
        }
        for (; line <= end; ++line, ++oldLines, ++newLines) {
            AppendLine(body, ' ', old[static_cast<std::size_t>(line - 1)]);
        }
        // Old lines start at `start`, and new lines start there moved by what earlier hunks added
        // less what they removed.
        out += "@@ -" + Range(start, oldLines) + " +" + Range(start + shift, newLines) + " @@\n";
        out += body;
        // The shift is updated only after the header, because a hunk's own changes do not move its
        // start.
        for (std::size_t i = first; i <= last; ++i) {
            shift += static_cast<std::int64_t>(changes[i].after.size()) -
                     static_cast<std::int64_t>(changes[i].before.size());
        }
        first = last + 1;
    }
    return out;
}

} // namespace quorvel::engine::fixes
