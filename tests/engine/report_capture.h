/*
 * Collects the engine tests' report helpers and the exact opening and closing text of a clean
 * report.
 */
#pragma once

#include "support/engine_report.h"

#include <string_view>

namespace quorvel::engine::testing {

using test::CheckBytes;
using test::ReportCapture;

inline constexpr std::string_view kHeader = "Checking commandmenu.txt . . .\r\n\r\n";
inline constexpr std::string_view kNoErrors = "\r\nNo errors found.";

} // namespace quorvel::engine::testing
