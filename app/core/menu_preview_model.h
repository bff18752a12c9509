#pragma once

#include "app/core/check_job.h"
#include "app/core/text_encoding.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the Menu Preview shows and how it answers the user, whatever toolkit draws it: the menu as the game
// shows it, in columns that open beside the button that opens them, the command of the button pointed at,
// and the game's findings, each of which selects its button. Every text is decoded here, with the reading
// the report box uses.
namespace quorvel::app::core {

// A button as a column shows it.
struct PreviewButton {
    int index = -1;       // the button in the reading's tree
    std::u16string label; // as the game draws it and cuts it: two spaces, the key, two spaces, the text
    bool opensSubmenu = false;
    std::u16string shownWhen; // "team 1 only" or "de_dust only" for a TEAMn or MAP button, else empty
    bool lit = false;         // the selected button, or the one whose submenu is open
    // The label with a mark for a submenu and when the button shows: the whole text a face draws.
    std::u16string Caption() const;
};

// One open menu. A submenu starts at the row of the button that opens it, as the game opens it beside that
// button; the top level starts at row 0.
struct PreviewColumn {
    int menu = 0;
    int firstRow = 0;
    std::vector<PreviewButton> buttons;
};

// What the preview says while it has no reading to show.
enum class PreviewNotice {
    Checking,  // a check is reading the file; the preview fills when it ends
    Cancelled, // the last check was cancelled: the preview offers to check the file again
};

// The label of the preview's button that checks the file again after a cancelled check.
inline constexpr std::u16string_view kPreviewCheckAgain = u"Check Again";

class MenuPreviewModel {
public:
    // Shows a new reading of the file named `fileName` (bytes, as the system names it): the top level alone.
    void SetView(std::string fileName, GameView view, const ReportEncoding& encoding);
    // No reading of the file named `fileName`, and why: the preview says so and shows no menu.
    void SetNotice(std::string fileName, PreviewNotice notice);
    // True when the preview offers its button that checks the file again.
    bool OffersCheck() const { return m_notice == PreviewNotice::Cancelled; }
    // Reads every text anew; what is open and selected stays.
    void SetEncoding(const ReportEncoding& encoding) { m_encoding = encoding; }

    const engine::game::GameReading& Reading() const { return m_view.reading; }
    // "commandmenu.txt as the game shows it: 5 buttons in 2 menus, 2 findings (no errors).", and where the
    // game stops early, crashes or switches the menu off, that it does.
    std::u16string Summary() const;
    std::vector<PreviewColumn> Columns() const;
    const std::vector<int>& OpenMenus() const { return m_openMenus; }

    // The findings' lines: "Line 6: warning QV411: ...", whole; a face wraps or elides them.
    std::size_t FindingCount() const { return m_view.findings.size(); }
    std::u16string FindingText(std::size_t row) const;

    // The command of the button last pointed at or selected, with its line; empty before either.
    std::u16string CommandText() const;
    // The file's line of the finding last clicked: "Line 6: ..."; empty before one.
    const std::u16string& LineText() const { return m_lineText; }
    int Selected() const { return m_selected; }
    // The button a face scrolls into view after the last selection, or -1; read once.
    int TakeScrollTarget();

    // Pointing at a button: its command below, and, as in the game, the submenus of its menu's other
    // buttons closed and its own opened. True when the open menus changed.
    bool PointAt(int button);
    // Opens the menus on the way to `button` and selects it. False for a button no shown menu holds.
    bool SelectButton(int button);
    // Clicking a finding: its button selected (and scrolled into view), its line shown.
    void ClickFinding(std::size_t row);

private:
    std::u16string Decode(std::string_view bytes) const;
    PreviewButton ButtonRow(int index) const;
    std::u16string LineOf(std::int64_t line) const;

    std::string m_fileName;
    GameView m_view;
    std::optional<PreviewNotice> m_notice;
    ReportEncoding m_encoding;
    std::vector<int> m_openMenus{0};
    int m_selected = -1;
    int m_pointed = -1;
    int m_scrollTarget = -1;
    std::u16string m_lineText;
};

} // namespace quorvel::app::core
