#!/usr/bin/env bash
# Runs client.lua in a headless Neovim against quorvel-check --lsp, in folders of its own: the editor's
# configuration, state and home are temporary, and a copy of the menu is edited, so nothing of the user's is
# read or changed. Exit 77 (skipped) when Neovim is not installed.
#
#   run.sh QUORVEL_CHECK [TRANSCRIPT]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v nvim >/dev/null; then
    echo "SKIP: nvim is not installed (Debian's package neovim)"
    exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-nvim.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/config" "$work/data" "$work/state" "$work/cache" "$work/runtime"
chmod 700 "$work/runtime"
cp "$here/broken_menu.txt" "$work/commandmenu.txt"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state" \
    XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
export QUORVEL_CHECK="$1" QUORVEL_MENU="$work/commandmenu.txt"
transcript=${2:-/dev/null}
# --clean: no configuration and no plugins of the user's; a time limit so that a hung server fails the test.
timeout 60 nvim --headless --clean -n -i NONE -c "luafile $here/client.lua" 2>&1 </dev/null | tee "$transcript"
exit "${PIPESTATUS[0]}"
