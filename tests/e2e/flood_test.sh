#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Input floods: over a thousand pointer motions, or key presses and releases,
# a second over the window. A close request or SIGTERM sent 10 s into the
# stream ends the program with status 0 within 1 s, and so does a close
# request at the end of a 30 s stream; resident memory when the request is
# sent is within 1 MiB of what it was before the stream began. Each case has
# an X server of its own, and as many run side by side as the cores allow.
. "$(dirname "$0")/../../scripts/lib/e2e.sh"
: "${FLOOD_INPUT:?}"
needs "${X_NEEDS[@]}" "${WINDOW_NEEDS[@]}" "${CLOSE_NEEDS[@]}" "$FLOOD_INPUT:libxtst-dev"

RATE=1100     # asked of the flooder; at least 1,000 a second must be reached
LIMIT_MS=1000 # from the request to the end of the program
SLACK_KIB=1024

# name, input, request, seconds into the stream
CASES=(
    "motion-close  motion close 10"
    "motion-term   motion TERM  10"
    "motion-30s    motion close 30"
    "keys-close    keys   close 10"
    "keys-term     keys   TERM  10"
    "keys-30s      keys   close 30"
)

# AddressSanitizer holds freed memory back (its quarantine), which would grow
# the resident set of a sanitizer build by SDL's and Mesa's allocations each
# frame; a small one fills before the first measure. The leak check at exit,
# a scan of the whole heap that the other tests make, would count in the time
# to end (a quarter of a second here, more on a busy machine).
if [ -n "${QUILLIMORE_SANITIZED:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:quarantine_size_mb=1:detect_leaks=0"
fi

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Runs one case in a subshell of its own; leaves its report in $WORK/report
# and exits non-zero when it fails.
run_case() {
    local name=$1 input=$2 request=$3 seconds=$4 before after started delay rate figures
    WORK=$BASE/$name
    mkdir "$WORK"
    XVFB_PID=
    PROGRAM_PID=
    FLOOD_PID=
    trap cleanup_case EXIT
    fail() {
        echo "FAIL: $name: $*" >"$WORK/report"
        exit 1
    }

    start_xvfb "$WORK" || fail "no X server"
    start_program --
    wait_for_window
    sleep 2
    before=$(rss_kib)
    "$FLOOD_INPUT" Quillimore "$input" "$RATE" $((seconds + 5)) >"$WORK/flood" 2>&1 &
    FLOOD_PID=$!
    sleep "$seconds"
    expect_running
    after=$(rss_kib)
    started=$(now_ms)
    if [ "$request" = close ]; then
        "$CLOSE_WINDOW" Quillimore 3 "$PROGRAM_PID" >/dev/null 2>&1 &
    else
        kill -TERM "$PROGRAM_PID"
    fi
    wait_program 3
    delay=$(($(now_ms) - started))
    kill -TERM "$FLOOD_PID" 2>/dev/null || true
    wait "$FLOOD_PID" || true
    FLOOD_PID=
    rate=$(awk '{ print $(NF - 2) }' "$WORK/flood")
    figures="$input at $rate a second, $request at $seconds s: status $STATUS after $delay ms; resident $before KiB before, $after KiB at $seconds s"
    [ "$STATUS" = 0 ] || fail "$figures"
    [ "$delay" -le "$LIMIT_MS" ] || fail "$figures: too slow"
    [ "${rate:-0}" -ge 1000 ] || fail "$figures: flood too slow ($(cat "$WORK/flood"))"
    [ "$after" -le $((before + SLACK_KIB)) ] || fail "$figures: memory grew"
    [ ! -s "$WORK/out" ] || fail "$figures: printed $(cat "$WORK/out")"
    echo "$name: $figures" >"$WORK/report"
}

cleanup_case() {
    local pid
    for pid in "$FLOOD_PID" "$PROGRAM_PID"; do
        if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
    done
    if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
}

BASE=$WORK
slots=$(($(nproc) / 2))
[ "$slots" -ge 1 ] || slots=1
pids=()
for row in "${CASES[@]}"; do
    # shellcheck disable=SC2086 # the fields of the case
    set -- $row
    while [ "$(jobs -rp | wc -l)" -ge "$slots" ]; do
        wait -n || true
    done
    (run_case "$@") &
    pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
done
for row in "${CASES[@]}"; do
    # shellcheck disable=SC2086 # the fields of the case
    set -- $row
    cat "$BASE/$1/report" 2>/dev/null || echo "FAIL: $1: no report"
done
[ "$failed" = 0 ] || fail "a case failed"
