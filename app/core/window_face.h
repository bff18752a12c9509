#pragma once

#include "app/core/check_job.h"
#include "app/core/menu_preview_model.h"
#include "app/core/text_encoding.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a window face does for the window core: it owns the controls and the dialogs and shows what the
// core decided. Texts the user reads are UTF-16 (decoded by the core, as the report box decodes report
// bytes); paths are bytes, as the system names files (UTF-8 on Windows).
namespace quorvel::app::core {

// The timers a face runs for the core. Each tick goes back to WindowCore::OnTimer.
enum class WindowTimer {
    GameWatch,     // every second while the window lives
    CheckProgress, // while a check runs
    LaunchFollow,  // while a started program's outcome is not yet known
};

// What the report box shows at a refresh.
struct ReportView {
    std::string_view report;  // the whole report, for a copy of the whole box
    std::string_view shown;   // its beginning that the box shows: all of it unless it is very long
    std::u16string text;      // the box's text for `shown`, with the face's line breaks, cut mark included
    ReportEncoding encoding;  // how the report's bytes are read, for the text and for a copy
    std::u16string automatic; // the Encoding menu's Automatic item, with the code page found: "Automatic
                              // (Windows-1251)"
};

// A check that has run a while, shown over the report box with a way to cancel it.
struct CheckProgressView {
    std::u16string text; // "Checking NAME:\n1,024 of 4,096 bytes read (25%)", or that it is cancelling
    std::optional<int> permille; // how far it has come, 0 to 1000; nothing when the end is unknown
};

class WindowFace {
public:
    virtual ~WindowFace() = default;

    // The line break of the report box's text: a line feed, or CR LF for a Windows edit control.
    virtual std::u16string_view ReportLineBreak() const { return u"\n"; }
    // Puts the report into the report box, replacing its whole content, and shows the box's beginning.
    virtual void ShowReport(const ReportView& view) = 0;
    // Shows the check's progress, and the Cancel button with the focus when it was hidden.
    virtual void ShowCheckProgress(const CheckProgressView& progress) = 0;
    // Hides the progress; the focus goes back to Start Check when it was on the progress.
    virtual void HideCheckProgress() = 0;
    // Starts `timer`, or starts it anew when it runs; each tick goes to WindowCore::OnTimer.
    virtual void StartTimer(WindowTimer timer, int periodMs) = 0;
    virtual void StopTimer(WindowTimer timer) = 0;

    // Nested modal dialogs; the core counts them so that an end asked for meanwhile waits for their close.
    // The Open dialog of Select Menu to Check: the chosen path, or nothing when cancelled.
    virtual std::optional<std::string> RunFileDialog() = 0;
    virtual void RunAboutBox() = 0;
    // A warning box with an OK button, over the window; its lines are separated by line feeds.
    virtual void RunErrorBox(std::u16string_view text) = 0;

    // File/Fix Menu...: shows what the fixes change (`text`, with the face's line breaks) and asks whether to
    // write them; true when the user agrees. With `canWrite` false there is nothing to write and the dialog
    // only informs.
    virtual bool RunFixDialog(std::u16string_view text, bool canWrite) = 0;

    // Ends the window's modal loop with `result`.
    virtual void EndDialog(int result) = 0;

    // The program's own help page, installed beside the program; empty when there is none.
    virtual std::string InstalledHelpPage() const = 0;
    // Where the program's own help page is looked for, as bytes, to say so when it is missing.
    virtual std::vector<std::string> HelpPagePlaces() const { return {}; }

    // The Menu Preview, for a face that has one: opened (or raised) on request, and given the game's
    // reading of each finished check while it exists, with the reading of menu text every view uses. True
    // when the preview was made just now and so waits for the reading the core has.
    virtual bool OpenMenuPreview() { return false; }
    virtual void SetGameView(const std::string& fileName, const GameView& view,
                             const ReportEncoding& encoding) {
        (void)fileName;
        (void)view;
        (void)encoding;
    }
    // Instead of a reading, what the preview says while there is none for the file named `fileName`: that
    // a check is reading it, or that the last check was cancelled (with an offer to check it again).
    virtual void SetPreviewNotice(const std::string& fileName, PreviewNotice notice) {
        (void)fileName;
        (void)notice;
    }
    // The Game menu's Automatic item names another game: GameMenuText of the game the selected menu's folder
    // (or its settings file) gives.
    virtual void SetAutomaticGameText(const std::u16string& text) { (void)text; }
    // The reading of menu text changed (a choice under Encoding, or another code page found).
    virtual void SetMenuTextEncoding(const ReportEncoding& encoding) { (void)encoding; }
};

} // namespace quorvel::app::core
