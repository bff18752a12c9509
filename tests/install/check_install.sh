#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop user gets: the two programs, the
# desktop entry, the icons, the AppStream data, the help page, the man pages, the copyright and the
# changelog; then builds the Debian package, checks its contents and lets lintian judge it.
#   check_install.sh BUILD_DIR
set -euo pipefail
build_dir=$1
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

app_id=org.quorvel.Quorvel
prefix="$work/prefix"
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

required=(
    bin/quorvel
    bin/quorvel-check
    share/applications/$app_id.desktop
    share/metainfo/$app_id.metainfo.xml
    share/icons/hicolor/scalable/apps/$app_id.svg
    share/quorvel/readme.html
    share/man/man1/quorvel.1.gz
    share/man/man1/quorvel-check.1.gz
    share/doc/quorvel/copyright
    share/doc/quorvel/changelog.gz
)
for size in 16 32 48 64 128 256; do
    required+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
for file in "${required[@]}"; do
    [[ -e "$prefix/$file" ]] || fail "not installed: $file"
done
for size in 16 32 48 64 128 256; do
    actual=$(file -b "$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png" | grep -o "[0-9]* x [0-9]*" | tr -d " ")
    [[ "$actual" == "${size}x${size}" ]] || fail "icon ${size}x${size} is $actual"
done

desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" >/dev/null || fail "AppStream data"
grep -q '^Exec=quorvel %f$' "$prefix/share/applications/$app_id.desktop" || fail "Exec line"
# One application id everywhere: the entry's name, the window class it names, and (below) the running
# window's class. Quorvel claims no file type, so that it never becomes what opens a text file.
grep -qx "StartupWMClass=$app_id" "$prefix/share/applications/$app_id.desktop" || fail "StartupWMClass"
! grep -q '^MimeType=' "$prefix/share/applications/$app_id.desktop" || fail "the desktop entry claims a file type"

# The installed checker works from any folder.
mkdir -p "$work/pack"
printf '"1" "Chat"\r\n{\r\n\t"1" "Hi" "say hi"\r\n}\r\n' >"$work/pack/commandmenu.txt"
(cd "$work/pack" && "$prefix/bin/quorvel-check") | grep -q 'No errors found\.' || fail "installed quorvel-check"
(cd / && "$prefix/bin/quorvel-check" "$work/pack/commandmenu.txt") >/dev/null || fail "quorvel-check from /"

# The installed window starts and shows its window.
if [[ -n "${DISPLAY:-}" ]]; then
    (cd "$work/pack" && exec "$prefix/bin/quorvel") &
    window_pid=$!
    found=""
    for _ in $(seq 50); do
        window=$(xwininfo -root -tree 2>/dev/null | awk '/"Quorvel 1.0 - By Tobbin"/ {print $1; exit}')
        if [[ -n "$window" ]]; then
            found=yes
            break
        fi
        sleep 0.1
    done
    if [[ -n "$found" ]]; then
        wm_class=$(xprop -id "$window" WM_CLASS)
        [[ "$wm_class" == *", \"$app_id\"" ]] || fail "window class is not the application id: $wm_class"
    fi
    kill "$window_pid" 2>/dev/null || true
    wait "$window_pid" 2>/dev/null || true
    [[ -n "$found" ]] || fail "the installed quorvel showed no window"
else
    echo "no display: the installed window was not started"
fi

# The Debian package holds the same tree under /usr.
(cd "$build_dir" && cpack -G DEB -B "$work/deb" >/dev/null) || fail "cpack"
deb=$(ls "$work"/deb/*.deb)
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./||')
for file in "${required[@]}"; do
    grep -qx "usr/$file" <<<"$contents" || fail "not in the package: usr/$file"
done
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libqt6widgets6' <<<"$depends" || fail "package dependencies lack Qt: $depends"
grep -q 'libxcb1' <<<"$depends" || fail "package dependencies lack xcb: $depends"
[[ "$(dpkg-deb -f "$deb" Section)" == utils ]] || fail "package section"

# lintian, as Debian's archive would run it: no error and no warning.
if command -v lintian >/dev/null; then
    lintian --fail-on error,warning --suppress-tags-from-file /dev/null "$deb" || fail "lintian"
else
    echo "lintian is not installed: the package was not judged"
fi
echo "install and package: ok ($(basename "$deb"))"
