#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel::engine {

// A valid UTF-8 sequence at the start of some bytes: how many bytes it takes (0 when there is none) and the
// character it stands for.
struct Utf8Sequence {
    std::size_t length = 0;
    char32_t character = 0;
};

// The valid UTF-8 sequence at the start of `bytes`: no overlong form, no surrogate, nothing past U+10FFFF.
Utf8Sequence Utf8SequenceAt(std::string_view bytes);

// `bytes` with every byte that is not part of valid UTF-8 replaced by U+FFFD, for formats that cannot carry
// other bytes (XML).
std::string ValidUtf8(std::string_view bytes);

// The first `bytes` bytes of `text` for a message, ending in "…" when the text is longer. A character of
// UTF-8 text that the cut would split is left out whole, so that a message about UTF-8 text stays UTF-8.
std::string HeadForDisplay(std::string_view text, std::size_t bytes);
// The last `bytes` bytes of `text` for a message, starting with "…" when the text is longer; likewise whole
// characters.
std::string TailForDisplay(std::string_view text, std::size_t bytes);

} // namespace quorvel::engine
