/*
 * Builds the report box's display and clipboard texts as QStrings from the core's UTF-16 results,
 * converting each with QString::fromStdU16String.
 */
#include "app/report_text.h"

#include "app/core/report_display.h"

namespace quorvel::app {

QString ReportToDisplayText(std::string_view bytes, const core::ReportEncoding& encoding) {
    return QString::fromStdU16String(core::ReportDisplayText(bytes, encoding));
}

QString ReportToCopiedText(std::string_view bytes, const core::ReportEncoding& encoding) {
    return QString::fromStdU16String(core::ReportCopiedText(bytes, encoding));
}

} // namespace quorvel::app
