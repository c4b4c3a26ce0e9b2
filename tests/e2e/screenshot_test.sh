#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A screenshot of the running program: the grid's size, nearly all opaque black,
# and every other pixel in one of the ants' colours. The probe fixes the
# clock, so the colours are known.
. "$(dirname "$0")/../../scripts/lib/e2e.sh"
. "$(dirname "$0")/../../scripts/lib/picture.sh"
needs "${X_NEEDS[@]}" "${WINDOW_NEEDS[@]}" "${PICTURE_NEEDS[@]}" import:imagemagick "${CLOSE_NEEDS[@]}"

seed=1766000000
start_xvfb "$WORK" || fail "no X server"
start_program LD_PRELOAD="$QUILLIMORE_PROBE" QUILLIMORE_PROBE_TIME=$seed QUILLIMORE_PROBE_LOG="$WORK/calls"
wait_for_window
sleep 2
x=$(sed -n 's/.*Absolute upper-left X: *//p' "$WORK/xwininfo")
y=$(sed -n 's/.*Absolute upper-left Y: *//p' "$WORK/xwininfo")
import -window root -crop "$GRID_SIZE+$x+$y" +repage "$WORK/shot.png"
"$CLOSE_WINDOW" Quillimore 5 "$PROGRAM_PID"
wait_program 5
[ "$STATUS" = 0 ] || fail "exit status: $STATUS"

check_ant_picture "$WORK/shot.png" $seed
echo "$GRID_SIZE after $(sed -n 's/^presents //p' "$WORK/calls") frames: $PICTURE"
