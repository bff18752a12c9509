#pragma once

#include "engine/game/game_reader.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorvel::cli {

// The section --game-report adds after a file's report: the game's findings, one a line, a summary of
// what the game builds, and with the tree the menus as the game builds them. Plain text with the report's
// CR LF line breaks, so that both parts read alike.
std::string GameReportText(std::string_view shownName, const std::vector<engine::game::GameFinding>& findings,
                           const engine::game::GameReading& reading, bool withTree);

} // namespace quorvel::cli
