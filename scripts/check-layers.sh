#!/usr/bin/env bash
# Fails when a source file includes a system header its layer must build without. The layers themselves are
# held by the targets (each exports only its own folders, so an include of a layer a target does not link
# does not compile; tests/layers shows it), and so are the toolkit's headers, which only the targets that
# link Qt see. What no target can hide are the Windows headers, which the MinGW compiler always finds: they
# belong to the platform layer, the command line's console, the native window and its controls, never to
# the engine, the window core, the controls' core or the Qt face.
#
#   scripts/check-layers.sh        # from anywhere; prints every wrong include, exits 1 if there is one
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
while IFS=: read -r file line text; do
    if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
        header=${BASH_REMATCH[1]}
        if [[ ${header,,} =~ ^(windows|windowsx|commctrl|commdlg|shellapi|shlobj|shlwapi|winuser|wingdi)\.h$ ]]; then
            echo "$file:$line: includes <$header>, which this layer must build without" >&2
            status=1
        fi
    fi
done < <(grep -rn --include='*.h' --include='*.cpp' --include='*.inl' '^[[:space:]]*#[[:space:]]*include' \
    engine app/core app/qt controls/core 2>/dev/null | sort)

if [[ $status == 0 ]]; then
    echo "layers: no Windows header where a layer must build without one"
fi
exit $status
