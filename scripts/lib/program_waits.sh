# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# program_waits.sh: waiting for the window of a program started in the
# background, and for its end; shared by the end-to-end, package and Windows
# tests and scripts/screenshot. The caller sets WORK (its work folder, with
# the program's output in out and err) and PROGRAM_PID, and defines fail.

# Waits until the program's window is mapped (up to 30 s: a small CI machine
# running several tests at once, or Wine's first start in a prefix, can take
# many seconds); $WORK/xwininfo then describes the window. With OWN_WINDOWS
# set, only a window that PROGRAM_PID owns (its _NET_WM_PID) counts, not one
# that an earlier run left for the server to destroy.
wait_for_window() {
    local id
    for _ in $(seq 600); do
        if [ -n "${OWN_WINDOWS:-}" ]; then
            id=$(xdotool search --all --onlyvisible --pid "$PROGRAM_PID" --name '^Quillimore$' \
                2>/dev/null | head -n 1) || true
        else
            id=$(xwininfo -name Quillimore 2>/dev/null | awk '/Window id:/ { print $4 }') || true
        fi
        if [ -n "$id" ] && xwininfo -id "$id" >"$WORK/xwininfo" 2>/dev/null &&
            grep -q 'IsViewable' "$WORK/xwininfo"; then
            return 0
        fi
        kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended early: $(cat "$WORK/out" "$WORK/err" 2>/dev/null)"
        sleep 0.05
    done
    fail "no window named Quillimore"
}

# Waits up to SECONDS for the program to end; sets STATUS to its exit status,
# or to "timeout".
# shellcheck disable=SC2034  # STATUS is read by the tests
wait_program() {
    local seconds=$1
    for _ in $(seq $((seconds * 50))); do
        kill -0 "$PROGRAM_PID" 2>/dev/null || break
        sleep 0.02
    done
    if kill -0 "$PROGRAM_PID" 2>/dev/null; then
        STATUS=timeout
        return 0
    fi
    STATUS=0
    wait "$PROGRAM_PID" || STATUS=$?
    PROGRAM_PID=
}
