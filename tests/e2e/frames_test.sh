#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The whole run, frame by frame: with the clock fixed and a close request
# posted after the 40th frame, the program presents 41 frames, the last being
# the one that took the request, each followed by its pause; and the
# buffer it last uploaded is, byte for byte, what the ants from that second's
# seed make on a black grid in 41 frames of one step each, ant 0 first.
. "$(dirname "$0")/../../scripts/lib/e2e.sh"
needs "${X_NEEDS[@]}"

seed=1766000000
start_xvfb "$WORK" || fail "no X server"
start_program LD_PRELOAD="$QUILLIMORE_PROBE" QUILLIMORE_PROBE_TIME=$seed \
    QUILLIMORE_PROBE_QUIT_AFTER=40 QUILLIMORE_PROBE_LOG="$WORK/calls" \
    QUILLIMORE_PROBE_DUMP="$WORK/buffer"
wait_program 30
[ "$STATUS" = 0 ] || fail "exit status: $STATUS: $(cat "$WORK/out")"
presents=$(sed -n 's/^presents //p' "$WORK/calls")
delays=$(sed -n 's/^delays //p' "$WORK/calls")
[ "$presents" = 41 ] || fail "$presents frames presented, not 41"
[ "$delays" = 41 ] || fail "$delays pauses, not 41"
"$ANT_COLOURS" --picture $seed 41 >"$WORK/expected"
[ "$(wc -c <"$WORK/buffer")" = "$BUFFER_BYTES" ] || fail "buffer of $(wc -c <"$WORK/buffer") bytes"
cmp -s "$WORK/expected" "$WORK/buffer" ||
    fail "the buffer differs from $ANT_COUNT ants' in $(cmp -l "$WORK/expected" "$WORK/buffer" | wc -l) bytes"
echo "41 frames, the buffer exactly $ANT_COUNT ants' after 41 steps each"
