#pragma once

#include "engine/line_checker.h"
#include "quorvel/menu_checker.h"

namespace quorvel::engine {

// Reaches inside a MenuChecker for tests and benchmarks: the scan's knobs, and a scan without the header
// and the reset of a whole run.
class MenuCheckerTestAccess {
public:
    static void setTuning(MenuChecker& checker, const ScanTuning& tuning) {
        checker.m_lines->setTuning(tuning);
    }
    static void scanInput(MenuChecker& checker, ByteSource& source) { checker.m_lines->scanInput(source); }
    static void finishInput(MenuChecker& checker) { checker.m_lines->finishInput(); }
};

} // namespace quorvel::engine
