#pragma once

#include <QString>

class QPlainTextEdit;

namespace quorvel::app {

// Replaces the whole content of the report box with `text` (lines separated by '\n'), in time linear in
// its length, so that even a report of hundreds of thousands of lines appears at once.
void SetReportBoxText(QPlainTextEdit* box, QString text);

} // namespace quorvel::app
