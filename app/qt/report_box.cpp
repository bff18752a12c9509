#include "app/qt/report_box.h"

#include "app/qt/report_text.h"

#include <QAbstractTextDocumentLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextDocument>

namespace quorvel::app {

namespace {

// Every paragraph of a text document costs microseconds to create, so half a million one-line paragraphs
// take seconds. Beyond this many lines, lines are joined into paragraphs of kLinesPerParagraph by line
// separators, which look and copy as line breaks; smaller reports keep one paragraph per line.
constexpr qsizetype kMaxLinesAsParagraphs = 20000;
constexpr int kLinesPerParagraph = 16;

} // namespace

void SetReportBoxText(QPlainTextEdit* box, QString text) {
    const qsizetype lines = text.count(u'\n') + 1;
    if (lines <= kMaxLinesAsParagraphs) {
        box->setPlainText(text);
        box->document()->setModified(false);
        return;
    }
    int lineInParagraph = 0;
    for (QChar& c : text) {
        if (c == u'\n' && ++lineInParagraph < kLinesPerParagraph) {
            c = QChar::LineSeparator;
        } else if (c == u'\n') {
            lineInParagraph = 0;
        }
    }
    box->setPlainText(text);
    box->document()->setModified(false);

    // The box counts a paragraph it has not laid out yet as one line. Without wrapping its line count is
    // known (its separators plus one); telling the document keeps the vertical scroll bar exact from the
    // start instead of growing as the user scrolls.
    QTextDocument* document = box->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        block.setLineCount(static_cast<int>(block.text().count(QChar::LineSeparator)) + 1);
    }
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    emit layout->documentSizeChanged(layout->documentSize());
}

CReportBox::CReportBox(const std::string& report, QWidget* parent)
    : QPlainTextEdit(parent), m_report(report) {}

QMimeData* CReportBox::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    const bool wholeBox =
        cursor.selectionStart() == 0 && cursor.selectionEnd() >= document()->characterCount() - 1;
    // What the user typed into the box is theirs to copy; the report only while the box still shows it.
    if (!wholeBox || document()->isModified()) {
        return QPlainTextEdit::createMimeDataFromSelection();
    }
    auto* copied = new QMimeData;
    copied->setText(ReportToCopiedText(m_report, m_encoding));
    return copied;
}

std::size_t CReportBox::ReportLineAt(int position) const {
    const QTextBlock target = document()->findBlock(position);
    std::size_t line = 0;
    for (QTextBlock block = document()->begin(); block.isValid() && block != target; block = block.next()) {
        line += static_cast<std::size_t>(block.text().count(QChar::LineSeparator)) + 1;
    }
    const QString head = target.text().left(position - target.position());
    return line + static_cast<std::size_t>(head.count(QChar::LineSeparator));
}

void CReportBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseDoubleClickEvent(event);
    // Text the user typed into the box no longer has the report's lines.
    if (event->button() != Qt::LeftButton || !m_lineDoubleClicked || document()->isModified()) {
        return;
    }
    m_lineDoubleClicked(ReportLineAt(cursorForPosition(event->position().toPoint()).position()));
}

} // namespace quorvel::app
