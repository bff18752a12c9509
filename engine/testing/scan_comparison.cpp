/*
 * Runs a MenuChecker over bytes held in memory with the given tuning. Two small sinks collect the
 * report text, the refresh count and the findings into a ScanResult. Only scanInput and
 * finishInput are called.
 */
#include "engine/testing/scan_comparison.h"

#include "engine/testing/menu_checker_access.h"
#include "quorvel/report_sink.h"

namespace quorvel::engine {

namespace {

class ReportText final : public ReportSink {
public:
    explicit ReportText(ScanResult& result) : m_result(result) {}
    void replace(std::string_view text) override { m_result.report.assign(text); }
    void append(std::string_view text) override { m_result.report += text; }
    // Refreshes are counted, so two compared scans must also signal the same number of times.
    void refresh() override { ++m_result.refreshes; }

private:
    ScanResult& m_result;
};

class FindingList final : public FindingSink {
public:
    explicit FindingList(ScanResult& result) : m_result(result) {}
    void finding(const Finding& finding) override { m_result.findings.push_back(finding); }

private:
    ScanResult& m_result;
};

} // namespace

ScanResult scanForComparison(std::string_view bytes, const ScanTuning& tuning) {
    ScanResult result;
    ReportText report(result);
    FindingList findings(result);
    // The checker works on result.state directly, so the final state lands in the returned result.
    MenuChecker checker(result.state, report, &findings);
    MenuCheckerTestAccess::setTuning(checker, tuning);
    MemoryByteSource source(bytes);
    MenuCheckerTestAccess::scanInput(checker, source);
    MenuCheckerTestAccess::finishInput(checker);
    return result;
}

} // namespace quorvel::engine
