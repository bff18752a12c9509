#pragma once

#include "engine/report_sink.h"

#include <cstdio>
#include <string>

namespace quorvel::cli {

// Streams the report to a file as the engine writes it, byte for byte. A terminal has nothing to refresh,
// so the report goes out in large pieces and at the end; a new report follows the ones already written.
class ReportWriter final : public engine::ReportSink {
public:
    explicit ReportWriter(std::FILE* out) : m_out(out) {}
    ~ReportWriter() override { flush(); }
    ReportWriter(const ReportWriter&) = delete;
    ReportWriter& operator=(const ReportWriter&) = delete;

    void replace(std::string_view text) override { append(text); }
    void append(std::string_view text) override;
    void refresh() override {}
    void flush();

private:
    static constexpr std::size_t kFlushSize = 64 * 1024;
    std::FILE* m_out;
    std::string m_pending;
};

} // namespace quorvel::cli
