#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program opens a grid-sized window named Quillimore, which cannot be
# resized (its minimum and maximum size are its size) and has the window
# manager's frame (no Motif hint takes the decorations away); it ignores its
# arguments, keeps running, and ends with status 0 on SIGTERM.
. "$(dirname "$0")/../../scripts/lib/e2e.sh"
needs "${X_NEEDS[@]}" "${WINDOW_NEEDS[@]}" xprop:x11-utils

start_xvfb "$WORK" || fail "no X server"
start_program -- --help -v some-file.txt
wait_for_window
grep -q "Width: $GRID_WIDTH\$" "$WORK/xwininfo" || fail "width: $(cat "$WORK/xwininfo")"
grep -q "Height: $GRID_HEIGHT\$" "$WORK/xwininfo" || fail "height: $(cat "$WORK/xwininfo")"
xprop -name Quillimore WM_NORMAL_HINTS _MOTIF_WM_HINTS >"$WORK/xprop"
for bound in minimum maximum; do
    grep -q "program specified $bound size: $GRID_WIDTH by $GRID_HEIGHT\$" "$WORK/xprop" ||
        fail "resizable: $(cat "$WORK/xprop")"
done
# Flags, functions, decorations, ...: decorations are taken away when the
# flags ask for them (2) and they are 0.
if grep -q '^_MOTIF_WM_HINTS(' "$WORK/xprop"; then
    read -r flags _ decorations _ < <(sed -n 's/^_MOTIF_WM_HINTS([^)]*) = //p' "$WORK/xprop" | tr -d ,)
    [ $((flags & 2)) = 0 ] || [ "$decorations" != 0 ] || fail "no frame: $(cat "$WORK/xprop")"
fi
sleep 1
expect_running

kill -TERM "$PROGRAM_PID"
wait_program 2
[ "$STATUS" = 0 ] || fail "exit status after SIGTERM: $STATUS"
[ ! -s "$WORK/out" ] || fail "unexpected output: $(cat "$WORK/out")"
echo "window $GRID_SIZE, exit 0 on SIGTERM"
