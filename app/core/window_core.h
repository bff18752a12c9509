#pragma once

#include "app/core/check_job.h"
#include "app/core/launch_messages.h"
#include "app/core/text_encoding.h"
#include "app/core/window_face.h"
#include "platform/desktop.h"
#include "quorvel/menu_checker.h"
#include "quorvel/report_sink.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::app::core {

// The keys a dialog handles itself, as a face forwards them; Other is any further key the user pressed.
enum class DialogKey { Enter, Escape, F1, AltF4, Other };

// What the main window decides, whatever toolkit shows it: the commands and their handlers, the report and
// its refreshes, the selected menu file, the check with its progress and cancel, the launches it follows,
// the help page, the encoding choice and the game-window watch. The face creates the controls, shows what
// the core asks and forwards the user's commands, the keys and the timers' ticks. The window ends only
// through OnCancel, with the result IDCANCEL.
class WindowCore final : public engine::ReportSink {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    WindowCore(WindowFace& face, platform::Desktop& desktop);
    ~WindowCore() override;
    WindowCore(const WindowCore&) = delete;
    WindowCore& operator=(const WindowCore&) = delete;

    // Once, when the window's controls exist: starts the game-window watch and shows the introduction.
    void OnInitDialog();

    // Commands by identifier, as the buttons, the menu items and the dialog keys issue them; a button and a
    // menu item with the same handler behave alike. False for a command the window does not handle, which
    // goes on to the application (F1's ID_HELP).
    bool OnCmdMsg(int id);
    static bool HandlesCommand(int id);
    // The system menu's commands: the About item (any identifier whose low four bits cleared give it) opens
    // the About box; false for every other, which the system handles.
    bool OnSysCommand(unsigned id);
    // Enter starts a check; Escape cancels a running check, else ends the window, except right after an Alt
    // key that opened no menu (the user backs out of the menu they meant, not out of the program); F1 opens
    // the help page.
    void OnKeyDown(DialogKey key);
    // Alt with `letter`: the index in MenuBarTitles() of the menu to open, or nothing.
    std::optional<std::size_t> OnMenuKey(char32_t letter);
    void OnTimer(WindowTimer timer);

    // The handlers of the command table.
    void OnStartCheck();
    void OnSelectMenuToCheck();
    void OnOpenMenuInNotepad();
    void OnFileOpenInNotepad();
    // Shows the fixes of the selected menu's findings, writes them (the old text kept as FILE.bak) when the
    // user agrees, and checks the file again.
    void OnFileFixMenu();
    // A double-click on the report box's line `reportLine` (from 0, as the box shows the report): when the
    // line speaks of a menu line, opens the menu in the text editor at that line. False when it speaks of
    // none, and the box handles the click as usual.
    bool OnReportDoubleClick(std::size_t reportLine);
    void OnExit();
    void OnHelpAbout();
    void OnHelpReadme();
    void OnViewMenuPreview();
    // The one way the window ends. Cancels a running check; while a nested dialog is open, the end waits
    // for it to close.
    void OnCancel();

    // What a confirmed selection does: the names, the current folder and the report. Also reached by a file
    // named at start and by a dropped file. `path` is bytes, as the system names the file.
    void SelectMenu(const std::string& path);
    bool IsChecking() const { return m_job != nullptr; }
    void CancelCheck();
    // How the report box, the preview and every other view of menu text read bytes that are not UTF-8:
    // Automatic (the code page detected in the report and the menu) or a choice.
    void OnEncoding(TextEncoding encoding);
    TextEncoding EncodingChoice() const { return m_encodingChoice; }
    // The reading every view uses now.
    const ReportEncoding& MenuTextEncoding() const { return m_textEncoding; }

    // The report: bytes with CR LF line breaks, shown in the report box at each refresh.
    void replace(std::string_view text) override;
    void append(std::string_view text) override;
    void refresh() override;
    const std::string& ReportText() const { return m_strReport; }

    // The file every check opens and the name its report shows: "commandmenu.txt" in the current folder
    // until a file is selected.
    const engine::MenuFileNames& MenuFiles() const { return m_menuFiles; }
    // The page Help opens: the menu pack's readme.html in the current folder, else the program's own.
    std::string HelpPage() const;
    // The game's reading of the last finished check, for the Menu Preview.
    const std::optional<GameView>& LastGameView() const { return m_gameView; }
    // True once the window was asked to end while a nested dialog was open.
    bool IsEndPending() const { return m_bEndPending; }

    // Where the time since a check started is read; the steady clock unless a test gives another.
    void SetClock(Clock clock) { m_clock = std::move(clock); }

private:
    void OnCheckTick();
    void FinishCheck();
    // Follows a program started for the user until it is known to work; a failure shows an error box.
    void Follow(std::unique_ptr<platform::Launch> launch, LaunchPurpose purpose, std::string target);
    void OnLaunchTick();
    void ShowLaunchFailure(LaunchPurpose purpose, const std::string& target,
                           const platform::LaunchFailure& failure);
    void OnGameWatch();
    // Runs a nested modal dialog; an end requested meanwhile takes effect once it has closed.
    void RunNestedModal(const std::function<void()>& run);
    // Puts the whole report into the box and shows its beginning.
    void UpdateData();

    WindowFace& m_face;
    platform::Desktop& m_desktop;
    std::string m_strReport;
    engine::MenuFileNames m_menuFiles;
    TextEncoding m_encodingChoice = TextEncoding::Automatic;
    ReportEncoding m_textEncoding;
    bool m_bMenuKeyFailed = false;

    std::unique_ptr<CheckJob> m_job;
    std::optional<GameView> m_gameView;
    bool m_lastCheckCancelled = false; // the check of the selected file, so the preview has no reading
    std::string m_gameViewLegacyLines; // the lines of the menu's head that are not UTF-8, for detection
    std::chrono::steady_clock::time_point m_checkStart;
    Clock m_clock;

    struct FollowedLaunch {
        std::unique_ptr<platform::Launch> launch;
        LaunchPurpose purpose;
        std::string target;
    };
    std::vector<FollowedLaunch> m_launches;

    int m_nNestedModal = 0;
    bool m_bEndPending = false;
};

// Where the minimised window's icon is drawn: centred in the client area, each offset halved as a signed
// division truncating toward zero.
struct IconOrigin {
    int x = 0;
    int y = 0;
    bool operator==(const IconOrigin&) const = default;
};
IconOrigin MinimisedIconOrigin(int clientWidth, int clientHeight, int iconWidth, int iconHeight);

} // namespace quorvel::app::core
