#!/usr/bin/env bash
# Whether the tests left the user's home folder as they found it, where programs most often write behind
# one's back: desktop entries, menus, icons and file types (what Wine's menu builder would write for a
# test prefix), and Wine's own default prefix.
#   home_folders.sh save SNAPSHOT    lists those folders into SNAPSHOT
#   home_folders.sh check SNAPSHOT   fails, naming each, when a file there is new or changed since
set -euo pipefail
[[ $# -eq 2 && ($1 == save || $1 == check) ]] || { echo "usage: home_folders.sh save|check SNAPSHOT" >&2; exit 2; }
data=${XDG_DATA_HOME:-$HOME/.local/share}
config=${XDG_CONFIG_HOME:-$HOME/.config}
folders=("$data/applications" "$data/icons" "$data/desktop-directories" "$data/mime" "$config/menus"
         "$HOME/.wine")

listing() {
    local folder
    for folder in "${folders[@]}"; do
        if [[ -e $folder ]]; then
            find "$folder" -printf '%p\t%s\t%T@\n'
        fi
    done | LC_ALL=C sort
}

if [[ $1 == save ]]; then
    listing >"$2"
    exit 0
fi
[[ -f $2 ]] || { echo "home_folders.sh: no snapshot $2" >&2; exit 2; }
# Lines only in the new listing: files that appeared, or whose size or time changed.
changed=$(LC_ALL=C comm -13 "$2" <(listing) | cut -f1)
rm -f "$2"
if [[ -n $changed ]]; then
    echo "FAIL: the tests wrote into the home folder:" >&2
    sed 's/^/  /' <<<"$changed" >&2
    exit 1
fi
echo "the home folder's desktop entries, menus, icons, file types and Wine prefix are as before"
