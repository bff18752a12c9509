#pragma once

#include "cli/output_format.h"

namespace quorvel::cli {

// Prints nothing: the exit status says it all.
class QuietWriter final : public OutputFormat {
public:
    bool needsFindings() const override { return false; }
    void beginFile(std::string_view) override {}
    void problem(const engine::Finding&, std::string_view) override {}
};

} // namespace quorvel::cli
