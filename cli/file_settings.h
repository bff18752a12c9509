#pragma once

#include "quorvel/game/game_profile.h"
#include "quorvel/verdict/finding_filter.h"

namespace quorvel::cli {

// What applies to one file: the command line's choice, else its settings file's, else the format's default.
struct FileSettings {
    engine::VerdictSettings verdict;
    int menuLimit = 0; // 0: the game's own
    const engine::game::GameProfile* game = &engine::game::GenericProfile(); // the game whose client reads it
};

} // namespace quorvel::cli
