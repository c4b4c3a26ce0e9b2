#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The X server goes away under the running program: Xlib ends it with
# status 1 and its own words on standard error, and the program prints
# nothing of its own. Xlib says "X connection to :N broken (explicit kill or
# server shutdown)." when it finds the connection gone while writing, and
# "XIO:  fatal IO error E (text) on X server ":N"" with a line of request
# counts when it finds it while reading (which of the two depends on where
# the program was). Caught writing to the socket as it closes, the program
# is ended by SIGPIPE instead (status 141), and nothing is printed. The
# server asked to end (SIGTERM), and killed outright (SIGKILL, whose socket
# in /tmp/.X11-unix is then removed here).
. "$(dirname "$0")/../../scripts/lib/e2e.sh"
needs "${X_NEEDS[@]}" "${WINDOW_NEEDS[@]}"

for signal in TERM KILL; do
    start_xvfb "$WORK" || fail "no X server"
    start_program --
    wait_for_window
    sleep 0.5
    kill -"$signal" "$XVFB_PID"
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
    # A server killed outright leaves its socket, which no one else removes
    # (unless another server has that display already).
    [ "$signal" = TERM ] || xwininfo -root >/dev/null 2>&1 || rm -f "/tmp/.X11-unix/X${DISPLAY#:}"
    wait_program 10
    if [ "$STATUS" = 141 ] && [ ! -s "$WORK/err" ] && [ ! -s "$WORK/out" ]; then
        echo "X server sent SIG$signal: ended by SIGPIPE, nothing printed"
        continue
    fi
    [ "$STATUS" = 1 ] || fail "X server sent SIG$signal: exit status $STATUS: $(cat "$WORK/err")"
    # Xlib ends its lines with a carriage return too.
    err=$(tr -d '\r' <"$WORK/err")
    broken="X connection to $DISPLAY broken (explicit kill or server shutdown)."
    fatal="^XIO:  fatal IO error [0-9]+ \([^)]*\) on X server \"$DISPLAY\"
      after [0-9]+ requests \([0-9]+ known processed\) with [0-9]+ events remaining\.$"
    [ "$err" = "$broken" ] || [[ "$err" =~ $fatal ]] ||
        fail "X server sent SIG$signal: standard error: $err"
    [ ! -s "$WORK/out" ] || fail "X server sent SIG$signal: the program printed: $(cat "$WORK/out")"
    echo "X server sent SIG$signal: status 1, ${err%%$'\n'*}"
done
