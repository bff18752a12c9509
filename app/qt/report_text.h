#pragma once

#include "app/core/text_encoding.h"

#include <QString>

#include <string_view>

namespace quorvel::app {

// Text the window core decoded, character for character: a leading U+FEFF is a character of the report, not
// a byte order mark to drop.
QString FromCoreText(std::u16string_view text);

// The report box's text for report bytes. CR LF (and a lone LF) become line breaks; a lone CR shows as the
// symbol for carriage return so that it neither splits a line nor vanishes; bytes become characters as
// `encoding` reads them (by default valid UTF-8, and every other byte as its Windows-1252 character), so
// no byte of a menu line is ever dropped. A character
// that would be invisible or misleading shows as a mark such as <U+FEFF>; a line too long to draw shows its
// beginning and a mark with its length. Linear in the length of the report.
QString ReportToDisplayText(std::string_view bytes, const core::ReportEncoding& encoding = {});

// The whole report as text, for the clipboard: decoded as ReportToDisplayText, but with no mark and no line
// cut, so that it gives the report's own characters.
QString ReportToCopiedText(std::string_view bytes, const core::ReportEncoding& encoding = {});

} // namespace quorvel::app
