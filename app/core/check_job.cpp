#include "app/core/check_job.h"

#include "app/core/check_progress.h"
#include "platform/file_info.h"

#include <atomic>
#include <chrono>

namespace quorvel::app::core {

namespace {

// Collects the report on the run's thread. Once a stop is asked for, what the engine still writes (the
// verdict on a file it did not read to its end) is left out.
class StoppableReport final : public engine::ReportSink {
public:
    explicit StoppableReport(const engine::RunControl& control) : m_control(control) {}
    void replace(std::string_view text) override {
        if (!Stopped()) {
            m_text.assign(text);
        }
    }
    void append(std::string_view text) override {
        if (!Stopped()) {
            m_text.append(text);
        }
    }
    void refresh() override {}
    std::string m_text;

private:
    bool Stopped() const { return m_control.stopRequested.load(std::memory_order_relaxed); }
    const engine::RunControl& m_control;
};

} // namespace

// Everything the run's thread touches, shared so that a thread left behind never outlives it.
struct CheckJob::Run {
    engine::MenuFileNames names;
    engine::CheckState state;
    engine::RunControl control;
    StoppableReport report{control};
    bool stoppedEarly = false; // written before `finished`
    std::atomic<bool> finished{false};
};

CheckJob::CheckJob(engine::MenuFileNames names)
    : m_run(std::make_shared<Run>()), m_fileSize(platform::regularFileSize(names.g_menuPath)) {
    m_run->names = std::move(names);
    m_thread = std::thread([run = m_run] {
        engine::ScanOptions options;
        options.control = &run->control;
        engine::MenuChecker(run->state, run->report, nullptr, options).OnStartCheck(run->names);
        run->stoppedEarly = run->control.stopRequested.load(std::memory_order_relaxed);
        run->finished.store(true, std::memory_order_release);
    });
}

CheckJob::~CheckJob() {
    using namespace std::chrono_literals;
    if (!Finished()) {
        Cancel();
        for (int tries = 0; tries < 100 && !Finished(); ++tries) {
            std::this_thread::sleep_for(10ms);
            Cancel();
        }
    }
    if (Finished()) {
        m_thread.join();
    } else {
        m_thread.detach();
    }
}

bool CheckJob::Finished() const {
    return m_run->finished.load(std::memory_order_acquire);
}

void CheckJob::Cancel() {
    if (Finished()) {
        return;
    }
    m_run->control.stopRequested.store(true, std::memory_order_relaxed);
    // A run that opens a named pipe waits for a writer before it reads anything.
    platform::releasePipeReader(m_run->names.g_menuPath);
}

bool CheckJob::Cancelled() const {
    return Finished() ? m_run->stoppedEarly : m_run->control.stopRequested.load(std::memory_order_relaxed);
}

std::uint64_t CheckJob::BytesRead() const {
    return m_run->control.bytesRead.load(std::memory_order_relaxed);
}

std::string CheckJob::TakeReport() {
    if (!Finished()) {
        return {};
    }
    std::string report = std::move(m_run->report.m_text);
    m_run->report.m_text = std::string();
    if (Cancelled()) {
        report += CancelledCheckText(BytesRead(), m_fileSize);
    }
    return report;
}

} // namespace quorvel::app::core
