// Times the game's reading of a menu file, for scripts/bench.sh to set beside the line check:
//   quorvel-game-read-bench tokens FILE   every token of the file, as the game's token reader cuts them
//   quorvel-game-read-bench read FILE     the whole reading: tokens, tree and findings, to where the game
//   stops
// Prints one line: what was read, and where the reading ended.

#include "quorvel/game/game_reader.h"

#include <cstdio>
#include <string_view>

using namespace quorvel::engine;
using namespace quorvel::engine::game;

int main(int argc, char** argv) {
    if (argc != 3 || (std::string_view(argv[1]) != "tokens" && std::string_view(argv[1]) != "read")) {
        std::fputs("Usage: quorvel-game-read-bench (tokens | read) FILE\n", stderr);
        return 3;
    }
    FileByteSource source(argv[2]);
    if (!source.isOpen()) {
        std::fprintf(stderr, "cannot open %s\n", argv[2]);
        return 2;
    }
    GameTokenizer tokens(source);
    if (std::string_view(argv[1]) == "tokens") {
        GameToken token;
        unsigned long long count = 0;
        unsigned long long bytes = 0;
        while (tokens.next(token)) {
            ++count;
            bytes += token.text.size();
        }
        std::printf("%llu tokens, %llu bytes in them, last line %lld\n", count, bytes,
                    static_cast<long long>(tokens.endPlace().line));
        return 0;
    }
    unsigned long long findings = 0;
    const GameReading reading = ReadAsGame(tokens, [&](const GameFinding&) { ++findings; });
    std::printf("%zu menus, %zu buttons, %llu findings; reading ended (%d) at line %lld\n",
                reading.tree.menus.size(), reading.tree.buttons.size(), findings,
                static_cast<int>(reading.end), static_cast<long long>(reading.endPlace.line));
    return 0;
}
