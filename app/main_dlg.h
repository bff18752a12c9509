#pragma once

#include "app/cmd_target.h"
#include "app/core/check_job.h"
#include "engine/report_sink.h"
#include "platform/desktop.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QIcon>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QFrame;
class QLabel;
class QMenuBar;
class QMimeData;
class QProgressBar;
class QPushButton;

namespace quorvel::controls {
class CLinkLabel;
}

namespace quorvel::app {

namespace core {
class CheckJob;
enum class LaunchPurpose;
enum class TextEncoding;
} // namespace core
class CReportBox;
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

    // Starts a check on a thread of its own; the report box shows its report when it ends. A check that
    // takes a while shows its progress and can be cancelled (Escape or Cancel).
    void OnStartCheck();
    bool IsChecking() const { return m_job != nullptr; }
    void CancelCheck();
    void OnSelectMenuToCheck();
    // What a confirmed selection does: the names, the current folder and the report. Also reached by
    // `quorvel FILE` and by dropping a file on the window.
    // `path` is bytes, as the system names the file.
    void SelectMenu(const std::string& path);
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
    // How the report box reads bytes that are not UTF-8: Automatic (the detected code page) or a choice.
    void OnEncoding(core::TextEncoding encoding);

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
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateControls();
    void CreateProgressPanel(const QRect& reportRect);
    // Follows a running check: its progress once it has run a while, its report once it has ended.
    void OnCheckTick();
    void FinishCheck();
    void ShowGameView();
    // Follows a program started for the user until it is known to work; a failure shows an error box.
    void Follow(std::unique_ptr<platform::Launch> launch, core::LaunchPurpose purpose, std::string target);
    void OnLaunchTick();
    void ShowLaunchFailure(core::LaunchPurpose purpose, const std::string& target,
                           const platform::LaunchFailure& failure);
    static std::optional<std::string> DroppedMenu(const QMimeData* data);
    void CreateMenuBar();
    void CreateEncodingMenu(QAction* before);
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
    CReportBox* m_report = nullptr;
    QPushButton* m_btnOpenInNotepad = nullptr;
    controls::CLinkLabel* m_linkLabel = nullptr;
    QPushButton* m_btnMenuPreview = nullptr;
    CMenuPreview* m_menuPreview = nullptr;
    QTimer m_timer;
    CCmdTarget* m_pNextTarget = nullptr;
    FileDialogAnswer m_fileDialogAnswer;

    std::unique_ptr<core::CheckJob> m_job;
    std::optional<core::GameView> m_gameView; // the game's reading of the last finished check
    QTimer m_checkTimer;
    QElapsedTimer m_checkClock;
    QFrame* m_progressPanel = nullptr;
    QLabel* m_progressText = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QPushButton* m_btnCancelCheck = nullptr;

    struct FollowedLaunch {
        std::unique_ptr<platform::Launch> launch;
        core::LaunchPurpose purpose;
        std::string target;
    };
    std::vector<FollowedLaunch> m_launches;
    QTimer m_launchTimer;

    core::TextEncoding m_encodingChoice;
    QAction* m_automaticEncoding = nullptr;
    int m_nNestedModal = 0;
    bool m_bEndPending = false;
};

} // namespace quorvel::app
