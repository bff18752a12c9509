#!/usr/bin/env bash
# Builds the Windows zip and installer and checks what a Windows user gets: the programs need no DLL beside
# them, both packages hold the window (when it is built), the checker, the help page, the license and the
# read-me; the installer installs silently into a folder of our choosing, puts the window in the Start menu
# and offers it under "Open with" for .txt files without becoming their default program, the installed
# checker works, and the uninstaller leaves nothing.
#   check_windows_packages.sh BUILD_DIR OBJDUMP EMULATOR...   (EMULATOR: wine64.sh and its Wine prefix)
set -euo pipefail
build_dir=$1
objdump=$2
shift 2
emulator=("$@")
start_menu="${emulator[1]}/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quorvel"
work=$(mktemp -d)
app_key='HKLM\Software\Classes\Applications\quorvel.exe'
open_with_key='HKLM\Software\Classes\.txt\OpenWithList\quorvel.exe'
registry_keys=("$app_key" "$open_with_key")
for root in HKLM HKCU; do
    registry_keys+=("$root\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvel" "$root\Software\Quorvel")
done
# What an installation left in the test prefix, so that a run that failed or was stopped halfway does not
# meet its own leftovers in the next (the installer would ask whether to remove the old one first).
forget_installation() {
    for key in "${registry_keys[@]}"; do
        "${emulator[@]}" reg delete "$key" /f >/dev/null 2>&1 || true
    done
    rm -rf "$start_menu"
}
installed=false
trap '$installed && forget_installation; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
windows_path() { echo "Z:$(sed 's|/|\\|g' <<<"$1")"; }

# Only the system's own DLLs: the C and C++ runtimes are linked in.
for exe in "$build_dir"/cli/quorvel-check.exe "$build_dir"/app/quorvel.exe; do
    [[ -e "$exe" ]] || continue
    imports=$("$objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
    others=$(grep -vxE 'kernel32\.dll|msvcrt\.dll|user32\.dll|gdi32\.dll|shell32\.dll|advapi32\.dll|comctl32\.dll|comdlg32\.dll|ole32\.dll|shlwapi\.dll|ws2_32\.dll' <<<"$imports" || true)
    [[ -z "$others" ]] || fail "$(basename "$exe") needs DLLs beside it: $others"
done

(cd "$build_dir" && cpack -G "ZIP;NSIS" -B "$work/packages" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
zip=$(ls "$work"/packages/*.zip)
installer=$(ls "$work"/packages/*.exe)

expected=(quorvel-check.exe readme.html LICENSE.txt LICENSE-uchardet.txt README.txt)
window=false
if [[ -e "$build_dir"/app/quorvel.exe ]]; then
    window=true
    expected+=(quorvel.exe)
fi
listing=$(unzip -Z1 "$zip")
echo "$(basename "$zip"):"
sed 's/^/  /' <<<"$listing"
for file in "${expected[@]}"; do
    grep -qE "^[^/]+/$file\$" <<<"$listing" || fail "not in the zip: $file"
done
# The read-me describes every program the zip holds.
readme=$(unzip -p "$zip" '*/README.txt')
for file in "${expected[@]}"; do
    [[ $file != *.exe ]] || grep -qF "$file is" <<<"$readme" || fail "README.txt does not describe $file"
done

# The program .txt files open with: the key's default value. A key without one (made by Open with in a fresh
# prefix that had no .txt key) opens them as no key at all does.
txt_default() {
    "${emulator[@]}" reg query 'HKCR\.txt' /ve 2>/dev/null | tr -d '\r' | grep -i 'REG_SZ' |
        grep -v '(value not set)' || true
}
txt_before=$(txt_default)

# The installer, silently, into a folder with letters outside ASCII in its name. (A space would need the
# unquoted /D=C:\Program Files\X that a Windows command prompt passes; Wine quotes an argument with spaces.)
target="$work/Programme/Quorvel-Ünï"
if "${emulator[@]}" reg query "${registry_keys[2]}" >/dev/null 2>&1; then
    forget_installation
fi
installed=true
"${emulator[@]}" "$installer" /S "/D=$(windows_path "$target")" || fail "the installer failed"
echo "$(basename "$installer") installed:"
(cd "$target" && find . -type f | sort | sed 's|^\./|  |')
for file in "${expected[@]}" Uninstall.exe; do
    [[ -f "$target/$file" ]] || fail "not installed: $file"
done
[[ -f "$start_menu/Quorvel Help.lnk" ]] || fail "no Start menu entry for the help page"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvel'
"${emulator[@]}" reg query "$uninstall_key" >/dev/null 2>&1 || fail "the installer wrote no uninstall entry"
# What Apps & features shows of the entry: each value as reg prints it ("    NAME    TYPE    DATA").
entry_value() {
    "${emulator[@]}" reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *$1 \{1,\}REG_[A-Z_]* \{1,\}//p"
}
# The folder's name as reg prints it is in the console's code page: its ASCII beginning is compared.
location=$(entry_value InstallLocation)
LC_ALL=C grep -qxE "$(windows_path "$work" | sed 's/[\\.]/\\&/g')\\\\Programme\\\\Quorvel-[^\\]+" <<<"$location" ||
    fail "InstallLocation: $location"
icon=$(entry_value DisplayIcon)
[[ $icon == "$location\quorvel.exe" || $icon == "$location\quorvel-check.exe" ]] ||
    fail "DisplayIcon is not one of the programs: $icon"
[[ -n $(entry_value Publisher) ]] || fail "the uninstall entry names no publisher"
[[ $(entry_value DisplayVersion) =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "DisplayVersion: $(entry_value DisplayVersion)"
[[ -n $(entry_value URLInfoAbout) ]] || fail "the uninstall entry has no URLInfoAbout"
# The size in KiB, near what the folder holds.
size=$(($(entry_value EstimatedSize)))
actual=$(du -sk "$target" | cut -f1)
((size > 0 && size * 2 >= actual && size <= actual * 2)) || fail "EstimatedSize $size KiB for $actual KiB installed"
if $window; then
    [[ -f "$start_menu/Quorvel.lnk" ]] || fail "no Start menu entry for the window"
    command=$("${emulator[@]}" reg query "$app_key\shell\open\command" /ve 2>/dev/null | tr -d '\r')
    # The folder's name as reg prints it is in the console's code page; the quoting is what matters.
    LC_ALL=C grep -qE 'REG_SZ +"Z:[^"]*\\quorvel\.exe" "%1"$' <<<"$command" || fail "Open with runs: $command"
    "${emulator[@]}" reg query "$app_key\SupportedTypes" /v .txt >/dev/null 2>&1 || fail "no supported type .txt"
    "${emulator[@]}" reg query "$open_with_key" >/dev/null 2>&1 || fail ".txt does not list Quorvel under Open with"
    [[ $(txt_default) == "$txt_before" ]] || fail "the installer changed what opens .txt files: $(txt_default)"
fi

printf '"1" "Chat"\r\n{\r\n\t"1" "Hi" "say hi"\r\n' >"$work/commandmenu.txt"
set +e
report=$("${emulator[@]}" "$target/quorvel-check.exe" -f gcc "$(windows_path "$work/commandmenu.txt")")
status=$?
set -e
[[ $status -eq 1 ]] || fail "installed quorvel-check: exit status $status"
grep -q 'commandmenu.txt:2:1: error: .*\[QV202\]' <<<"$report" || fail "installed quorvel-check: $report"

# The uninstaller copies itself away and returns at once; it is done when nothing of Quorvel is left.
leftovers() {
    [[ -e "$target" ]] && echo "the folder $target"
    [[ -e "$start_menu" ]] && echo "the Start menu entries"
    for key in "${registry_keys[@]}"; do
        "${emulator[@]}" reg query "$key" >/dev/null 2>&1 && echo "the registry key $key"
    done
    true
}
"${emulator[@]}" "$target/Uninstall.exe" /S || fail "the uninstaller failed"
for _ in $(seq 60); do
    left=$(leftovers)
    [[ -z "$left" ]] && break
    sleep 0.5
done
[[ -z "$left" ]] || fail "the uninstaller left behind: $left"
installed=false
[[ $(txt_default) == "$txt_before" ]] || fail "the uninstaller changed what opens .txt files: $(txt_default)"
echo "zip and installer: ok"
