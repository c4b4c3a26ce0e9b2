#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sixty seconds of running: resident memory at 60 s is at most 1 % above
# what it was at 10 s.
. "$(dirname "$0")/../../scripts/lib/e2e.sh"
needs "${X_NEEDS[@]}" "${WINDOW_NEEDS[@]}" "${CLOSE_NEEDS[@]}"

# AddressSanitizer holds freed memory back (its quarantine, 256 MiB at most),
# which grows the resident set of a sanitizer build with every frame's
# allocations inside SDL and Mesa; a small quarantine keeps that out of the
# figure.
[ -n "${QUILLIMORE_SANITIZED:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:quarantine_size_mb=4"


start_xvfb "$WORK" || fail "no X server"
start_program --
wait_for_window
sleep 10
at10=$(rss_kib)
sleep 50
expect_running
at60=$(rss_kib)
"$CLOSE_WINDOW" Quillimore 5 "$PROGRAM_PID"
wait_program 5
[ "$STATUS" = 0 ] || fail "exit status: $STATUS"
echo "resident memory: $at10 KiB at 10 s, $at60 KiB at 60 s"
[ $((at60 * 100)) -le $((at10 * 101)) ] || fail "resident memory grew by more than 1 %"
