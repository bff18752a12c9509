#pragma once

#include <string>
#include <string_view>

namespace quorvel::engine::game {

// A token on one line, whole: line breaks and tabs are written as \n, \r and \t.
std::string Escaped(std::string_view text);
// A token as a message shows it: on one line and short enough to read; line breaks and tabs are written as
// \n, \r and \t, and a token longer than a message can hold ends in "…".
std::string OneLine(std::string_view text);
// The same in quotation marks, as the file would write the token.
std::string Quoted(std::string_view text);

} // namespace quorvel::engine::game
