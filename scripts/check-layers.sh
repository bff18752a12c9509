#!/usr/bin/env bash
# Fails when a source file includes across a layer the wrong way. The layers and the only dependencies allowed
# between them:
#
#   engine      <- cli, window core, the window faces        (standard library only)
#   platform    <- window core, controls, the window faces
#   app/core    <- the window faces                          (no toolkit)
#   controls    <- the window faces                          (the link label's state in controls/core)
#   app/qt, app/win32                                         (neither includes the other)
#
# Project headers are included by their path from the source root ("platform/desktop.h"), the engine's public
# ones from engine/include ("quorvel/menu_checker.h"), so the first folders of an include name its layer. Tests, benchmarks and fuzz targets may include any layer.
#
#   scripts/check-layers.sh        # from anywhere; prints every wrong include, exits 1 if there is one
set -euo pipefail
cd "$(dirname "$0")/.."

# The layers a file's quoted includes may name, by the file's folder.
allowed_layers() { # FILE: sets `allowed`
    case $1 in
    engine/*) allowed="engine" ;;
    platform/*) allowed="platform" ;;
    res/*) allowed="res" ;;
    cli/*) allowed="cli engine" ;;
    app/core/*) allowed="app/core engine platform res" ;;
    controls/*) allowed="controls platform res" ;;
    app/qt/*) allowed="app/qt app/core controls engine platform res" ;;
    app/win32/*) allowed="app/win32 app/core controls engine platform res" ;;
    *) allowed="*" ;;
    esac
}

# System headers a layer must not see: the toolkits in the code that must build without them.
forbidden_system_header() { # FILE HEADER: succeeds when FILE may not include <HEADER>
    local file=$1 header=$2
    local toolkit=no win32=no
    [[ $header =~ ^Q[A-Za-z]+(/|$) || $header =~ ^Qt[A-Za-z]*/ ]] && toolkit=yes
    [[ ${header,,} =~ ^(windows|windowsx|commctrl|commdlg|shellapi|shlobj|shlwapi|winuser|wingdi)\.h$ ]] && win32=yes
    case $file in
    engine/* | app/core/*) [[ $toolkit == yes || $win32 == yes ]] ;;
    cli/* | platform/*) [[ $toolkit == yes ]] ;;
    app/qt/*) [[ $win32 == yes ]] ;;
    app/win32/* | */win32/*) [[ $toolkit == yes ]] ;;
    *) return 1 ;;
    esac
}

status=0
while IFS=: read -r file line text; do
    if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
        include=${BASH_REMATCH[1]}
        allowed_layers "$file"
        [[ $allowed == "*" || $include != */* ]] && continue # any layer, or a file beside this one
        layer=${include%%/*}
        [[ $layer == quorvel ]] && layer=engine # the engine's public headers, engine/include/quorvel
        if [[ $layer == app ]]; then # app/core, app/qt and app/win32 are layers of their own
            rest=${include#app/}
            layer=app/${rest%%/*}
        fi
        if [[ " $allowed " != *" $layer "* ]]; then
            echo "$file:$line: includes \"$include\": $layer is not a layer ${file%/*} may use" >&2
            status=1
        fi
    elif [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
        header=${BASH_REMATCH[1]}
        if forbidden_system_header "$file" "$header"; then
            echo "$file:$line: includes <$header>, which this layer must build without" >&2
            status=1
        fi
    fi
done < <(grep -rn --include='*.h' --include='*.cpp' --include='*.inl' '^[[:space:]]*#[[:space:]]*include' \
    engine platform res cli app controls 2>/dev/null | sort)

if [[ $status == 0 ]]; then
    echo "layers: every include follows the layers"
fi
exit $status
