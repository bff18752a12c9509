#pragma once

#include "app/core/check_job.h"
#include "quorvel/game/game_reader.h"

#include <QDialog>
#include <QString>

#include <string>
#include <vector>

class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;

namespace quorvel::app {

// The menu as the game will show it: the top-level buttons in a column, each with its key and text as the
// game draws them; pointing at or clicking a submenu button opens its buttons beside it, as the game's
// command menu does. Below, the command of the button under the pointer, and the game's findings: clicking
// one opens its button's menus, selects the button and shows its line of the file.
class CMenuPreview : public QDialog {
    Q_OBJECT
public:
    explicit CMenuPreview(QWidget* parent = nullptr);

    // Reads `bytes` (the file shown as `fileName`) as the game does and shows the result.
    void SetMenuFile(const QString& fileName, std::string bytes);
    // Shows the game's reading that a check made of the file shown as `fileName`.
    void SetGameView(const QString& fileName, core::GameView view);

    // The buttons of the open columns, left to right, and the column of each.
    QPushButton* ButtonWidget(int button) const;
    int SelectedButton() const { return m_selected; }
    const engine::game::GameReading& Reading() const { return m_reading; }

    // Opens the menus on the way to `button`, marks it, and shows its command and its line.
    void SelectButton(int button);
    // What pointing at a button does: its command below, and its submenu opened beside it.
    void PointAt(int button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Rebuild();
    // Shows the columns for `menus`: the top level first, each next one opened from the one before.
    void ShowColumns(const std::vector<int>& menus);
    void ShowCommand(int button);
    void ShowLine(std::int64_t line);
    void OnFindingClicked(int row);

    QString m_fileName;
    std::string m_head; // the beginning of the file, or all of it when m_headIsWhole
    bool m_headIsWhole = true;
    engine::game::GameReading m_reading;
    std::vector<engine::game::GameFinding> m_findings; // the first ones of a file with very many
    std::vector<int> m_openMenus;
    std::vector<QPushButton*> m_buttonWidgets; // by button index; null while its column is closed
    int m_selected = -1;

    QLabel* m_summary = nullptr;
    QWidget* m_columnsArea = nullptr;
    QHBoxLayout* m_columns = nullptr;
    QLabel* m_command = nullptr;
    QListWidget* m_findingList = nullptr;
    QLabel* m_line = nullptr;
};

} // namespace quorvel::app
