#!/usr/bin/env bash
# Sourced: starts a private Xvfb on a free display, exports DISPLAY and stops the server when the shell
# that sourced it exits.
quorvel_start_xvfb() {
    local display
    for display in $(seq 90 140); do
        [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]] && continue
        Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
        QUORVEL_XVFB_PID=$!
        for _ in $(seq 50); do
            [[ -e /tmp/.X11-unix/X$display ]] && break
            sleep 0.1
        done
        if kill -0 "$QUORVEL_XVFB_PID" 2>/dev/null; then
            export DISPLAY=":$display"
            trap 'kill "$QUORVEL_XVFB_PID" 2>/dev/null' EXIT
            return 0
        fi
    done
    echo "could not start Xvfb" >&2
    return 1
}
