#pragma once

#include "app/cmd_target.h"
#include "engine/report_sink.h"
#include "platform/desktop.h"

#include <QDialog>
#include <QIcon>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QMenuBar;
class QMimeData;
class QPlainTextEdit;
class QPushButton;

namespace quorvel::controls {
class CLinkLabel;
}

namespace quorvel::app {

class CMenuPreview;

// The main window: the report box every check writes into, the commands of the menu bar and the two
// buttons, and the once-a-second watch that ends the program when the game's window appears. It ends only
// through OnCancel, with the result IDCANCEL.
class CMainDlg : public QDialog, public CCmdTarget, public engine::ReportSink {
    Q_OBJECT
public:
    // Answers the file dialog of Select Menu to Check: the chosen file's path, or nothing when cancelled.
    using FileDialogAnswer = std::function<std::optional<QString>(QWidget* parent)>;

    explicit CMainDlg(platform::Desktop& desktop, QWidget* parent = nullptr);
    ~CMainDlg() override;

    // Shows the window and runs it until it ends; returns IDCANCEL.
    int DoModal() { return exec(); }

    // Commands by identifier, as the buttons, the menu bar and the keys issue them. A command this window
    // does not handle goes on to the next target.
    void OnCommand(int id);
    bool OnCmdMsg(int id) override;
    void SetNextCommandTarget(CCmdTarget* target) { m_pNextTarget = target; }

    void OnStartCheck();
    void OnSelectMenuToCheck();
    // What a confirmed selection does: the names, the current folder and the report. Also reached by
    // `quorvel FILE` and by dropping a file on the window.
    void SelectMenu(const QString& path);
    void OnOpenMenuInNotepad();
    void OnFileOpenInNotepad();
    void OnExit();
    void OnHelpAbout();
    void OnHelpReadme();
    // Shows what the game makes of the menu file; the window follows every Start Check.
    void OnViewMenuPreview();
    CMenuPreview* MenuPreview() const { return m_menuPreview; }
    void OnTimer();
    virtual void OnCancel();

    // The report: bytes with CR LF line breaks, shown in the report box at each refresh.
    void replace(std::string_view text) override;
    void append(std::string_view text) override;
    void refresh() override;
    const std::string& ReportText() const { return m_strReport; }

    void SetFileDialogAnswer(FileDialogAnswer answer) { m_fileDialogAnswer = std::move(answer); }
    // The file dialog the user sees; public so that it can be driven in a test.
    std::optional<QString> RunFileDialog();

    // The game-window watch's title and period.
    static constexpr std::string_view kGameWindowTitle = "Counter-Strike";
    static constexpr int kWatchIntervalMs = 1000;

public slots:
    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
#ifdef Q_OS_WIN
    void showEvent(QShowEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#endif

private:
    void CreateControls();
    static std::optional<QString> DroppedMenu(const QMimeData* data);
    void CreateMenuBar();
    void CreateLinkLabel(const QRect& geometry);
    void SetLinkAddress(const QString& url);
    void OnInitDialog();
    // Puts the whole report into the box and shows its beginning.
    void UpdateData();
    // Runs a nested modal dialog; an end requested meanwhile takes effect once it has closed.
    void RunNestedModal(const std::function<void()>& run);

    platform::Desktop& m_desktop;
    QIcon m_hIcon;
    std::string m_strReport;
    QWidget* m_client = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QPushButton* m_btnStartCheck = nullptr;
    QPlainTextEdit* m_report = nullptr;
    QPushButton* m_btnOpenInNotepad = nullptr;
    controls::CLinkLabel* m_linkLabel = nullptr;
    QPushButton* m_btnMenuPreview = nullptr;
    CMenuPreview* m_menuPreview = nullptr;
    QTimer m_timer;
    CCmdTarget* m_pNextTarget = nullptr;
    FileDialogAnswer m_fileDialogAnswer;

    bool m_bInCheck = false;
    bool m_bRefreshPending = false;
    int m_nNestedModal = 0;
    bool m_bEndPending = false;
};

} // namespace quorvel::app
