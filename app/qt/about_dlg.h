#pragma once

#include <QDialog>

namespace quorvel::app {

// The About box: the program icon, name and version, and a note from the author. It only closes.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent);

    int DoModal() { return exec(); }
};

} // namespace quorvel::app
