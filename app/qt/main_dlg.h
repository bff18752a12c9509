#pragma once

#include "app/core/window_core.h"
#include "app/core/window_face.h"
#include "platform/desktop.h"

#include <QDialog>
#include <QIcon>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

class CReportBox;
class CMenuPreview;
class DialogUnits;

// The main window's Qt face: the controls of the main template, the menu bar and the keys. What the window
// does is the window core's; this face shows what the core decides and forwards the user's commands, the
// keys and its timers' ticks to it. It ends only through OnCancel, with the result IDCANCEL.
class CMainDlg : public QDialog, private core::WindowFace {
    Q_OBJECT
public:
    // Answers the file dialog of Select Menu to Check: the chosen file's path, or nothing when cancelled.
    using FileDialogAnswer = std::function<std::optional<QString>(QWidget* parent)>;

    explicit CMainDlg(platform::Desktop& desktop, QWidget* parent = nullptr);
    ~CMainDlg() override;

    // Shows the window and runs it until it ends; returns IDCANCEL.
    int DoModal() { return exec(); }

    core::WindowCore& Core() { return m_core; }
    const core::WindowCore& Core() const { return m_core; }

    // Commands by identifier, as the buttons, the menu bar and the keys issue them; the core handles them.
    void OnCommand(int id);

    bool IsChecking() const { return m_core.IsChecking(); }
    // What a confirmed selection does; also reached by `quorvel FILE` and by dropping a file on the window.
    // `path` is bytes, as the system names the file.
    void SelectMenu(const std::string& path) { m_core.SelectMenu(path); }
    void OnHelpReadme() { m_core.OnHelpReadme(); }
    // One tick of the game-window watch.
    void OnTimer() { m_core.OnTimer(core::WindowTimer::GameWatch); }
    void OnCancel() { m_core.OnCancel(); }
    CMenuPreview* MenuPreview() const { return m_menuPreview; }

    const std::string& ReportText() const { return m_core.ReportText(); }

    void SetFileDialogAnswer(FileDialogAnswer answer) { m_fileDialogAnswer = std::move(answer); }

public slots:
    void accept() override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The face's part.
    void ShowReport(const core::ReportView& view) override;
    void ShowCheckProgress(const core::CheckProgressView& progress) override;
    void HideCheckProgress() override;
    void StartTimer(core::WindowTimer timer, int periodMs) override;
    void StopTimer(core::WindowTimer timer) override;
    std::optional<std::string> RunFileDialog() override;
    void RunAboutBox() override;
    void RunErrorBox(std::u16string_view text) override;
    bool RunFixDialog(std::u16string_view text, bool canWrite) override;
    void EndDialog(int result) override;
    std::string InstalledHelpPage() const override;
    std::vector<std::string> HelpPagePlaces() const override;
    bool OpenMenuPreview() override;
    void SetGameView(const std::string& fileName, const core::GameView& view,
                     const core::ReportEncoding& encoding) override;
    void SetPreviewNotice(const std::string& fileName, core::PreviewNotice notice) override;
    void SetMenuTextEncoding(const core::ReportEncoding& encoding) override;
    void SetAutomaticGameText(const std::u16string& text) override;
    // Alt with a letter: the menu the core names for it opens, if any; false for every other key.
    bool OnAltKey(const QKeyEvent& event);
    void OpenMenu(std::size_t index);

    void CreateControls();
    void CreateProgressPanel(const DialogUnits& units);
    void CreateMenuBar();
    void CreateGameMenu(QAction* before);
    void CreateEncodingMenu(QAction* before);
    void CreateLinkLabel(const QRect& geometry);
    // The Open dialog the user sees.
    std::optional<QString> RunOpenDialog();
    QTimer& TimerOf(core::WindowTimer timer);
    static std::optional<std::string> DroppedMenu(const QMimeData* data);

    platform::Desktop& m_desktop;
    core::WindowCore m_core;
    QIcon m_hIcon;
    QWidget* m_client = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QPushButton* m_btnStartCheck = nullptr;
    CReportBox* m_report = nullptr;
    QPushButton* m_btnOpenInNotepad = nullptr;
    controls::CLinkLabel* m_linkLabel = nullptr;
    QPushButton* m_btnMenuPreview = nullptr;
    CMenuPreview* m_menuPreview = nullptr;
    QTimer m_timer;
    QTimer m_checkTimer;
    QTimer m_launchTimer;
    FileDialogAnswer m_fileDialogAnswer;

    QFrame* m_progressPanel = nullptr;
    QLabel* m_progressText = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QPushButton* m_btnCancelCheck = nullptr;

    QAction* m_automaticEncoding = nullptr;
    QAction* m_automaticGame = nullptr;
};

} // namespace quorvel::app
