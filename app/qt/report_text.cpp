/*
 * Wraps the core's decoded display and clipboard texts as QStrings, both through FromCoreText.
 */
#include "app/qt/report_text.h"

#include "app/core/report_display.h"

namespace quorvel::app {

QString FromCoreText(std::u16string_view text) {
    // Copies the view's 16-bit units as QChars by explicit length, so embedded nulls are kept too.
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

QString ReportToDisplayText(std::string_view bytes, const core::ReportEncoding& encoding) {
    return FromCoreText(core::ReportDisplayText(bytes, encoding));
}

QString ReportToCopiedText(std::string_view bytes, const core::ReportEncoding& encoding) {
    return FromCoreText(core::ReportCopiedText(bytes, encoding));
}

} // namespace quorvel::app
