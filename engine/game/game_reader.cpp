#include "quorvel/game/game_reader.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>

namespace quorvel::engine::game {

namespace {

// What the game keeps of each field: its buffers hold 32 bytes for the key and the text, 128 for the
// command and 256 for a map name, each with its terminating NUL.
constexpr std::size_t kStoredKey = 31;
constexpr std::size_t kStoredText = 31;
constexpr std::size_t kStoredCommand = 127;
constexpr std::size_t kStoredMap = 255;
constexpr std::size_t kMaxButtons = 100;

// The names CUSTOM buttons may take, in any build of the published client code (Counter-Strike's
// stock menu uses !MAPBRIEFING, which that code keeps for Team Fortress Classic), and how many menus each
// makes for itself, which count towards the limit.
struct BuiltInButton {
    std::string_view name;
    int ownMenus;
};
constexpr BuiltInButton kBuiltInButtons[] = {
    {"!CHANGETEAM", 1},
    {"!CHANGECLASS", 1},
    {"!MAPBRIEFING", 0},
    {"!CLASSDESC", 0},
    {"!SERVERINFO", 0},
    {"!SPY", 0},
    {"!FEIGN", 0},
    {"!FEIGNSILENT", 0},
    {"!FEIGNSTOP", 0},
    {"!DISGUISEENEMY", 1},
    {"!DISGUISEFRIENDLY", 1},
    {"!DISGUISE", 5},
    {"!DETPACKSTART", 1},
    {"!DETPACKSTOP", 0},
    {"!BUILD", 0},
    {"!BUILDSENTRY", 0},
    {"!BUILDDISPENSER", 0},
    {"!ROTATESENTRY180", 0},
    {"!ROTATESENTRY", 0},
    {"!DISMANTLEDISPENSER", 0},
    {"!DISMANTLESENTRY", 0},
    {"!DETONATEDISPENSER", 0},
    {"!DETONATESENTRY", 0},
    {"!BUILDENTRYTELEPORTER", 0},
    {"!DISMANTLEENTRYTELEPORTER", 0},
    {"!DETONATEENTRYTELEPORTER", 0},
    {"!BUILDEXITTELEPORTER", 0},
    {"!DISMANTLEEXITTELEPORTER", 0},
    {"!DETONATEEXITTELEPORTER", 0},
    {"!BUILDSTOP", 0},
};

const BuiltInButton* FindBuiltIn(std::string_view name) {
    for (const BuiltInButton& button : kBuiltInButtons) {
        if (button.name == name) {
            return &button;
        }
    }
    return nullptr;
}

std::string Cut(std::string_view text, std::size_t length) {
    return std::string(text.substr(0, length));
}

// A token in a message: on one line, and short enough to read; line breaks and tabs are written as \n,
// \r and \t.
std::string OneLine(std::string_view text) {
    constexpr std::size_t kShownBytes = 60;
    std::string shown;
    for (char c : text.substr(0, kShownBytes)) {
        switch (c) {
        case '\n':
            shown += "\\n";
            break;
        case '\r':
            shown += "\\r";
            break;
        case '\t':
            shown += "\\t";
            break;
        default:
            shown += c;
        }
    }
    if (text.size() > kShownBytes) {
        shown += "...";
    }
    return shown;
}

std::string Quoted(std::string_view text) {
    return "\"" + OneLine(text) + "\"";
}

// One token. Its text stays valid until the next token is read; what outlives that is copied.
struct Token {
    std::string_view text;
    Place place;
    std::int64_t endLine = 1;
    bool quoted = false;
    bool present = false; // false past the end of what the game reads: the game sees an empty token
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
    MenuButton button; // as the game reads the entry, whether it keeps the button or not
    int index = -1;    // the button in the tree, or -1
    bool singleLine() const { return firstLine == lastLine; }
};

// What the game's console names before the first entry is read.
const std::string kFileStart = "file start";

class Reader {
    // Unquoted tokens one after the other on one line.
    struct Run {
        std::size_t count = 0;
        std::uint64_t entry = 0;     // the entry of its first token
        std::uint64_t lastEntry = 0; // the entry of its last token
        Place place;
        std::uint64_t lastIndex = 0;
        std::int64_t lastLine = 0;
        std::string splitAt;
        std::vector<std::string> words;
    };

public:
    Reader(GameTokenizer& tokens, const GameFindingSink& sink, GameReadOptions options)
        : m_tokens(tokens), m_sink(sink), m_options(options) {}

    GameReading run() {
        advance();
        if (m_tokens.startsWithByteOrderMark()) {
            report(
                GameFindingKind::ByteOrderMark, {1, 1},
                "The file starts with a UTF-8 byte order mark: the game reads its three bytes as part of the "
                "first token, " +
                    Quoted(m_token.text));
        }
        m_reading.tree.menus[0] = Menu{};
        while (!m_token.empty() && m_menuCount < m_options.menuLimit) {
            while (!m_token.empty() && !m_token.closes()) {
                if (m_current < 0) {
                    stop(GameReadEnd::SwitchedOff, m_topClose.place);
                    report(GameFindingKind::TopLevelClosed, m_topClose.place,
                           "The game stops reading here and switches the command menu off: this " +
                               CloseName(m_topClose) +
                               " closes the top level and more follows (its console "
                               "shows \"Error in commandmenu.txt file after '" +
                               OneLine(m_previous.valid ? m_previous.button.text : kFileStart) + "'.\")");
                    return finish();
                }
                readEntry();
                if (m_stopped) {
                    return finish();
                }
            }
            if (m_current < 0) {
                stop(GameReadEnd::Crash, m_token.place);
                report(GameFindingKind::CloseWithoutMenu, m_token.place,
                       "The game crashes here: this } closes a menu where none is open, as the " +
                           CloseName(m_topClose) + " on line " + std::to_string(m_topClose.place.line) +
                           " already closed the top level");
                return finish();
            }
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
        if (!m_token.empty()) {
            stop(GameReadEnd::MenuLimit, m_lastClose.place);
            if (restHoldsMore()) {
                report(GameFindingKind::MenuLimit, m_lastClose.place,
                       "The game stops reading after this }: the count of menus reached its limit of " +
                           std::to_string(m_options.menuLimit) + ", so everything after it is ignored");
            }
            return finish();
        }
        m_reading.end = GameReadEnd::EndOfFile;
        m_reading.endPlace = m_tokens.endPlace();
        if (m_tokens.nulByte() && m_tokens.textAfterNul()) {
            report(GameFindingKind::NulByte, *m_tokens.nulByte(),
                   "The game stops reading at this NUL byte: the rest of the file is ignored");
        }
        const int missing = m_unclosedAtEnd;
        if (missing > 0 && !m_tokens.nulByte()) {
            report(GameFindingKind::MissingClose, m_tokens.endPlace(),
                   std::to_string(missing) + (missing == 1 ? " } is" : " } are") +
                       " missing at the end: the game closes the open menus itself, the line rules do not "
                       "accept it");
        }
        return finish();
    }

private:
    static std::string CloseName(const Token& token) { return token.empty() ? "empty \"\"" : "}"; }

    void advance() {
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
        flushRun();
        resolveShift(false);
        release(std::nullopt);
        return std::move(m_reading);
    }

    // --- Findings in file order -------------------------------------------------------------------------
    // Some findings are known only after later ones: a shift once the next entry is read, a run of unquoted
    // words once it ends. They are held back, in file order, until nothing still to come can stand before
    // them, so that every consumer gets them in file order without sorting. What is held is bounded: a run
    // of unquoted words ends at a brace, so it holds back the findings of at most the 100 buttons of a menu.

    static bool Before(const Place& a, const Place& b) {
        return a.line < b.line || (a.line == b.line && a.column < b.column);
    }

    void report(GameFindingKind kind, Place place, std::string message, int button = -1) {
        ++m_reading.findingCounts[static_cast<int>(kind)];
        if (!m_sink) {
            return;
        }
        // After every held finding at the same place: findings at one place keep the order they came in.
        const auto at =
            std::upper_bound(m_held.begin(), m_held.end(), place,
                             [](const Place& p, const GameFinding& f) { return Before(p, f.place); });
        m_held.insert(at, GameFinding{kind, place, std::move(message), button});
    }

    // The earliest place a finding still to come can have: the token being read, a run still open, and an
    // entry that the next one may show to shift.
    Place earliestToCome() const {
        Place mark = m_token.place;
        if (m_run.count > 0 && Before(m_run.place, mark)) {
            mark = m_run.place;
        }
        if (mayStillShift(m_previous) && Before(m_previous.place, mark)) {
            mark = m_previous.place;
        }
        return mark;
    }

    static bool mayStillShift(const EntrySpan& span) { return span.valid && span.aligned && !span.reported; }

    // Hands the held findings before `until` (all of them without it) to the sink.
    void release(std::optional<Place> until) {
        std::size_t count = 0;
        while (count < m_held.size() && (!until || Before(m_held[count].place, *until))) {
            m_sink(m_held[count]);
            ++count;
        }
        m_held.erase(m_held.begin(), m_held.begin() + static_cast<std::ptrdiff_t>(count));
    }

    // --- Unquoted text the game splits -------------------------------------------------------------
    // A run of unquoted tokens, one after the other on one line, that no modifier takes. Split at one of the
    // game's punctuation marks, it is always text a person meant as one field. Split at spaces it may be
    // single words in fields of their own (`"1" Help help` is a fine entry), so it counts only where it
    // makes more fields than the entry has: it runs into the next entry, or its entry shifts the fields.

    void consume(const Token& token, Role role) {
        const bool splittable = token.present && !token.quoted && !token.empty() && !token.isBrace() &&
                                role != Role::Modifier && role != Role::MapName;
        if (!splittable) {
            flushRun();
            return;
        }
        if (m_run.count > 0 && token.index == m_run.lastIndex + 1 && token.place.line == m_run.lastLine) {
            ++m_run.count;
        } else {
            flushRun();
            m_run = Run{};
            m_run.count = 1;
            m_run.place = token.place;
            m_run.entry = m_entryCount;
        }
        m_run.lastEntry = m_entryCount;
        m_run.lastIndex = token.index;
        m_run.lastLine = token.endLine;
        if (token.text.size() == 1 &&
            std::string_view("'(),:").find(token.text[0]) != std::string_view::npos) {
            if (m_run.splitAt.empty()) {
                m_run.splitAt = token.text;
            }
        }
        if (m_run.words.size() < 4) {
            m_run.words.push_back(Cut(token.text, 40));
        }
    }

    void flushRun() {
        if (m_run.count == 0) {
            return; // the common case: a quoted token after another
        }
        if (m_run.count >= 2 && m_run.splitAt.empty() && m_run.entry == m_run.lastEntry) {
            m_spaceRuns.push_back(m_run);
            while (m_spaceRuns.size() > 4) {
                m_spaceRuns.pop_front();
            }
        } else if (m_run.count >= 2) {
            reportRun(m_run);
        }
        m_run.count = 0;
    }

    // The runs split at spaces inside the entry `entry`, now known to shift the fields.
    void reportSpaceRuns(std::uint64_t entry) {
        for (Run& run : m_spaceRuns) {
            if (run.entry == entry && run.count > 0) {
                reportRun(run);
                run.count = 0;
            }
        }
    }

    void reportRun(const Run& run) {
        std::string words;
        for (const std::string& word : run.words) {
            words += (words.empty() ? "" : ", ") + Quoted(word);
        }
        if (run.count > run.words.size()) {
            words += ", ...";
        }
        const std::string where = run.splitAt.empty() ? "at the spaces" : "at " + Quoted(run.splitAt);
        report(GameFindingKind::UnquotedSplit, run.place,
               "Unquoted text: the game splits it " + where + " and reads " + words + " as " +
                   std::to_string(run.count) + " fields");
    }

    // --- Entries -------------------------------------------------------------------------------------

    void readEntry() {
        ++m_entryCount;
        // The entry's span and button reuse the memory of the entry before: a large file has millions of
        // entries, and the game keeps only the first 100 buttons of a menu.
        EntrySpan& span = m_span;
        span.reported = false;
        span.valid = true;
        span.entry = m_entryCount;
        span.place = m_token.place;
        span.firstLine = m_token.place.line;
        span.lastLine = m_token.endLine;
        span.aligned = !m_previous.valid || m_token.place.line != m_previous.lastLine;
        bool misplacedBrace = false;
        const auto take = [&](Role role) {
            consume(m_token, role);
            const bool opensSubmenu = m_token.opens() && (role == Role::Command || role == Role::SubmenuOpen);
            if (!opensSubmenu) {
                span.lastLine = std::max(span.lastLine, m_token.endLine);
            }
            if ((role == Role::Key || role == Role::Text) && m_token.isBrace()) {
                misplacedBrace = true;
            }
            if (role == Role::Command && m_token.closes()) {
                misplacedBrace = true;
            }
        };

        MenuButton& button = span.button;
        button.modifier = ButtonModifier::None;
        button.team = 0;
        button.map.clear();
        button.builtIn = false;
        button.submenu = -1;
        button.place = m_token.place;
        button.menu = m_current;
        bool custom = false;
        const std::string_view first = m_token.text.substr(0, kStoredKey);
        if (first == "CUSTOM") {
            custom = true;
            button.modifier = ButtonModifier::Custom;
            take(Role::Modifier);
            advance();
        } else if (first == "MAP") {
            button.modifier = ButtonModifier::Map;
            take(Role::Modifier);
            advance();
            button.map.assign(m_token.text.substr(0, kStoredMap));
            take(Role::MapName);
            advance();
        } else if (first.starts_with("TEAM")) {
            button.modifier = ButtonModifier::Team;
            button.team = std::atoi(std::string(m_token.text.substr(0, kStoredKey)).c_str() + 4);
            take(Role::Modifier);
            advance();
        } else if (first.starts_with("TOGGLE")) {
            button.modifier = ButtonModifier::Toggle;
            take(Role::Modifier);
            advance();
        }
        button.key.assign(m_token.text.substr(0, kStoredKey));
        take(Role::Key);
        advance();
        button.text.assign(m_token.text.substr(0, kStoredText));
        button.textLength = m_token.text.size();
        take(Role::Text);
        advance();
        button.command.assign(m_token.text.substr(0, kStoredCommand));
        const std::size_t commandLength = m_token.text.size();
        take(Role::Command);

        // A shift begins where an entry that started its line is followed by one that does not.
        if (m_previous.valid && !m_previous.reported && m_previous.aligned && !span.aligned) {
            m_pendingShift = m_previous;
            m_pendingNext.valid = true;
            m_pendingNext.place = span.place;
        }

        bool created = true;
        bool opensSubmenu = !button.command.empty() && button.command[0] == '{';
        bool readNext = true;
        if (custom) {
            const BuiltInButton* builtIn = FindBuiltIn(button.command);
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
                readNext = false; // the token read is the first of the next entry
            }
        }

        const std::string& command = button.command;
        int index = -1;
        if (created) {
            index = addButton(button, commandLength);
        }
        span.index = index;

        if (opensSubmenu) {
            if (m_menuCount >= m_options.menuLimit) {
                report(GameFindingKind::MenuLimit, m_token.place,
                       "The game makes no submenu here: the count of menus reached its limit of " +
                           std::to_string(m_options.menuLimit) +
                           ", so the buttons below join this menu and the reading stops at the next }",
                       index);
            } else if (!created) {
                stop(GameReadEnd::Crash, span.place);
                report(
                    GameFindingKind::CustomCrash, span.place,
                    command.starts_with("{")
                        ? "The game crashes here: this CUSTOM button's own command is {, so the game makes a "
                          "submenu for a button it never created"
                        : "The game crashes here: it does not know the CUSTOM button " + Quoted(command) +
                              ", so it makes the submenu after it for a button it never created");
                return;
            } else {
                Menu submenu;
                submenu.parent = m_current;
                submenu.openedBy = index;
                m_reading.tree.menus.push_back(std::move(submenu));
                const int submenuIndex = static_cast<int>(m_reading.tree.menus.size() - 1);
                if (index >= 0) {
                    m_reading.tree.buttons[static_cast<std::size_t>(index)].submenu = submenuIndex;
                }
                m_current = submenuIndex;
                ++m_menuCount;
            }
        }
        if (readNext) {
            advance();
        }

        if (misplacedBrace && span.aligned) {
            span.reported = true;
            reportShift(span, false);
        }
        // The entry after a shifted start is complete: several entries on one line are fine when each
        // lies on that line and the last one ends it.
        if (m_pendingNext.valid && m_pendingNext.place == span.place) {
            const bool endsLine = !m_token.present || m_token.place.line > span.lastLine || m_token.isBrace();
            resolveShift(m_pendingShift.singleLine() && span.singleLine() && endsLine);
        }
        std::swap(m_previous, m_span);
        // Only the entry just read can still be shown to shift: the runs of any other are never reported.
        std::erase_if(m_spaceRuns, [&](const Run& run) {
            return !mayStillShift(m_previous) || run.entry != m_previous.entry;
        });
        if (m_sink) {
            release(earliestToCome());
        }
    }

    void resolveShift(bool fine) {
        if (m_pendingShift.valid && !fine && !m_pendingShift.reported) {
            reportShift(m_pendingShift, m_pendingShift.singleLine());
        }
        m_pendingShift = EntrySpan{};
        m_pendingNext = EntrySpan{};
    }

    void reportShift(const EntrySpan& span, bool tooMany) {
        flushRun();
        report(GameFindingKind::FieldsShift, span.place,
               std::string("Fields shift: this entry has ") +
                   (tooMany ? "more tokens than a key, a text and a command" : "too few tokens") +
                   ", so the game reads key " + Quoted(span.button.key) + ", text " +
                   Quoted(span.button.text) + ", command " + Quoted(span.button.command) +
                   ", and the fields of the entries after it move",
               span.index);
        reportSpaceRuns(span.entry);
    }

    // Adds the button to the current menu as the game does; -1 when the menu is full and drops it.
    int addButton(const MenuButton& button, std::size_t commandLength) {
        Menu& menu = m_reading.tree.menus[static_cast<std::size_t>(m_current)];
        if (menu.buttons.size() >= kMaxButtons) {
            const auto menuIndex = static_cast<std::size_t>(m_current);
            if (m_fullMenuReported.size() <= menuIndex) {
                m_fullMenuReported.resize(menuIndex + 1);
            }
            if (!m_fullMenuReported[menuIndex]) {
                m_fullMenuReported[menuIndex] = true;
                report(
                    GameFindingKind::TooManyButtons, button.place,
                    "This menu already has 100 buttons: the game shows none of the buttons from here to its "
                    "end");
            }
            return -1;
        }
        const int index = static_cast<int>(m_reading.tree.buttons.size());
        menu.buttons.push_back(index);
        m_reading.tree.buttons.push_back(button);
        const MenuButton& added = m_reading.tree.buttons.back();
        checkButton(added, index, commandLength);
        return index;
    }

    void checkButton(const MenuButton& button, int index, std::size_t commandLength) {
        if (!button.text.starts_with("#") && button.textLength > ShownTextLength(button)) {
            report(GameFindingKind::TextCut, button.place,
                   "The label shows only the first " + std::to_string(ShownTextLength(button)) +
                       " bytes of the text: " + Quoted(ShownText(button)),
                   index);
        }
        if (commandLength > kStoredCommand) {
            report(GameFindingKind::TextCut, button.place,
                   "The game keeps only the first 127 bytes of the command, which end in " +
                       Quoted(button.command.substr(button.command.size() - 24)),
                   index);
        }
        if (!button.keyCanBePressed()) {
            report(GameFindingKind::MouseOnlyKey, button.place,
                   button.key.empty()
                       ? "This button has no key: it works with the mouse only"
                       : "The key " + Quoted(button.key) +
                             " cannot be pressed on the keyboard (only 0 to 9 can): the button "
                             "works with the mouse only",
                   index);
            return;
        }
        // Two buttons clash unless they never show together: different teams, or different maps.
        const Menu& menu = m_reading.tree.menus[static_cast<std::size_t>(button.menu)];
        for (int otherIndex : menu.buttons) {
            if (otherIndex == index) {
                break;
            }
            const MenuButton& other = m_reading.tree.buttons[static_cast<std::size_t>(otherIndex)];
            if (other.keyByte() != button.keyByte()) {
                continue;
            }
            const bool otherTeam = other.modifier == ButtonModifier::Team &&
                                   button.modifier == ButtonModifier::Team && other.team != button.team;
            const bool otherMap = other.modifier == ButtonModifier::Map &&
                                  button.modifier == ButtonModifier::Map && other.map != button.map;
            if (otherTeam || otherMap) {
                continue;
            }
            const std::string keyNote = button.key.size() > 1
                                            ? " (the game reads the key " + Quoted(button.key) + " as " +
                                                  std::string(1, button.key[0]) + ")"
                                            : "";
            report(GameFindingKind::KeyClash, button.place,
                   "Key " + std::string(1, button.key[0]) + " is already taken by " + Quoted(other.text) +
                       " on line " + std::to_string(other.place.line) + ": only that button answers it" +
                       keyNote,
                   index);
            break;
        }
    }

    GameTokenizer& m_tokens;
    const GameFindingSink& m_sink;
    GameReadOptions m_options;
    GameReading m_reading;
    Token m_token;
    GameToken m_next;  // the tokenizer's answer, kept to reuse
    Token m_topClose;  // the token that closed the top level
    Token m_lastClose; // the last token that closed a menu
    int m_current = 0;
    int m_menuCount = 1; // the top level counts
    int m_unclosedAtEnd = 0;
    bool m_stopped = false;
    EntrySpan m_previous;
    EntrySpan m_span; // the entry being read
    EntrySpan m_pendingShift;
    EntrySpan m_pendingNext;
    Run m_run;
    std::deque<Run> m_spaceRuns; // recent runs split at spaces, until their entry is known to shift
    std::uint64_t m_entryCount = 0;
    std::vector<bool> m_fullMenuReported; // by menu: QV407 given
    std::vector<GameFinding> m_held;      // in file order, until nothing to come can precede them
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

GameReading ReadAsGame(GameTokenizer& tokens, const GameFindingSink& sink, GameReadOptions options) {
    return Reader(tokens, sink, options).run();
}

GameReading ReadAsGame(std::string_view bytes, const GameFindingSink& sink, GameReadOptions options) {
    GameTokenizer tokens(bytes);
    return ReadAsGame(tokens, sink, options);
}

} // namespace quorvel::engine::game
