#include "cli/lsp/run_language_server.h"

#include "cli/lsp/help_page.h"
#include "cli/lsp/language_server.h"
#include "cli/lsp/message_framing.h"

#ifndef _WIN32
#include <csignal>
#endif

namespace quorvel::cli::lsp {

int RunLanguageServer(std::FILE* in, std::FILE* out, std::FILE* err, AnalysisOptions options) {
    const auto send = [out](std::string_view body) { return WriteMessage(out, body); };
#ifndef _WIN32
    // A client that goes away closes the pipe: the write fails and the server ends with a message, instead
    // of being killed by the signal.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    LanguageServer server(send, options, HelpPageUri());
    MessageReader reader(in);
    while (!server.exitRequested() && !server.sendFailed()) {
        ReadResult read = reader.next();
        switch (read.status) {
        case ReadStatus::Message:
            server.handle(read.body);
            break;
        case ReadStatus::TooLarge:
            server.rejectTooLarge(read.error);
            break;
        case ReadStatus::EndOfInput:
            return server.shutdownRequested() ? 0 : 1;
        case ReadStatus::BrokenFraming:
            std::fprintf(err, "quorvel-check: --lsp: %s\n", read.error.c_str());
            return 2;
        }
    }
    if (server.sendFailed()) {
        std::fputs("quorvel-check: --lsp: the answers could not be written: the client has gone\n", err);
        return 2;
    }
    return server.shutdownRequested() ? 0 : 1;
}

} // namespace quorvel::cli::lsp
