#pragma once

#include <string>

namespace quorvel::platform {

// One argument of a Windows command line, written so that the C runtime and CommandLineToArgvW read it back
// unchanged: as it stands when it needs no quoting, else quoted, with backslashes doubled only where they
// stand before a quotation mark. Portable, so that it is tested everywhere.
std::string quoteWindowsArgument(const std::string& argument);

} // namespace quorvel::platform
