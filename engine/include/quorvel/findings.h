#pragma once

#include <cstdint>
#include <string_view>

namespace quorvel::engine {

// Every kind of problem a check run can find. The codes, help anchors and messages below are a published
// interface: scripts and editors match on them, and the help page has a section for each anchor.
enum class FindingKind {
    QuoteCount,        // QV101
    TextOutside,       // QV102
    TextBefore,        // QV103
    MissingLeftBrace,  // QV201: too many '}'
    MissingRightBrace, // QV202: too many '{'
    FileNotFound,      // QV301: the menu file cannot be opened
    ReadFailed,        // QV302: reading the menu file failed before its end
};

// Where a problem shows: the line number as the report gives it, and the 1-based byte column on that line
// of the input after text-mode translation. A problem of the file as a whole stands at line 1, column 1.
struct Finding {
    FindingKind kind;
    std::int64_t line;
    std::int64_t column;

    bool operator==(const Finding&) const = default;
};

// Receives the findings of a run beside its report, in the order the report names them.
class FindingSink {
public:
    virtual ~FindingSink() = default;
    virtual void finding(const Finding& finding) = 0;
};

// "QV101" ...
std::string_view FindingCode(FindingKind kind);
// The id of the help page's section on the kind: "quote-count" ...
std::string_view FindingHelpId(FindingKind kind);
// One line, without a full stop: "Too few or too many quotation marks (\")" ...
std::string_view FindingMessage(FindingKind kind);

} // namespace quorvel::engine
