#pragma once

#include "engine/check_state.h"
#include "engine/menu_checker.h"
#include "engine/report_sink.h"

#include <string>
#include <string_view>

namespace quorvel::engine::testing {

// Keeps the report as the window does: the whole text, replaced or appended to.
class ReportCapture final : public ReportSink {
public:
    void replace(std::string_view text) override { report.assign(text); }
    void append(std::string_view text) override { report += text; }
    void refresh() override { ++refreshes; }

    std::string report;
    int refreshes = 0;
};

// The report of one run over `bytes`, with the header naming commandmenu.txt.
inline std::string CheckBytes(std::string_view bytes) {
    CheckState state;
    ReportCapture capture;
    MenuChecker(state, capture).OnStartCheck("commandmenu.txt", bytes);
    return capture.report;
}

inline constexpr std::string_view kHeader = "Checking commandmenu.txt . . .\r\n\r\n";
inline constexpr std::string_view kNoErrors = "\r\nNo errors found.";

} // namespace quorvel::engine::testing
