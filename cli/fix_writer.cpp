/*
 * Computes a file's fixes and either prints them as a diff or writes them into the file. Both
 * paths read the bytes and take the findings the output would show, filtered through the verdict
 * settings and the file's silencing comments. They then ask FixesFor for fixes. The diff path
 * turns these into line changes and a unified diff with git-style quoted names; the write path
 * chooses among them, applies them and rewrites the file. Failures are reported on err after
 * "quorvel-check:" and the file name.
 */
#include "cli/fix_writer.h"

#include "cli/quorvel_check.h"
#include "quorvel/finding_codes.h"
#include "quorvel/fixes/file_rewrite.h"
#include "quorvel/fixes/line_changes.h"

#include <algorithm>
#include <system_error>

namespace quorvel::cli {

namespace {

namespace fixes = engine::fixes;

std::string Reason(int error) {
    return std::generic_category().message(error);
}

fixes::FixOptions FixOptionsOf(const Options& options, const FileSettings& settings) {
    return {options.linesOnly, settings.menuLimit, settings.game};
}

// For "-" the stream is read in 64 KiB chunks until fread gives 0; a stream error is reported as
// EIO, and reaching the end as success.
bool ReadInput(const std::string& file, std::FILE* in, std::string& bytes, int& error) {
    if (file != kStandardInput) {
        return fixes::ReadWholeFile(file, bytes, error);
    }
    char buffer[64 * 1024];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        bytes.append(buffer, count);
    }
    error = std::ferror(in) != 0 ? EIO : 0;
    return error == 0;
}

bool HasError(const std::vector<fixes::TextFinding>& findings) {
    return std::any_of(findings.begin(), findings.end(), [](const fixes::TextFinding& finding) {
        return finding.severity == fixes::FindingSeverity::Error;
    });
}

} // namespace

std::vector<fixes::TextFinding> ShownFindings(std::string_view bytes, const Options& options,
                                              const FileSettings& settings) {
    std::vector<fixes::TextFinding> findings = fixes::FindingsOf(bytes, FixOptionsOf(options, settings));
    engine::SilencingComments comments;
    // The comments are fed the whole file and told it has ended before the filter is built over
    // them.
    comments.take(bytes);
    comments.endOfInput();
    const engine::FindingFilter filter(settings.verdict, &comments);
    std::erase_if(findings, [&](const fixes::TextFinding& finding) {
        const engine::FindingCodeInfo* info = engine::FindFindingCode(finding.code);
        // A finding whose code is missing from the table is dropped too, as is one the filter
        // hides at its line.
        return info == nullptr || !filter.shows(*info, finding.line);
    });
    return findings;
}

// "a/" and "x y.cfg" give "a/x y.cfg" plus a tab. "a/" and q"1 give "a/q\"1" in quotes. An ESC
// byte, 27 or 0*64+3*8+3, is written \033.
std::string DiffName(std::string_view prefix, std::string_view name) {
    std::string plain = std::string(prefix) + std::string(name);
    const bool needsQuotes = std::any_of(plain.begin(), plain.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 32 || byte == 127 || c == '"' || c == '\\';
    });
    if (!needsQuotes) {
        // A tab ends a name with a space, as git writes it, or patch would take the name to the space.
        return plain.find(' ') == std::string::npos ? plain : plain + "\t";
    }
    static constexpr char kOctal[] = "01234567";
    std::string quoted = "\"";
    for (const char c : plain) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (c == '\t') {
            quoted += "\\t";
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (byte < 32 || byte == 127) {
            quoted += '\\';
            quoted += kOctal[(byte >> 6) & 7];
            quoted += kOctal[(byte >> 3) & 7];
            quoted += kOctal[byte & 7];
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

int PrintFixDiff(const std::string& file, const Options& options, const FileSettings& settings, std::FILE* in,
                 std::FILE* out, std::FILE* err) {
    std::string bytes;
    int error = 0;
    if (!ReadInput(file, in, bytes, error)) {
        std::fprintf(err, "quorvel-check: %s: cannot read: %s\n", file.c_str(), Reason(error).c_str());
        return kExitUnreadable;
    }
    const std::vector<fixes::TextFinding> shown = ShownFindings(bytes, options, settings);
    const std::vector<fixes::Fix> found = fixes::FixesFor(bytes, shown, FixOptionsOf(options, settings));
    const std::vector<fixes::LineChange> changes = fixes::LineChangesOf(bytes, found);
    // options.name, when set, replaces the file's path in both diff headers.
    const std::string name = options.name.value_or(file);
    const std::string diff = fixes::UnifiedDiff(bytes, changes, DiffName("a/", name), DiffName("b/", name));
    std::fwrite(diff.data(), 1, diff.size(), out);
    // The exit status follows the shown findings, not the diff: any Error among them gives
    // kExitFindings.
    return HasError(shown) ? kExitFindings : kExitClean;
}

int WriteFixes(const std::string& file, const Options& options, const FileSettings& settings,
               std::FILE* err) {
    std::string bytes;
    int error = 0;
    if (!fixes::ReadWholeFile(file, bytes, error)) {
        // The check that follows says why in the chosen format.
        return kExitClean;
    }
    const std::vector<fixes::Fix> found =
        fixes::FixesFor(bytes, ShownFindings(bytes, options, settings), FixOptionsOf(options, settings));
    // Only the fixes ChosenFixes keeps are applied and counted; with none, the file is left as it
    // is.
    const std::vector<fixes::Fix> made = fixes::ChosenFixes(found);
    if (made.empty()) {
        return kExitClean;
    }
    // RewriteFile gets the bytes as read beside the new text; its ChangedSinceRead result, like a
    // failure, exits with kExitUnreadable.
    const fixes::RewriteResult result =
        fixes::RewriteFile(file, bytes, fixes::ApplyFixes(bytes, made),
                           options.backup ? fixes::Backup::Keep : fixes::Backup::None);
    switch (result.status) {
    case fixes::RewriteStatus::Written:
        // One fix and no backup print "quorvel-check: f.cfg: 1 fix written"; with a backup, the
        // two trailing %s add "; the old text is in " and the backup's path.
        std::fprintf(err, "quorvel-check: %s: %zu %s written%s%s\n", file.c_str(), made.size(),
                     made.size() == 1 ? "fix" : "fixes", result.backup.empty() ? "" : "; the old text is in ",
                     result.backup.c_str());
        return kExitClean;
    case fixes::RewriteStatus::ChangedSinceRead:
        std::fprintf(err, "quorvel-check: %s: changed since it was read; not written\n", file.c_str());
        return kExitUnreadable;
    case fixes::RewriteStatus::Failed:
        break;
    }
    // Failed reports which step of the rewrite failed and the system's text for its error.
    std::fprintf(err, "quorvel-check: %s: not written: %s: %s\n", file.c_str(), result.step.c_str(),
                 Reason(result.error).c_str());
    return kExitUnreadable;
}

} // namespace quorvel::cli
