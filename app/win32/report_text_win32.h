#pragma once

#include "app/core/text_encoding.h"

#include <string>
#include <string_view>

namespace quorvel::app::win32 {

// The report box's text for report bytes: CR LF line breaks as an edit control needs them (a lone LF
// breaks the line too, a lone CR shows as the symbol for carriage return), bytes read as `encoding` reads
// them, never dropped; invisible or misleading characters as marks such as <U+FEFF>, and a line too long
// to draw as its beginning and its length. Linear in the length of the report.
std::wstring ReportToWindowText(std::string_view bytes, const core::ReportEncoding& encoding = {});

} // namespace quorvel::app::win32
