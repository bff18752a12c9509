#!/usr/bin/env bash
# Compares what quorvel-check prints on Linux with what quorvel-check.exe prints under Wine, byte for byte,
# in every format and with the exit status: on the real menus (when the shared folder is there) and on
# generated menus with LF and with CR LF line ends.
#   compare-windows.sh LINUX_PROGRAM WINDOWS_PROGRAM WINE_PREFIX [GENERATED_COUNT]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
linux=$(realpath "$1")
windows=$(realpath "$2")
prefix=$(realpath -m "$3")
count=${4:-3000}
corpus="$here/../../shared/corpus/real"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Menus from the pieces that matter to the line rules: quotation marks, braces, comments, slashes, tabs,
# stray words, bytes above 0x7F, lone CRs, NUL, and now and then a 0x1A that ends the input. The seed is
# fixed, so every run compares the same files.
mkdir -p "$work/lf" "$work/crlf"
perl - "$work" "$count" <<'PERL'
use strict;
my ($dir, $count) = @ARGV;
srand(20261217);
my @pieces = ('"', '"1"', ' "Say hello"', ' "say hello"', "\t", ' ', '{', '}', '//', '// comment "x"',
              '/', 'word', 'menu', "\r", "\xe4\xf6", "\0", '""', '"a b c"', '{ "2" "B" }');
for my $i (1 .. $count) {
    my $text = '';
    my $lines = 1 + int(rand(40));
    for (1 .. $lines) {
        my $n = int(rand(7));
        $text .= $pieces[int(rand(@pieces))] for 0 .. $n;
        $text .= "\n";
    }
    $text .= "\x1a\"tail" if rand() < 0.03;
    chop $text if rand() < 0.2;    # a last line without its line break
    (my $crlf = $text) =~ s/\n/\r\n/g;
    my $name = sprintf('m%05d.txt', $i);
    for (['lf', $text], ['crlf', $crlf]) {
        open(my $out, '>:raw', "$dir/$_->[0]/$name") or die;
        print $out $_->[1];
        close $out;
    }
}
PERL

differences=0
# Compares one run of both programs on FILES (names relative to FOLDER), batched so that a Windows
# command line stays well under its 32767 characters.
compare() {
    local folder=$1 label=$2
    shift 2
    local files=("$@") format start before=$differences
    for format in report gcc json; do
        for ((start = 0; start < ${#files[@]}; start += 500)); do
            local batch=("${files[@]:start:500}")
            local linux_status=0 windows_status=0
            (cd "$folder" && "$linux" -f "$format" "${batch[@]}") >"$work/linux.out" || linux_status=$?
            (cd "$folder" && "$here/wine64.sh" "$prefix" "$windows" -f "$format" "${batch[@]}") \
                >"$work/windows.out" || windows_status=$?
            if ! cmp -s "$work/linux.out" "$work/windows.out" || [[ $linux_status -ne $windows_status ]]; then
                echo "DIFFERENT: $label, format $format, files ${batch[0]} to ${batch[-1]}" \
                     "(exit status $linux_status and $windows_status)" >&2
                cmp "$work/linux.out" "$work/windows.out" >&2 || true
                differences=$((differences + 1))
            fi
        done
    done
    if [[ $differences -eq $before ]]; then
        echo "$label: ${#files[@]} files, byte-identical in the formats report, gcc and json"
    fi
}

if [[ -d "$corpus" ]]; then
    mapfile -t real < <(cd "$corpus" && ls -- *.txt)
    compare "$corpus" "real menus" "${real[@]}"
else
    echo "the real menu files are not here ($corpus): compared the generated ones only"
fi
mapfile -t generated < <(cd "$work/lf" && ls)
compare "$work/lf" "generated menus, LF" "${generated[@]}"
compare "$work/crlf" "generated menus, CR LF" "${generated[@]}"

[[ $differences -eq 0 ]]
