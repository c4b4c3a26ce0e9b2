#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program opens a 640 x 480 window named Quillimore, ignores its
# arguments, keeps running, and ends with status 0 on SIGTERM.
. "$(dirname "$0")/lib.sh"

start_xvfb "$WORK" || fail "no X server"
start_program -- --help -v some-file.txt
wait_for_window
grep -q "Width: $GRID_WIDTH\$" "$WORK/xwininfo" || fail "width: $(cat "$WORK/xwininfo")"
grep -q "Height: $GRID_HEIGHT\$" "$WORK/xwininfo" || fail "height: $(cat "$WORK/xwininfo")"
sleep 1
expect_running

kill -TERM "$PROGRAM_PID"
wait_program 2
[ "$STATUS" = 0 ] || fail "exit status after SIGTERM: $STATUS"
[ ! -s "$WORK/out" ] || fail "unexpected output: $(cat "$WORK/out")"
echo "window $GRID_SIZE, exit 0 on SIGTERM"
