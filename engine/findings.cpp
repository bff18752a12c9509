#include "quorvel/findings.h"

#include "quorvel/finding_codes.h"

namespace quorvel::engine {

namespace {

// Indexed by FindingKind; the codes and help ids are in the table of every code (finding_codes.cpp).
constexpr std::string_view kMessages[] = {
    "Too few or too many quotation marks (\")",
    "Text outside of quotation marks",
    "Text before quotation marks",
    "Missing one or more Left { curly brackets, or too many Right } curly brackets",
    "Missing one or more Right } curly brackets, or too many Left { curly brackets",
    "Cannot open the menu file",
    "Cannot read the menu file",
};

} // namespace

std::string_view FindingCode(FindingKind kind) {
    return CodeInfoOf(kind).code;
}

std::string_view FindingHelpId(FindingKind kind) {
    return CodeInfoOf(kind).helpId;
}

std::string_view FindingMessage(FindingKind kind) {
    return kMessages[static_cast<int>(kind)];
}

} // namespace quorvel::engine
