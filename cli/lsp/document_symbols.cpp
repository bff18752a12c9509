/*
 * Builds the outline the editor shows for a menu. SymbolBuilder walks the reading's menu tree from
 * menu 0, the top level, and turns each button into a symbol named by its drawn label, kind 3 for
 * a submenu and 12 for a command. nested() recurses into submenus to give each symbol its children
 * and stretches a submenu's range to its closing } or past it. flat() makes the same walk depth
 * first, with the parent button's name as container. DocumentSymbols picks one of the two walks by
 * the client's hierarchicalSymbols setting.
 */
#include "cli/lsp/document_symbols.h"

#include "cli/lsp/diagnostics.h"
#include "cli/lsp/menu_buttons.h"

namespace quorvel::cli::lsp {

namespace {

// The protocol's symbol kinds.
constexpr int kSymbolNamespace = 3;
constexpr int kSymbolFunction = 12;

class SymbolBuilder {
public:
    // Holds references only, so the document, analysis and settings must outlive the builder;
    // m_tree is the tree the analysis read.
    SymbolBuilder(const TextDocument& document, const MenuAnalysis& analysis, const SessionSettings& settings)
        : m_document(document), m_analysis(analysis), m_settings(settings), m_tree(analysis.reading.tree) {}

    // The symbols of `menu`'s buttons; `end` becomes the latest end among them.
    Json nested(int menu, Position& end) const {
        Json symbols = Json::array();
        for (int index : m_tree.menus[static_cast<std::size_t>(menu)].buttons) {
            const engine::game::MenuButton& button = m_tree.buttons[static_cast<std::size_t>(index)];
            const Range selection = entryRange(button);
            Range range = selection;
            Json children;
            if (button.submenu >= 0) {
                // A submenu's range runs from its entry to just past its closing } at least; its
                // children can only push that end later.
                range.end = Later(range.end, submenuEnd(button));
                // Where fields shift, the game takes a } for text and reads on into the next lines: its
                // buttons still belong to the submenu, so the submenu's range reaches them all.
                children = nested(button.submenu, range.end);
            }
            // Passing the latest end upward lets an enclosing submenu's range cover its
            // grandchildren too.
            end = Later(end, range.end);
            Json symbol = {{"name", name(button)},
                           {"detail", detail(button)},
                           {"kind", button.submenu >= 0 ? kSymbolNamespace : kSymbolFunction},
                           {"range", ToJson(range)},
                           {"selectionRange", ToJson(selection)}};
            // Only submenus get a children member, an empty array when the submenu has no buttons,
            // so a command never carries one.
            if (button.submenu >= 0) {
                symbol["children"] = std::move(children);
            }
            symbols.push_back(std::move(symbol));
        }
        return symbols;
    }

    // Appends each button and then at once its submenu's buttons, whose containerName is that
    // button's name; top-level buttons have none because `container` is empty.
    void flat(int menu, const std::string& container, const std::string& uri, Json& symbols) const {
        for (int index : m_tree.menus[static_cast<std::size_t>(menu)].buttons) {
            const engine::game::MenuButton& button = m_tree.buttons[static_cast<std::size_t>(index)];
            Json symbol = {{"name", name(button)},
                           {"kind", button.submenu >= 0 ? kSymbolNamespace : kSymbolFunction},
                           {"location", {{"uri", uri}, {"range", ToJson(entryRange(button))}}}};
            if (!container.empty()) {
                symbol["containerName"] = container;
            }
            symbols.push_back(std::move(symbol));
            if (button.submenu >= 0) {
                flat(button.submenu, name(button), uri, symbols);
            }
        }
    }

private:
    // Just past the last character of the last line, counted in the client's encoding.
    Position documentEnd() const {
        const std::size_t last = m_document.lineCount() - 1;
        return m_document.positionOf(last, m_document.line(last).size(), m_settings.encoding);
    }

    static bool Before(const Position& a, const Position& b) {
        return a.line < b.line || (a.line == b.line && a.character < b.character);
    }
    // On equal positions `a` is returned.
    static Position Later(const Position& a, const Position& b) { return Before(a, b) ? b : a; }

    // Only leading spaces are stripped: "  Attack " becomes "Attack ".
    static std::string name(const engine::game::MenuButton& button) {
        std::string label = DrawnLabel(button);
        const std::size_t start = label.find_first_not_of(' ');
        // An outline hides an empty name; the key and the text are what the author looks for.
        return start == std::string::npos ? std::string("(empty)") : label.substr(start);
    }

    static std::string detail(const engine::game::MenuButton& button) {
        return button.submenu >= 0 ? std::string("submenu") : button.command;
    }

    // The same range Hover gives the button, so the outline and the hover mark the same text.
    Range entryRange(const engine::game::MenuButton& button) const {
        return FindingRange(m_document, button.place.line, button.place.column, true, m_settings.encoding);
    }

    // Just past the } that closes the submenu's {, or the end of the text when nothing closes it (the game
    // closes it there).
    Position submenuEnd(const engine::game::MenuButton& button) const {
        const BracePair* pair = m_analysis.firstBraceFrom(button.place);
        if (pair == nullptr || !pair->close) {
            return documentEnd();
        }
        const auto line = static_cast<std::size_t>(pair->close->line - 1);
        return m_document.positionOf(line, static_cast<std::size_t>(pair->close->column),
                                     m_settings.encoding);
    }

    const TextDocument& m_document;
    const MenuAnalysis& m_analysis;
    const SessionSettings& m_settings;
    const engine::game::MenuTree& m_tree;
};

} // namespace

Json DocumentSymbols(const TextDocument& document, const MenuAnalysis& analysis, const std::string& uri,
                     const SessionSettings& settings) {
    const SymbolBuilder builder(document, analysis, settings);
    // Menu 0 is the top level; the end that nested() collects is not needed here.
    if (settings.hierarchicalSymbols) {
        Position end;
        return builder.nested(0, end);
    }
    Json symbols = Json::array();
    builder.flat(0, {}, uri, symbols);
    return symbols;
}

} // namespace quorvel::cli::lsp
