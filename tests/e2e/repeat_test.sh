#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fifty starts and closes in a row, each ending with status 0.
. "$(dirname "$0")/../../scripts/lib/e2e.sh"
needs "${X_NEEDS[@]}" "${CLOSE_NEEDS[@]}"

start_xvfb "$WORK" || fail "no X server"
for run in $(seq 50); do
    start_program --
    "$CLOSE_WINDOW" Quillimore 10 "$PROGRAM_PID" || fail "run $run: no window"
    wait_program 5
    [ "$STATUS" = 0 ] || fail "run $run: exit status $STATUS"
done
echo "50 runs, all exit 0"
