#pragma once

#include "quorvel/fixes/line_changes.h"
#include "quorvel/game/game_profile.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::app::core {

// What File/Fix Menu... offers for the selected menu file: its bytes as read, the sure fixes of every
// finding, and the lines they change.
struct FixProposal {
    std::string bytes;
    std::string fixedBytes;
    std::vector<engine::fixes::LineChange> changes;
    std::size_t fixCount = 0;
};

// The fixes of the file at `path`, read as `game`'s client does; nothing, with the system's reason in
// `error`, when it cannot be read.
std::optional<FixProposal> ProposeFixes(const std::string& path, const engine::game::GameProfile& game,
                                        int& error);

// Changes listed in the window at most, so that a message box stays within the screen; the rest are counted.
inline constexpr std::size_t kMaxListedChanges = 12;

// What the window shows before it writes, as report bytes with CR LF line breaks: what will happen, then
// each change's lines before and after. `fileName` is the file's name as the report shows it.
std::string FixProposalText(const FixProposal& proposal, std::string_view fileName);

} // namespace quorvel::app::core
