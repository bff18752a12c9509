#pragma once

#include "quorvel/findings.h"
#include "quorvel/game/game_findings.h"
#include "quorvel/game/game_reader.h"
#include "quorvel/menu_checker.h"
#include "quorvel/report_sink.h"

#include <cstdio>
#include <string_view>

namespace quorvel::cli {

// One way of printing what quorvel-check found. For every file checked the runner calls beginFile, lets
// the engine write the file's report and findings into the format, then calls endFile; finish comes once,
// after the last file. A format keeps from the engine's output what it prints and ignores the rest.
class OutputFormat : public engine::ReportSink, public engine::FindingSink {
public:
    // False when the format prints no findings, so that the engine need not place them.
    virtual bool needsFindings() const = 0;

    // `shownPath`: the name under which the file's findings are printed.
    virtual void beginFile(std::string_view shownPath) = 0;
    // A finding whose message is not the standard one of its kind: a file that cannot be opened says why.
    virtual void problem(const engine::Finding& finding, std::string_view message) = 0;
    // A finding of the game's reading, after the file's line findings.
    virtual void gameFinding(const engine::game::GameFinding&) {}
    // The game's reading has ended, after its findings: which game it read as.
    virtual void gameRead(const engine::game::GameReading&) {}
    virtual void endFile() {}
    // Whether the text appended so far ends its last line (a format that prints no text always does).
    virtual bool lastLineEnded() const { return true; }
    virtual void finish() {}

    void finding(const engine::Finding& finding) final {
        problem(finding, engine::FindingMessage(finding.kind));
    }

    void replace(std::string_view) override {}
    void append(std::string_view) override {}
    void refresh() override {}

    // The reason of the first write that failed, 0 while every write has succeeded.
    virtual int writeError() const { return m_writeError; }
    // The run over the current file, which a failed write ends: nothing more would reach the output.
    virtual void follow(engine::RunControl* run) { m_run = run; }

protected:
    // Writes `text` to `out`, unless a write failed before. The first failure keeps its own reason, as
    // later calls may change errno.
    void writeOut(std::FILE* out, std::string_view text);
    // Hands what `out` buffers to the system, with the same care.
    void flushOut(std::FILE* out);

private:
    void failed();

    int m_writeError = 0;
    engine::RunControl* m_run = nullptr;
};

} // namespace quorvel::cli
