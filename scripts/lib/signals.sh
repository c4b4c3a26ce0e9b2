# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# signals.sh: how a script a test started ends at a signal, checked the same
# way in every test. Sourced; the test has its own fail (one line, exit 1).
#   ends_at_sigterm PID WHAT [LOG]   sends SIGTERM to PID (a background
#       child of the test's shell), and fails the test unless it ends within
#       2 s with status 143. WHAT names it in the failure, followed by what
#       it wrote to LOG, where given.
ends_at_sigterm() {
    local pid=$1 what=$2 log=${3:-} said='' status=0 i
    kill -TERM "$pid"
    for ((i = 0; i < 20; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -z "$log" ] || said=$(cat "$log" 2>/dev/null || true)
    ! kill -0 "$pid" 2>/dev/null || fail "$what still runs 2 s after SIGTERM${said:+: $said}"
    wait "$pid" || status=$?
    [ -z "$log" ] || said=$(cat "$log" 2>/dev/null || true)
    [ "$status" -eq 143 ] || fail "$what ended with status $status after SIGTERM, not 143${said:+: $said}"
}
