# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# e2e.sh: shared by the end-to-end tests; each test gets its own Xvfb server
# and work folder, both gone when the test ends.
# CTest passes the paths: QUILLIMORE_BIN, QUILLIMORE_PROBE, CLOSE_WINDOW, ANT_COLOURS.
set -euo pipefail
# shellcheck source=scripts/lib/errexit.sh
. "$(dirname "${BASH_SOURCE[0]}")/errexit.sh"

: "${QUILLIMORE_BIN:?}" "${QUILLIMORE_PROBE:?}" "${CLOSE_WINDOW:?}" "${ANT_COLOURS:?}"

# What each test needs is stated at its top (needs, scripts/lib/needs.sh), from
# these: an X server of its own; waiting for the program's window
# (scripts/lib/program_waits.sh); reading a picture (picture.sh); a Weston of
# its own (weston.sh); the close_window helper.
# shellcheck source=scripts/lib/needs.sh
. "$(dirname "${BASH_SOURCE[0]}")/needs.sh"
# shellcheck disable=SC2034  # read by the tests
X_NEEDS=(Xvfb:xvfb)
# shellcheck disable=SC2034  # read by the tests
WINDOW_NEEDS=(xdotool:xdotool xwininfo:x11-utils)
# shellcheck disable=SC2034  # read by the tests
PICTURE_NEEDS=(identify:imagemagick convert:imagemagick)
# shellcheck disable=SC2034  # read by the tests
WESTON_NEEDS=(weston:weston weston-screenshooter:weston)
# The helper that asks the window to close, which the build makes only where
# libX11's headers are (CLOSE_WINDOW is then the path it would have had).
# shellcheck disable=SC2034  # read by the tests
CLOSE_NEEDS=("$CLOSE_WINDOW:libx11-dev")

# ld.so splits LD_PRELOAD at spaces and colons, with no way to quote them: a
# probe whose path holds a space is preloaded by its name, found through
# LD_LIBRARY_PATH (which a colon would split too).
case $QUILLIMORE_PROBE in
*:*) echo "FAIL: the build folder's path holds a colon, which ld.so cannot preload from: $QUILLIMORE_PROBE" >&2; exit 1 ;;
*[[:space:]]*)
    export LD_LIBRARY_PATH="${QUILLIMORE_PROBE%/*}${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
    QUILLIMORE_PROBE=${QUILLIMORE_PROBE##*/}
    ;;
esac

WORK=$(mktemp -d)
XVFB_PID=
PROGRAM_PID=

cleanup() {
    if [ -n "$PROGRAM_PID" ]; then kill -KILL "$PROGRAM_PID" 2>/dev/null || true; fi
    if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
    rm -rf "$WORK"
}
trap cleanup EXIT
# shellcheck source=scripts/lib/private_dirs.sh
. "$(dirname "${BASH_SOURCE[0]}")/private_dirs.sh"
private_dirs "$WORK"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A sanitizer build of the program runs with the probe preloaded, which keeps
# the libraries SDL unloads mapped, so that the leak check at exit can name
# them; ASan must then not insist on coming first.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
# print_suppressions=0: standard error holds only what the program and its
# libraries print, not the leak check's summary of what it let pass.
LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tests" && pwd)/lsan.supp:print_suppressions=0"
export LSAN_OPTIONS
SANITIZER_SETTINGS=()
if [ -n "${QUILLIMORE_SANITIZED:-}" ]; then
    SANITIZER_SETTINGS=(LD_PRELOAD="$QUILLIMORE_PROBE" QUILLIMORE_PROBE_KEEP_LIBRARIES=1)
fi

# The program's grid size, ant count, buffer size and frame pause:
# GRID_WIDTH, GRID_HEIGHT, ANT_COUNT, BUFFER_BYTES and FRAME_DELAY_MS.
eval "$("$ANT_COLOURS" --figures)"
# shellcheck disable=SC2034  # read by the tests
GRID_SIZE=${GRID_WIDTH}x${GRID_HEIGHT}

# Which SDL the program runs on, for the tables of what each SDL does:
# "early" (2.0.14 to 2.0.21), "sdl2" (2.0.22 to 2.32) or "compat"
# (sdl2-compat over SDL3), as tests/runtime.h tells them apart.
# SDL_DRIVERS lists its video drivers, comma-separated, or is empty when
# SDL_RUNTIME is not given.
# shellcheck disable=SC2034  # read by the tests
SDL_KIND=sdl2
# shellcheck disable=SC2034  # read by the tests
SDL_DRIVERS=
if [ -n "${SDL_RUNTIME:-}" ]; then
    # shellcheck disable=SC2034  # read by the tests
    read -r SDL_KIND _ SDL_DRIVERS _ < <("$SDL_RUNTIME") ||
        fail "$SDL_RUNTIME did not say which SDL runs"
fi

# The program's windows are found by its process id (SDL sets _NET_WM_PID).
# shellcheck disable=SC2034  # read by watch.sh
OWN_WINDOWS=1

. "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
# shellcheck source=scripts/lib/program_waits.sh
. "$(dirname "${BASH_SOURCE[0]}")/program_waits.sh"

# The program's resident memory, in KiB.
rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$PROGRAM_PID/status"; }

# Starts the program in the background with SIGINT at its default (a script's
# background job would otherwise start with it ignored). Its standard output
# goes to $WORK/out. Extra environment settings come before the arguments:
#   start_program [NAME=value ...] [-- arg ...]
start_program() {
    local settings=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do
        settings+=("$1")
        shift
    done
    [ "${1:-}" = "--" ] && shift
    env --default-signal=INT "${SANITIZER_SETTINGS[@]}" "${settings[@]}" "$QUILLIMORE_BIN" "$@" >"$WORK/out" 2>"$WORK/err" &
    PROGRAM_PID=$!
}

# Fails unless the program is still running.
expect_running() {
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program is not running: $(cat "$WORK/out")"
}
