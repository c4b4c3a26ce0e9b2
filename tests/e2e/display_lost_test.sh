#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The X server goes away under the running program: Xlib ends it with
# status 1 and its own one line on standard error, "X connection to :N
# broken (explicit kill or server shutdown).", and the program prints
# nothing of its own. The server asked to end (SIGTERM) and killed outright
# (SIGKILL, whose socket in /tmp/.X11-unix is then removed here).
. "$(dirname "$0")/lib.sh"

for signal in TERM KILL; do
    start_xvfb "$WORK" || fail "no X server"
    start_program --
    wait_for_window
    sleep 0.5
    kill -"$signal" "$XVFB_PID"
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
    # A server killed outright leaves its socket, which no one else removes.
    # (Unless another server has that display already.)
    [ "$signal" = TERM ] || xwininfo -root >/dev/null 2>&1 || rm -f "/tmp/.X11-unix/X${DISPLAY#:}"
    wait_program 10
    [ "$STATUS" = 1 ] || fail "X server sent SIG$signal: exit status $STATUS: $(cat "$WORK/err")"
    wanted="X connection to $DISPLAY broken (explicit kill or server shutdown)."
    # Xlib ends its line with a carriage return too.
    [ "$(cat "$WORK/err")" = "$wanted"$'\r' ] ||
        fail "X server sent SIG$signal: standard error: $(cat "$WORK/err")"
    [ ! -s "$WORK/out" ] || fail "X server sent SIG$signal: the program printed: $(cat "$WORK/out")"
    echo "X server sent SIG$signal: status 1, $wanted"
done
