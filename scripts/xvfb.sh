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
    "$@" Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp -noreset \
        ${XVFB_OPTIONS[@]+"${XVFB_OPTIONS[@]}"} 3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    # shellcheck disable=SC2034  # read by the scripts that source this file
    XVFB_PID=$!
    for _ in $(seq 100); do
        if [ -s "$work/display" ]; then
            DISPLAY=":$(head -n 1 "$work/display")"
            export DISPLAY
            return 0
        fi
        sleep 0.05
    done
    echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2
    return 1
}
