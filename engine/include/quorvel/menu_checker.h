#pragma once

#include "quorvel/byte_source.h"
#include "quorvel/check_state.h"
#include "quorvel/findings.h"
#include "quorvel/report_sink.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quorvel::engine {

// The file a check run opens, and the name its report header shows.
struct MenuFileNames {
    std::string g_menuPath = "commandmenu.txt";     // resolved against the current folder while relative
    std::string g_menuFileName = "commandmenu.txt"; // the bare file name
};

// What a finished run found, for callers that need more than the report text.
struct CheckOutcome {
    // The report named an error, or the last line, which has no line feed and so is not judged by the
    // report, has an unclosed quotation mark.
    bool errorsFound = false;
    bool fileOpened = false;
    int openError = 0; // the system's error number when the file could not be opened
    int readError = 0; // the system's error number of a read that failed and so ended the input
    // With callerEndsCleanReport: the report found nothing and waits for its last line.
    bool cleanReportLeftOpen = false;
};

// Lets another thread follow a run over a file and end it early: a window shows the bytes read and stops a
// check the user no longer wants, whatever the file (a pipe or a device never ends by itself).
struct RunControl {
    std::atomic<std::uint64_t> bytesRead{0};
    // Ends the input where it stands, as if the file ended there.
    std::atomic<bool> stopRequested{false};
};

struct ScanOptions {
    RunControl* control = nullptr; // follows the file a run reads, when given
    // Sees the raw bytes of the whole input, also those after a 0x1A that ends the line check, when given.
    ByteTap* tap = nullptr;
    // The caller ends a clean report itself (with kNoErrorsFound), once it knows whether another reading
    // of the file has an error to tell.
    bool callerEndsCleanReport = false;
};

// The last line of a report without errors.
inline constexpr std::string_view kNoErrorsFound = "\r\nNo errors found.";

class LineChecker;

// One check run over a menu file: the report header, the line blocks, the bracket verdict and the final line,
// written to `report`. The state is the caller's so that a window can keep one for the whole process;
// every run leaves it at its start values. `findings`, when given, receives each problem the report names,
// with its place in the file; the report is the same with or without it.
class MenuChecker {
public:
    MenuChecker(CheckState& state, ReportSink& report, FindingSink* findings = nullptr,
                ScanOptions options = {});
    ~MenuChecker();
    MenuChecker(const MenuChecker&) = delete;
    MenuChecker& operator=(const MenuChecker&) = delete;

    // The whole run: header, ScanMenuFile, ResetCheckState.
    CheckOutcome OnStartCheck(const MenuFileNames& names);
    // Same run over bytes already in memory, read as if they were the file's content.
    CheckOutcome OnStartCheck(std::string_view fileName, std::string_view fileBytes);
    // Same run over an input that is already open, such as standard input.
    CheckOutcome OnStartCheck(std::string_view fileName, ByteSource& source);

    int ScanMenuFile(const std::string& menuPath);
    // One character of the file, after text-mode translation.
    void ScanChar(unsigned char c);
    void CheckLineEnd();
    void ResetCheckState();

private:
    friend class MenuCheckerTestAccess;

    // The scans, the rules and the report blocks, kept out of this header.
    std::unique_ptr<LineChecker> m_lines;
};

} // namespace quorvel::engine
