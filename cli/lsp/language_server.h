#pragma once

#include "cli/lsp/menu_analysis.h"
#include "cli/lsp/protocol.h"
#include "cli/lsp/text_document.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace quorvel::cli::lsp {

// The protocol's dispatch: takes the body of each message from the client, answers requests and sends
// the diagnostics of a document whenever its text changes. It checks the editor's text only, never a file.
class LanguageServer {
public:
    // Sends the text of one message to the client; false when it could not be sent.
    using Send = std::function<bool(std::string_view body)>;

    LanguageServer(Send send, AnalysisOptions options, std::string helpPageUri);

    // One message's body. Whatever it holds, it gets the protocol's answer; nothing is thrown.
    void handle(std::string_view body);
    // Says that a message was too large to be read, with the protocol's error.
    void rejectTooLarge(std::string_view why);

    // The client sent exit: the server ends, successfully when shutdown came first.
    bool exitRequested() const { return m_exitRequested; }
    bool shutdownRequested() const { return m_shutdownRequested; }
    // A message could not be sent: the client has gone.
    bool sendFailed() const { return m_sendFailed; }

private:
    struct OpenDocument {
        TextDocument text;
        MenuAnalysis analysis;
    };

    void dispatch(const Json& message);
    Json request(const std::string& method, const Json& params);
    void notification(const std::string& method, const Json& params);

    Json initialize(const Json& params);
    void didOpen(const Json& params);
    void didChange(const Json& params);
    void didClose(const Json& params);
    void publish(const std::string& uri, const OpenDocument& document);
    OpenDocument& document(const Json& params);

    void send(const Json& message);
    void sendText(std::string_view body);
    void respond(const Json& id, Json result);
    void respondError(const Json& id, ErrorCode code, std::string_view message);

    Send m_send;
    AnalysisOptions m_options;
    SessionSettings m_settings;
    std::map<std::string, OpenDocument> m_documents;
    bool m_initialized = false;
    bool m_shutdownRequested = false;
    bool m_exitRequested = false;
    bool m_sendFailed = false;
    // The text of the last diagnostics, kept so that its memory serves the next ones.
    std::string m_published;
};

} // namespace quorvel::cli::lsp
