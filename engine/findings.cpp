#include "quorvel/findings.h"

namespace quorvel::engine {

namespace {

struct KindText {
    std::string_view code;
    std::string_view helpId;
    std::string_view message;
};

// Indexed by FindingKind. The 1xx codes are line rules, 2xx the brace balance of the file, 3xx the file
// itself; a new kind takes the next free number of its group and no code is ever reused.
constexpr KindText kKindTexts[] = {
    {"QV101", "quote-count", "Too few or too many quotation marks (\")"},
    {"QV102", "text-outside", "Text outside of quotation marks"},
    {"QV103", "text-before", "Text before quotation marks"},
    {"QV201", "missing-left-brace",
     "Missing one or more Left { curly brackets, or too many Right } curly brackets"},
    {"QV202", "missing-right-brace",
     "Missing one or more Right } curly brackets, or too many Left { curly brackets"},
    {"QV301", "file-not-found", "Cannot open the menu file"},
    {"QV302", "read-failed", "Cannot read the menu file"},
};

const KindText& TextsOf(FindingKind kind) {
    return kKindTexts[static_cast<int>(kind)];
}

} // namespace

std::string_view FindingCode(FindingKind kind) {
    return TextsOf(kind).code;
}

std::string_view FindingHelpId(FindingKind kind) {
    return TextsOf(kind).helpId;
}

std::string_view FindingMessage(FindingKind kind) {
    return TextsOf(kind).message;
}

} // namespace quorvel::engine
