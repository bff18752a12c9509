#pragma once

#include "quorvel/game/game_reader.h"

#include <string>
#include <string_view>

namespace quorvel::cli {

// The section --game-report adds after a file's report: the game's findings, one a line, a summary of
// what the game builds, and with the tree the menus as the game builds them. Plain text with the report's
// CR LF line breaks, so that both parts read alike. Written in three parts, so that the findings can be
// streamed: the heading, one line for each finding in file order, and the summary.
std::string GameReportHeading(std::string_view shownName);
std::string GameReportLine(const engine::game::GameFinding& finding);
std::string GameReportSummary(const engine::game::GameReading& reading, bool withTree);

} // namespace quorvel::cli
