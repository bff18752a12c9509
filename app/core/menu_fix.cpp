/*
 * Proposes the automatic fixes for a menu file and words them for a confirmation box. ProposeFixes
 * reads the file once and derives the fix count, the per-line changes and the fixed bytes from the
 * same list of fixes. FixProposalText then turns that proposal into the box's text, listing at
 * most kMaxListedChanges changes.
 */
#include "app/core/menu_fix.h"

#include "quorvel/fixes/file_rewrite.h"
#include "quorvel/fixes/fixes.h"

#include <algorithm>

namespace quorvel::app::core {

namespace {

std::string_view WithoutBreak(std::string_view line) {
    // A line feed is stripped first and then a carriage return, so lines ending in LF, CR LF or a
    // lone CR all show without a break.
    if (line.ends_with('\n')) {
        line.remove_suffix(1);
    }
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    return line;
}

void AppendChange(std::string& text, const engine::fixes::LineChange& change) {
    text += "Line " + std::to_string(change.first) + ": ";
    for (std::size_t i = 0; i < change.titles.size(); ++i) {
        text += (i == 0 ? "" : "; ") + change.titles[i];
    }
    text += "\r\n";
    const std::size_t rows = std::max(change.before.size(), change.after.size());
    // Before and after lines are paired row by row. When one side has more lines, the extra rows
    // show that side only.
    for (std::size_t row = 0; row < rows; ++row) {
        if (row < change.before.size()) {
            text += "    before: ";
            text += WithoutBreak(change.before[row]);
            text += "\r\n";
        }
        if (row < change.after.size()) {
            text += "    after:  ";
            text += WithoutBreak(change.after[row]);
            text += "\r\n";
        }
    }
}

} // namespace

std::optional<FixProposal> ProposeFixes(const std::string& path, const engine::game::GameProfile& game,
                                        int& error) {
    FixProposal proposal;
    // When the read fails, no proposal is made, and `error` holds whatever the read left in it.
    if (!engine::fixes::ReadWholeFile(path, proposal.bytes, error)) {
        return std::nullopt;
    }
    const std::vector<engine::fixes::Fix> fixes =
        engine::fixes::FixesOf(proposal.bytes, {.menuLimit = 0, .profile = &game});
    // The count is taken after ChosenFixes, not from the whole list of fixes.
    proposal.fixCount = engine::fixes::ChosenFixes(fixes).size();
    proposal.changes = engine::fixes::LineChangesOf(proposal.bytes, fixes);
    proposal.fixedBytes = engine::fixes::ApplyFixes(proposal.bytes, fixes);
    return proposal;
}

std::string FixProposalText(const FixProposal& proposal, std::string_view fileName) {
    const std::string name(fileName);
    if (proposal.changes.empty()) {
        return "Nothing in " + name +
               " has a fix that surely keeps its meaning. What Start Check reports is left to mend by hand.";
    }
    std::string text = std::to_string(proposal.fixCount) + (proposal.fixCount == 1 ? " fix" : " fixes") +
                       " for " + name + (proposal.fixCount == 1 ? ". Write it?" : ". Write them?") +
                       " The old text is kept as " + name + ".bak.\r\n";
    const std::size_t listed = std::min(proposal.changes.size(), kMaxListedChanges);
    for (std::size_t i = 0; i < listed; ++i) {
        text += "\r\n";
        AppendChange(text, proposal.changes[i]);
    }
    // Changes past the limit are only counted, in singular or plural wording.
    if (listed < proposal.changes.size()) {
        const std::size_t more = proposal.changes.size() - listed;
        text += "\r\n... and " + std::to_string(more) + (more == 1 ? " more change" : " more changes") +
                " (quorvel-check -f diff lists them all).\r\n";
    }
    return text;
}

} // namespace quorvel::app::core
