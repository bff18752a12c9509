#pragma once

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
    // The writer has finished a piece of the report; a viewer may show it now.
    virtual void refresh() = 0;
};

} // namespace quorvel::engine
