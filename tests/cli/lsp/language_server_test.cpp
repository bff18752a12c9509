/*
 * Tests the language server by driving LanguageServer in process through Session, which hands it
 * JSON-RPC messages as text and keeps every message it sends, parsed, plus the raw text of the
 * last one. Requests are matched to their answers by id, while diagnostics are read back from the
 * latest publishDiagnostics notification, so each test checks what a client would see after its
 * own messages. Parameterised suites cover malformed messages, quick fixes under a cursor, and
 * whole runs of RunLanguageServer over framed streams with their exit status. Capabilities given
 * at initialize select the hover format, nested or flat outlines, byte or UTF-16 columns and
 * versioned edits.
 */
#include "cli/lsp/diagnostics.h"
#include "cli/lsp/language_server.h"
#include "cli/lsp/run_language_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::cli::lsp {
namespace {

// The only document the tests open; every document request names it.
constexpr const char* kUri = "file:///menus/commandmenu.txt";
// Given to the server as the help page's URI; each diagnostic links to it plus "#" and the code's
// help id.
constexpr const char* kHelp = "file:///share/readme.html";

// A menu the game reads into a submenu two levels deep, with an unclosed quotation mark on line 2.
constexpr const char* kBrokenMenu = "\"1\" \"Buy\"\n"
                                    "{\n"
                                    "  \"1\" \"Pistols\" \"buy pistols\n"
                                    "  \"2\" \"Rifles\"\n"
                                    "  {\n"
                                    "    \"1\" \"AK-47\" \"buy ak47\"\n"
                                    "  }\n"
                                    "}\n"
                                    "\"9\" \"Quit\" \"disconnect\"\n";

// A server driven message by message, with everything it sends kept.
class Session {
public:
    // Unless initialize is false, the session runs the handshake, an initialize request carrying
    // the given client capabilities and then the initialized notification, so tests begin with a
    // ready server.
    explicit Session(bool initialize = true, Json capabilities = Json::object())
        : m_server(
              [this](std::string_view body) {
                  // Every message the server emits, answers and notifications alike, is kept both
                  // as raw text and parsed.
                  m_lastBody.assign(body);
                  m_sent.push_back(Json::parse(body));
                  return true;
              },
              {}, kHelp) {
        if (initialize) {
            const Json answer = request("initialize", {{"capabilities", std::move(capabilities)}});
            EXPECT_TRUE(answer.contains("result")) << answer.dump();
            notify("initialized", Json::object());
        }
    }

    Json request(const std::string& method, Json params) {
        // Ids count up from 1 in each session; the answer is looked up by id because handling a
        // request may also send notifications.
        const int id = ++m_lastId;
        m_server.handle(
            Json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}}.dump());
        return answerTo(id);
    }
    void notify(const std::string& method, Json params) {
        m_server.handle(Json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}}.dump());
    }
    // What the server sent for `body`.
    std::vector<Json> send(std::string_view body) {
        // Returns only the messages produced while handling this body, by slicing from the count
        // taken before it.
        const std::size_t before = m_sent.size();
        m_server.handle(body);
        return {m_sent.begin() + static_cast<std::ptrdiff_t>(before), m_sent.end()};
    }
    void open(const std::string& text) {
        notify("textDocument/didOpen",
               {{"textDocument",
                 {{"uri", kUri}, {"languageId", "commandmenu"}, {"version", 1}, {"text", text}}}});
    }
    // The diagnostics published last.
    Json diagnostics() const {
        // Searches newest first, so the latest publication wins; null when none was sent.
        for (auto it = m_sent.rbegin(); it != m_sent.rend(); ++it) {
            if (it->contains("method") && (*it)["method"] == "textDocument/publishDiagnostics") {
                return (*it)["params"];
            }
        }
        return nullptr;
    }
    // The codes in the order the server published them, which tests compare as whole lists.
    std::vector<std::string> codes() const {
        std::vector<std::string> codes;
        const Json published = diagnostics();
        for (const Json& diagnostic : published["diagnostics"]) {
            codes.push_back(diagnostic["code"].get<std::string>());
        }
        return codes;
    }
    Json documentParams(Json extra = Json::object()) const {
        // Adds the open document's URI to any extra params, such as a position or a range.
        extra["textDocument"] = {{"uri", kUri}};
        return extra;
    }
    LanguageServer& server() { return m_server; }
    // The text of the last message sent, as the client reads it.
    const std::string& lastBody() const { return m_lastBody; }

private:
    Json answerTo(int id) const {
        // Newest first, and only messages that carry an id, so notifications are passed over; null
        // when the server never answered.
        for (auto it = m_sent.rbegin(); it != m_sent.rend(); ++it) {
            if (it->contains("id") && (*it)["id"] == id) {
                return *it;
            }
        }
        return nullptr;
    }

    // m_sent and m_lastBody are declared before m_server, so they are constructed first and are
    // ready for any message the server sends, even from its own constructor.
    std::vector<Json> m_sent;
    std::string m_lastBody;
    LanguageServer m_server;
    int m_lastId = 0;
};

struct BadMessageCase {
    const char* name;
    std::string body;
    int code; // 0: no answer at all
    Json id;  // the id answered
};

class BadMessages : public ::testing::TestWithParam<BadMessageCase> {};

TEST_P(BadMessages, GetTheProtocolsErrorAndTheServerGoesOn) {
    const BadMessageCase& c = GetParam();
    Session session;
    session.open(kBrokenMenu);
    // A document is opened first so that the follow-up request below has something to act on.
    const std::vector<Json> sent = session.send(c.body);
    // A notification or a stray answer must get no reply; every other case gets exactly one error
    // with the expected code and id and a non-empty message.
    if (c.code == 0) {
        EXPECT_TRUE(sent.empty());
    } else {
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]["error"]["code"], c.code) << sent[0].dump();
        EXPECT_EQ(sent[0]["id"], c.id);
        EXPECT_FALSE(sent[0]["error"]["message"].get<std::string>().empty());
    }
    // Still serving.
    EXPECT_TRUE(session.request("textDocument/foldingRange", session.documentParams()).contains("result"));
}

// Concatenates text the given number of times; zero or fewer gives "".
std::string Repeated(std::string_view text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

// A valid JSON text of nested empty arrays, e.g. Nested(2) is "[[]]".
std::string Nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// The codes are the JSON-RPC and LSP ones: -32700 parse error, -32600 invalid request, -32601
// unknown method, -32602 invalid params, -32803 request failed. Where no usable id can be read, as
// for a parse error, a batch, an object as id or 100000 nested arrays, the answer's id is null.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadMessages,
    ::testing::Values(
        BadMessageCase{"invalid_json", "{\"jsonrpc\":\"2.0\",\"id\":1,", -32700, nullptr},
        BadMessageCase{"not_utf8", "{\"id\":1,\"method\":\"x\xFF\"}", -32700, nullptr},
        BadMessageCase{"empty_body", "", -32700, nullptr},
        BadMessageCase{"batch", "[{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"shutdown\"}]", -32600, nullptr},
        BadMessageCase{"object_as_id", "{\"jsonrpc\":\"2.0\",\"id\":{},\"method\":\"shutdown\"}", -32600,
                       nullptr},
        BadMessageCase{"method_not_a_string", "{\"jsonrpc\":\"2.0\",\"id\":4,\"method\":5}", -32600, 4},
        BadMessageCase{"neither_method_nor_result", "{\"jsonrpc\":\"2.0\",\"id\":\"q\"}", -32600, "q"},
        BadMessageCase{"unknown_method", "{\"jsonrpc\":\"2.0\",\"id\":5,\"method\":\"no/such\"}", -32601, 5},
        BadMessageCase{"unknown_notification", "{\"jsonrpc\":\"2.0\",\"method\":\"no/such\"}", 0, nullptr},
        BadMessageCase{"answer_to_nothing", "{\"jsonrpc\":\"2.0\",\"id\":3,\"result\":null}", 0, nullptr},
        BadMessageCase{"hover_without_position",
                       "{\"jsonrpc\":\"2.0\",\"id\":6,\"method\":\"textDocument/hover\",\"params\":{"
                       "\"textDocument\":{\"uri\":\"file:///menus/commandmenu.txt\"}}}",
                       -32602, 6},
        BadMessageCase{"position_of_wrong_type",
                       "{\"jsonrpc\":\"2.0\",\"id\":7,\"method\":\"textDocument/hover\",\"params\":{"
                       "\"textDocument\":{\"uri\":\"file:///menus/commandmenu.txt\"},"
                       "\"position\":{\"line\":\"one\",\"character\":0}}}",
                       -32602, 7},
        BadMessageCase{"document_not_open",
                       "{\"jsonrpc\":\"2.0\",\"id\":8,\"method\":\"textDocument/documentSymbol\",\"params\":{"
                       "\"textDocument\":{\"uri\":\"file:///elsewhere.txt\"}}}",
                       -32803, 8},
        BadMessageCase{"initialize_again",
                       "{\"jsonrpc\":\"2.0\",\"id\":9,\"method\":\"initialize\",\"params\":{}}", -32600, 9},
        BadMessageCase{"nested_too_deeply", Nested(100000), -32600, nullptr}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(LanguageServer, AnswersOnlyInitializeFirstAndNothingAfterShutdown) {
    // Without the handshake, a request gets -32002, the LSP code for a server not yet initialized.
    Session session(false);
    EXPECT_EQ(session.request("textDocument/foldingRange", session.documentParams())["error"]["code"],
              -32002);
    EXPECT_TRUE(session.request("initialize", {{"capabilities", Json::object()}}).contains("result"));
    EXPECT_EQ(session.request("shutdown", nullptr)["result"], nullptr);
    // After shutdown, requests are refused with -32600 while the exit notification is still
    // awaited.
    EXPECT_EQ(session.request("textDocument/foldingRange", session.documentParams())["error"]["code"],
              -32600);
    // exitRequested turns true on the exit notification only, not on shutdown.
    EXPECT_FALSE(session.server().exitRequested());
    session.notify("exit", nullptr);
    EXPECT_TRUE(session.server().exitRequested());
}

TEST(LanguageServer, PublishesBothReadingsOnOpenAndAgainOnEveryChange) {
    Session session;
    session.open(kBrokenMenu);
    const Json published = session.diagnostics();
    EXPECT_EQ(published["uri"], kUri);
    EXPECT_EQ(published["version"], 1);
    // The line rules name the unclosed quotation mark; the game closes it at the next line's first one, and
    // its fields stay where they are.
    EXPECT_EQ(session.codes(), (std::vector<std::string>{"QV101"}));
    const Json& quote = published["diagnostics"][0];
    // Severity 1 is the LSP error level; the link is the help page with the code's help id as
    // fragment.
    EXPECT_EQ(quote["severity"], 1);
    EXPECT_EQ(quote["source"], "quorvel");
    EXPECT_EQ(quote["codeDescription"]["href"], std::string(kHelp) + "#quote-count");
    // From the quotation mark left open to the end of its line.
    EXPECT_EQ(quote["range"],
              (Json{{"start", {{"line", 2}, {"character", 16}}}, {"end", {{"line", 2}, {"character", 28}}}}));

    // The author closes it: one character typed at the end of line 3.
    session.notify("textDocument/didChange", Json::parse(R"({
        "textDocument": {"uri": "file:///menus/commandmenu.txt", "version": 2},
        "contentChanges": [{"range": {"start": {"line": 2, "character": 28}, "end": {"line": 2, "character": 28}},
                            "text": "\""}]})"));
    // The empty range at character 28 inserts the quotation mark there, and the new publication
    // carries that change's version 2 and no findings.
    EXPECT_EQ(session.diagnostics()["version"], 2);
    EXPECT_TRUE(session.codes().empty()) << session.diagnostics().dump();

    // A whole new text, without its closing brace: the line rules' error and the game's note.
    session.notify("textDocument/didChange", {{"textDocument", {{"uri", kUri}, {"version", 3}}},
                                              {"contentChanges", {{{"text", "\"1\" \"A\"\n{\n"}}}}});
    // A change without a range replaces the whole text; QV202 from the line rules comes first,
    // then QV413 from the game with severity 3, the LSP information level.
    EXPECT_EQ(session.codes(), (std::vector<std::string>{"QV202", "QV413"}));
    EXPECT_EQ(session.diagnostics()["diagnostics"][1]["severity"], 3);

    // Closing the document publishes an empty list, clearing its diagnostics in the client.
    session.notify("textDocument/didClose", session.documentParams());
    EXPECT_TRUE(session.codes().empty());
}

// The diagnostics are written as text, not built as Json: the text is the one Json would write, escapes
// and replaced bytes alike, for menus whose findings quote labels with quotation marks, backslashes,
// control bytes, UTF-8 and bytes that are not UTF-8.
TEST(LanguageServer, PublishesTheDiagnosticsTextThatJsonWouldWrite) {
    const std::string menus[] = {
        kBrokenMenu,
        "\"1\" \"A\\B\" \"say a\"\n\"1\" \"C\" \"say c\"\n",
        "\"1\" \"Tab\there\x01\x1f\x7f\" \"say a\"\n\"1\" \"C\" \"say c\"\n",
        "\"1\" \"\xC3\x84rger\" \"say a\"\n\"1\" \"C\" \"say c\"\n",
        // Labels cut by bytes, one of them inside a character: a finding that quotes bytes that are not UTF-8.
        "\"1\" \"" + Repeated("\xC3\x84", 60) + "\" \"say a\"\n\"2\" \"x" + Repeated("\xC3\x84", 60) + "\" \"say b\"\n",
    };
    // Each menu gets a fresh session; the expected message is built from AnalyseMenu,
    // LineDiagnostic and GameDiagnostic with the same help URI, line findings before game
    // findings, and compared as text.
    for (const std::string& menu : menus) {
        Session session;
        session.open(menu);
        const TextDocument document(menu, 1);
        const MenuAnalysis analysis = AnalyseMenu(menu, {});
        SessionSettings settings;
        settings.helpPageUri = kHelp;
        Json diagnostics = Json::array();
        for (const engine::Finding& finding : analysis.lineFindings) {
            diagnostics.push_back(LineDiagnostic(document, finding, settings));
        }
        for (const engine::game::GameFinding& finding : analysis.gameFindings) {
            diagnostics.push_back(GameDiagnostic(document, finding, settings));
        }
        EXPECT_FALSE(diagnostics.empty()) << menu;
        const Json expected = {{"jsonrpc", "2.0"},
                               {"method", "textDocument/publishDiagnostics"},
                               {"params", {{"uri", kUri}, {"version", 1}, {"diagnostics", diagnostics}}}};
        // The dump is compact and replaces invalid UTF-8 instead of throwing, so the server's
        // hand-written text must match that form byte for byte, escapes included.
        EXPECT_EQ(session.lastBody(), expected.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
}

TEST(LanguageServer, HoverShowsTheButtonAsTheGameDoes) {
    // The client offers markdown first, and the answer uses it.
    Session session(true, {{"textDocument", {{"hover", {{"contentFormat", {"markdown", "plaintext"}}}}}}});
    session.open(kBrokenMenu +
                 std::string("\"5\" \"A text far longer than the label can show\" \"say x\"\n"));
    const Json hover = session.request(
        "textDocument/hover", session.documentParams({{"position", {{"line", 5}, {"character", 12}}}}));
    const std::string text = hover["result"]["contents"]["value"];
    EXPECT_EQ(hover["result"]["contents"]["kind"], "markdown");
    EXPECT_NE(text.find("  1  AK-47"), std::string::npos) << text;
    EXPECT_NE(text.find("Key: 1"), std::string::npos) << text;
    EXPECT_NE(text.find("buy ak47"), std::string::npos) << text;
    EXPECT_NE(text.find("Menu: Buy > Rifles"), std::string::npos) << text;

    const Json submenu = session.request(
        "textDocument/hover", session.documentParams({{"position", {{"line", 3}, {"character", 3}}}}));
    EXPECT_NE(submenu["result"]["contents"]["value"].get<std::string>().find("Opens a submenu of 1 button"),
              std::string::npos);

    // The label cut where the game cuts it: 26 bytes of the text after the key.
    const Json longText = session.request(
        "textDocument/hover", session.documentParams({{"position", {{"line", 9}, {"character", 0}}}}));
    // The 26 bytes after the key are "A text far longer than the": 1 + 1 + 4 + 1 + 3 + 1 + 6 + 1 +
    // 4 + 1 + 3 = 26.
    EXPECT_NE(
        longText["result"]["contents"]["value"].get<std::string>().find("  5  A text far longer than the\n"),
        std::string::npos)
        << longText.dump();

    // Between the buttons, nothing.
    EXPECT_EQ(
        session.request("textDocument/hover",
                        session.documentParams({{"position", {{"line", 1}, {"character", 0}}}}))["result"],
        nullptr);
}

TEST(LanguageServer, OutlineNestsTheSubmenusAndFoldsThem) {
    // With hierarchical symbol support, documentSymbol answers with nested symbols, a submenu's
    // buttons as children of the button that opens it.
    Session session(true,
                    {{"textDocument", {{"documentSymbol", {{"hierarchicalDocumentSymbolSupport", true}}}}}});
    session.open(kBrokenMenu);
    const Json symbols = session.request("textDocument/documentSymbol", session.documentParams())["result"];
    ASSERT_EQ(symbols.size(), 2u) << symbols.dump();
    EXPECT_EQ(symbols[0]["name"], "1  Buy");
    EXPECT_EQ(symbols[0]["range"]["end"], (Json{{"line", 7}, {"character", 1}})); // its closing brace
    EXPECT_EQ(symbols[1]["name"], "9  Quit");
    EXPECT_EQ(symbols[1]["detail"], "disconnect");
    const Json& rifles = symbols[0]["children"][1];
    EXPECT_EQ(rifles["name"], "2  Rifles");
    EXPECT_EQ(rifles["children"][0]["name"], "1  AK-47");
    EXPECT_EQ(rifles["range"]["end"], (Json{{"line", 6}, {"character", 3}}));

    const Json folds = session.request("textDocument/foldingRange", session.documentParams())["result"];
    EXPECT_EQ(folds, (Json{{{"startLine", 1}, {"endLine", 6}}, {{"startLine", 4}, {"endLine", 5}}}));
}

// Orders two positions by line, then by character.
bool Before(const Json& a, const Json& b) {
    return std::pair(a["line"].get<int>(), a["character"].get<int>()) <
           std::pair(b["line"].get<int>(), b["character"].get<int>());
}

// True when inner starts no earlier and ends no later than outer; equal starts or ends count as
// within.
bool Within(const Json& inner, const Json& outer) {
    return !Before(inner["start"], outer["start"]) && !Before(outer["end"], inner["end"]);
}

// Each symbol's range holds its name's and its children's, as editors need to nest and scroll the outline.
void ExpectNested(const Json& symbols, const Json& parent) {
    for (const Json& symbol : symbols) {
        EXPECT_TRUE(Within(symbol["selectionRange"], symbol["range"])) << symbol.dump();
        EXPECT_TRUE(Within(symbol["range"], parent)) << symbol.dump() << " in " << parent.dump();
        // A symbol without children yields an empty array, which ends the recursion.
        ExpectNested(symbol.value("children", Json::array()), symbol["range"]);
    }
}

TEST(LanguageServer, OutlineRangesHoldWhatTheGameReadsIntoASubmenu) {
    Session session(true,
                    {{"textDocument", {{"documentSymbol", {{"hierarchicalDocumentSymbolSupport", true}}}}}});
    // The unclosed quotation mark shifts the fields: the game takes the "1}" of line 8 for a key and a text,
    // so Buy stays open and takes in the lines after it.
    std::string menu = kBrokenMenu;
    menu.replace(menu.find("}\n\"9\""), 1, "1}");
    session.open(menu);
    const Json symbols = session.request("textDocument/documentSymbol", session.documentParams())["result"];
    ASSERT_EQ(symbols.size(), 1u) << symbols.dump();
    const Json whole = ToJson(Range{{0, 0}, {9, 0}});
    ExpectNested(symbols, whole);
    // Buy ends at the end of the Quit line, character 23, that line's length: 3 + 1 + 6 + 1 + 12.
    EXPECT_EQ(symbols[0]["range"]["end"], (Json{{"line", 8}, {"character", 23}})) << symbols.dump();
}

TEST(LanguageServer, ClientsWithoutNestingGetAFlatListWithContainers) {
    // Without hierarchical support, the answer is one flat list of all five buttons, each naming
    // its enclosing button in containerName.
    Session session;
    session.open(kBrokenMenu);
    const Json symbols = session.request("textDocument/documentSymbol", session.documentParams())["result"];
    ASSERT_EQ(symbols.size(), 5u) << symbols.dump();
    EXPECT_EQ(symbols[3]["name"], "1  AK-47");
    EXPECT_EQ(symbols[3]["containerName"], "2  Rifles");
    EXPECT_EQ(symbols[3]["location"]["uri"], kUri);
}

TEST(LanguageServer, CountsColumnsInBytesWhenTheClientOffersIt) {
    // Columns count UTF-16 units unless the client lists utf-8 among its position encodings.
    for (const bool offered : {false, true}) {
        Session session(
            true, {{"general", {{"positionEncodings", offered ? Json{"utf-16", "utf-8"} : Json{"utf-16"}}}}});
        session.open("\"1\" \"\xC3\xA9\xC3\xA9\" \"x\" \"\n");
        const Json range = session.diagnostics()["diagnostics"][0]["range"];
        // The finding starts at the last, unclosed quotation mark; each é is one UTF-16 unit but
        // two bytes, so it stands at 13 in UTF-16 and at 15 in bytes.
        EXPECT_EQ(range["start"]["character"], offered ? 15 : 13) << range.dump();
    }
}

// The edits of a code action's workspace edit, as the client would make them: each against the text it was
// computed for, so the later ones first.
void ApplyEdit(Session& session, const Json& edit, int version) {
    // A client offering documentChanges gets versioned edits there; otherwise the edits come in
    // the changes map under the document's URI.
    const Json edits =
        edit.contains("documentChanges") ? edit["documentChanges"][0]["edits"] : edit["changes"][kUri];
    Json changes = Json::array();
    // Content changes apply one after another, each to the text the previous one left, so sending
    // the edits last first keeps every range valid, given the edits come in document order.
    for (auto it = edits.rbegin(); it != edits.rend(); ++it) {
        changes.push_back({{"range", (*it)["range"]}, {"text", (*it)["newText"]}});
    }
    session.notify("textDocument/didChange",
                   {{"textDocument", {{"uri", kUri}, {"version", version}}}, {"contentChanges", changes}});
}

struct QuickFixCase {
    const char* name;
    std::string menu;
    Position cursor;
    std::vector<std::string> titles; // the actions offered, in order
    std::vector<std::string> mends;  // the codes the first action mends
    bool preferred;                  // the first action is a sure fix
    std::vector<std::string> after;  // the codes left when the first action is applied
};

class QuickFixes : public ::testing::TestWithParam<QuickFixCase> {};

TEST_P(QuickFixes, MendTheFindingsUnderTheCursor) {
    const QuickFixCase& c = GetParam();
    Session session;
    session.open(c.menu);
    // An empty range at the cursor and no diagnostics in the context, so the server must find the
    // findings under the cursor itself.
    const Json cursor = ToJson(Range{c.cursor, c.cursor});
    const Json actions = session.request(
        "textDocument/codeAction",
        session.documentParams({{"range", cursor}, {"context", {{"diagnostics", Json::array()}}}}))["result"];
    std::vector<std::string> titles;
    for (const Json& action : actions) {
        EXPECT_EQ(action["kind"], "quickfix");
        titles.push_back(action["title"]);
    }
    ASSERT_EQ(titles, c.titles) << actions.dump();
    if (actions.empty()) {
        return;
    }
    std::vector<std::string> mends;
    for (const Json& diagnostic : actions[0]["diagnostics"]) {
        mends.push_back(diagnostic["code"]);
        // The very diagnostic that was published, so that the client ties the action to it.
        const Json published = session.diagnostics()["diagnostics"];
        // Each diagnostic the action names must equal one in the latest publication, field for
        // field.
        EXPECT_NE(std::find(published.begin(), published.end(), diagnostic), published.end());
    }
    EXPECT_EQ(mends, c.mends);
    // An absent isPreferred counts as false.
    EXPECT_EQ(actions[0].value("isPreferred", false), c.preferred);
    // Applies the first action as version 2, then checks which codes remain.
    ApplyEdit(session, actions[0]["edit"], 2);
    EXPECT_EQ(session.codes(), c.after) << session.diagnostics().dump();
}

// Each cursor sits on its finding: {2, 20} inside the unclosed command, {0, 12} inside the
// unquoted kick, {1, 0} on the stray brace; {8, 3} is the space after the Quit key, where nothing
// is found.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuickFixes,
    ::testing::Values(QuickFixCase{"unclosed_quotation_mark",
                                   kBrokenMenu,
                                   {2, 20},
                                   {"Close the quotation mark"},
                                   {"QV101"},
                                   true,
                                   {}},
                      QuickFixCase{
                          "unquoted_command",
                          "\"1\" \"Kick\" kick player\n\"2\" \"Buy\"\n{\n  \"1\" \"AK\" \"buy ak47\"\n}\n",
                          {0, 12},
                          {"Quote the command"},
                          {"QV102", "QV405"},
                          true,
                          {}},
                      // The mark is one UTF-16 unit before the first quotation mark.
                      QuickFixCase{"byte_order_mark",
                                   "\xEF\xBB\xBF\"1\" \"Quit\" \"disconnect\"\n",
                                   {0, 0},
                                   {"Remove the byte order mark"},
                                   {"QV409"},
                                   true,
                                   {}},
                      QuickFixCase{"brace_one_too_many",
                                   "\"1\" \"Quit\" \"disconnect\"\n}\n\"2\" \"Say\" \"say hi\"\n",
                                   {1, 0},
                                   {"Remove this }"},
                                   {"QV201", "QV401"},
                                   false,
                                   {}},
                      QuickFixCase{"nothing_under_the_cursor", kBrokenMenu, {8, 3}, {}, {}, false, {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(LanguageServer, FixesTheWholeFileWhenAskedForItsFixAll) {
    // The client declares documentChanges support, so the fix-all edit comes versioned.
    Session session(true, {{"workspace", {{"workspaceEdit", {{"documentChanges", true}}}}}});
    session.open("\xEF\xBB\xBF\"1\" \"Buy\"\n{\n  \"1\" \"Pistols\" \"buy pistols\n  \"2\" \"Rifles\" \"buy "
                 "rifles\"\n");
    // Asks with an empty range at the start of the document, filtered to the given action kinds.
    const auto ask = [&](Json only) {
        return session.request(
            "textDocument/codeAction",
            session.documentParams(
                {{"range", ToJson(Range{})},
                 {"context", {{"diagnostics", Json::array()}, {"only", std::move(only)}}}}))["result"];
    };
    EXPECT_EQ(ask({"refactor"}), Json::array());
    EXPECT_EQ(ask({"quickfix"}).size(), 1u); // the byte order mark, where the range stands
    // Only the fix-all kind gives the action that mends every finding at once, as the empty list
    // after applying it shows.
    const Json actions = ask({"source.fixAll"});
    ASSERT_EQ(actions.size(), 1u) << actions.dump();
    // The kind extends source.fixAll with the tool's name, so a client asking for source.fixAll
    // matches it.
    EXPECT_EQ(actions[0]["kind"], "source.fixAll.quorvel");
    // Tied to the version it was computed for.
    EXPECT_EQ(actions[0]["edit"]["documentChanges"][0]["textDocument"]["version"], 1);
    ApplyEdit(session, actions[0]["edit"], 2);
    EXPECT_TRUE(session.codes().empty()) << session.diagnostics().dump();
}

struct RunCase {
    const char* name;
    std::string input;
    int status;
    const char* error; // part of what standard error says; empty: nothing
};

class Runs : public ::testing::TestWithParam<RunCase> {};

// Frames a body as the base protocol does: a Content-Length header counting the body's bytes, an
// empty line, then the body.
std::string Framed(const std::string& body) {
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Initialize carries empty params, so no client capabilities.
const std::string kInitialize = Framed(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})");
const std::string kShutdown = Framed(R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})");
const std::string kExit = Framed(R"({"jsonrpc":"2.0","method":"exit"})");

TEST_P(Runs, EndWithAStatusAndSayWhy) {
    const RunCase& c = GetParam();
    // Temporary files take the place of the three streams; the input is written, then rewound so
    // the server reads it from the start.
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    std::fwrite(c.input.data(), 1, c.input.size(), in);
    std::rewind(in);
    EXPECT_EQ(RunLanguageServer(in, out, err, {}), c.status);
    std::rewind(err);
    char buffer[512] = {};
    // Reads at most 511 bytes of standard error, enough for the messages checked.
    const std::string said(buffer, std::fread(buffer, 1, sizeof buffer - 1, err));
    if (std::string(c.error).empty()) {
        EXPECT_EQ(said, "");
    } else {
        EXPECT_NE(said.find(c.error), std::string::npos) << said;
    }
    std::fclose(in);
    std::fclose(out);
    std::fclose(err);
}

// Exit after shutdown gives 0 and without it 1, as the LSP specifies, and input ending is treated
// the same way; broken framing gives 2 and a message: "hello" is a header line without a colon,
// and a length of 900 over a two-byte body runs out of input.
INSTANTIATE_TEST_SUITE_P(
    Cases, Runs,
    ::testing::Values(RunCase{"shutdown_then_exit", kInitialize + kShutdown + kExit, 0, ""},
                      RunCase{"exit_without_shutdown", kInitialize + kExit, 1, ""},
                      RunCase{"input_ends_after_shutdown", kInitialize + kShutdown, 0, ""},
                      RunCase{"input_ends_without_shutdown", kInitialize, 1, ""},
                      RunCase{"broken_framing", kInitialize + "hello\r\n\r\n", 2,
                              "--lsp: a header line without a colon"},
                      RunCase{"length_too_long", kInitialize + "Content-Length: 900\r\n\r\n{}", 2,
                              "--lsp: the input ended inside a message's body"}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace quorvel::cli::lsp
