#!/usr/bin/env bash
# Runs every example of a Markdown file against the programs built, and compares what they print with what
# the file shows. An example is a ```console block: each `$ ` line a command, run by bash in a temporary
# folder of the block's own, and the lines after it, up to the next command, what it must print (standard
# output and standard error as a terminal shows them; CR LF and LF line breaks alike). `$ cat FILE` of a file
# the block has not made yet shows the file the next commands read: its lines are written to FILE.
#
#   check_readme_examples.sh README.md BIN_DIR...     # BIN_DIRs go first on PATH
set -euo pipefail
readme=$1
shift
bin_path=""
for dir in "$@"; do
    bin_path+="$dir:"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-readme.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Block N's K-th command goes to N/cmd.K, what it prints to N/out.K.
awk -v dir="$work" '
    /^```/ {
        if (inBlock) { inBlock = 0; next }
        if ($0 == "```console") { inBlock = 1; block++; step = 0; system("mkdir -p \"" dir "/" block "\"") }
        next
    }
    !inBlock { next }
    /^\$ / {
        step++
        out = dir "/" block "/out." step
        printf "%s\n", substr($0, 3) > (dir "/" block "/cmd." step)
        printf "" > out
        next
    }
    step > 0 { print >> out }
' "$readme"

status=0
blocks=0
for block in $(cd "$work" && ls | sort -n); do
    blocks=$((blocks + 1))
    folder="$work/run.$block"
    mkdir "$folder"
    step=1
    while [[ -f $work/$block/cmd.$step ]]; do
        command=$(<"$work/$block/cmd.$step")
        expected=$(<"$work/$block/out.$step")
        if [[ $command =~ ^cat\ ([^ ]+)$ && ! -e $folder/${BASH_REMATCH[1]} ]]; then
            cp "$work/$block/out.$step" "$folder/${BASH_REMATCH[1]}"
        else
            actual=$(cd "$folder" && PATH="$bin_path$PATH" bash -c "$command" 2>&1 | tr -d '\r' || true)
            if [[ $actual != "$expected" ]]; then
                echo "README example $block, \$ $command: the output differs (< shown, > printed):"
                diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") | sed -n '2,$p' || true
                status=1
            fi
        fi
        step=$((step + 1))
    done
done

# A fence written otherwise would leave every example unchecked without a word.
if [[ $blocks == 0 ]]; then
    echo "$readme: no \`\`\`console example found"
    exit 1
fi
[[ $status == 0 ]] && echo "$readme: all $blocks examples print what they show"
exit $status
