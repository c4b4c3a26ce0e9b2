#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program's console. Started as from Explorer or the Start menu (a console
# that Windows makes for the program alone, here through start):
#   own-console-key    after the error line the console stays open, its title
#                      saying to press a key and when it closes by itself;
#                      a key ends the program with status 1
#   own-console-alone  nobody presses a key (a script's start /wait, a
#                      launcher): status 1 by itself, within the console's
#                      time limit
#   own-console-hidden the program runs: its window is the only one shown,
#                      the console stays out of sight
# Started by a launcher that runs it hidden, with no window anyone can see
# (tests/tools/launch):
#   hidden-error       a console of its own, hidden (CREATE_NEW_CONSOLE,
#                      SW_HIDE): after the error line, status 1 at once
#   no-window-error    a console without a window (CREATE_NO_WINDOW): the same
# Started from a command prompt (cmd, whose console it shares):
#   prompt-error       it ends at once with status 1
#   prompt-runs        the prompt's console stays where it is beside the window
# What is shown is what Windows shows (tests/tools/shown_windows), not what
# the X server maps: Wine 10 on an X server without a window manager leaves
# the console's X window mapped once the program has hidden it.
# With its output redirected it ends at once too: that is how every other
# Windows test runs it.
# shellcheck source=scripts/lib/windows.sh
. "$(dirname "$0")/../../scripts/lib/windows.sh"
: "${QUILLIMORE_EXE:?}" "${SHOWN_WINDOWS:?}" "${LAUNCH:?}"

start_wine
title='Quillimore: press a key to close this window'
# The console's time limit after an error line (sdl/win32/console.h).
hold_seconds=$(sed -n 's/^constexpr unsigned kHoldSeconds = \([0-9]*\);$/\1/p' \
    "$SOURCE_DIR/sdl/win32/console.h")
[ -n "$hold_seconds" ] || fail "no kHoldSeconds in sdl/win32/console.h"
windows_exe="Z:${QUILLIMORE_EXE//\//\\}"
# Runs the program through start (a console of its own for what it starts),
# with the rest of the command line, and the variables NAME=value before it:
#   start_through [NAME=value ...] -- ARG ...
start_through() {
    local settings=()
    while [ "$1" != -- ]; do
        settings+=("$1")
        shift
    done
    shift
    env ${settings[@]+"${settings[@]}"} "$WINE" start /wait "$@" >"$WORK/out" 2>"$WORK/err" &
    PROGRAM_PID=$!
}

# The titles of the top-level windows Windows shows, one a line.
visible_windows() {
    "$WINE" "$SHOWN_WINDOWS" | tr -d '\r' | LC_ALL=C sort
}

# Waits for the console titled "$title (it closes by itself in N s)"; sets
# CONSOLE to its window.
wait_for_console() {
    CONSOLE=
    for _ in $(seq 300); do
        CONSOLE=$(xdotool search --onlyvisible --name "^$title \\(it closes by itself in [0-9]+ s\\)\$" \
            2>/dev/null | head -n 1) || true
        [ -z "$CONSOLE" ] || return 0
        kill -0 "$PROGRAM_PID" 2>/dev/null || fail "ended without showing its console: $(cat "$WORK/out")"
        sleep 0.1
    done
    fail "no console window titled \"$title (it closes by itself in N s)\"; shown: $(visible_windows)"
}

case_own-console-key() {
    start_through SDL_VIDEODRIVER=no-such-driver -- /unix "$QUILLIMORE_EXE"
    wait_for_console
    sleep 3
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the console closed without a key"
    # The line is on it: something besides the black background, in its top row.
    import -window "$CONSOLE" -crop 600x20+0+0 +repage "$WORK/console.png"
    LC_ALL=C convert "$WORK/console.png" -format %c histogram:info:- | grep -qv '(0,0,0' ||
        fail "nothing written on the console"
    # Xvfb has no window manager to give the window the focus.
    xdotool windowfocus --sync "$CONSOLE"
    sleep 0.5
    xdotool keydown space
    sleep 0.2
    xdotool keyup space
    wait_program 5
    [ "$STATUS" = 1 ] || fail "status after the key: $STATUS"
}

case_own-console-alone() {
    start_through SDL_VIDEODRIVER=no-such-driver -- /unix "$QUILLIMORE_EXE"
    wait_for_console
    local shown
    shown=$(date +%s)
    # The title counts down.
    local left
    left=$(xdotool getwindowname "$CONSOLE" | sed 's/.* in \([0-9]*\) s)$/\1/')
    if [ "$left" -gt "$hold_seconds" ] || [ "$left" -le $((hold_seconds - 5)) ]; then
        fail "the title says $left s for a limit of $hold_seconds s"
    fi
    wait_program $((hold_seconds + 10))
    [ "$STATUS" = 1 ] || fail "status with no key pressed, $hold_seconds s on: $STATUS"
    echo "  ended by itself $(($(date +%s) - shown)) s after its console showed"
}

case_own-console-hidden() {
    start_through -- /unix "$QUILLIMORE_EXE"
    wait_for_window
    sleep 1
    local shown
    shown=$(visible_windows)
    [ "$shown" = Quillimore ] || fail "shown besides the program's window: $(grep -vx Quillimore <<<"$shown")"
    "$WORK/close_window" Quillimore 5 || fail "the window did not close"
    wait_program 10
    [ "$STATUS" = 0 ] || fail "status after closing: $STATUS"
}

# Runs the program through the launcher as MODE (hidden or no-window) with no
# video driver: status 1, at once, not after the console's time limit.
launched_error() {
    local STATUS MILLISECONDS
    eval "$(SDL_VIDEODRIVER=no-such-driver "$WINE" "$LAUNCH" "$1" $((hold_seconds + 10)) "$windows_exe" |
        tr -d '\r')"
    [ -n "${MILLISECONDS:-}" ] || fail "the launcher did not run"
    [ -n "$STATUS" ] || fail "still running $((hold_seconds + 10)) s after it was started $1"
    [ "$STATUS" = 1 ] || fail "status started $1: $STATUS"
    [ "$MILLISECONDS" -lt 10000 ] ||
        fail "started $1, it ended $((MILLISECONDS / 1000)) s later: it waited on a console nobody sees"
    echo "  started $1: status 1 after $MILLISECONDS ms"
}

case_hidden-error() {
    launched_error hidden
}

case_no-window-error() {
    launched_error no-window
}

case_prompt-error() {
    start_through SDL_VIDEODRIVER=no-such-driver -- cmd /c "$windows_exe"
    wait_program 10
    [ "$STATUS" = 1 ] || fail "status from a command prompt: $STATUS"
}

case_prompt-runs() {
    start_through -- cmd /c "$windows_exe"
    wait_for_window
    sleep 1
    local shown
    shown=$(visible_windows)
    [ "$(grep -cvx Quillimore <<<"$shown")" = 1 ] || fail "not the prompt's console beside the window: $shown"
    "$WORK/close_window" Quillimore 5 || fail "the window did not close"
    wait_program 10
    [ "$STATUS" = 0 ] || fail "status after closing: $STATUS"
}

for case in ${CONSOLE_CASES:-own-console-key own-console-alone own-console-hidden hidden-error no-window-error prompt-error prompt-runs}; do
    started=$(date +%s)
    "case_$case"
    echo "$case: passed in $(($(date +%s) - started)) s"
done
