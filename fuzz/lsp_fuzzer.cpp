// Fuzz target of the language server. Half the inputs are what a client might send after initialize, read
// through the same framing and dispatch as quorvel-check --lsp: no crash, no hang, no read past the input.
// The other half are menus an editor opens and edits: every request about them is answered with a result,
// and every range the server gives lies inside the text, its start before its end, a symbol's name and
// children inside it.

#include "cli/lsp/language_server.h"
#include "cli/lsp/run_language_server.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace quorvel::cli::lsp;

// Dumps the message with invalid UTF-8 replaced, so printing it cannot throw.
[[noreturn]] void Fail(const char* what, const Json& message) {
    std::fprintf(stderr, "%s: %s\n", what,
                 message.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
    std::abort();
}

// Wraps a body in the Content-Length header of the language server protocol's framing.
std::string Framed(const std::string& body) {
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// An initialize request goes first, so the fuzzed bytes reach the server as messages sent after
// initialization. fmemopen reads the stream from memory, so the string must outlive the FILE, and
// all output is discarded.
void RunStream(std::string_view input) {
    std::string stream =
        Framed(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"capabilities":{}}})") +
        std::string(input);
    std::FILE* in = fmemopen(stream.data(), stream.size(), "r");
    std::FILE* sink = std::fopen("/dev/null", "w");
    if (in == nullptr || sink == nullptr) {
        std::abort();
    }
    RunLanguageServer(in, sink, sink, {});
    std::fclose(in);
    std::fclose(sink);
}

// Orders positions by line, then by character.
bool Before(const Json& a, const Json& b) {
    return a["line"] < b["line"] || (a["line"] == b["line"] && a["character"] < b["character"]);
}

// Only lines are held to the text; a character past a line's end is not checked.
void CheckRange(const Json& range, std::int64_t lineCount, const Json& message) {
    if (Before(range["end"], range["start"])) {
        Fail("a range ends before it starts", message);
    }
    if (range["start"]["line"] < 0 || range["end"]["line"] >= lineCount) {
        Fail("a range outside the text", message);
    }
}

bool Within(const Json& inner, const Json& outer) {
    return !Before(inner["start"], outer["start"]) && !Before(outer["end"], inner["end"]);
}

// Each symbol's children are checked against that symbol's own range, so nesting is checked at
// every depth.
void CheckSymbols(const Json& symbols, const Json* parent, std::int64_t lineCount, const Json& message) {
    for (const Json& symbol : symbols) {
        CheckRange(symbol["range"], lineCount, message);
        CheckRange(symbol["selectionRange"], lineCount, message);
        if (!Within(symbol["selectionRange"], symbol["range"])) {
            Fail("a symbol's name outside its range", message);
        }
        if (parent != nullptr && !Within(symbol["range"], *parent)) {
            Fail("a symbol outside its menu", message);
        }
        if (symbol.contains("children")) {
            CheckSymbols(symbol["children"], &symbol["range"], lineCount, message);
        }
    }
}

void RunMenu(std::string_view menu) {
    std::int64_t lineCount = 1;
    for (char c : menu) {
        lineCount += c == '\n' ? 1 : 0;
    }
    // Holds the last message the server sent; each request or notification below is judged by what
    // it left here.
    Json last;
    LanguageServer server(
        [&](std::string_view body) {
            last = Json::parse(body);
            return true;
        },
        {}, "file:///help.html");
    const auto call = [&](const std::string& method, Json params) {
        server.handle(
            Json{{"jsonrpc", "2.0"}, {"id", 1}, {"method", method}, {"params", std::move(params)}}.dump(
                -1, ' ', false, Json::error_handler_t::replace));
        // A result key must be present, though its value may be null.
        if (!last.contains("result")) {
            Fail("a request was not answered with a result", last);
        }
        return last["result"];
    };
    const auto notify = [&](const std::string& method, Json params) {
        server.handle(Json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}}.dump(
            -1, ' ', false, Json::error_handler_t::replace));
        // After every notification, the last message must be published diagnostics, and their
        // ranges must lie inside the text.
        if (last.value("method", std::string()) != "textDocument/publishDiagnostics") {
            Fail("no diagnostics after a change", last);
        }
        for (const Json& diagnostic : last["params"]["diagnostics"]) {
            CheckRange(diagnostic["range"], lineCount, last);
        }
    };
    // Hierarchical symbol support asks for nested symbols with children, which CheckSymbols walks.
    call("initialize",
         {{"capabilities",
           {{"textDocument", {{"documentSymbol", {{"hierarchicalDocumentSymbolSupport", true}}}}}}}});
    const Json document = {{"uri", "file:///m.txt"}};
    // The text as the editor holds it: what the JSON string carries, invalid UTF-8 replaced.
    const std::string text = Json(std::string(menu)).dump(-1, ' ', false, Json::error_handler_t::replace);
    notify("textDocument/didOpen",
           {{"textDocument", {{"uri", "file:///m.txt"}, {"version", 1}, {"text", Json::parse(text)}}}});
    // The line count is taken again from the text the server received, after replacement.
    lineCount = 1;
    for (char c : Json::parse(text).get<std::string>()) {
        lineCount += c == '\n' ? 1 : 0;
    }
    CheckSymbols(call("textDocument/documentSymbol", {{"textDocument", document}}), nullptr, lineCount, last);
    for (const Json& fold : call("textDocument/foldingRange", {{"textDocument", document}})) {
        if (fold["startLine"] > fold["endLine"] || fold["endLine"] >= lineCount) {
            Fail("a fold outside the text", last);
        }
    }
    for (std::int64_t line = 0; line < std::min<std::int64_t>(lineCount, 8); ++line) {
        const Json position = {{"line", line}, {"character", (line * 7) % 13}};
        call("textDocument/hover", {{"textDocument", document}, {"position", position}});
        const Json actions =
            call("textDocument/codeAction", {{"textDocument", document},
                                             {"range", {{"start", position}, {"end", position}}},
                                             {"context", {{"diagnostics", Json::array()}}}});
        for (const Json& action : actions) {
            // Each action must carry edits for this document, and their ranges must lie inside the
            // text.
            for (const Json& edit : action.at("edit").at("changes").at("file:///m.txt")) {
                CheckRange(edit["range"], lineCount, last);
            }
        }
    }
    // One character typed, then one taken away, anywhere.
    const Json place = {{"line", lineCount / 2}, {"character", static_cast<std::int64_t>(menu.size() % 17)}};
    const Json typed = {{"range", {{"start", place}, {"end", place}}}, {"text", "\""}};
    notify("textDocument/didChange", {{"textDocument", {{"uri", "file:///m.txt"}, {"version", 2}}},
                                      {"contentChanges", Json::array({typed})}});
    const Json next = {{"line", place["line"]}, {"character", place["character"].get<std::int64_t>() + 1}};
    // The erase covers the one character just typed, giving back the text as it was opened.
    const Json erased = {{"range", {{"start", place}, {"end", next}}}, {"text", ""}};
    notify("textDocument/didChange", {{"textDocument", {{"uri", "file:///m.txt"}, {"version", 3}}},
                                      {"contentChanges", Json::array({erased})}});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the half (even for a framed stream, odd for a menu) and is not part of
    // the input; an empty input is skipped.
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        RunStream(input);
    } else {
        RunMenu(input);
    }
    return 0;
}
