#pragma once

// The engine's own report, for tests of every layer to compare a window or a program with. Header only: a
// test that includes it links the engine anyway.
#include "quorvel/check_state.h"
#include "quorvel/menu_checker.h"
#include "quorvel/report_sink.h"

#include <string>
#include <string_view>

namespace quorvel::test {

// Keeps the report as the window does: the whole text, replaced or appended to.
class ReportCapture final : public engine::ReportSink {
public:
    void replace(std::string_view text) override { report.assign(text); }
    void append(std::string_view text) override { report += text; }
    void refresh() override { ++refreshes; }

    std::string report;
    int refreshes = 0;
};

// The report of one run over `bytes`, its header naming `name`.
inline std::string CheckBytes(std::string_view bytes, std::string_view name = "commandmenu.txt") {
    engine::CheckState state;
    ReportCapture capture;
    engine::MenuChecker(state, capture).OnStartCheck(name, bytes);
    return capture.report;
}

// The report of one run over the file at `path` (bytes, as the system names it), its header naming `name`.
inline std::string EngineReport(const std::string& path, const std::string& name) {
    engine::CheckState state;
    ReportCapture capture;
    engine::MenuChecker(state, capture).OnStartCheck({path, name});
    return capture.report;
}

} // namespace quorvel::test
