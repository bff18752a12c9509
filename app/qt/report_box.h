#pragma once

#include "app/core/text_encoding.h"

#include <QPlainTextEdit>
#include <QString>

#include <cstddef>
#include <functional>
#include <string>

namespace quorvel::app {

// Replaces the whole content of the report box with `text` (lines separated by '\n'), in time linear in
// its length, so that even a report of hundreds of thousands of lines appears at once.
void SetReportBoxText(QPlainTextEdit* box, QString text);

// The report box: shows the report as ReportToDisplayText pictures it, and copies it whole. When the whole
// box is selected (Ctrl+A), a copy gives the report itself, lines cut for display included.
class CReportBox : public QPlainTextEdit {
    Q_OBJECT
public:
    CReportBox(const std::string& report, QWidget* parent);
    // How the report's bytes are read, for the box's text and for a copy of the whole box.
    void SetEncoding(const core::ReportEncoding& encoding) { m_encoding = encoding; }
    // Told the report line (from 0) of each double-click while the box still shows the report.
    void SetLineDoubleClicked(std::function<void(std::size_t)> handler) {
        m_lineDoubleClicked = std::move(handler);
    }
    // The report line (from 0) at `position` of the box's document: long reports join lines into one
    // paragraph, so the paragraph's number alone is not the line.
    std::size_t ReportLineAt(int position) const;

protected:
    QMimeData* createMimeDataFromSelection() const override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    const std::string& m_report;
    core::ReportEncoding m_encoding;
    std::function<void(std::size_t)> m_lineDoubleClicked;
};

} // namespace quorvel::app
