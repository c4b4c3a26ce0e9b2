#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# About 300 frames under valgrind's memcheck, on SDL's dummy video driver with
# its software renderer (valgrind is too slow for an X server's frame rate): no
# memory error at all, nothing lost, and no block of the pixel buffer's size
# left at exit.
. "$(dirname "$0")/../../scripts/lib/e2e.sh"
needs valgrind:valgrind

(
    export LD_PRELOAD="$QUILLIMORE_PROBE" QUILLIMORE_PROBE_QUIT_AFTER=300 \
        QUILLIMORE_PROBE_LOG="$WORK/calls" SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software
    exec valgrind --leak-check=full --show-leak-kinds=all --track-origins=yes \
        --log-file="$WORK/memcheck" "$QUILLIMORE_BIN" >"$WORK/out" 2>&1
) &
PROGRAM_PID=$!
wait_program 100
[ "$STATUS" = 0 ] || fail "status $STATUS: $(tail -n 30 "$WORK/memcheck")"
frames=$(sed -n 's/^presents //p' "$WORK/calls")
[ "$frames" -ge 300 ] || fail "only $frames frames"
grep -E 'ERROR SUMMARY|in use at exit|definitely|indirectly|possibly' "$WORK/memcheck"
grep -q 'ERROR SUMMARY: 0 errors' "$WORK/memcheck" || fail "$(cat "$WORK/memcheck")"
for kind in definitely indirectly possibly; do
    grep -q "$kind lost: 0 bytes" "$WORK/memcheck" || fail "memory $kind lost"
done
# valgrind writes the byte count with commas: 1,228,800.
buffer=$(echo "$BUFFER_BYTES" | sed ':a; s/\([0-9]\)\([0-9]\{3\}\)\($\|,\)/\1,\2\3/; ta')
! grep -q "$buffer bytes in" "$WORK/memcheck" || fail "a buffer-sized block is left: $(cat "$WORK/memcheck")"
echo "$frames frames under memcheck"
