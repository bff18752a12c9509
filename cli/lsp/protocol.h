#pragma once

#include "cli/lsp/text_document.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace quorvel::cli::lsp {

using Json = nlohmann::json;

// The error codes of JSON-RPC and of the protocol that this server answers with.
enum class ErrorCode : int {
    ParseError = -32700,
    InvalidRequest = -32600,
    MethodNotFound = -32601,
    InvalidParams = -32602,
    InternalError = -32603,
    ServerNotInitialized = -32002,
    RequestFailed = -32803,
};

Json ToJson(const Position& position);
Json ToJson(const Range& range);
// A position or range from the client; throws nlohmann::json's exceptions when it is not one.
Position PositionFrom(const Json& json);
Range RangeFrom(const Json& json);

// What the server needs to know of the client and the settings while it answers.
struct SessionSettings {
    PositionEncoding encoding = PositionEncoding::Utf16;
    // The help page as a file: URI without the section; empty when no help page was found.
    std::string helpPageUri;
    bool hierarchicalSymbols = false; // the client shows an outline of nested symbols
    bool markdownHover = false;
    bool versionedEdits = false; // the client takes workspace edits tied to a document's version
};

// The address of the help page's section `helpId`, or none when there is no help page.
std::optional<std::string> HelpLink(const SessionSettings& settings, std::string_view helpId);

} // namespace quorvel::cli::lsp
