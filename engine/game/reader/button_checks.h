#pragma once

#include "quorvel/game/menu_tree.h"
#include "engine/game/reader/finding_queue.h"

#include <cstddef>

namespace quorvel::engine::game {

// What the game keeps of each field: its buffers hold 32 bytes for the key and the text, 128 for the
// command and 256 for a map name, each with its terminating NUL.
inline constexpr std::size_t kStoredKey = 31;
inline constexpr std::size_t kStoredText = 31;
inline constexpr std::size_t kStoredCommand = 127;
inline constexpr std::size_t kStoredMap = 255;

// The checks of a button the game has just added to its menu, tree.buttons[index]: a label or a command
// longer than the game keeps (`commandLength` is the command token's length before the cut), a key that
// cannot be pressed, a key that an earlier button of the menu already answers.
void CheckButton(const MenuTree& tree, int index, std::size_t commandLength, FindingQueue& findings);

} // namespace quorvel::engine::game
