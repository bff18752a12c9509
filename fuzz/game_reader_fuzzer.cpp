// Fuzz target of the game's reading: it never crashes and never reads past its input (AddressSanitizer
// sees the input at its exact size), it gives the same tree and findings whether the file is read in
// place or in blocks of any size, and its tree is consistent: every button in exactly one menu, every
// menu below the one its button stands in.

#include "quorvel/game/game_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace quorvel::engine;
using namespace quorvel::engine::game;

// Hands out at most `step` bytes a read, so that tokens cross the reader's blocks anywhere.
class TrickleSource final : public ByteSource {
public:
    TrickleSource(std::string_view bytes, std::size_t step) : m_rest(bytes), m_step(step) {}
    std::size_t read(char* buffer, std::size_t capacity) override {
        std::size_t count = m_step < capacity ? m_step : capacity;
        count = count < m_rest.size() ? count : m_rest.size();
        m_rest.copy(buffer, count);
        m_rest.remove_prefix(count);
        return count;
    }

private:
    std::string_view m_rest;
    std::size_t m_step;
};

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void CheckTree(const MenuTree& tree) {
    if (tree.menus.empty() || tree.menus[0].parent != -1) {
        Fail("the top level is missing");
    }
    std::vector<int> seen(tree.buttons.size(), 0);
    for (std::size_t menu = 0; menu < tree.menus.size(); ++menu) {
        const Menu& current = tree.menus[menu];
        if (menu > 0 && (current.parent < 0 || static_cast<std::size_t>(current.parent) >= menu)) {
            Fail("a submenu's parent is not a menu made before it");
        }
        if (current.buttons.size() > 100) {
            Fail("a menu holds more than 100 buttons");
        }
        for (int button : current.buttons) {
            if (button < 0 || static_cast<std::size_t>(button) >= tree.buttons.size()) {
                Fail("a menu names a button that does not exist");
            }
            ++seen[static_cast<std::size_t>(button)];
            if (tree.buttons[static_cast<std::size_t>(button)].menu != static_cast<int>(menu)) {
                Fail("a button names another menu than the one that holds it");
            }
        }
        if (current.openedBy >= 0) {
            const MenuButton& opener = tree.buttons.at(static_cast<std::size_t>(current.openedBy));
            if (opener.submenu != static_cast<int>(menu) || opener.menu != current.parent) {
                Fail("a submenu and the button that opens it disagree");
            }
        }
    }
    for (int count : seen) {
        if (count != 1) {
            Fail("a button is not in exactly one menu");
        }
    }
    for (const MenuButton& button : tree.buttons) {
        if (button.text.size() > 31 || button.command.size() > 127 || button.key.size() > 31) {
            Fail("a button keeps more than the game keeps");
        }
    }
}

struct Result {
    std::string tree;
    std::vector<std::string> findings;
    GameReadEnd end;
};

Result Read(GameTokenizer& tokens, int menuLimit) {
    Result result;
    const GameReading reading = ReadAsGame(
        tokens,
        [&](const GameFinding& finding) {
            if (finding.message.find('\n') != std::string::npos) {
                Fail("a finding's message spans lines");
            }
            result.findings.push_back(std::string(GameFindingCode(finding.kind)) + " " +
                                      std::to_string(finding.place.line) + ":" +
                                      std::to_string(finding.place.column) + " " + finding.message);
        },
        GameReadOptions{menuLimit});
    CheckTree(reading.tree);
    result.tree = MenuTreeText(reading.tree);
    result.end = reading.end;
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // A small limit now and then, so that the limit's paths are reached by small inputs.
    const int menuLimit = size > 0 && data[0] % 4 == 0 ? 2 + data[size - 1] % 6 : 80;

    GameTokenizer inPlace(bytes);
    const Result expected = Read(inPlace, menuLimit);
    for (std::size_t step : {std::size_t{1}, std::size_t{3}, std::size_t{1 + size % 13}}) {
        TrickleSource source(bytes, step);
        GameTokenizer inBlocks(source, 1);
        const Result actual = Read(inBlocks, menuLimit);
        if (actual.tree != expected.tree || actual.findings != expected.findings ||
            actual.end != expected.end) {
            Fail("reading in blocks gives another result than reading in place");
        }
    }
    return 0;
}
