#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quorvel::engine {

// Where a check run writes its report. The window keeps the whole text and shows it in its report box;
// the command-line checker streams it out. Texts are bytes, lines separated by CR LF.
class ReportSink {
public:
    virtual ~ReportSink() = default;

    // Starts the report anew with `text`.
    virtual void replace(std::string_view text) = 0;
    virtual void append(std::string_view text) = 0;
    // Appends the pieces as one text, whole or not at all for a sink that may stop taking text; a sink that
    // streams can take them one by one and spare the copy of a long line.
    virtual void appendPieces(std::span<const std::string_view> pieces) {
        std::string text;
        for (std::string_view piece : pieces) {
            text += piece;
        }
        append(text);
    }
    // The writer has finished a piece of the report; a viewer may show it now.
    virtual void refresh() = 0;
};

} // namespace quorvel::engine
