#pragma once

#include "engine/fast_path/scan_tuning.h"
#include "quorvel/check_state.h"
#include "quorvel/findings.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorvel::engine {

// One scan of `bytes` as a check run makes it, stopped before the state is reset: the report, the final
// state and the findings. Tests and the fuzz target compare the fast scan with the per-character one through
// it.
struct ScanResult {
    std::string report;
    CheckState state;
    int refreshes = 0;
    std::vector<Finding> findings;

    bool operator==(const ScanResult&) const = default;
};

ScanResult scanForComparison(std::string_view bytes, const ScanTuning& tuning);

} // namespace quorvel::engine
