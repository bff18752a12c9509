#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The texts a window shows about a check that takes a while.
namespace quorvel::app::core {

// How long a check runs before the window shows its progress and a way to cancel it.
inline constexpr int kShowProgressAfterMs = 500;

// 1073741824 as "1,073,741,824".
std::string GroupedNumber(std::uint64_t value);

// "1,024 of 4,096 bytes read (25%)", or "1,024 bytes read" when the size is unknown (a pipe, a device).
std::string CheckProgressText(std::uint64_t bytesRead, const std::optional<std::uint64_t>& fileSize);

// What a cancelled check adds to its report, with a CR LF line break before it.
std::string CancelledCheckText(std::uint64_t bytesRead, const std::optional<std::uint64_t>& fileSize);

// The report of a check whose read failed (error `readError` of the engine, after `bytesRead` bytes): the
// report says why, and never that no errors were found, as the rest of the file was not checked.
void EndReportOfFailedRead(std::string& report, int readError, std::uint64_t bytesRead);

} // namespace quorvel::app::core
