/*
 * Turns a GameView and the report encoding into what the preview shows: a summary sentence,
 * columns of decoded button rows, finding lines and the text of one line of the file. SetView and
 * SetNotice reset all state. PointAt, SelectButton and ClickFinding change m_openMenus,
 * m_selected, m_pointed and m_scrollTarget, which Columns, ButtonRow and CommandText then read.
 * m_openMenus lists the open menus from the top level down, and Columns gives each one a column in
 * that order. Every byte string passes through Decode with m_encoding, so a new encoding changes
 * every text without touching what is open or selected.
 */
#include "app/core/menu_preview_model.h"

#include "app/core/report_display.h"

#include <algorithm>
#include <utility>

namespace quorvel::app::core {

namespace {

using engine::game::ButtonModifier;
using engine::game::GameFinding;
using engine::game::MenuButton;

// A line break inside a token shows as a mark: a label or a finding is one line.
constexpr std::u16string_view kLineBreakMark = u"\u21B5";
// The most of a file's line shown under the findings.
constexpr std::size_t kShownLineBytes = 400;

// Widens each byte to one UTF-16 unit; used here for digits and the engine's ASCII names and
// codes.
std::u16string Ascii(std::string_view text) {
    return {text.begin(), text.end()};
}

std::u16string Number(std::int64_t n) {
    return Ascii(std::to_string(n));
}

// "1 button", "2 buttons".
std::u16string Count(std::size_t n, std::u16string_view noun) {
    // Only exactly one keeps the noun bare: Count(0, u"menu") gives "0 menus", Count(1, u"menu")
    // gives "1 menu".
    std::u16string text = Number(static_cast<std::int64_t>(n)) + u" " + std::u16string(noun);
    if (n != 1) {
        text += u's';
    }
    return text;
}

} // namespace

// Two spaces go before the submenu triangle and three before the condition, so a label "  1  Buy"
// of a team 2 button becomes "  1  Buy   (team 2 only)".
std::u16string PreviewButton::Caption() const {
    std::u16string caption = label;
    if (opensSubmenu) {
        caption += u"  \u25B8";
    }
    if (!shownWhen.empty()) {
        caption += u"   (" + shownWhen + u")";
    }
    return caption;
}

void MenuPreviewModel::SetView(std::string fileName, GameView view, const ReportEncoding& encoding) {
    m_fileName = std::move(fileName);
    m_view = std::move(view);
    m_notice.reset();
    m_encoding = encoding;
    // A new reading opens only the top level, menu 0, and clears the selection, the pointed
    // button, the scroll target and the shown line, because button indices of the old reading mean
    // nothing in the new one.
    m_openMenus = {0};
    m_selected = -1;
    m_pointed = -1;
    m_scrollTarget = -1;
    m_lineText.clear();
}

void MenuPreviewModel::SetNotice(std::string fileName, PreviewNotice notice) {
    // Goes through SetView with an empty GameView and the current encoding, so every field is
    // reset the same way before the menu list is emptied.
    SetView(std::move(fileName), GameView{}, m_encoding);
    // No reading: no menu, not even an empty top level.
    m_openMenus.clear();
    m_notice = notice;
}

std::u16string MenuPreviewModel::Decode(std::string_view bytes) const {
    return ReportDisplayText(bytes, m_encoding, kLineBreakMark);
}

std::u16string MenuPreviewModel::Summary() const {
    // The file's name as the report names it.
    const std::u16string name = ReportDisplayText(m_fileName);
    if (m_notice == PreviewNotice::Checking) {
        return u"Checking " + name + u" . . . The menu shows here as the game shows it when the check ends.";
    }
    if (m_notice == PreviewNotice::Cancelled) {
        return u"The last check of " + name + u" was cancelled, so how the game reads it is not known. " +
               std::u16string(kPreviewCheckAgain) + u" reads the whole file again.";
    }
    const engine::game::GameReading& reading = m_view.reading;
    std::size_t findings = 0;
    std::size_t errors = 0;
    // Sums the per-kind counts; a kind whose severity is Error counts in both totals.
    for (int kind = 0; kind < engine::game::kGameFindingKindCount; ++kind) {
        const auto count = static_cast<std::size_t>(reading.findingCounts[kind]);
        findings += count;
        if (engine::game::GameFindingSeverity(static_cast<engine::game::GameFindingKind>(kind)) ==
            engine::game::Severity::Error) {
            errors += count;
        }
    }
    const std::u16string counts =
        Count(reading.tree.buttons.size(), u"button") + u" in " + Count(reading.tree.menus.size(), u"menu") +
        u", " + Count(findings, u"finding") + u" (" +
        (errors == 0 ? std::u16string(u"no errors") : Count(errors, u"error")) + u").";
    // Never "as the game shows it" above a crash or a menu the game switches off, nor without saying where a
    // reading that stops early ends.
    const std::u16string end = ReportDisplayText(engine::game::ReadingEndSentence(reading));
    // The cases are tried in order: no menu at all, then a reading that ends before the end of the
    // file, then a whole file.
    if (!reading.showsAMenu()) {
        return name + u": the game shows no command menu. " + end + u" Read up to there: " + counts;
    }
    if (reading.end != engine::game::GameReadEnd::EndOfFile) {
        return name + u" as the game shows it, up to where it stops: " + counts + u" " + end;
    }
    return name + u" as the game shows it: " + counts;
}

PreviewButton MenuPreviewModel::ButtonRow(int index) const {
    const MenuButton& button = m_view.reading.tree.buttons[static_cast<std::size_t>(index)];
    // The game draws two spaces, the key, two spaces and the text; five spaces for no key, and the text
    // alone after a key byte of 255.
    const unsigned char key = button.keyByte();
    // The key byte chooses the prefix: 0 gives five spaces, 255 gives none, and any other byte
    // gives it between two spaces on each side, so key '3' and text "Rifle" give "  3  Rifle".
    std::string label = key == 0 ? "     " : key == 255 ? "" : std::string("  ") + char(key) + "  ";
    label += engine::game::ShownText(button);

    PreviewButton row;
    row.index = index;
    row.label = Decode(label);
    row.opensSubmenu = button.submenu >= 0;
    if (button.modifier == ButtonModifier::Team) {
        row.shownWhen = u"team " + Number(button.team) + u" only";
    } else if (button.modifier == ButtonModifier::Map) {
        row.shownWhen = Decode(button.map) + u" only";
    }
    // A submenu opener is lit while its submenu is open, even when another button is selected.
    row.lit = index == m_selected || (row.opensSubmenu && std::find(m_openMenus.begin(), m_openMenus.end(),
                                                                    button.submenu) != m_openMenus.end());
    return row;
}

std::vector<PreviewColumn> MenuPreviewModel::Columns() const {
    const engine::game::MenuTree& tree = m_view.reading.tree;
    std::vector<PreviewColumn> columns;
    for (int menu : m_openMenus) {
        PreviewColumn column;
        column.menu = menu;
        // Beside the button that opens it: that button's row in the column before.
        const int opener = tree.menus[static_cast<std::size_t>(menu)].openedBy;
        if (!columns.empty() && opener >= 0) {
            const PreviewColumn& before = columns.back();
            const auto at = std::find_if(before.buttons.begin(), before.buttons.end(),
                                         [opener](const PreviewButton& b) { return b.index == opener; });
            if (at != before.buttons.end()) {
                column.firstRow = before.firstRow + static_cast<int>(at - before.buttons.begin());
            }
        }
        for (int index : tree.menus[static_cast<std::size_t>(menu)].buttons) {
            column.buttons.push_back(ButtonRow(index));
        }
        columns.push_back(std::move(column));
    }
    return columns;
}

std::u16string MenuPreviewModel::FindingText(std::size_t row) const {
    // `row` must be below FindingCount(); it indexes without a check.
    const GameFinding& finding = m_view.findings[row];
    return u"Line " + Number(finding.place.line) + u": " +
           Ascii(engine::game::SeverityName(engine::game::GameFindingSeverity(finding.kind))) + u" " +
           Ascii(engine::game::GameFindingCode(finding.kind)) + u": " + Decode(finding.message);
}

std::u16string MenuPreviewModel::CommandText() const {
    if (m_pointed < 0) {
        return {};
    }
    const MenuButton& button = m_view.reading.tree.buttons[static_cast<std::size_t>(m_pointed)];
    // A button that opens a submenu shows no command.
    std::u16string text = button.submenu >= 0 ? u"Opens a submenu" : u"Command: " + Decode(button.command);
    const std::u16string when = ButtonRow(m_pointed).shownWhen;
    if (!when.empty()) {
        text +=
            u"  (shown " + (button.modifier == ButtonModifier::Team ? u"to " + when : u"on " + when) + u")";
    }
    return text + u"  (line " + Number(button.place.line) + u")";
}

int MenuPreviewModel::TakeScrollTarget() {
    // Returns the target and resets it to -1, so a second call returns -1 until the next
    // SelectButton.
    return std::exchange(m_scrollTarget, -1);
}

bool MenuPreviewModel::PointAt(int index) {
    // An index outside the tree changes nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= m_view.reading.tree.buttons.size()) {
        return false;
    }
    const MenuButton& button = m_view.reading.tree.buttons[static_cast<std::size_t>(index)];
    // m_pointed is set before the menu check, so a button of a closed menu still shows its command
    // but opens nothing.
    m_pointed = index;
    std::vector<int> menus = m_openMenus;
    // The change is built on a copy: menus after the button's own are closed, and its submenu, if
    // any, is opened. For example, open {0, 3, 7} and a button of menu 3 with submenu 5 give {0,
    // 3, 5}.
    const auto own = std::find(menus.begin(), menus.end(), button.menu);
    if (own == menus.end()) {
        return false;
    }
    menus.erase(own + 1, menus.end());
    if (button.submenu >= 0) {
        menus.push_back(button.submenu);
    }
    // Returns true only when the open menus differ, so a face redraws the columns only then.
    if (menus == m_openMenus) {
        return false;
    }
    m_openMenus = std::move(menus);
    return true;
}

bool MenuPreviewModel::SelectButton(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_view.reading.tree.buttons.size()) {
        return false;
    }
    std::vector<int> menus = engine::game::MenusOpenedFor(m_view.reading.tree, index);
    // An empty path means no shown menu holds the button, and then nothing changes.
    if (menus.empty()) {
        return false;
    }
    m_openMenus = std::move(menus);
    // Setting all three makes the button lit, puts its command in CommandText and has the face
    // scroll to it once.
    m_selected = index;
    m_pointed = index;
    m_scrollTarget = index;
    return true;
}

void MenuPreviewModel::ClickFinding(std::size_t row) {
    if (row >= m_view.findings.size()) {
        return;
    }
    const GameFinding& finding = m_view.findings[row];
    // A finding with no button (-1) selects nothing but still shows its line.
    if (finding.button >= 0) {
        SelectButton(finding.button);
    }
    // The line is shown even when SelectButton fails.
    m_lineText = LineOf(finding.place.line);
}

std::u16string MenuPreviewModel::LineOf(std::int64_t line) const {
    const std::string& head = m_view.head;
    // Beyond the beginning kept of a large file, the line is named without its text.
    const std::u16string named = m_view.headIsWhole ? std::u16string() : u"Line " + Number(line);
    std::size_t start = 0;
    for (std::int64_t at = 1; at < line; ++at) {
        start = head.find('\n', start);
        if (start == std::string::npos) {
            return named;
        }
        ++start;
    }
    const std::size_t end = head.find('\n', start);
    // In a partial head, a last line without a line feed may have been cut, so only its number is
    // shown.
    if (end == std::string::npos && !m_view.headIsWhole) {
        return named;
    }
    std::string_view text(head.data() + start, (end == std::string::npos ? head.size() : end) - start);
    // Drops the CR of a CR LF line ending.
    if (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
    }
    // The line is cut to kShownLineBytes bytes before decoding, and "..." marks the cut.
    std::u16string shown = Decode(text.substr(0, kShownLineBytes));
    if (text.size() > kShownLineBytes) {
        shown += u"...";
    }
    return u"Line " + Number(line) + u": " + shown;
}

} // namespace quorvel::app::core
