#pragma once

#include "app/core/text_encoding.h"

#include <string>
#include <string_view>

// The characters a report box shows for report bytes, the same in every window.
namespace quorvel::app::core {

// The report box's text for report bytes. CR LF (and a lone LF) become `lineBreak`; a lone CR shows as the
// symbol for carriage return so that it neither splits a line nor vanishes; bytes become characters as
// `encoding` reads them (by default valid UTF-8, and every other byte as its Windows-1252 character), so no
// byte of a menu line is ever dropped. A character that would be invisible or misleading shows as a mark
// such as <U+FEFF>; a line too long to draw shows its beginning and a mark with its length. Linear in the
// length of the report.
std::u16string ReportDisplayText(std::string_view bytes, const ReportEncoding& encoding = {},
                                 std::u16string_view lineBreak = u"\n");

// The whole report as text, for the clipboard: decoded as ReportDisplayText, but with no mark and no line
// cut, so that it gives the report's own characters.
std::u16string ReportCopiedText(std::string_view bytes, const ReportEncoding& encoding = {},
                                std::u16string_view lineBreak = u"\n");

} // namespace quorvel::app::core
