#pragma once

#include <string>

// Characters a report must never hide: invisible ones (a byte order mark, zero-width characters, a soft
// hyphen, control characters), ones that pass for others (a no-break space or another space that looks
// like an ordinary one) and ones that change how the rest of the line looks (direction controls, line and
// paragraph separators). A window shows each as a visible mark instead; the report's bytes stay as they are.
namespace quorvel::app::core {

// True for a character a window shows as a mark. Tab, line feed and carriage return are not among them:
// the report uses them itself.
bool NeedsVisibleMark(char32_t c);

// The mark for such a character: "<NBSP>", "<VT>", "<FF>", else "<U+" and four to six hexadecimal digits
// ">" ("<U+FEFF>", "<U+202E>").
std::string VisibleMark(char32_t c);

} // namespace quorvel::app::core
