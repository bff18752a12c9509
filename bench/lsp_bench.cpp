// The language server's answer to a change: one character typed into a 10,000-line menu, from the client's
// message to the diagnostics written as JSON, as quorvel-check --lsp does it, on a generated menu and on a
// real one repeated to that length. Also the parts alone: both
// readings of the text, and the outline.

#include "cli/lsp/language_server.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using quorvel::cli::lsp::Json;
using quorvel::cli::lsp::LanguageServer;

constexpr const char* kUri = "file:///bench/commandmenu.txt";

// 76 submenus of 99 buttons each, with a block of comments before each: 10,032 lines, within the game's
// limits.
std::string TenThousandLineMenu() {
    std::string menu;
    for (int group = 1; group <= 76; ++group) {
        for (int comment = 0; comment < 30; ++comment) {
            menu += "// group " + std::to_string(group) + ": what its buttons buy and say, line " +
                    std::to_string(comment) + "\r\n";
        }
        menu += "\"" + std::to_string(group % 10) + "\" \"Group " + std::to_string(group) + "\"\r\n{\r\n";
        for (int button = 1; button <= 99; ++button) {
            menu += "    \"" + std::to_string(button % 10) + "\" \"Button " + std::to_string(button) +
                    "\" \"say group " + std::to_string(group) + " button " + std::to_string(button) +
                    "\"\r\n";
        }
        menu += "}\r\n";
    }
    return menu;
}

std::string Message(const std::string& method, Json params, int id = 0) {
    Json message = {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
    if (id != 0) {
        message["id"] = id;
    }
    return message.dump();
}

// The largest stock menu of the real ones, repeated to 10,000 lines: what an author's big menu looks like,
// with its comments, tabs and nesting. Empty when the real menus are not beside the checkout.
std::string RealMenuRepeated() {
    std::ifstream file(QUORVEL_REAL_MENU, std::ios::binary);
    const std::string once((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (once.empty()) {
        return {};
    }
    std::string menu;
    while (std::count(menu.begin(), menu.end(), '\n') < 10000) {
        menu += once;
        if (menu.back() != '\n') {
            menu += "\r\n";
        }
    }
    return menu;
}

class OpenMenu {
public:
    // The game's menu limit is raised past what the repeated menu holds, so that the whole text is read as
    // a long menu within the limit would be.
    explicit OpenMenu(std::string text)
        : m_text(std::move(text)),
          m_server(
              [this](std::string_view body) {
                  m_written.assign(body);
                  return true;
              },
              {}, "file:///usr/share/quorvel/readme.html") {
        m_server.handle(Message(
            "initialize",
            {{"capabilities", Json::object()}, {"initializationOptions", {{"menuLimit", 100000}}}}, 1));
        m_server.handle(
            Message("textDocument/didOpen",
                    {{"textDocument",
                      {{"uri", kUri}, {"languageId", "commandmenu"}, {"version", 1}, {"text", m_text}}}}));
        m_place = EntryAfterTheMiddle(m_text);
    }

    // A quotation mark typed just inside the first one of an entry in the middle of the file (an unclosed
    // string and a shifted entry), or taken away again.
    std::string change(bool add) {
        const Json start = {{"line", m_place.line}, {"character", m_place.character}};
        const Json end = {{"line", m_place.line}, {"character", m_place.character + (add ? 0 : 1)}};
        const Json edit = {{"range", {{"start", start}, {"end", end}}}, {"text", add ? "\"" : ""}};
        return Message("textDocument/didChange", {{"textDocument", {{"uri", kUri}, {"version", ++m_version}}},
                                                  {"contentChanges", Json::array({edit})}});
    }

    LanguageServer& server() { return m_server; }
    const std::string& written() const { return m_written; }
    std::int64_t lines() const { return std::count(m_text.begin(), m_text.end(), '\n') + 1; }

private:
    struct Place {
        std::int64_t line = 0;
        std::int64_t character = 0;
    };

    static Place EntryAfterTheMiddle(const std::string& text) {
        const std::int64_t middle = std::count(text.begin(), text.end(), '\n') / 2;
        std::int64_t line = 0;
        std::size_t start = 0;
        for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
            const std::size_t quote = text.find_first_not_of(" \t", start);
            if (line >= middle && quote < end && text[quote] == '"') {
                return {line, static_cast<std::int64_t>(quote - start + 1)};
            }
            start = end + 1;
            ++line;
        }
        return {middle, 0};
    }

    std::string m_text;
    std::string m_written;
    LanguageServer m_server;
    Place m_place;
    int m_version = 1;
};

void ChangeOf(benchmark::State& state, const std::string& text) {
    if (text.empty()) {
        state.SkipWithError("the real menus are not here (../shared/corpus/real)");
        return;
    }
    OpenMenu menu(text);
    bool add = true;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string message = menu.change(add);
        state.ResumeTiming();
        menu.server().handle(message);
        benchmark::DoNotOptimize(menu.written().size());
        add = !add;
    }
    state.counters["lines"] = static_cast<double>(menu.lines());
}

void BM_ChangeOfATenThousandLineMenu(benchmark::State& state) {
    ChangeOf(state, TenThousandLineMenu());
}
BENCHMARK(BM_ChangeOfATenThousandLineMenu)->Unit(benchmark::kMillisecond);

void BM_ChangeOfARealMenuRepeatedToTenThousandLines(benchmark::State& state) {
    ChangeOf(state, RealMenuRepeated());
}
BENCHMARK(BM_ChangeOfARealMenuRepeatedToTenThousandLines)->Unit(benchmark::kMillisecond);

void BM_BothReadingsOfATenThousandLineMenu(benchmark::State& state) {
    const std::string text = TenThousandLineMenu();
    for (auto _ : state) {
        benchmark::DoNotOptimize(quorvel::cli::lsp::AnalyseMenu(text, {}));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_BothReadingsOfATenThousandLineMenu)->Unit(benchmark::kMillisecond);

void BM_OutlineOfATenThousandLineMenu(benchmark::State& state) {
    OpenMenu menu(TenThousandLineMenu());
    const std::string request =
        Message("textDocument/documentSymbol", {{"textDocument", {{"uri", kUri}}}}, 2);
    for (auto _ : state) {
        menu.server().handle(request);
        benchmark::DoNotOptimize(menu.written().size());
    }
}
BENCHMARK(BM_OutlineOfATenThousandLineMenu)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
