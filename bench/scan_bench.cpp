// The scan of a check run in memory, per byte classifier and for the per-character scan, over synthetic
// menus with no, a few and only broken lines. The figures are bytes of menu per second.

#include "engine/fast_path/line_run.h"
#include "engine/testing/menu_checker_access.h"
#include "quorvel/menu_checker.h"
#include "quorvel/report_sink.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace quorvel::engine;

// Counts the report instead of keeping it.
class CountingSink final : public ReportSink {
public:
    // replace restarts the count and append adds to it, so bytes ends as the length of the final
    // report.
    void replace(std::string_view text) override { bytes = text.size(); }
    void append(std::string_view text) override { bytes += text.size(); }
    void refresh() override {}
    std::size_t bytes = 0;
};

// The generator's output, made once per process with its fixed seed.
const std::string& Menu(const char* name, const char* arguments) {
    // Each input is generated at most once per process and kept for all modes that use it.
    static std::string menus[3];
    static const char* names[3] = {"clean", "few-broken", "all-broken"};
    for (int i = 0; i < 3; ++i) {
        if (std::string_view(name) == names[i]) {
            if (menus[i].empty()) {
                // The file is written in the working directory and removed once read.
                const std::string path = std::string("quorvel-bench-") + name + ".txt";
                const std::string command =
                    std::string(QUORVEL_MENU_GENERATOR) + " " + path + " " + arguments;
                // A failing generator ends the whole run, not just one benchmark.
                if (std::system(command.c_str()) != 0) {
                    std::fprintf(stderr, "cannot run %s\n", command.c_str());
                    std::exit(1);
                }
                std::FILE* file = std::fopen(path.c_str(), "rb");
                char buffer[1 << 16];
                // A file that cannot be opened leaves the menu empty, so the next call generates
                // it again.
                for (std::size_t n;
                     file != nullptr && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
                    menus[i].append(buffer, n);
                }
                if (file != nullptr) {
                    std::fclose(file);
                }
                std::remove(path.c_str());
            }
            return menus[i];
        }
    }
    // Names come only from RegisterAll, so any other name stops the program.
    std::abort();
}

void scan(benchmark::State& state, const std::string& menu, ScanTuning options) {
    // Only the fast mode uses a classifier, so the per-character scan is never skipped.
    if (options.mode == ScanMode::Fast && !isKernelAvailable(options.kernel)) {
        state.SkipWithError("this processor lacks the instructions of this classifier");
        return;
    }
    std::size_t reportBytes = 0;
    for (auto _ : state) {
        // A fresh state, sink and checker each iteration times a whole first check, construction
        // included.
        CheckState checkState;
        CountingSink sink;
        MenuChecker checker(checkState, sink);
        MenuCheckerTestAccess::setTuning(checker, options);
        checker.OnStartCheck("commandmenu.txt", menu);
        // The counter shows the report size of the last iteration, which makes modes comparable by
        // their output.
        reportBytes = sink.bytes;
    }
    // Menu bytes times iterations, so the figure reads as bytes of menu per second.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(menu.size()));
    state.counters["report_bytes"] = static_cast<double>(reportBytes);
}

void RegisterAll() {
    struct Input {
        const char* name;
        const char* arguments;
    };
    // 64 MiB with no broken lines, 64 MiB with about 2% broken, and a million lines all broken.
    const Input inputs[] = {
        {"clean", "--bytes 67108864 --broken-per-million 0"},
        {"few-broken", "--bytes 67108864 --broken-per-million 20000"},
        {"all-broken", "--lines 1000000 --broken-per-million 1000000"},
    };
    struct Mode {
        const char* name;
        ScanTuning options;
    };
    const Mode modes[] = {
        {"fast/best", {ScanMode::Fast, 0, ByteKernel::Best}},
        {"fast/avx2", {ScanMode::Fast, 0, ByteKernel::Avx2}},
        {"fast/sse2", {ScanMode::Fast, 0, ByteKernel::Sse2}},
        {"fast/portable", {ScanMode::Fast, 0, ByteKernel::Portable}},
        {"per-character", {ScanMode::PerCharacter, 0, ByteKernel::Best}},
    };
    for (const Input& input : inputs) {
        for (const Mode& mode : modes) {
            const std::string name = std::string("Scan/") + input.name + "/" + mode.name;
            // The menu is fetched inside the lambda, so inputs are generated when first run, not
            // at registration.
            benchmark::RegisterBenchmark(name.c_str(), [input,
                                                        options = mode.options](benchmark::State& state) {
                scan(state, Menu(input.name, input.arguments), options);
            })->Unit(benchmark::kMillisecond);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    // Registering first lets Initialize's command-line filters see every benchmark.
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
