#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Arguments, keys and the mouse change nothing: the program runs on until its
# window is closed, and then ends with status 0.
. "$(dirname "$0")/../../scripts/lib/e2e.sh"
needs "${X_NEEDS[@]}" "${WINDOW_NEEDS[@]}" "${CLOSE_NEEDS[@]}"

start_xvfb "$WORK" || fail "no X server"
start_program -- --quit -q 1 /dev/null
wait_for_window
window=$(xdotool search --pid "$PROGRAM_PID" --name '^Quillimore$' | head -n 1)
[ -n "$window" ] || fail "xdotool cannot find the window"
# The middle, a corner and near the other one.
xdotool mousemove --window "$window" $((GRID_WIDTH / 2)) $((GRID_HEIGHT / 2)) click 1 click 3 \
    mousemove 10 10 mousemove $((GRID_WIDTH - 40)) $((GRID_HEIGHT - 80))
xdotool key --delay 5 Escape q Return space alt+F4 ctrl+c ctrl+q
xdotool type --delay 5 'quit'
for _ in 1 2 3; do
    xdotool mousemove --window "$window" $((RANDOM % GRID_WIDTH)) $((RANDOM % GRID_HEIGHT)) click 1
done
sleep 1
expect_running

"$CLOSE_WINDOW" Quillimore 5 "$PROGRAM_PID" || fail "could not ask the window to close"
wait_program 5
[ "$STATUS" = 0 ] || fail "exit status after the close request: $STATUS"
[ ! -s "$WORK/out" ] || fail "unexpected output: $(cat "$WORK/out")"
echo "input ignored; exit 0 on close"
