// Fuzz target of the fixes: made all at once, the sure fixes of a menu remove the findings they mend and add
// none (counted by code and line, as mends move columns); every mend lies inside the text; the line changes
// and the diff built from them give the same text as the fixes themselves.

#include "quorvel/fixes/fixes.h"
#include "quorvel/fixes/line_changes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace quorvel::engine::fixes;

// Aborting makes the fuzzer record the input as a crash.
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

using Counts = std::map<std::pair<std::string, std::int64_t>, int>;

// Two findings with the same code on one line count as 2 under a single key.
Counts CountsOf(const std::vector<TextFinding>& findings) {
    Counts counts;
    for (const TextFinding& finding : findings) {
        ++counts[{finding.code, finding.line}];
    }
    return counts;
}

// The text again from its lines, with the changed runs replaced.
std::string Rebuild(std::string_view text, const std::vector<LineChange>& changes) {
    // Each line keeps its newline, and a last line without one is kept as it is, so joining all
    // the lines gives the text back.
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t lineFeed = text.find('\n');
        const std::size_t length = lineFeed == std::string_view::npos ? text.size() : lineFeed + 1;
        lines.emplace_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    std::string rebuilt;
    std::int64_t next = 1;
    for (const LineChange& change : changes) {
        // Changes must come in ascending, non-overlapping order. A change may start one past the
        // last line, to add lines at the end.
        if (change.first < next || change.first > static_cast<std::int64_t>(lines.size()) + 1) {
            Fail("line changes out of order or past the text");
        }
        for (; next < change.first; ++next) {
            rebuilt += lines[static_cast<std::size_t>(next - 1)];
        }
        // The old lines are skipped, not copied, after each one is checked against the text.
        for (std::size_t i = 0; i < change.before.size(); ++i, ++next) {
            if (lines.at(static_cast<std::size_t>(next - 1)) != change.before[i]) {
                Fail("a line change's old line is not the text's");
            }
        }
        for (const std::string& line : change.after) {
            rebuilt += line;
        }
    }
    for (; next <= static_cast<std::int64_t>(lines.size()); ++next) {
        rebuilt += lines[static_cast<std::size_t>(next - 1)];
    }
    return rebuilt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // About one input in four (those whose first byte is a multiple of 4) gets a small second
    // option from 2 to 7, taken from the last byte: for example, 2 + 10 % 6 = 6. The rest get 80.
    const FixOptions options{false, size > 0 && data[0] % 4 == 0 ? 2 + data[size - 1] % 6 : 80};

    const std::vector<TextFinding> before = FindingsOf(text, options);
    const std::vector<Fix> fixes = FixesFor(text, before, options);
    Counts allowed = CountsOf(before);
    for (const Fix& fix : fixes) {
        if (fix.begin > fix.end || fix.end > text.size()) {
            Fail("a mend lies outside the text");
        }
        if (fix.sure) {
            --allowed[{fix.finding.code, fix.finding.line}];
        }
    }
    const std::string fixed = ApplyFixes(text, fixes);
    for (const auto& [key, count] : CountsOf(FindingsOf(fixed, options))) {
        const auto it = allowed.find(key);
        // A key missing from the before counts is a finding that the fixes added.
        if (it == allowed.end() || count > it->second) {
            std::fprintf(stderr, "%s at line %lld\n", key.first.c_str(), static_cast<long long>(key.second));
            Fail("the fixes leave a finding they mend, or add one");
        }
    }

    // For the sure fixes alone and for the fixes with suggestions, rebuilding from the line
    // changes must match applying the fixes.
    for (const Apply which : {Apply::SureOnly, Apply::WithSuggestions}) {
        const std::vector<LineChange> changes = LineChangesOf(text, fixes, which);
        if (Rebuild(text, changes) != ApplyFixes(text, fixes, which)) {
            Fail("the line changes give another text than the fixes");
        }
        const std::string diff = UnifiedDiff(text, changes, "a/m", "b/m");
        if (diff.empty() != changes.empty()) {
            Fail("a diff without changes, or changes without a diff");
        }
    }
    return 0;
}
