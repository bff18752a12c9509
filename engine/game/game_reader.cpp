#include "quorvel/game/game_reader.h"

#include "engine/game/reader/button_checks.h"
#include "engine/game/reader/finding_queue.h"
#include "engine/game/reader/modifiers.h"
#include "engine/game/reader/token_text.h"
#include "engine/game/reader/unquoted_runs.h"

#include <algorithm>
#include <string>

namespace quorvel::engine::game {

namespace {

constexpr std::size_t kMaxButtons = 100;

// One token. Its text stays valid until the next token is read; what outlives that is copied.
struct Token {
    std::string_view text;
    Place place;
    std::int64_t endLine = 1;
    bool quoted = false;
    bool present = false; // false past the end of what the game reads: the game sees an empty token
    // On the line where a quoted token before it closed with a quotation mark that opens that line: a
    // quotation mark left open at the end of the line before, which the line rules name. The file's layout
    // shows this token first on its line.
    bool afterQuoteOpeningLine = false;
    std::uint64_t index = 0;

    bool empty() const { return text.empty(); }
    bool opens() const { return !text.empty() && text[0] == '{'; }
    bool closes() const { return !text.empty() && text[0] == '}'; }
    bool isBrace() const { return opens() || closes(); }
};

// What a token is to the entry that takes it.
enum class Role { Modifier, MapName, Key, Text, Command, SubmenuOpen, Close };

// The lines an entry's own tokens stand on (a { that opens its submenu left aside), to see whether the
// entries after it start where the file's layout says they do.
struct EntrySpan {
    bool valid = false;
    bool aligned = false;    // no token of the entry before it stands on its first line
    bool reported = false;   // a shift was already reported for it
    std::uint64_t entry = 0; // counts the entries from 1
    Place place;
    std::int64_t firstLine = 0;
    std::int64_t lastLine = 0;
    MenuButton button;      // as the game reads the entry, whether it keeps the button or not
    int index = -1;         // the button in the tree, or -1
    std::string firstToken; // the start of the entry's first token (its modifier or key), for a message
    // The first of its text and command that stands on a later line than the entry's start: a token the
    // entry took from the next line. 0: none.
    std::int64_t movedLine = 0;
    bool movedIsText = false;
    std::size_t commandLength = 0; // the command token's length before the game cut it
    bool pastTheEnd = false;       // a field was read past the end of what the game reads
    bool singleLine() const { return firstLine == lastLine; }
};

// A reported shift and the entries it moves: the entries after it that start where the entry before
// ended, until one starts its own line again. What is wrong with those entries (a brace read as a key, a
// key that cannot be pressed, a clash) follows from the shift alone, so it is told once, in the shift's
// finding, which is held back until the chain ends and then says how far it reached.
struct ShiftChain {
    bool active = false;
    Place place;        // the shift's finding
    std::string cause;  // its message up to what the moved entries add
    std::string remedy; // how to mend it
    int button = -1;    // the shifted entry's button, or -1
    std::uint64_t moved = 0;
    std::int64_t lastLine = 0; // the last line of the last entry moved
};

// The bytes of an entry's first token a message shows.
constexpr std::size_t kShownFirstToken = 40;

// What the game's console names before the first entry is read.
const std::string kFileStart = "file start";

// The entry grammar: the reading loop of menus and entries as the game's command menu builder runs it, and
// the shifts of fields it sees in the file's layout. The findings go through a hold-back queue, so that
// they come out in file order; what a button shows is checked as the game adds it.
class Reader {
public:
    Reader(GameTokenizer& tokens, const GameFindingSink& sink, GameReadOptions options)
        : m_tokens(tokens), m_game(options.profile != nullptr ? *options.profile : GenericProfile()),
          m_menuLimit(options.menuLimit > 0 ? options.menuLimit : m_game.menuLimit),
          m_findings(sink, m_reading.findingCounts), m_runs(m_findings) {
        m_reading.profile = &m_game;
        m_reading.menuLimit = m_menuLimit;
        m_reading.tree.labelLength = m_game.labelLength;
    }

    GameReading run() {
        advance();
        if (m_tokens.startsWithByteOrderMark()) {
            m_findings.add(
                GameFindingKind::ByteOrderMark, {1, 1},
                "The file starts with a UTF-8 byte order mark: the game reads its three bytes as part of the "
                "first token, " +
                    Quoted(m_token.text));
        }
        while (!m_token.empty() && m_menuCount < m_menuLimit) {
            while (!m_token.empty() && !m_token.closes()) {
                if (m_current < 0) {
                    stop(GameReadEnd::SwitchedOff, m_topClose.place);
                    m_findings.add(GameFindingKind::TopLevelClosed, m_topClose.place,
                                   "The game stops reading here and switches the command menu off: this " +
                                       CloseName(m_topClose) +
                                       " closes the top level and more follows (its console "
                                       "shows \"Error in commandmenu.txt file after '" +
                                       OneLine(m_previous.valid ? m_previous.button.text : kFileStart) +
                                       "'.\")");
                    return finish();
                }
                readEntry();
                if (m_stopped) {
                    return finish();
                }
            }
            if (m_current < 0) {
                stop(GameReadEnd::Crash, m_token.place);
                m_findings.add(GameFindingKind::CloseWithoutMenu, m_token.place,
                               "The game crashes here: this } closes a menu where none is open, as the " +
                                   CloseName(m_topClose) + " on line " +
                                   std::to_string(m_topClose.place.line) + " already closed the top level");
                return finish();
            }
            closeMenu();
        }
        if (m_token.empty()) {
            endAtEmptyToken();
            return finish();
        }
        if (!m_token.empty()) {
            stop(GameReadEnd::MenuLimit, m_lastClose.place);
            if (restHoldsMore()) {
                m_findings.add(
                    GameFindingKind::MenuLimit, m_lastClose.place,
                    "The game stops reading after this }: the count of menus reached its limit of " +
                        std::to_string(m_menuLimit) + ", so everything after it is ignored");
            }
            return finish();
        }
        return finish();
    }

private:
    static std::string CloseName(const Token& token) { return token.empty() ? "empty \"\"" : "}"; }

    // Whether a quoted token spanning lines closes with a quotation mark that only blanks precede on its
    // line.
    static bool ClosesAtLineStart(const Token& token) {
        if (!token.present || !token.quoted || token.endLine == token.place.line) {
            return false;
        }
        const std::string_view lastLine = token.text.substr(token.text.rfind('\n') + 1);
        return std::all_of(lastLine.begin(), lastLine.end(),
                           [](char c) { return static_cast<unsigned char>(c) <= ' '; });
    }

    void advance() {
        const std::int64_t quoteLine = ClosesAtLineStart(m_token) ? m_token.endLine : 0;
        GameToken& next = m_next;
        if (m_tokens.next(next)) {
            m_token.text = next.text;
            m_token.place = next.place;
            m_token.endLine = next.endLine;
            m_token.quoted = next.quoted;
            m_token.present = true;
        } else {
            m_token.text = {};
            m_token.place = m_tokens.endPlace();
            m_token.endLine = m_token.place.line;
            m_token.quoted = false;
            m_token.present = false;
        }
        m_token.afterQuoteOpeningLine = m_token.place.line == quoteLine;
        ++m_token.index;
    }

    // Whether anything but closing braces follows the token the reading stopped at.
    bool restHoldsMore() {
        while (m_token.present) {
            if (!m_token.empty() && !m_token.closes()) {
                return true;
            }
            advance();
        }
        return false;
    }

    int depthOf(int menu) const {
        int depth = 0;
        for (int at = menu; at > 0; at = m_reading.tree.menus[static_cast<std::size_t>(at)].parent) {
            ++depth;
        }
        return depth;
    }

    void stop(GameReadEnd end, Place place) {
        m_stopped = true;
        m_reading.end = end;
        m_reading.endPlace = place;
    }

    GameReading finish() {
        m_runs.end();
        resolveShift(false);
        endChain();
        m_findings.releaseAll();
        return std::move(m_reading);
    }

    // The token that closes the current menu (a }, or an empty token where an entry starts).
    void closeMenu() {
        consume(m_token, Role::Close);
        if (!m_token.present) {
            m_unclosedAtEnd = depthOf(m_current); // the end of the file closes the open menus
        }
        const Token closing = m_token;
        m_current = m_reading.tree.menus[static_cast<std::size_t>(m_current)].parent;
        if (m_current < 0) {
            m_topClose = closing;
        }
        m_lastClose = closing;
        advance();
    }

    // The token where the game asks for a new entry after a close (or at the file's start) is empty: its
    // reading ends there, whether the file does or not.
    void endAtEmptyToken() {
        if (m_token.present) {
            const Token empty = m_token;
            advance();
            if (restHoldsMore()) {
                stop(GameReadEnd::EmptyToken, empty.place);
                m_findings.add(
                    GameFindingKind::EmptyTokenEnds, empty.place,
                    "The game stops reading at this empty \"\": it comes " +
                        (m_lastClose.present ? "after a close" : std::string("first in the file")) +
                        ", where the game needs a new entry, so everything after it is ignored");
                return;
            }
        }
        endOfFile();
    }

    void endOfFile() {
        m_reading.end = GameReadEnd::EndOfFile;
        m_reading.endPlace = m_tokens.endPlace();
        if (m_tokens.nulByte() && m_tokens.textAfterNul()) {
            m_reading.end = GameReadEnd::NulByte;
            m_reading.endPlace = *m_tokens.nulByte();
            m_findings.add(GameFindingKind::NulByte, *m_tokens.nulByte(),
                           "The game stops reading at this NUL byte: the rest of the file is ignored");
        }
        const int missing = m_unclosedAtEnd;
        if (missing > 0 && !m_tokens.nulByte()) {
            m_findings.add(
                GameFindingKind::MissingClose, m_tokens.endPlace(),
                std::to_string(missing) + (missing == 1 ? " } is" : " } are") +
                    " missing at the end: the game closes the open menus itself, the line rules do "
                    "not accept it");
        }
    }

    // The earliest place a finding still to come can have: the token being read, a run still open, and an
    // entry that the next one may show to shift. What is held back is bounded: a run of unquoted words ends
    // at a brace, so it holds back the findings of at most the 100 buttons of a menu.
    Place earliestToCome() const {
        Place mark = m_token.place;
        if (const Place* run = m_runs.openRun(); run != nullptr && Before(*run, mark)) {
            mark = *run;
        }
        if (mayStillShift(m_previous) && Before(m_previous.place, mark)) {
            mark = m_previous.place;
        }
        if (m_chain.active && Before(m_chain.place, mark)) {
            mark = m_chain.place;
        }
        return mark;
    }

    static bool mayStillShift(const EntrySpan& span) { return span.valid && span.aligned && !span.reported; }

    // Shows a token to the unquoted runs: only the fields of an entry are text a person may have meant as
    // one.
    void consume(const Token& token, Role role) {
        const bool splittable = token.present && !token.quoted && !token.empty() && !token.isBrace() &&
                                role != Role::Modifier && role != Role::MapName;
        if (splittable) {
            m_runs.take(token.text, token.place, token.endLine, token.index, m_entryCount);
        } else {
            m_runs.end();
        }
    }

    // --- Entries -------------------------------------------------------------------------------------

    // Takes the current token into the entry being read, in the role it has there.
    void take(Role role) {
        consume(m_token, role);
        const bool opensSubmenu = m_token.opens() && (role == Role::Command || role == Role::SubmenuOpen);
        if (!opensSubmenu && m_token.present) {
            m_span.lastLine = std::max(m_span.lastLine, m_token.endLine);
        }
        if (!m_token.present) {
            m_span.pastTheEnd = true;
        }
        if ((role == Role::Text || role == Role::Command) && m_span.movedLine == 0 &&
            m_token.place.line > m_span.firstLine) {
            m_span.movedLine = m_token.place.line;
            m_span.movedIsText = role == Role::Text;
        }
        // The game copies a text as it is, whatever its first byte; a brace as a key or a closing one as
        // a command is a field read from the wrong place.
        if (role == Role::Key && m_token.isBrace()) {
            m_misplacedBrace = true;
        }
        if (role == Role::Command && m_token.closes()) {
            m_misplacedBrace = true;
        }
    }

    // The entry's span and button reuse the memory of the entry before: a large file has millions of
    // entries, and the game keeps only the first 100 buttons of a menu.
    void startEntry() {
        ++m_entryCount;
        EntrySpan& span = m_span;
        span.reported = false;
        span.valid = true;
        span.entry = m_entryCount;
        span.place = m_token.place;
        span.firstLine = m_token.place.line;
        span.lastLine = m_token.endLine;
        span.movedLine = 0;
        span.pastTheEnd = false;
        span.firstToken.assign(m_token.text.substr(0, kShownFirstToken));
        span.aligned =
            !m_previous.valid || m_token.place.line != m_previous.lastLine || m_token.afterQuoteOpeningLine;
        if (span.aligned) {
            endChain();
        }
        m_misplacedBrace = false;

        MenuButton& button = span.button;
        button.modifier = ButtonModifier::None;
        button.team = 0;
        button.map.clear();
        button.builtIn = false;
        button.submenu = -1;
        button.place = m_token.place;
        button.menu = m_current;
    }

    // The modifier before the key, if any, and the map name after MAP.
    void readModifier() {
        MenuButton& button = m_span.button;
        button.modifier = ModifierOf(m_token.text);
        if (button.modifier == ButtonModifier::None) {
            return;
        }
        if (button.modifier == ButtonModifier::Team) {
            button.team = TeamOf(m_token.text);
        }
        take(Role::Modifier);
        advance();
        if (button.modifier == ButtonModifier::Map) {
            button.map.assign(m_token.text.substr(0, kStoredMap));
            take(Role::MapName);
            advance();
        }
    }

    // The key, the text and the command.
    void readFields() {
        MenuButton& button = m_span.button;
        button.key.assign(m_token.text.substr(0, kStoredKey));
        take(Role::Key);
        advance();
        button.textPlace = m_token.place;
        button.text.assign(m_token.text.substr(0, kStoredText));
        button.textLength = m_token.text.size();
        take(Role::Text);
        advance();
        button.commandPlace = m_token.place;
        button.command.assign(m_token.text.substr(0, kStoredCommand));
        m_span.commandLength = m_token.text.size();
        take(Role::Command);
    }

    void readEntry() {
        startEntry();
        readModifier();
        readFields();
        EntrySpan& span = m_span;
        MenuButton& button = span.button;
        if (m_chain.active) {
            ++m_chain.moved;
            m_chain.lastLine = span.lastLine;
        }

        // A shift begins where an entry that started its line is followed by one that does not.
        if (m_previous.valid && !m_previous.reported && m_previous.aligned && !span.aligned) {
            m_pendingShift = m_previous;
            m_pendingNext.valid = true;
            m_pendingNext.place = span.place;
            m_pendingNext.firstToken = span.firstToken;
        }

        bool created = true;
        bool opensSubmenu = !button.command.empty() && button.command[0] == '{';
        bool readNext = true;
        if (button.modifier == ButtonModifier::Custom) {
            // The game always reads one more token after a CUSTOM entry: a { opens a submenu for the button,
            // anything else is the first token of the next entry.
            const BuiltInButton* builtIn = m_game.findBuiltIn(button.command);
            created = builtIn != nullptr;
            button.builtIn = created;
            if (builtIn != nullptr) {
                m_menuCount += builtIn->ownMenus;
            }
            advance();
            if (m_token.opens()) {
                take(Role::SubmenuOpen);
                opensSubmenu = true;
            } else {
                readNext = false;
            }
        }

        span.index = created ? addButton(button, checkedNow(span)) : -1;
        if (opensSubmenu && !openSubmenu(created)) {
            return;
        }
        if (readNext) {
            advance();
        }
        afterEntry();
    }

    // The submenu the entry just read opens; false when the game crashes making it.
    bool openSubmenu(bool created) {
        const EntrySpan& span = m_span;
        if (m_menuCount >= m_menuLimit) {
            // One cause, one finding: every later submenu past the limit is made no more than this one, and a
            // line of braces would otherwise give millions of the same finding.
            if (!m_noSubmenuReported) {
                m_noSubmenuReported = true;
                m_findings.add(
                    GameFindingKind::MenuLimit, m_token.place,
                    "The game makes no submenu here: the count of menus reached its limit of " +
                        std::to_string(m_menuLimit) +
                        ", so the buttons below join this menu and the reading stops at the next }",
                    span.index);
            }
            return true;
        }
        if (!created) {
            const std::string& command = span.button.command;
            stop(GameReadEnd::Crash, span.place);
            m_findings.add(
                GameFindingKind::CustomCrash, span.place,
                command.starts_with("{")
                    ? "The game crashes here: this CUSTOM button's own command is {, so the game makes a "
                      "submenu for a button it never created"
                    : "The game crashes here: it does not know the CUSTOM button " + Quoted(command) +
                          ", so it makes the submenu after it for a button it never created");
            return false;
        }
        Menu submenu;
        submenu.parent = m_current;
        submenu.openedBy = span.index;
        m_reading.tree.menus.push_back(std::move(submenu));
        const int submenuIndex = static_cast<int>(m_reading.tree.menus.size() - 1);
        if (span.index >= 0) {
            m_reading.tree.buttons[static_cast<std::size_t>(span.index)].submenu = submenuIndex;
        }
        m_current = submenuIndex;
        ++m_menuCount;
        return true;
    }

    // What the entry just read tells of shifts, its own or the one before's.
    void afterEntry() {
        EntrySpan& span = m_span;
        if (m_misplacedBrace && span.aligned) {
            span.reported = true;
            reportShift(span, false);
        }
        // The entry after a shifted start is complete: several entries on one line are fine when each
        // lies on that line and the last one ends it.
        if (m_pendingNext.valid && m_pendingNext.place == span.place) {
            const bool endsLine = !m_token.present || m_token.place.line > span.lastLine || m_token.isBrace();
            const bool fine = m_pendingShift.singleLine() && span.singleLine() && endsLine &&
                              !span.pastTheEnd && !m_runs.splitInto(span.entry);
            resolveShift(fine);
            if (fine && span.index >= 0) {
                CheckButton(m_reading.tree, m_game, span.index, span.commandLength, m_findings);
            }
        }
        std::swap(m_previous, m_span);
        m_runs.keepOnly(mayStillShift(m_previous) ? m_previous.entry : 0);
        if (m_findings.wanted()) {
            m_findings.releaseBefore(earliestToCome());
        }
    }

    void resolveShift(bool fine) {
        if (m_pendingShift.valid && !fine && !m_pendingShift.reported) {
            reportShift(m_pendingShift, m_pendingShift.singleLine());
            // The entry that showed the shift is the first it moved.
            if (m_span.valid && m_span.place == m_pendingNext.place) {
                m_chain.moved = 1;
                m_chain.lastLine = m_span.lastLine;
            }
        }
        m_pendingShift = EntrySpan{};
        m_pendingNext = EntrySpan{};
    }

    // Whether the button of the entry just read is checked as it is added. Not when the entry is one a
    // shift moved, or is the shift itself through a brace in a wrong field: what its button shows follows
    // from the shift. The entry after a possible shift is checked once the shift is known not to be one.
    bool checkedNow(const EntrySpan& span) const {
        const bool shiftedByBrace = m_misplacedBrace && span.aligned;
        const bool mayBeMoved = m_pendingNext.valid && m_pendingNext.place == span.place;
        return !m_chain.active && !shiftedByBrace && !mayBeMoved;
    }

    // Says which token moved what and how to mend it; the finding is made when the entries it moves are
    // known (endChain).
    void reportShift(const EntrySpan& span, bool tooMany) {
        m_runs.end();
        endChain();
        const MenuButton& button = span.button;
        const std::string fields = "key " + Quoted(button.key) + ", text " + Quoted(button.text) +
                                   ", command " + Quoted(button.command);
        ShiftChain& chain = m_chain;
        chain = ShiftChain{};
        chain.active = true;
        chain.place = span.place;
        if (button.key.starts_with("{") || button.key.starts_with("}") || button.command.starts_with("}")) {
            const bool keyBrace = button.key.starts_with("{") || button.key.starts_with("}");
            chain.cause = "Fields shift: the game reads the " + std::string(keyBrace ? "key" : "command") +
                          " of this entry from a " + std::string(keyBrace ? button.key.substr(0, 1) : "}") +
                          " (" + fields + ")";
            chain.remedy = keyBrace ? "a { opens a submenu only in the place of an entry's command"
                                    : "add the missing field before the }";
        } else if (tooMany) {
            chain.cause = "Fields shift: this entry has more tokens than a key, a text and a command, so the "
                          "game reads " +
                          fields + " and begins the next entry with " + Quoted(m_pendingNext.firstToken);
            chain.remedy = "put a text or command that holds spaces or any of ( ) ' , : in quotation marks, "
                           "or remove the token too many";
        } else if (span.movedLine > 0) {
            chain.cause = "Fields shift: this entry has too few tokens, so the game takes " +
                          Quoted(span.movedIsText ? button.text : button.command) + " from line " +
                          std::to_string(span.movedLine) + " as its " +
                          (span.movedIsText ? "text" : "command") + " (" + fields + ")";
            chain.remedy = "add the missing field";
        } else {
            chain.cause = "Fields shift: this entry has too few tokens, so the game reads " + fields;
            chain.remedy = "add the missing field";
        }
        chain.button = span.index;
        m_runs.reportShifted(span.entry);
    }

    // The shift's finding, now that it is known how many entries it moved.
    void endChain() {
        if (!m_chain.active) {
            return;
        }
        m_chain.active = false;
        std::string message = std::move(m_chain.cause);
        if (m_chain.moved > 0) {
            message +=
                ", and the fields of the next " +
                (m_chain.moved == 1 ? std::string("entry") : std::to_string(m_chain.moved) + " entries") +
                " move, up to line " + std::to_string(m_chain.lastLine);
        }
        message += "; " + m_chain.remedy;
        m_findings.add(GameFindingKind::FieldsShift, m_chain.place, std::move(message), m_chain.button);
    }

    // Adds the button to the current menu as the game does; -1 when the menu is full and drops it.
    int addButton(const MenuButton& button, bool check) {
        Menu& menu = m_reading.tree.menus[static_cast<std::size_t>(m_current)];
        if (menu.buttons.size() >= kMaxButtons) {
            const auto menuIndex = static_cast<std::size_t>(m_current);
            if (m_fullMenuReported.size() <= menuIndex) {
                m_fullMenuReported.resize(menuIndex + 1);
            }
            if (!m_fullMenuReported[menuIndex]) {
                m_fullMenuReported[menuIndex] = true;
                m_findings.add(
                    GameFindingKind::TooManyButtons, button.place,
                    "This menu already has 100 buttons: the game shows none of the buttons from here to its "
                    "end");
            }
            return -1;
        }
        const int index = static_cast<int>(m_reading.tree.buttons.size());
        menu.buttons.push_back(index);
        m_reading.tree.buttons.push_back(button);
        if (check) {
            CheckButton(m_reading.tree, m_game, index, m_span.commandLength, m_findings);
        }
        return index;
    }

    GameTokenizer& m_tokens;
    const GameProfile& m_game;
    int m_menuLimit;
    bool m_noSubmenuReported = false; // a submenu past the menu limit was reported
    GameReading m_reading;
    FindingQueue m_findings;
    UnquotedRuns m_runs;
    Token m_token;
    GameToken m_next;  // the tokenizer's answer, kept to reuse
    Token m_topClose;  // the token that closed the top level
    Token m_lastClose; // the last token that closed a menu
    int m_current = 0;
    int m_menuCount = 1; // the top level counts
    int m_unclosedAtEnd = 0;
    bool m_stopped = false;
    bool m_misplacedBrace = false; // the entry being read has a brace in a field where none belongs
    EntrySpan m_previous;
    EntrySpan m_span; // the entry being read
    EntrySpan m_pendingShift;
    EntrySpan m_pendingNext;
    ShiftChain m_chain;
    std::uint64_t m_entryCount = 0;
    std::vector<bool> m_fullMenuReported; // by menu: QV407 given
};

} // namespace

bool GameReading::hasErrors() const {
    for (int kind = 0; kind < kGameFindingKindCount; ++kind) {
        if (findingCounts[kind] > 0 &&
            GameFindingSeverity(static_cast<GameFindingKind>(kind)) == Severity::Error) {
            return true;
        }
    }
    return false;
}

std::string ReadingEndSentence(const GameReading& reading) {
    const std::string line = std::to_string(reading.endPlace.line);
    switch (reading.end) {
    case GameReadEnd::SwitchedOff:
        return "The game stops reading at line " + line + " and switches the command menu off.";
    case GameReadEnd::Crash:
        return "The game crashes while reading line " + line + ".";
    case GameReadEnd::MenuLimit:
        return "The game stops reading after line " + line + ", at its limit of menus.";
    case GameReadEnd::EmptyToken:
        if (reading.tree.buttons.empty() && reading.tree.menus.size() == 1) {
            return "The game reads nothing: it stops at the empty \"\" on line " + line + ".";
        }
        return "The game stops reading at the empty \"\" on line " + line + ".";
    case GameReadEnd::NulByte:
        return "The game stops reading at the NUL byte on line " + line + ".";
    case GameReadEnd::EndOfFile:
        break;
    }
    return "The game reads the whole file.";
}

GameReading ReadAsGame(GameTokenizer& tokens, const GameFindingSink& sink, GameReadOptions options) {
    return Reader(tokens, sink, options).run();
}

GameReading ReadAsGame(std::string_view bytes, const GameFindingSink& sink, GameReadOptions options) {
    GameTokenizer tokens(bytes);
    return ReadAsGame(tokens, sink, options);
}

} // namespace quorvel::engine::game
