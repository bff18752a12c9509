#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel::engine {

// The text of a line must be kept whole while a report block may still show it, and a file can be one
// single line of any length. A long line's buffer grows in large steps and, where the system has them, in
// huge pages: with 4 KiB pages every page is a fault of its own, and filling a gigabyte that way costs
// seconds of system time.

// Appends `bytes` to `line`, growing it as above once it is long.
void AppendLineText(std::string& line, std::string_view bytes);

// Gives the memory of a line buffer back once it has grown past what ordinary lines need; short buffers are
// kept for the next line.
void ReleaseLongLineText(std::string& line);

} // namespace quorvel::engine
