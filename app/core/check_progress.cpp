/*
 * Turns a check's byte counts into the texts the window shows: progress while reading, the tail
 * added to a cancelled report, and the ending of a report whose read failed. GroupedNumber formats
 * every count, so all three texts show the same comma-grouped digits.
 */
#include "app/core/check_progress.h"

#include "quorvel/byte_source.h"

#include <algorithm>
#include <string_view>

namespace quorvel::app::core {

std::string GroupedNumber(std::uint64_t value) {
    std::string digits = std::to_string(value);
    // Commas go in from the right, every three digits, while more than three digits remain to the
    // left: "1234567" becomes "1234,567", then "1,234,567".
    for (std::size_t i = digits.size(); i > 3; i -= 3) {
        digits.insert(i - 3, 1, ',');
    }
    return digits;
}

std::string CheckProgressText(std::uint64_t bytesRead, const std::optional<std::uint64_t>& fileSize) {
    if (!fileSize) {
        return GroupedNumber(bytesRead) + " bytes read";
    }
    // A file that grows while it is read can pass its first size.
    const double share =
        *fileSize == 0 ? 1.0 : static_cast<double>(bytesRead) / static_cast<double>(*fileSize);
    // An empty file counts as fully read. The share is capped at 1 and truncated, so 999 of 1,000
    // bytes shows 99%, and a file that grew never shows more than 100%.
    const auto percent = static_cast<std::uint64_t>(std::min(share, 1.0) * 100.0);
    return GroupedNumber(bytesRead) + " of " + GroupedNumber(*fileSize) + " bytes read (" +
           std::to_string(percent) + "%)";
}

std::string CancelledCheckText(std::uint64_t bytesRead, const std::optional<std::uint64_t>& fileSize) {
    std::string text = "\r\n\r\nCheck cancelled after ";
    text += fileSize ? GroupedNumber(bytesRead) + " of " + GroupedNumber(*fileSize) + " bytes"
                     : GroupedNumber(bytesRead) + " bytes";
    text += ": the rest of the file was not checked.";
    return text;
}

void EndReportOfFailedRead(std::string& report, int readError, std::uint64_t bytesRead) {
    constexpr std::string_view kNoErrorsFound = "\r\nNo errors found.";
    // A trailing "No errors found." line is dropped first, so the failure text takes its place.
    if (report.ends_with(kNoErrorsFound)) {
        report.resize(report.size() - kNoErrorsFound.size());
    }
    report += "\r\n\r\nThe file could not be read: " + engine::ReadErrorReason(readError) + ". The " +
              GroupedNumber(bytesRead) + " bytes read before the failure were checked, the rest of the file was not.";
}

} // namespace quorvel::app::core
