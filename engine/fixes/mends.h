#pragma once

#include "engine/fixes/text_lines.h"
#include "quorvel/fixes/fixes.h"

#include <optional>
#include <string_view>

namespace quorvel::engine::fixes {

// The one mend a finding has, read from the text alone; whether it keeps its promise with the other mends
// is checked by the caller. None when the finding has no mend or the text does not make it certain.
std::optional<Fix> MendFor(std::string_view text, const TextLines& lines, const TextFinding& finding);

} // namespace quorvel::engine::fixes
