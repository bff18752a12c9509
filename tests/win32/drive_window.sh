#!/usr/bin/env bash
# Drives the real quorvel.exe under Wine as a user would, with xdotool on its X window, and reads back what
# it shows through a small Windows program (quorvel_window_probe.exe):
#   drive_window.sh BUILD_DIR SOURCE_DIR CASE EMULATOR...   (EMULATOR: wine64.sh and its Wine prefix)
# Cases: report, long_report, select, about, cancel, help_missing, escape, game_window, link, layout, fit, preview,
# preview_cancelled, keyboard, fix_menu, editor_line. Every wait has a time limit.
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$2
case_name=$3
shift 3
emulator=("$@")
title="Quorvel 1.0 - By Tobbin"
exe="$build/app/quorvel.exe"
probe_exe="$build/tests/win32/quorvel_window_probe.exe"
work=$(mktemp -d)
quorvel_pid=
other_pids=()
cleanup_steps=()
fail() { echo "FAIL: $*" >&2; exit 1; }
windows_path() { echo "Z:$(sed 's|/|\\|g' <<<"$1")"; }
wine_run() { "${emulator[@]}" "$@"; }
probe() { wine_run "$probe_exe" "$@"; }

cleanup() {
    if [[ -n $quorvel_pid ]] && kill -0 "$quorvel_pid" 2>/dev/null; then
        kill "$quorvel_pid" 2>/dev/null || true
        wait "$quorvel_pid" 2>/dev/null || true
    fi
    for step in "${cleanup_steps[@]}"; do
        "$step"
    done
    for pid in "${other_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# An X server of our own when the caller has none (./test starts one for every test).
if [[ -z ${DISPLAY:-} ]]; then
    source "$source_dir/scripts/xvfb.sh"
    quorvel_start_xvfb
fi
command -v xdotool >/dev/null || fail "xdotool is not installed"

# Starts quorvel.exe in folder $1 with the further arguments, and waits for its window.
start_quorvel() {
    local folder=$1
    shift
    (cd "$folder" && exec "${emulator[@]}" "$exe" "$@") >"$work/quorvel.log" 2>&1 &
    quorvel_pid=$!
    probe wait "$title" 60 || fail "the window did not open"
}

# Gives the keyboard focus to the X window of the top-level Windows window titled $1, and waits until Wine
# has made that window the foreground one, so that no key goes to the window before it.
focus() {
    local window
    for _ in $(seq 5); do
        for _ in $(seq 100); do
            window=$(xdotool search --onlyvisible --limit 1 --name "^$1\$" || true)
            [[ -n $window ]] && xdotool windowfocus "$window" 2>/dev/null && break
            sleep 0.1
        done
        probe active "$1" 5 && return 0
    done
    fail "the window titled $1 does not take the keyboard focus"
}

# One key at a time: a menu takes a moment to open before it hears the next key.
keys() {
    local key
    for key in "$@"; do
        xdotool key --clearmodifiers "$key"
        sleep 0.3
    done
}

# Waits until the report box's first line matches the grep pattern $1, and writes the box's text, byte for
# byte, to standard output.
report_text() {
    for _ in $(seq 100); do
        probe text "$title" 1000 >"$work/box"
        if head -n1 "$work/box" | grep -q "$1"; then
            cat "$work/box"
            return 0
        fi
        sleep 0.2
    done
    cat "$work/box" >&2
    fail "the report box never showed $1"
}

wait_for_end() {
    local seconds=$1
    for _ in $(seq $((seconds * 10))); do
        kill -0 "$quorvel_pid" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}

# The report of quorvel-check.exe for the menu in folder $1, named as the window names it.
expected_report() {
    (cd "$1" && wine_run "$build/cli/quorvel-check.exe" "${@:2}") || true
}

# Waits until the clipboard holds the bytes of file $1 (a large copy takes the window a moment).
wait_for_clipboard() {
    for _ in $(seq 50); do
        probe clipboard - >"$work/copied" 2>/dev/null || true
        cmp -s "$1" "$work/copied" && return 0
        sleep 0.3
    done
    diff <(cat -A "$1" | head -20) <(cat -A "$work/copied" | head -20) >&2 || true
    fail "the copy ($(wc -c <"$work/copied") bytes) is not the report ($(wc -c <"$1") bytes)"
}

# Waits until the visible top-level window titled $1 is shown ($2 = 1) or hidden ($2 = 0).
wait_visible() {
    for _ in $(seq 100); do
        if xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; then
            [[ $2 == 1 ]] && return 0
        else
            [[ $2 == 0 ]] && return 0
        fi
        sleep 0.2
    done
    return 1
}

# Waits until control $2 of the window titled $1 holds the text $3.
wait_text() {
    local text=
    for _ in $(seq 100); do
        text=$(probe text "$1" "$2" 2>/dev/null || true)
        [[ $text == "$3" ]] && return 0
        sleep 0.2
    done
    fail "control $2 of '$1' holds '$text', not '$3'"
}

# Points at the middle of control $2 of the window titled $1, and clicks it when $3 is "click".
point_at() {
    local left top right bottom
    read -r left top right bottom < <(probe rect "$1" "$2")
    # Two moves: a pointer that already stood there would tell the window nothing.
    xdotool mousemove $((left + 2)) $((top + 2))
    sleep 0.1
    xdotool mousemove $(((left + right) / 2)) $(((top + bottom) / 2))
    if [[ ${3:-} == click ]]; then
        sleep 0.2
        xdotool click 1
    fi
}

broken_menu() {
    printf '"1" "Chat"\r\n{\r\n\t"1" "Hi" "say hi\r\n' >"$1"
}

case $case_name in
report)
    # Enter in a folder with a broken menu shows the checker's report, a no-break space in it as a mark;
    # Ctrl+A, Ctrl+C copies the report itself, byte for byte.
    mkdir "$work/pack"
    printf '"1" "Chat"\r\n{\r\n\t"1" "Hi\xC2\xA0there" "say hi\r\n' >"$work/pack/commandmenu.txt"
    start_quorvel "$work/pack"
    intro=$(probe text "$title" 1000)
    [[ $intro == 'Click "Start Check" to begin checking Commandmenu.txt.'* ]] || fail "introduction: $intro"
    focus "$title"
    keys Return
    report_text '^Checking' >"$work/shown"
    expected_report "$work/pack" >"$work/expected"
    grep -q $'\xC2\xA0' "$work/expected" || fail "the checker's report lost the no-break space"
    sed 's/\xC2\xA0/<NBSP>/g' "$work/expected" >"$work/expected-shown"
    cmp "$work/expected-shown" "$work/shown" ||
        { diff <(cat -A "$work/expected-shown") <(cat -A "$work/shown") >&2; fail "the box shows another report"; }
    focus "$title"
    keys Tab ctrl+a ctrl+c
    wait_for_clipboard "$work/expected"
    ;;
verdict)
    # A menu whose lines are clean but which the game crashes on: the box ends with what the game makes of
    # the file, as quorvel-check.exe's report does, and never says "No errors found.".
    mkdir "$work/pack"
    printf 'CUSTOM "1" "Team" "!NOPE"\r\n{\r\n"1" "T" "jointeam 1"\r\n}\r\n' >"$work/pack/commandmenu.txt"
    start_quorvel "$work/pack"
    focus "$title"
    keys Return
    report_text '^Checking' >"$work/shown"
    expected_report "$work/pack" >"$work/expected"
    grep -q '^What the game makes of this file:' "$work/expected" || fail "the checker's report has no game section"
    grep -q 'No errors found' "$work/shown" && fail "the box says No errors found above a game error"
    cmp "$work/expected" "$work/shown" ||
        { diff <(cat -A "$work/expected") <(cat -A "$work/shown") >&2; fail "the box shows another report"; }
    focus "$title"
    keys Tab ctrl+a ctrl+c
    wait_for_clipboard "$work/expected"
    ;;
select)
    # File/Select Menu to Check with a file in another folder, then Enter: that file is checked, by its name.
    mkdir "$work/start" "$work/other folder"
    broken_menu "$work/other folder/menu two.txt"
    start_quorvel "$work/start"
    focus "$title"
    keys F10 Down Down Return
    probe wait "Open" 30 || fail "the Open dialog did not open"
    # The name box: a combo box (cmb13) in the Explorer-style dialog, an edit control (edt1) in the old one.
    name=$(probe text "Open" 1148 2>/dev/null || probe text "Open" 1152 || true)
    [[ $name == "(all files)" ]] || fail "the Open dialog's name box holds '$name'"
    focus "Open"
    keys ctrl+a
    xdotool type --delay 20 "$(windows_path "$work/other folder/menu two.txt")"
    keys Return
    probe gone "Open" 30 || fail "the Open dialog stayed open"
    shown=$(report_text '^New Menu file selected:')
    grep -qF "menu two.txt" <<<"$shown" || fail "selection: $shown"
    focus "$title"
    keys Return
    report_text '^Checking menu two.txt' >"$work/shown"
    expected_report "$work/other folder" "menu two.txt" >"$work/expected"
    cmp "$work/expected" "$work/shown" || { diff <(cat -A "$work/expected") <(cat -A "$work/shown") >&2; fail "reports differ"; }
    # Notepad opens the file, its path with spaces one argument: from the button with the full path, from
    # File/Open in Notepad with the bare name in the folder that the selection made current.
    notepad="menu two.txt - Notepad"
    close_notepad() { probe close "$notepad" >/dev/null 2>&1 || true; }
    cleanup_steps+=(close_notepad)
    for open in "Tab Tab space" "F10 Down Down Down Return"; do
        focus "$title"
        # shellcheck disable=SC2086
        keys $open
        probe wait "$notepad" 30 || fail "Notepad did not open the menu after $open"
        close_notepad
        probe gone "$notepad" 20 || fail "Notepad did not close"
    done
    ;;
editor_line)
    # A double-click on a finding's line starts the editor at that line: Notepad++, as the user's App Paths
    # names it (a recording program under its name), gets -nN and the menu's path, each its own argument.
    mkdir "$work/pack" "$work/bin"
    broken_menu "$work/pack/commandmenu.txt"
    cp "$build/tests/platform/quorvel_record_args.exe" "$work/bin/notepad++.exe"
    app_path='HKCU\Software\Microsoft\Windows\CurrentVersion\App Paths\notepad++.exe'
    forget_app_path() { wine_run reg delete "$app_path" /f >/dev/null 2>&1 || true; }
    cleanup_steps+=(forget_app_path)
    wine_run reg add "$app_path" /ve /d "$(windows_path "$work/bin/notepad++.exe")" /f >/dev/null
    export QUORVEL_RECORD_FILE
    QUORVEL_RECORD_FILE=$(windows_path "$work/record")
    start_quorvel "$work/pack"
    focus "$title"
    keys Return
    report_text '^Checking' >"$work/shown"
    line=$(grep -n '^Line 3 >>>:' "$work/shown" | cut -d: -f1)
    [[ -n $line ]] || fail "the report has no block for line 3"
    read -r x y < <(probe linepoint "$title" 1000 $((line - 1)))
    xdotool mousemove "$x" "$y"
    sleep 0.2
    xdotool click --repeat 2 --delay 80 1
    for _ in $(seq 100); do
        [[ -s $work/record ]] && break
        sleep 0.1
    done
    [[ -s $work/record ]] || fail "the double-click started no editor"
    # Forgotten while this Wine session runs: a step at the exit may race the session's own end.
    forget_app_path
    mapfile -d '' arguments <"$work/record"
    [[ ${#arguments[@]} -eq 3 && ${arguments[1]} == -n3 &&
        ${arguments[2]} == commandmenu.txt ]] ||
        fail "the editor was started with: ${arguments[*]}"
    ;;
about)
    # The About box from the Help menu and from the system menu, each over the main window.
    start_quorvel "$work"
    # F10 reaches the menu bar; the system menu's last item is the About item.
    for open in "F10 Right Right Right Right Down Return" "alt+space Up Return"; do
        focus "$title"
        # shellcheck disable=SC2086
        keys $open
        probe wait "About Quorvel 1.0" 20 || fail "no About box after $open"
        [[ $(probe owner "About Quorvel 1.0") == "$title" ]] || fail "the About box is not owned by the window"
        focus "About Quorvel 1.0"
        keys Return
        probe gone "About Quorvel 1.0" 20 || fail "the About box did not close"
    done
    kill -0 "$quorvel_pid" 2>/dev/null || fail "the window ended with the About box"
    ;;
long_report)
    # A report of a hundred thousand blocks: the box takes its first two MiB, far past an edit control's
    # default limit, and says that it goes on; Ctrl+A, Ctrl+C still copies all of it.
    mkdir "$work/long"
    head -n 100000 < <(yes '"1" "Hi" "say hi') >"$work/long/commandmenu.txt"
    start_quorvel "$work/long"
    focus "$title"
    keys Return
    report_text '^Checking' >"$work/shown"
    tail -c 200 "$work/shown" | grep -q 'bytes are shown. Ctrl+A and Ctrl+C in this box copy all of it' ||
        fail "the box does not say that the report goes on: $(tail -c 200 "$work/shown")"
    shown_bytes=$(wc -c <"$work/shown")
    [[ $shown_bytes -gt 2000000 ]] || fail "the box holds only $shown_bytes bytes"
    expected_report "$work/long" >"$work/expected"
    [[ $(grep -c '^ERROR' "$work/expected") -eq 100000 ]] || fail "the checker did not report 100000 blocks"
    focus "$title"
    keys Tab ctrl+a ctrl+c
    wait_for_clipboard "$work/expected"
    ;;
cancel)
    # A check that goes on and on (a named pipe fed without end) shows its progress; Escape cancels the
    # check, whose report says so, and leaves the window open.
    mkdir "$work/pipe"
    mkfifo "$work/pipe/commandmenu.txt"
    yes '"1" "Hi" "say hi"' >"$work/pipe/commandmenu.txt" 2>/dev/null &
    other_pids+=($!)
    start_quorvel "$work/pipe"
    focus "$title"
    keys Return
    for _ in $(seq 100); do
        progress=$(probe text "$title" 1011 || true)
        [[ $progress == "Checking commandmenu.txt:"*" bytes read" ]] && break
        sleep 0.2
    done
    [[ $progress == "Checking commandmenu.txt:"*" bytes read" ]] || fail "no progress shown: $progress"
    focus "$title"
    keys Escape
    for _ in $(seq 100); do
        report=$(probe text "$title" 1000)
        [[ $report == *"Check cancelled after "*" bytes: the rest of the file was not checked." ]] && break
        sleep 0.2
    done
    [[ $report == "Checking commandmenu.txt . . ."*"Check cancelled after "* ]] || fail "report: ${report:0:300}"
    sleep 1
    kill -0 "$quorvel_pid" 2>/dev/null || fail "Escape during a check ended the program"
    ;;
help_missing)
    # F1 with no help page anywhere: an error box says that Quorvel's help page is not installed and where it
    # was looked for (beside a copy of the program, in a folder without a pack's page), and no browser starts.
    mkdir "$work/bin" "$work/pack"
    cp "$exe" "$work/bin/quorvel.exe"
    exe="$work/bin/quorvel.exe"
    start_quorvel "$work/pack"
    focus "$title"
    keys F1
    probe wait Quorvel 30 || fail "F1 showed no error box"
    # 65535: the text of a message box.
    said=$(probe text Quorvel 65535)
    for part in "help page is not installed" "$(windows_path "$work/pack/readme.html")" \
        "$(windows_path "$work/bin/readme.html")"; do
        grep -qiF "$part" <<<"$said" || fail "the error box does not name '$part': $said"
    done
    focus Quorvel
    keys Return
    probe gone Quorvel 20 || fail "the error box did not close"
    kill -0 "$quorvel_pid" 2>/dev/null || fail "the window ended with the error box"
    ;;
escape)
    start_quorvel "$work"
    focus "$title"
    keys Escape
    wait_for_end 20 || fail "Escape did not close the window"
    ;;
game_window)
    # The game's window ends the program within about a second; a title that only begins the same does not.
    start_quorvel "$work"
    test_window="$build/tests/platform/quorvel_test_window.exe"
    "${emulator[@]}" "$test_window" "Counter-Strike 1.6" >/dev/null 2>&1 &
    other_pids+=($!)
    probe wait "Counter-Strike 1.6" 30 || fail "the test window did not open"
    sleep 3
    kill -0 "$quorvel_pid" 2>/dev/null || fail "a window titled 'Counter-Strike 1.6' ended the program"
    # The watch looks once a second, so the window closes within about a second of the game's; a loaded
    # machine slows Wine's timers, so the test allows five and prints what it took.
    "${emulator[@]}" "$test_window" "COUNTER-STRIKE" >/dev/null 2>&1 &
    other_pids+=($!)
    took=$(probe closes "$title" "COUNTER-STRIKE" 5) || fail "the window is still open ${took}s after the game's"
    echo "the window closed ${took}s after the game's window appeared"
    wait_for_end 10 || fail "the program did not end after its window closed"
    ;;
link)
    # The link label in its colours; a click opens its address through the command registered for .htm
    # pages when the shell has no handler for it (.html here has no open command), then shows the visited
    # colour.
    registry_keys=('HKCR\.html' 'HKCR\.htm' 'HKCR\Quorvel.NoHandler' 'HKCR\Quorvel.TestPage')
    for key in "${registry_keys[@]}"; do
        if wine_run reg query "$key" >/dev/null 2>&1; then
            wine_run reg export "$key" "$(windows_path "$work/saved-${key#HKCR\\}.reg")" /y >/dev/null 2>&1
        fi
    done
    restore_registry() {
        for key in "${registry_keys[@]}"; do
            wine_run reg delete "$key" /f >/dev/null 2>&1 || true
            saved="$work/saved-${key#HKCR\\}.reg"
            [[ -f $saved ]] && wine_run reg import "$(windows_path "$saved")" >/dev/null 2>&1
        done
        return 0
    }
    cleanup_steps+=(restore_registry)
    recorder=$(windows_path "$build/tests/platform/quorvel_record_args.exe")
    wine_run reg add 'HKCR\.html' /ve /d Quorvel.NoHandler /f >/dev/null
    wine_run reg add 'HKCR\Quorvel.NoHandler' /ve /d "No handler" /f >/dev/null
    wine_run reg add 'HKCR\.htm' /ve /d Quorvel.TestPage /f >/dev/null
    wine_run reg add 'HKCR\Quorvel.TestPage\shell\open\command' /ve /d "\"$recorder\" \"%1\"" /f >/dev/null
    export QUORVEL_RECORD_FILE
    QUORVEL_RECORD_FILE=$(windows_path "$work/record")
    start_quorvel "$work"

    read -r left top right bottom < <(probe rect "$title" 1006)
    report_box=($(probe rect "$title" 1000))
    # Pixels of the label's caption in exactly `colour`.
    pixels_in() {
        import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" -depth 8 txt:- |
            grep -ci "$1" || true
    }
    wait_for_colour() {
        for _ in $(seq 50); do
            [[ $(pixels_in "$1") -gt 20 ]] && return 0
            sleep 0.2
        done
        fail "the link label is not drawn in $1 ($2)"
    }
    wait_for_colour '#0000EE' "link"
    xdotool mousemove $(((left + right) / 2)) $(((top + bottom) / 2))
    wait_for_colour '#FF0000' "hover"
    xdotool click 1
    for _ in $(seq 100); do
        [[ -s $work/record ]] && break
        sleep 0.1
    done
    [[ -s $work/record ]] || fail "the click started no browser"
    mapfile -d '' arguments <"$work/record"
    url=${arguments[1]:-}
    [[ ${#arguments[@]} -eq 2 && $url == file:///*/app/readme.html ]] ||
        fail "the browser was started with: ${arguments[*]}"
    # Wine learns where the pointer is only over its own windows: the pointer leaves the label for the
    # report box.
    xdotool mousemove $(((report_box[0] + report_box[2]) / 2)) $(((report_box[1] + report_box[3]) / 2))
    wait_for_colour '#551A8B' "visited"
    ;;
preview_cancelled)
    # A check cancelled (a named pipe fed without end), the Menu Preview runs nothing behind the user's back:
    # it says that the last check was cancelled and offers Check Again, which checks the file to its end.
    mkdir "$work/pipe"
    mkfifo "$work/pipe/commandmenu.txt"
    yes '"1" "Hi" "say hi"' >"$work/pipe/commandmenu.txt" 2>/dev/null &
    feeder=$!
    other_pids+=($feeder)
    start_quorvel "$work/pipe"
    focus "$title"
    keys Return
    for _ in $(seq 100); do
        [[ $(probe text "$title" 1011 || true) == *" bytes read" ]] && break
        sleep 0.2
    done
    focus "$title"
    keys Escape
    for _ in $(seq 100); do
        [[ $(probe text "$title" 1000) == *"Check cancelled after "* ]] && break
        sleep 0.2
    done
    preview="Menu Preview"
    focus "$title"
    keys F10 Right Down Return
    wait_visible "$preview" 1 || fail "View, Menu Preview opened no preview"
    for _ in $(seq 50); do
        summary=$(probe text "$preview" 1101 || true)
        [[ $summary == "The last check of commandmenu.txt was cancelled"* ]] && break
        sleep 0.2
    done
    [[ $summary == "The last check of commandmenu.txt was cancelled"* ]] || fail "summary: $summary"
    [[ $(probe text "$title" 1011 2>/dev/null || true) != *" bytes read" ]] || fail "the preview started a check"
    kill "$feeder" 2>/dev/null || true
    wait "$feeder" 2>/dev/null || true
    rm "$work/pipe/commandmenu.txt"
    printf '"1" "Alpha" "say a"\r\n' >"$work/pipe/commandmenu.txt"
    point_at "$preview" 1107 click
    wait_text "$preview" 2000 "  1  Alpha"
    ;;
preview)
    # The Menu Preview from View and from its button: the top level as the game draws it, a submenu that
    # opens beside its button under the pointer, the command of the button pointed at, and a finding that
    # selects its button and shows its line.
    mkdir "$work/pack"
    printf '"1" "Alpha" "say a"\r\n"2" "Bravo" "say b"\r\n"3" "Chat"\r\n{\r\n\t"1" "Hello" "say hello"\r\n' >"$work/pack/commandmenu.txt"
    printf '\t"*" "Bye" "say bye"\r\n}\r\nTEAM2 "4" "Defuse kit" "buy_defuser"\r\n' >>"$work/pack/commandmenu.txt"
    start_quorvel "$work/pack"
    preview="Menu Preview"
    focus "$title"
    keys F10 Right Down Return
    wait_visible "$preview" 1 || fail "View, Menu Preview opened no preview"
    # Filled by the check the preview started.
    wait_text "$preview" 2000 "  1  Alpha"
    wait_text "$preview" 2002 $'  3  Chat  \u25B8'
    wait_text "$preview" 2005 "  4  Defuse kit   (team 2 only)"
    probe text "$preview" 1101 | grep -q "6 buttons in 2 menus" || fail "summary: $(probe text "$preview" 1101)"
    point_at "$preview" 2002
    wait_text "$preview" 2003 "  1  Hello"
    read -r _ chat_top chat_right _ < <(probe rect "$preview" 2002)
    read -r hello_left hello_top _ _ < <(probe rect "$preview" 2003)
    [[ $hello_left -ge $chat_right && $hello_top -eq $chat_top ]] ||
        fail "the submenu opens at $hello_left,$hello_top, not beside its button ($chat_right,$chat_top)"
    wait_text "$preview" 1103 "Opens a submenu  (line 3)"
    point_at "$preview" 2003
    wait_text "$preview" 1103 "Command: say hello  (line 5)"
    # The first finding: the key * of Bye, inside the submenu.
    read -r list_left list_top _ _ < <(probe rect "$preview" 1104)
    xdotool mousemove $((list_left + 20)) $((list_top + 12))
    sleep 0.1
    xdotool mousemove $((list_left + 30)) $((list_top + 10))
    sleep 0.2
    xdotool click 1
    for _ in $(seq 50); do
        [[ $(probe checked "$preview" 2004 2>/dev/null) == 1 ]] && break
        sleep 0.2
    done
    [[ $(probe checked "$preview" 2004) == 1 ]] || fail "the finding did not select its button"
    wait_text "$preview" 1105 $'Line 6: \t"*" "Bye" "say bye"'
    if [[ -n ${QUORVEL_SCREENSHOT:-} ]]; then
        point_at "$preview" 2002
        sleep 1
        import -window root "$QUORVEL_SCREENSHOT"
    fi
    # Closed, it comes back from the button beside Open Menu in Notepad.
    probe close "$preview"
    wait_visible "$preview" 0 || fail "the preview did not close"
    focus "$title"
    point_at "$title" 1007 click
    wait_visible "$preview" 1 || fail "the Menu Preview button opened no preview"
    ;;
keyboard)
    # Every key of the help page's keyboard table does what its row says, read from the page itself.
    mapfile -t table_keys < <(sed -n '/<h2 id="keyboard">/,/<\/table>/p' "$source_dir/res/readme.html" |
        grep -o '<tr><td>[^<]*</td>' | sed 's/<tr><td>//; s/<\/td>//; s/, or /\n/g; s/, /\n/g')
    [[ ${#table_keys[@]} -ge 10 ]] || fail "the keyboard table names only ${#table_keys[@]} keys"
    running() { [[ -n $quorvel_pid ]] && kill -0 "$quorvel_pid" 2>/dev/null; }
    fresh() {
        running || start_quorvel "$work"
        focus "$title"
        # A window just made takes a moment before its first key.
        sleep 0.5
    }
    expect_focus() {
        local at
        for _ in $(seq 20); do
            at=$(probe focus "$title" || true)
            [[ $at == "$1" ]] && return 0
            sleep 0.2
        done
        fail "after $2 the focus is on $at, not $1"
    }
    # The pop-up menu an Alt key opens: "left height" of its window, then the menu left with Escape.
    declare -A menu_at
    open_menu() {
        fresh
        keys "$1"
        local shown
        for _ in $(seq 20); do
            shown=$(probe menu "$title" || true)
            [[ $shown == *" "* ]] && break
            sleep 0.2
        done
        read -r left top _ bottom <<<"$shown"
        [[ -n ${bottom:-} ]] || fail "$1 opened no menu ($shown)"
        menu_at[$1]="$left $((bottom - top))"
        keys Escape Escape
        [[ $(probe menu "$title" || true) == none ]] || fail "Escape did not leave the menu of $1"
        running || fail "Escape after $1 closed the window"
    }
    for key in "${table_keys[@]}"; do
        key=$(echo "$key" | xargs)
        echo "key: $key"
        case $key in
        Enter)
            fresh
            keys Return
            report_text '^Checking' >/dev/null
            ;;
        Space)
            fresh
            keys Tab Tab Tab
            expect_focus 1007 "three Tabs"
            keys space
            wait_visible "Menu Preview" 1 || fail "Space on Menu Preview opened no preview"
            probe close "Menu Preview"
            wait_visible "Menu Preview" 0 || fail "the preview did not close"
            ;;
        Tab | Shift+Tab)
            # Around the four tab stops, from wherever the focus is.
            fresh
            stops=(1 1000 1003 1007)
            at=$(probe focus "$title")
            for i in "${!stops[@]}"; do [[ ${stops[$i]} == "$at" ]] && index=$i; done
            [[ -n ${index:-} ]] || fail "the focus is on $at, no tab stop"
            step=$([[ $key == Tab ]] && echo 1 || echo 3)
            for _ in 1 2 3 4; do
                keys "${key/Shift/shift}"
                index=$(((index + step) % 4))
                expect_focus "${stops[$index]}" "$key"
            done
            unset index
            ;;
        Escape)
            fresh
            # An Alt key that opens no menu: the Escape after it keeps the window.
            keys alt+x Escape
            sleep 1
            running || fail "Escape after Alt+X closed the window"
            keys Escape
            wait_for_end 20 || fail "Escape did not close the window"
            ;;
        Alt+F4)
            fresh
            keys alt+F4
            wait_for_end 20 || fail "Alt+F4 did not close the window"
            ;;
        F1)
            # The help page beside the program, handed to the shell's explorer.exe, which stays: it is
            # ended here.
            fresh
            page_opener() { pgrep -f "explorer.exe .*$(windows_path "$build/app/readme.html" | sed 's/\\/\\\\/g')" || true; }
            before=$(page_opener)
            keys F1
            opened=
            for _ in $(seq 100); do
                opened=$(comm -13 <(sort <<<"$before") <(page_opener | sort) | head -n1)
                [[ -n $opened ]] && break
                sleep 0.1
            done
            [[ -n $opened ]] || fail "F1 opened no help page"
            kill "$opened" 2>/dev/null || true
            ;;
        Alt+[A-Z])
            open_menu "alt+${key#Alt+}"
            ;;
        F10 | "Alt alone")
            fresh
            [[ $key == F10 ]] && keys F10 || keys alt
            [[ $(probe menu "$title" || true) == bar ]] || fail "$key did not reach the menu bar"
            keys Escape
            sleep 0.5
            running || fail "Escape on the menu bar closed the window"
            ;;
        *)
            fail "the table names a key this test does not know: $key"
            ;;
        esac
    done
    # The menus open left to right, File, View, Encoding, Help; the item counts tell them apart (4, 1, 9
    # and a separator, 2).
    read -r f_left f_height <<<"${menu_at[alt+F]}"
    read -r v_left v_height <<<"${menu_at[alt+V]}"
    read -r e_left e_height <<<"${menu_at[alt+E]}"
    read -r h_left h_height <<<"${menu_at[alt+H]}"
    [[ $f_left -lt $v_left && $v_left -lt $e_left && $e_left -lt $h_left ]] ||
        fail "the menus open at $f_left, $v_left, $e_left, $h_left"
    [[ $e_height -gt $f_height && $f_height -gt $h_height && $h_height -gt $v_height ]] ||
        fail "the menus are $f_height, $v_height, $e_height, $h_height high"
    ;;
fix_menu)
    # File/Fix Menu... lists the changes before and after; Cancel writes nothing, OK writes the fixed text,
    # keeps the old one as commandmenu.txt.bak and checks again.
    mkdir "$work/pack"
    broken_menu "$work/pack/commandmenu.txt"
    cp "$work/pack/commandmenu.txt" "$work/old"
    start_quorvel "$work/pack"
    for answer in Escape Return; do
        focus "$title"
        keys F10 Down Down Down Down Return
        probe wait "Fix Menu" 30 || fail "File/Fix Menu... showed no box"
        said=$(probe text "Fix Menu" 65535 | tr -d '\r')
        for line in "2 fixes for commandmenu.txt. Write them? The old text is kept as commandmenu.txt.bak." \
            $'    before: \t"1" "Hi" "say hi' $'    after:  \t"1" "Hi" "say hi"' '    after:  }'; do
            grep -qxF -- "$line" <<<"$said" || fail "the Fix Menu box has no line '$line': $said"
        done
        for fix in "Close the quotation mark" "Add the missing }"; do
            grep -qF -- "$fix" <<<"$said" || fail "the Fix Menu box does not say '$fix': $said"
        done
        focus "Fix Menu"
        keys "$answer"
        probe gone "Fix Menu" 20 || fail "the Fix Menu box did not close after $answer"
        if [[ $answer == Escape ]]; then
            sleep 1
            cmp -s "$work/old" "$work/pack/commandmenu.txt" || fail "Cancel changed the menu"
            [[ ! -e $work/pack/commandmenu.txt.bak ]] || fail "Cancel wrote a backup"
        fi
    done
    for _ in $(seq 50); do
        report_text '^Checking' | grep -q 'No errors found' && break
        sleep 0.2
    done
    grep -q 'No errors found' "$work/box" || fail "the check after the fixes: $(cat "$work/box")"
    printf '"1" "Chat"\r\n{\r\n\t"1" "Hi" "say hi"\r\n}\r\n' >"$work/fixed"
    cmp "$work/fixed" "$work/pack/commandmenu.txt" ||
        fail "the menu now holds: $(cat -A "$work/pack/commandmenu.txt")"
    cmp "$work/old" "$work/pack/commandmenu.txt.bak" || fail "the backup is not the old text"
    ;;
layout)
    # The controls sit where the template puts them, converted by the dialog's own font.
    start_quorvel "$work"
    probe layout "$title" "$(windows_path "$exe")" || fail "the layout differs from the template"
    ;;
fit)
    # At 300% on this screen the template is larger than the screen: the window is laid out in a smaller font,
    # whole on the work area, its controls where the template puts them in that font's dialog units.
    dpi_key='HKCU\Control Panel\Desktop'
    # A fresh prefix has no LogPixels value: the query fails, and nothing is to be restored.
    previous_dpi=$({ wine_run reg query "$dpi_key" /v LogPixels 2>/dev/null || true; } | tr -d '\r' |
        sed -n 's/.*REG_DWORD *//p')
    restore_dpi() {
        if [[ -n $previous_dpi ]]; then
            wine_run reg add "$dpi_key" /v LogPixels /t REG_DWORD /d "$((previous_dpi))" /f >/dev/null
        else
            wine_run reg delete "$dpi_key" /v LogPixels /f >/dev/null 2>&1 || true
        fi
    }
    cleanup_steps+=(restore_dpi)
    wine_run reg add "$dpi_key" /v LogPixels /t REG_DWORD /d 288 /f >/dev/null
    start_quorvel "$work"
    read -r left top right bottom work_left work_top work_right work_bottom < <(probe frame "$title")
    echo "window $left,$top - $right,$bottom on the work area $work_left,$work_top - $work_right,$work_bottom"
    ((left >= work_left && top >= work_top && right <= work_right && bottom <= work_bottom)) ||
        fail "the window is not whole on the work area"
    probe layout "$title" "$(windows_path "$exe")" fitted || fail "the layout differs from the template"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "$case_name: ok"
