#pragma once

#include "quorvel/findings.h"
#include "quorvel/game/game_findings.h"
#include "quorvel/report_sink.h"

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
};

} // namespace quorvel::cli
