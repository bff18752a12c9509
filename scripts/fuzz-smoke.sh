#!/usr/bin/env bash
# Builds the differential fuzz target with clang (preset "fuzz") and runs it for a bounded time: the fast
# scan against the per-character scan, under AddressSanitizer and UndefinedBehaviorSanitizer. Any
# difference or sanitizer report fails. Then the game's reading for the same time: no crash, no read past
# the input, the same result in blocks of any size, a consistent tree. Then the language server for the same
# time: random messages and random menus, no crash, no hang, every range inside the text and the outline
# nested; and, for half that time, the fixes: made together they remove what they mend and add no finding.
#
#   scripts/fuzz-smoke.sh            # about a minute (what ./test runs)
#   scripts/fuzz-smoke.sh 3600       # an hour; new inputs are kept in build/fuzz/corpus
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target quorvel_fast_scan_fuzzer quorvel_game_reader_fuzzer quorvel_lsp_fuzzer \
    quorvel_fix_fuzzer

corpus=build/fuzz/corpus
mkdir -p "$corpus"
seed_dirs=()
while read -r dir; do
    [[ -n "$dir" && -d "$dir" ]] && seed_dirs+=("$dir")
done <build/fuzz/fuzz/seed-dirs.txt
if [[ ! -d ../shared/corpus/real ]]; then
    echo "fuzz-smoke: the real menu files are not here (../shared/corpus/real); seeding with fuzz/seeds only"
fi

echo "fuzz-smoke: fast scan against per-character scan for ${seconds}s"
build/fuzz/fuzz/quorvel_fast_scan_fuzzer "$corpus" "${seed_dirs[@]}" \
    -artifact_prefix=build/fuzz/ -dict=fuzz/menu.dict -max_len=4096 -timeout=20 -max_total_time="$seconds" -print_final_stats=1 \
    -close_fd_mask=1

echo "fuzz-smoke: the game's reading for ${seconds}s"
mkdir -p build/fuzz/game-corpus
build/fuzz/fuzz/quorvel_game_reader_fuzzer build/fuzz/game-corpus "${seed_dirs[@]}" \
    -artifact_prefix=build/fuzz/game- -dict=fuzz/menu.dict -max_len=4096 -timeout=20 -max_total_time="$seconds" \
    -print_final_stats=1 -close_fd_mask=1

echo "fuzz-smoke: the language server for ${seconds}s"
mkdir -p build/fuzz/lsp-corpus
build/fuzz/fuzz/quorvel_lsp_fuzzer build/fuzz/lsp-corpus fuzz/lsp-seeds \
    -artifact_prefix=build/fuzz/lsp- -max_len=4096 -timeout=20 -max_total_time="$seconds" \
    -print_final_stats=1 -close_fd_mask=1

fix_seconds=$(((seconds + 1) / 2))
echo "fuzz-smoke: the fixes for ${fix_seconds}s"
mkdir -p build/fuzz/fix-corpus
build/fuzz/fuzz/quorvel_fix_fuzzer build/fuzz/fix-corpus "${seed_dirs[@]}" \
    -artifact_prefix=build/fuzz/fix- -dict=fuzz/menu.dict -max_len=4096 -timeout=20 -max_total_time="$fix_seconds" \
    -print_final_stats=1 -close_fd_mask=1
