#pragma once

#include "engine/menu_checker.h"

namespace quorvel::engine {

// Reaches inside a MenuChecker for tests and benchmarks: the scan's knobs, and a scan without the header
// and the reset of a whole run.
class MenuCheckerTestAccess {
public:
    static void SetTuning(MenuChecker& checker, const ScanTuning& tuning) { checker.m_tuning = tuning; }
    static void ScanInput(MenuChecker& checker, ByteSource& source) { checker.ScanInput(source); }
    static void FinishInput(MenuChecker& checker) { checker.FinishInput(); }
};

} // namespace quorvel::engine
