/*
 * Shows the listed fix changes read-only in an unwrapped, fixed-width box, and offers Write Fixes
 * only when canWrite. DoModal is true just when that button accepted.
 */
#include "app/qt/fix_dlg.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::app {

CFixDlg::CFixDlg(const QString& text, bool canWrite, QWidget* parent)
    : QDialog(parent), m_changes(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("FixDialog"));
    setWindowTitle(QStringLiteral("Fix Menu"));
    m_changes->setObjectName(QStringLiteral("FixChanges"));
    m_changes->setReadOnly(true);
    // No wrapping keeps each changed line on one row, so that before and after stay aligned.
    m_changes->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Before and after line up only in a font whose characters are all as wide.
    m_changes->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_changes->setPlainText(text);

    auto* buttons = new QDialogButtonBox(this);
    // Without canWrite, m_write stays null and the only button is Close, which rejects.
    if (canWrite) {
        m_write = buttons->addButton(QStringLiteral("Write Fixes"), QDialogButtonBox::AcceptRole);
        m_write->setObjectName(QStringLiteral("WriteFixes"));
        m_write->setDefault(true);
        buttons->addButton(QDialogButtonBox::Cancel);
    } else {
        buttons->addButton(QDialogButtonBox::Close);
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_changes);
    layout->addWidget(buttons);
    resize(640, 400);
    (m_write != nullptr ? static_cast<QWidget*>(m_write) : m_changes)->setFocus();
}

bool CFixDlg::DoModal() {
    // m_write is tested too, so a dialog made without canWrite never reports a write, however it
    // ended.
    return exec() == QDialog::Accepted && m_write != nullptr;
}

} // namespace quorvel::app
