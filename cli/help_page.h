#pragma once

#include "quorvel/finding_codes.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::cli {

// The help page readme.html as it was when the program was built: --explain needs no installed file.
std::string_view HelpPageHtml();

// The section of the help page whose heading has the id `id`, as plain text: the heading, the paragraphs
// wrapped to 78 columns, the examples verbatim and indented. Nothing when the page has no such section.
std::optional<std::string> HelpSectionText(std::string_view html, std::string_view id);

// Every code with its severity, help section and one line, one code a line, for --list-codes.
std::string CodeList();

// The codes as --help lists them: the code, its severity and its line.
std::string CodeSummary();

} // namespace quorvel::cli
