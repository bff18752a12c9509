#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvel::app::core {

// The menu line a line of the report box speaks of, so that a double-click on it can open the menu there:
// every line of a line block (its heading "ERROR: ... on Line: N", the rule under it, the previous line
// and "Line N >>>:") and every finding "Line N, ..." of the game's section. Nothing for any other line.
// `report` is the report's bytes as the box shows them, `reportLine` counts the box's lines from 0 (a line
// ends at a line feed; a lone carriage return splits none, as in the box).
std::optional<std::int64_t> MenuLineOfReportLine(std::string_view report, std::size_t reportLine);

} // namespace quorvel::app::core
