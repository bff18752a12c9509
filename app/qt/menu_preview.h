#pragma once

#include "app/core/check_job.h"
#include "app/core/menu_preview_model.h"

#include <QDialog>
#include <QString>

#include <string>
#include <vector>

class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;

namespace quorvel::app {

// The Menu Preview's Qt face: it draws what the window core's preview model decides (the columns of the
// menu as the game shows it, the command of the button pointed at, the game's findings) and forwards the
// pointer and the clicks to it.
class CMenuPreview : public QDialog {
    Q_OBJECT
public:
    explicit CMenuPreview(QWidget* parent = nullptr);

    // Reads `bytes` (the file shown as `fileName`) as `game`'s client does and shows the result.
    void SetMenuFile(const std::string& fileName, std::string bytes,
                     const engine::game::GameProfile& game = engine::game::GenericProfile());
    // Shows the game's reading that a check made of the file named `fileName`, its texts read as `encoding`.
    void SetGameView(const std::string& fileName, core::GameView view, const core::ReportEncoding& encoding);
    // Shows that there is no reading, and why.
    void SetNotice(const std::string& fileName, core::PreviewNotice notice);
    // Shows every text anew in another reading.
    void SetEncoding(const core::ReportEncoding& encoding);

    // The widget of a button of an open column; null while its column is closed.
    QPushButton* ButtonWidget(int button) const;
    int SelectedButton() const { return m_model.Selected(); }
    const engine::game::GameReading& Reading() const { return m_model.Reading(); }

    // Opens the menus on the way to `button`, marks it, scrolls it into view and shows its command.
    void SelectButton(int button);
    // What pointing at a button does: its command below, and its submenu opened beside it.
    void PointAt(int button);

signals:
    // The user asked to check the file again after a cancelled check.
    void checkAgain();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowAll();
    void ShowColumns();
    void ShowTexts();
    void ScrollToTarget();
    void OnFindingClicked(int row);

    core::MenuPreviewModel m_model;
    std::vector<QPushButton*> m_buttonWidgets; // by button index; null while its column is closed

    QLabel* m_summary = nullptr;
    QPushButton* m_checkAgain = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_columnsArea = nullptr;
    QHBoxLayout* m_columns = nullptr;
    QLabel* m_command = nullptr;
    QListWidget* m_findingList = nullptr;
    QLabel* m_line = nullptr;
};

} // namespace quorvel::app
