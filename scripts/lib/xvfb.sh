# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# xvfb.sh: starts an X server of its own on a free display.
#   start_xvfb WORKDIR [PREFIX ...]
# PREFIX is a command to start it under (taskset -c 1, say); the array
# XVFB_OPTIONS, when set, adds options to the server's, and XVFB_SCREEN sets
# its screen (1024x768x24 unless set). Sets XVFB_PID,
# exports DISPLAY, and returns 1 when the server does not come up in 5 s.
# -noreset: by default an X server resets itself when its last client goes,
# dropping the connections that arrive meanwhile. A test that looks for the
# window (xwininfo) while the program is still starting is such a client, and
# the program's own connection then fails: no display.
start_xvfb() {
    local work=$1
    shift
    : >"$work/display"
    display_lock
    unlocked "$@" Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp -noreset \
        ${XVFB_OPTIONS[@]+"${XVFB_OPTIONS[@]}"} 3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    # shellcheck disable=SC2034  # read by the scripts that source this file
    XVFB_PID=$!
    for _ in $(seq 100); do
        if [ -s "$work/display" ]; then
            display_unlock
            DISPLAY=":$(head -n 1 "$work/display")"
            export DISPLAY
            return 0
        fi
        sleep 0.05
    done
    display_unlock
    echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2
    return 1
}

# X servers that take the first free display themselves (Xvfb's -displayfd,
# Weston's XWayland) race for it when they start at once: in a fresh /tmp
# (a package build's, a container's) two tests' servers then both took :0,
# and Weston 10 crashed. Each holds this lock while it picks, up to 30 s;
# it is taken on /tmp/.X11-unix itself, so that no lock file is left, and
# the server started meanwhile is not given its descriptor (unlocked).
DISPLAY_LOCK=
display_lock() {
    [ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix 2>/dev/null || true
    { exec {DISPLAY_LOCK}</tmp/.X11-unix; } 2>/dev/null || { DISPLAY_LOCK=; return 0; }
    flock -w 30 "$DISPLAY_LOCK" || true
}
display_unlock() {
    [ -z "$DISPLAY_LOCK" ] || exec {DISPLAY_LOCK}<&-
    DISPLAY_LOCK=
}
# Runs COMMAND... without the lock's descriptor, in place of the background
# subshell it is called in (a function, such as one that execs its
# server, is called), so that $! is the server's own process.
unlocked() {
    [ -z "$DISPLAY_LOCK" ] || exec {DISPLAY_LOCK}<&-
    if declare -F "$1" >/dev/null; then "$@"; else exec "$@"; fi
}
