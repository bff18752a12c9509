#pragma once

#include "quorvel/byte_source.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace quorvel::engine {

// The text-mode translation every run reads through, on every system: a CR directly followed by an LF is
// dropped, any other CR stays, a byte 0x1A ends the input, and a read failure ends it like the end of file.
class TextModeReader {
public:
    static constexpr std::size_t kDefaultBlockSize = 256 * 1024;

    explicit TextModeReader(ByteSource& source, std::size_t blockSize = kDefaultBlockSize);

    // The next block of translated bytes; empty once the input has ended. The view stays valid until the
    // next call.
    std::string_view next();

private:
    ByteSource& m_source;
    std::vector<char> m_buffer; // one spare byte in front for a CR held over from the previous block
    bool m_heldCR = false;
    bool m_ended = false;
};

} // namespace quorvel::engine
