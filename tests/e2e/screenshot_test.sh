#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A screenshot of the running program: 640 x 480, nearly all opaque black,
# and every other pixel in one of the ten ants' colours. The probe fixes the
# clock, so the colours are known.
. "$(dirname "$0")/lib.sh"

seed=1766000000
start_xvfb "$WORK" || fail "no X server"
start_program LD_PRELOAD="$QUILLIMORE_PROBE" QUILLIMORE_PROBE_TIME=$seed QUILLIMORE_PROBE_LOG="$WORK/calls"
wait_for_window
sleep 2
x=$(sed -n 's/.*Absolute upper-left X: *//p' "$WORK/xwininfo")
y=$(sed -n 's/.*Absolute upper-left Y: *//p' "$WORK/xwininfo")
import -window root -crop "640x480+$x+$y" +repage "$WORK/shot.png"
"$CLOSE_WINDOW" Quillimore 5
wait_program 5
[ "$STATUS" = 0 ] || fail "exit status: $STATUS"

[ "$(identify -format '%wx%h' "$WORK/shot.png")" = 640x480 ] || fail "screenshot size"
"$ANT_COLOURS" $seed >"$WORK/colours"
convert "$WORK/shot.png" -format %c histogram:info:- |
    sed -n 's/^ *\([0-9]*\): *(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2,\3,\4/p' >"$WORK/histogram"
black=$(awk '$2 == "0,0,0" { print $1 }' "$WORK/histogram")
trail=$(awk '$2 != "0,0,0" { n += $1 } END { print n + 0 }' "$WORK/histogram")
[ $((black + trail)) = 307200 ] || fail "pixel count: $((black + trail))"
[ "$trail" -gt 0 ] || fail "no trail pixels"
[ $((black * 100)) -ge $((307200 * 95)) ] || fail "only $black black pixels"
while read -r count colour; do
    [ "$colour" = 0,0,0 ] && continue
    grep -qx "$colour" "$WORK/colours" || fail "$count pixels of $colour, no ant's colour"
done <"$WORK/histogram"
echo "640x480 after $(sed -n 's/^presents //p' "$WORK/calls") frames: $black black," \
    "$trail in $(($(wc -l <"$WORK/histogram") - 1)) ant colours"
