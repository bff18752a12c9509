// The language server's answer to a change: one character typed into a 10,000-line menu, from the client's
// message to the diagnostics written as JSON, as quorvel-check --lsp does it. Also the parts alone: both
// readings of the text, and the outline.

#include "cli/lsp/language_server.h"

#include <benchmark/benchmark.h>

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

class OpenMenu {
public:
    OpenMenu()
        : m_server(
              [this](const Json& message) {
                  m_written = message.dump(-1, ' ', false, Json::error_handler_t::replace);
                  return true;
              },
              {}, "file:///usr/share/quorvel/readme.html") {
        m_server.handle(Message("initialize", {{"capabilities", Json::object()}}, 1));
        m_server.handle(
            Message("textDocument/didOpen",
                    {{"textDocument",
                      {{"uri", kUri}, {"languageId", "commandmenu"}, {"version", 1}, {"text", m_text}}}}));
    }

    // A quotation mark typed in the middle of the file (an unclosed string and a shifted entry), or taken
    // away again.
    std::string change(bool add) {
        const Json start = {{"line", 5000}, {"character", 10}};
        const Json end = {{"line", 5000}, {"character", add ? 10 : 11}};
        Json change = {{"range", {{"start", start}, {"end", end}}}, {"text", add ? "\"" : ""}};
        Json params = {{"textDocument", {{"uri", kUri}, {"version", ++m_version}}},
                       {"contentChanges", Json::array({std::move(change)})}};
        return Message("textDocument/didChange", std::move(params));
    }

    LanguageServer& server() { return m_server; }
    const std::string& written() const { return m_written; }
    const std::string& text() const { return m_text; }

private:
    std::string m_text = TenThousandLineMenu();
    std::string m_written;
    LanguageServer m_server;
    int m_version = 1;
};

void BM_ChangeOfATenThousandLineMenu(benchmark::State& state) {
    OpenMenu menu;
    bool add = true;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string message = menu.change(add);
        state.ResumeTiming();
        menu.server().handle(message);
        benchmark::DoNotOptimize(menu.written().size());
        add = !add;
    }
    state.counters["lines"] = 10032;
}
BENCHMARK(BM_ChangeOfATenThousandLineMenu)->Unit(benchmark::kMillisecond);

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
    OpenMenu menu;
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
