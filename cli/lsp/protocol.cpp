/*
 * Converts positions and ranges between the protocol's JSON and its structs, and builds links into
 * sections of the help page.
 */
#include "cli/lsp/protocol.h"

namespace quorvel::cli::lsp {

Json ToJson(const Position& position) {
    return {{"line", position.line}, {"character", position.character}};
}

Json ToJson(const Range& range) {
    return {{"start", ToJson(range.start)}, {"end", ToJson(range.end)}};
}

Position PositionFrom(const Json& json) {
    return {json.at("line").get<std::int64_t>(), json.at("character").get<std::int64_t>()};
}

Range RangeFrom(const Json& json) {
    return {PositionFrom(json.at("start")), PositionFrom(json.at("end"))};
}

std::optional<std::string> HelpLink(const SessionSettings& settings, std::string_view helpId) {
    if (settings.helpPageUri.empty()) {
        return std::nullopt;
    }
    // Example: a page URI ending in help.html with helpId x gives help.html#x; the id is appended
    // as it stands.
    return settings.helpPageUri + "#" + std::string(helpId);
}

} // namespace quorvel::cli::lsp
