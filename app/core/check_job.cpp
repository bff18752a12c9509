#include "app/core/check_job.h"

#include "app/core/check_progress.h"
#include "platform/file_info.h"
#include "quorvel/game/game_reading_tap.h"
#include "quorvel/verdict/finding_filter.h"
#include "quorvel/verdict/verdict_section.h"

#include <atomic>
#include <chrono>
#include <new>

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

// Keeps the first findings of the reading in `view`, as many as the preview lists.
engine::game::GameFindingSink KeepShownFindings(GameView& view) {
    return [&view](const engine::game::GameFinding& finding) {
        if (view.findings.size() < GameView::kShownFindings) {
            view.findings.push_back(finding);
        }
    };
}

// Hands the bytes to the game's reading and keeps the beginning of the file for the preview.
class GameViewTap final : public engine::ByteTap {
public:
    GameViewTap(GameView& view, const engine::game::GameProfile& game)
        : m_view(view), m_game({0, &game}, KeepShownFindings(view)) {}
    void take(std::string_view bytes) override {
        const std::size_t room = GameView::kKeptBytes - m_view.head.size();
        m_view.head.append(bytes.substr(0, room));
        m_view.headIsWhole = m_view.headIsWhole && bytes.size() <= room;
        m_game.take(bytes);
    }
    bool wantsMore() const override { return m_game.wantsMore(); }
    engine::game::GameReading finish() { return m_game.finish(); }

private:
    GameView& m_view;
    engine::game::GameReadingTap m_game;
};

// The window lists the errors and warnings of the game's reading and counts its notes, as the report of
// quorvel-check does.
engine::VerdictSettings WindowVerdictSettings() {
    engine::VerdictSettings settings;
    settings.least = engine::Severity::Warning;
    return settings;
}

} // namespace

GameView ReadGameView(std::string bytes, const engine::game::GameProfile& game) {
    GameView view;
    view.reading = engine::game::ReadAsGame(bytes, KeepShownFindings(view), {0, &game});
    view.head = std::move(bytes);
    return view;
}

// Everything the run's thread touches, shared so that a thread left behind never outlives it.
struct CheckJob::Run {
    engine::MenuFileNames names;
    engine::CheckState state;
    engine::RunControl control;
    StoppableReport report{control};
    std::optional<GameView> game; // written before `finished`
    bool stoppedEarly = false;    // written before `finished`
    int readError = 0;            // written before `finished`
    std::atomic<bool> finished{false};
};

CheckJob::CheckJob(engine::MenuFileNames names, const engine::game::GameProfile& game)
    : m_run(std::make_shared<Run>()), m_fileSize(platform::regularFileSize(names.g_menuPath)) {
    m_run->names = std::move(names);
    // The profiles live as long as the program, so the run may keep the reference.
    m_thread = std::thread([run = m_run, &game] {
        engine::ScanOptions options;
        options.control = &run->control;
        GameView view;
        std::optional<GameViewTap> tap(std::in_place, view, game);
        // The comments that silence findings are read from the same bytes, before the game's reading.
        engine::SilencingComments comments(&*tap);
        options.tap = &comments;
        // The report ends once the game's verdict is known: "No errors found." never above a game error.
        options.callerEndsCleanReport = true;
        const engine::CheckOutcome outcome =
            engine::MenuChecker(run->state, run->report, nullptr, options).OnStartCheck(run->names);
        bool reportEnded = false;
        try {
            // A stop ends the bytes the reading gets; it reads what was queued, a few blocks, and ends too.
            view.reading = tap->finish();
            comments.endOfInput();
            if (outcome.fileOpened && !run->control.stopRequested.load(std::memory_order_relaxed)) {
                const engine::FindingFilter filter(WindowVerdictSettings(), &comments);
                const engine::GameFindingSource all = [&view](const engine::GameFindingVisitor& visit) {
                    for (const engine::game::GameFinding& finding : view.findings) {
                        visit(finding);
                    }
                };
                engine::AppendVerdict(run->report, outcome.cleanReportLeftOpen,
                                      run->report.m_text.ends_with('\n'), all, view.reading.tree, filter,
                                      "the Menu Preview lists them");
                reportEnded = true;
                run->game = std::move(view);
            }
        } catch (const std::bad_alloc&) {
            // The preview shows nothing for a reading that did not fit; the report stands.
        }
        if (!reportEnded && outcome.cleanReportLeftOpen) {
            run->report.append(engine::kNoErrorsFound);
        }
        tap.reset();
        run->readError = outcome.readError;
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
    } else if (m_run->readError != 0) {
        EndReportOfFailedRead(report, m_run->readError, BytesRead());
    }
    return report;
}

std::optional<GameView> CheckJob::TakeGameView() {
    if (!Finished()) {
        return std::nullopt;
    }
    std::optional<GameView> view = std::move(m_run->game);
    m_run->game.reset();
    return view;
}

} // namespace quorvel::app::core
