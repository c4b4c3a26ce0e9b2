#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SIGINT and SIGTERM each end a running program with status 0 (within 10 s,
# for a loaded machine).
. "$(dirname "$0")/../../scripts/lib/e2e.sh"
needs "${X_NEEDS[@]}" "${WINDOW_NEEDS[@]}"

start_xvfb "$WORK" || fail "no X server"
for signal in INT TERM; do
    start_program --
    wait_for_window
    sleep 0.3
    kill -"$signal" "$PROGRAM_PID"
    wait_program 10
    [ "$STATUS" = 0 ] || fail "exit status after SIG$signal: $STATUS"
    echo "SIG$signal: exit 0"
done
