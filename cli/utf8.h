#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel::cli {

// Length of the valid UTF-8 sequence at the start of `bytes`, or 0 when there is none.
std::size_t Utf8SequenceLength(std::string_view bytes);

// `bytes` with every byte that is not part of valid UTF-8 replaced by U+FFFD, for formats that cannot carry
// other bytes (XML).
std::string ValidUtf8(std::string_view bytes);

} // namespace quorvel::cli
