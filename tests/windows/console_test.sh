#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The error line on a console: started as from Explorer (a console that
# Windows makes for the program alone, here through start), the program keeps
# its console open after the line until a key is pressed, its title saying
# so, then exits with status 1; started from a command prompt (cmd, which
# shares its console), it ends at once with status 1. With its output
# redirected it ends at once too: that is how every other Windows test runs it.
# shellcheck source=tests/windows/lib.sh
. "$(dirname "$0")/lib.sh"
: "${QUILLIMORE_EXE:?}"

start_wine
title='Quillimore: press a key to close this window'
windows_exe="Z:${QUILLIMORE_EXE//\//\\}"
# Runs the program with no video driver through start (a console of its own
# for what it starts), with the rest of the command line:
#   start_failing ARG ...
start_failing() {
    SDL_VIDEODRIVER=no-such-driver "$WINE" start /wait "$@" >"$WORK/out" 2>"$WORK/err" &
    PROGRAM_PID=$!
}

# Its own console: still there after 3 s, with the line on it.
start_failing /unix "$QUILLIMORE_EXE"
window=
for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1) || true
    [ -z "$window" ] || break
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "ended without waiting for a key: $(cat "$WORK/out")"
    sleep 0.1
done
[ -n "$window" ] || fail "no console window titled \"$title\""
sleep 3
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the console closed without a key"
# The line is on it: something besides the black background, in its top row.
import -window "$window" -crop 600x20+0+0 +repage "$WORK/console.png"
convert "$WORK/console.png" -format %c histogram:info:- | grep -qv '(0,0,0' ||
    fail "nothing written on the console"
# Xvfb has no window manager to give the window the focus.
xdotool windowfocus --sync "$window"
sleep 0.5
xdotool keydown space
sleep 0.2
xdotool keyup space
wait_program 5
[ "$STATUS" = 1 ] || fail "status after the key: $STATUS"
echo "own console: kept open until a key, then status 1"

# A command prompt's console: no waiting.
start_failing cmd /c "$windows_exe"
wait_program 10
[ "$STATUS" = 1 ] || fail "status from a command prompt: $STATUS"
echo "command prompt: status 1 at once"
