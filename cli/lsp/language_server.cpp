/*
 * Serves the language server protocol one message body at a time. handle() parses each body with a
 * depth limit, dispatch() sorts it into a request, a notification or an answer, and request() or
 * notification() route it to the features. m_documents maps each open URI to its text and its menu
 * analysis, which didOpen and didChange rebuild and then publish as diagnostics. initialize() must
 * precede other requests and fills m_settings and m_options from the client; shutdown stops
 * further requests, and exit sets m_exitRequested. All output goes through sendText.
 */
#include "cli/lsp/language_server.h"

#include "cli/lsp/code_actions.h"
#include "cli/lsp/diagnostics.h"
#include "cli/lsp/document_symbols.h"
#include "cli/lsp/folding_ranges.h"
#include "cli/lsp/hover.h"
#include "quorvel/verdict/settings_file.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#ifndef QUORVEL_VERSION
// Reported as the server's version in the initialize answer when the build gives none.
#define QUORVEL_VERSION "unknown"
#endif

namespace quorvel::cli::lsp {

namespace {

// Deeper JSON than any message of the protocol is refused before it is built, so that a hostile message
// costs neither the stack nor the memory of its nesting.
constexpr int kMaxDepth = 64;

// The protocol's ways of keeping a document in step.
constexpr int kSyncIncremental = 2;
// window/logMessage types.
constexpr int kLogError = 1;

// A request that cannot be answered with a result.
struct RequestError {
    // Thrown by request handlers; dispatch turns it into an error answer with this code.
    ErrorCode code;
    std::string message;
};

bool ValidId(const Json& id) {
    // Null and fractional ids are refused.
    return id.is_number_integer() || id.is_string();
}

bool Contains(const Json& list, std::string_view value) {
    return list.is_array() && std::any_of(list.begin(), list.end(), [&](const Json& item) {
               return item.is_string() && item.get_ref<const std::string&>() == value;
           });
}

// The value at `path` inside `json`, or null when any step is missing.
const Json& At(const Json& json, std::initializer_list<std::string_view> path) {
    // A static null lets a missing step return a reference without building a value.
    static const Json kNull;
    const Json* current = &json;
    for (std::string_view key : path) {
        if (!current->is_object()) {
            return kNull;
        }
        const auto found = current->find(key);
        if (found == current->end()) {
            return kNull;
        }
        current = &*found;
    }
    return *current;
}

std::string_view EncodingName(PositionEncoding encoding) {
    switch (encoding) {
    case PositionEncoding::Utf8:
        return "utf-8";
    case PositionEncoding::Utf32:
        return "utf-32";
    case PositionEncoding::Utf16:
        break;
    }
    // UTF-16 is the answer for its own case and for any other value.
    return "utf-16";
}

} // namespace

LanguageServer::LanguageServer(Send send, AnalysisOptions options, std::string helpPageUri)
    : m_send(std::move(send)), m_options(options) {
    m_settings.helpPageUri = std::move(helpPageUri);
}

void LanguageServer::handle(std::string_view body) {
    bool tooDeep = false;
    Json message;
    try {
        // The third argument turns a syntax error into a discarded value instead of an exception;
        // the callback sees each value's depth, marks the message when it passes kMaxDepth and
        // returns false so that value is not kept.
        message = Json::parse(
            body,
            [&](int depth, Json::parse_event_t, Json&) {
                if (depth > kMaxDepth) {
                    tooDeep = true;
                    return false;
                }
                return true;
            },
            false);
    } catch (const std::bad_alloc&) {
        // No id is known yet, so errors from parsing answer with a null id.
        respondError(nullptr, ErrorCode::InternalError, "out of memory while reading the message");
        return;
    }
    if (message.is_discarded()) {
        respondError(nullptr, ErrorCode::ParseError, "the message is not valid JSON");
        return;
    }
    if (tooDeep) {
        respondError(nullptr, ErrorCode::InvalidRequest,
                     "the message is nested more than " + std::to_string(kMaxDepth) + " levels deep");
        return;
    }
    dispatch(message);
}

void LanguageServer::rejectTooLarge(std::string_view why) {
    respondError(nullptr, ErrorCode::InvalidRequest, why);
}

void LanguageServer::dispatch(const Json& message) {
    if (!message.is_object()) {
        respondError(nullptr, ErrorCode::InvalidRequest, "a message must be a JSON object");
        return;
    }
    const auto id = message.find("id");
    const auto method = message.find("method");
    // Checked before anything uses the id, so every answer below can echo it back.
    if (id != message.end() && !ValidId(*id)) {
        respondError(nullptr, ErrorCode::InvalidRequest, "a request's id must be a whole number or a string");
        return;
    }
    if (method == message.end()) {
        // An answer to a request of ours: this server sends none, so there is nothing to match it with.
        if (id == message.end() || (!message.contains("result") && !message.contains("error"))) {
            respondError(id == message.end() ? Json() : *id, ErrorCode::InvalidRequest,
                         "a message needs a method");
        }
        return;
    }
    if (!method->is_string()) {
        respondError(id == message.end() ? Json() : *id, ErrorCode::InvalidRequest,
                     "a method must be a string");
        return;
    }
    const std::string& name = method->get_ref<const std::string&>();
    const Json& params = At(message, {"params"});
    if (id == message.end()) {
        // A notification gets no answer, so its failures, such as a didChange for a URI that is
        // not open, go to the client's log instead.
        try {
            notification(name, params);
        } catch (const std::bad_alloc&) {
            send({{"jsonrpc", "2.0"},
                  {"method", "window/logMessage"},
                  {"params", {{"type", kLogError}, {"message", "quorvel: out of memory in " + name}}}});
        } catch (const std::exception& error) {
            send({{"jsonrpc", "2.0"},
                  {"method", "window/logMessage"},
                  {"params", {{"type", kLogError}, {"message", "quorvel: " + name + ": " + error.what()}}}});
        }
        return;
    }
    // Only initialize may come first; after shutdown every request, a second shutdown included, is
    // refused.
    if (!m_initialized && name != "initialize") {
        respondError(*id, ErrorCode::ServerNotInitialized, "the server is not initialized yet");
        return;
    }
    if (m_shutdownRequested) {
        respondError(*id, ErrorCode::InvalidRequest, "the server is shutting down");
        return;
    }
    try {
        respond(*id, request(name, params));
    } catch (const RequestError& error) {
        respondError(*id, error.code, error.message);
    } catch (const Json::exception& error) {
        respondError(*id, ErrorCode::InvalidParams, std::string("invalid params: ") + error.what());
    } catch (const std::bad_alloc&) {
        respondError(*id, ErrorCode::InternalError, "out of memory");
    }
}

Json LanguageServer::request(const std::string& method, const Json& params) {
    if (method == "initialize") {
        return initialize(params);
    }
    if (method == "shutdown") {
        // Answered with null; from here on dispatch refuses every request, while notifications are
        // still handled.
        m_shutdownRequested = true;
        return nullptr;
    }
    if (method == "textDocument/hover") {
        const OpenDocument& open = document(params);
        // Every feature reads the stored analysis; none of them analyses the text again.
        return Hover(open.text, open.analysis, PositionFrom(params.at("position")), m_settings);
    }
    if (method == "textDocument/documentSymbol") {
        const OpenDocument& open = document(params);
        return DocumentSymbols(open.text, open.analysis,
                               params.at("textDocument").at("uri").get<std::string>(), m_settings);
    }
    if (method == "textDocument/foldingRange") {
        const OpenDocument& open = document(params);
        return FoldingRanges(open.analysis, open.text.lineCount());
    }
    if (method == "textDocument/codeAction") {
        const OpenDocument& open = document(params);
        const CodeActionQuery query{params.at("textDocument").at("uri").get<std::string>(),
                                    RangeFrom(params.at("range")), At(params, {"context", "only"})};
        return CodeActions(open.text, open.analysis, query, m_options, m_settings);
    }
    throw RequestError{ErrorCode::MethodNotFound, "unknown method '" + method + "'"};
}

Json LanguageServer::initialize(const Json& params) {
    // A second initialize is refused and changes none of the settings agreed the first time.
    if (m_initialized) {
        throw RequestError{ErrorCode::InvalidRequest, "the server is already initialized"};
    }
    const Json& capabilities = At(params, {"capabilities"});
    // Byte columns are what the checker counts: UTF-8 spares every conversion when the client takes it.
    const Json& encodings = At(capabilities, {"general", "positionEncodings"});
    // UTF-8 is taken whenever offered; UTF-32 only when UTF-16 is not offered too, so ["utf-16",
    // "utf-32"] keeps UTF-16.
    if (Contains(encodings, "utf-8")) {
        m_settings.encoding = PositionEncoding::Utf8;
    } else if (Contains(encodings, "utf-32") && !Contains(encodings, "utf-16")) {
        m_settings.encoding = PositionEncoding::Utf32;
    }
    m_settings.hierarchicalSymbols =
        At(capabilities, {"textDocument", "documentSymbol", "hierarchicalDocumentSymbolSupport"}) == true;
    m_settings.versionedEdits = At(capabilities, {"workspace", "workspaceEdit", "documentChanges"}) == true;
    m_settings.markdownHover =
        Contains(At(capabilities, {"textDocument", "hover", "contentFormat"}), "markdown");

    const Json& menuLimit = At(params, {"initializationOptions", "menuLimit"});
    if (menuLimit.is_number_integer()) {
        // Clamped into 1..kMaxMenuLimit, so 0 becomes 1; a value that is not an integer leaves the
        // option as it was.
        m_options.menuLimit =
            static_cast<int>(std::clamp<std::int64_t>(menuLimit.get<std::int64_t>(), 1, engine::kMaxMenuLimit));
    }
    const Json& linesOnly = At(params, {"initializationOptions", "linesOnly"});
    if (linesOnly.is_boolean()) {
        m_options.linesOnly = linesOnly.get<bool>();
    }
    m_initialized = true;

    // The answer names the encoding picked, in which the client must then send its positions.
    return {{"capabilities",
             {{"positionEncoding", EncodingName(m_settings.encoding)},
              {"textDocumentSync", {{"openClose", true}, {"change", kSyncIncremental}}},
              {"hoverProvider", true},
              {"documentSymbolProvider", true},
              {"foldingRangeProvider", true},
              {"codeActionProvider", {{"codeActionKinds", CodeActionKinds()}}}}},
            {"serverInfo", {{"name", "quorvel-check"}, {"version", QUORVEL_VERSION}}}};
}

void LanguageServer::notification(const std::string& method, const Json& params) {
    // exit is honoured even before initialize.
    if (method == "exit") {
        m_exitRequested = true;
        return;
    }
    if (!m_initialized) {
        return; // notifications before initialize are dropped, as the protocol says
    }
    if (method == "textDocument/didOpen") {
        didOpen(params);
    } else if (method == "textDocument/didChange") {
        didChange(params);
    } else if (method == "textDocument/didClose") {
        didClose(params);
    }
    // Anything else (initialized, $/cancelRequest, didSave, configuration) needs nothing from this server:
    // every request is answered before the next message is read.
}

void LanguageServer::didOpen(const Json& params) {
    const Json& item = params.at("textDocument");
    const std::string uri = item.at("uri").get<std::string>();
    // A missing version counts as 0; opening a URI that is already open replaces its text and
    // analysis.
    TextDocument text(item.at("text").get<std::string>(), item.value("version", std::int64_t{0}));
    MenuAnalysis analysis = AnalyseMenu(text.text(), m_options);
    const auto [where, added] =
        m_documents.insert_or_assign(uri, OpenDocument{std::move(text), std::move(analysis)});
    (void)added;
    publish(uri, where->second);
}

void LanguageServer::didChange(const Json& params) {
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    const auto found = m_documents.find(uri);
    if (found == m_documents.end()) {
        // The thrown error reaches dispatch, which logs it, since a notification has no answer.
        throw std::invalid_argument("a change of a document that is not open: " + uri);
    }
    TextDocument& text = found->second.text;
    // Without a version the document counts as one past its current version.
    const std::int64_t version = params.at("textDocument").value("version", text.version() + 1);
    // Changes apply in order, each to the text the one before it left; a change without a range
    // replaces the whole text.
    for (const Json& change : params.at("contentChanges")) {
        const auto range = change.find("range");
        if (range == change.end()) {
            text.replace(change.at("text").get<std::string>(), version);
        } else {
            text.edit(RangeFrom(*range), change.at("text").get_ref<const std::string&>(), version,
                      m_settings.encoding);
        }
    }
    // The menu is analysed and published once after all changes, not once per change.
    found->second.analysis = AnalyseMenu(text.text(), m_options);
    publish(uri, found->second);
}

void LanguageServer::didClose(const Json& params) {
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    // Only a document that was open gets its diagnostics cleared, by publishing an empty list.
    if (m_documents.erase(uri) > 0) {
        send({{"jsonrpc", "2.0"},
              {"method", "textDocument/publishDiagnostics"},
              {"params", {{"uri", uri}, {"diagnostics", Json::array()}}}});
    }
}

void LanguageServer::publish(const std::string& uri, const OpenDocument& document) {
    // Written as text: a large menu's thousands of diagnostics would cost more as Json values than its
    // check does.
    m_published.clear();
    JsonWriter out(m_published);
    out.beginObject();
    // Keys go in sorted order, jsonrpc, method, params and inside params diagnostics, uri,
    // version, so the text equals Json's dump.
    out.key("jsonrpc");
    out.value("2.0");
    out.key("method");
    out.value("textDocument/publishDiagnostics");
    out.key("params");
    out.beginObject();
    out.key("diagnostics");
    WriteDiagnostics(out, document.text, document.analysis, m_settings);
    out.key("uri");
    out.value(uri);
    out.key("version");
    out.value(document.text.version());
    out.endObject();
    out.endObject();
    sendText(m_published);
}

LanguageServer::OpenDocument& LanguageServer::document(const Json& params) {
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    const auto found = m_documents.find(uri);
    if (found == m_documents.end()) {
        // RequestFailed rather than InvalidParams: the params are well formed but name no open
        // document.
        throw RequestError{ErrorCode::RequestFailed, "the document is not open: " + uri};
    }
    return found->second;
}

void LanguageServer::send(const Json& message) {
    // Menu text that is not UTF-8 must not stop an answer: its bytes are replaced, as an editor shows them.
    sendText(message.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void LanguageServer::sendText(std::string_view body) {
    // After the first failed send the sink is never called again, since m_sendFailed stays set.
    if (!m_sendFailed && !m_send(body)) {
        m_sendFailed = true;
    }
}

void LanguageServer::respond(const Json& id, Json result) {
    send({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

void LanguageServer::respondError(const Json& id, ErrorCode code, std::string_view message) {
    // An error answer carries the request's id, or null when no id could be read.
    send({{"jsonrpc", "2.0"},
          {"id", id},
          {"error", {{"code", static_cast<int>(code)}, {"message", message}}}});
}

} // namespace quorvel::cli::lsp
