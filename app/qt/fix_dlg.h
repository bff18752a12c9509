#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

namespace quorvel::app {

// File/Fix Menu...: the changes the fixes make, before and after line by line as the window core lists
// them, and whether to write them. With nothing to write it only informs, with a Close button.
class CFixDlg final : public QDialog {
    Q_OBJECT

public:
    CFixDlg(const QString& text, bool canWrite, QWidget* parent);

    // True when the user chose to write the fixes.
    bool DoModal();

private:
    QPlainTextEdit* m_changes;
    QPushButton* m_write = nullptr;
};

} // namespace quorvel::app
