# SPDX-License-Identifier: MIT
# windows.sh: shared by the Windows tests, which run the Windows program under
# Wine. Each test gets a fresh Wine prefix, its own Xvfb server and a work
# folder, all gone when it ends (its wineserver is stopped, by prefix).
# CTest passes ANT_COLOURS, the Windows build of tests/tools/ant_colours, and
# CLIENT_AREA, that of tests/tools/client_area.
# shellcheck shell=bash
set -euo pipefail
# shellcheck source=scripts/lib/errexit.sh
. "$(dirname "${BASH_SOURCE[0]}")/errexit.sh"

: "${ANT_COLOURS:?}" "${CLIENT_AREA:?}"
SOURCE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

WORK=$(mktemp -d)
XVFB_PID=
PROGRAM_PID=
# shellcheck source=scripts/lib/wine_env.sh
. "$SOURCE_DIR/scripts/lib/wine_env.sh"
wine_env "$WORK"

cleanup() {
    if [ -n "$PROGRAM_PID" ]; then kill -KILL "$PROGRAM_PID" 2>/dev/null || true; fi
    wine_stop
    if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# shellcheck source=scripts/lib/xvfb.sh
. "$SOURCE_DIR/scripts/lib/xvfb.sh"
# shellcheck source=scripts/lib/program_waits.sh
. "$SOURCE_DIR/scripts/lib/program_waits.sh"
# shellcheck source=scripts/lib/picture.sh
. "$SOURCE_DIR/scripts/lib/picture.sh"

# The Wine prefix and the X server, and the tool that asks a window to close
# as a window manager does (built here for the host from its source).
start_wine() {
    start_xvfb "$WORK" || fail "no X server"
    "$WINE" wineboot -i >/dev/null 2>&1 || fail "wineboot failed"
    cc -O -o "$WORK/close_window" "$SOURCE_DIR/tests/tools/close_window.c" -lX11 ||
        fail "cannot build close_window"
    # The program's grid size, ant count, buffer size and frame pause:
    # GRID_WIDTH, GRID_HEIGHT, ANT_COUNT, BUFFER_BYTES and FRAME_DELAY_MS,
    # from the Windows build.
    eval "$("$WINE" "$ANT_COLOURS" --figures | tr -d '\r')"
    GRID_SIZE=${GRID_WIDTH}x${GRID_HEIGHT}
}

# Runs a Windows program in the background, its standard output in $WORK/out
# and its standard error in $WORK/err:
#   start_program EXE [NAME=value ...]
start_program() {
    local exe=$1
    shift
    env "$@" "$WINE" "$exe" >"$WORK/out" 2>"$WORK/err" &
    PROGRAM_PID=$!
}

# The checks every copy of the program must pass:
#   check_program EXE
# - a viewable window named Quillimore whose client area, as Windows has it,
#   is of the grid's size, and whose picture there after three seconds is
#   opaque black and the colours of the ants that the clock's second at the
#   start gives (the program seeds its generator with it); the X window can
#   hold some of the frame Wine draws (a caption of another DPI's height), so
#   the picture is taken where Windows says the client area is;
# - WM_DELETE_WINDOW ends it with status 0 within 5 s, nothing printed (Wine
#   waits up to 2 s for a window manager to take a destroyed window back, and
#   Xvfb has none, so it takes about 2.3 s here);
# - with SDL_VIDEODRIVER naming no driver, one line, "Error in CSDL::Init : "
#   and SDL's text, and status 1.
check_program() {
    local exe=$1 before shot x y seed found=''
    before=$(date +%s)
    start_program "$exe"
    wait_for_window
    sleep 3
    local CLIENT_X CLIENT_Y CLIENT_WIDTH CLIENT_HEIGHT
    eval "$("$WINE" "$CLIENT_AREA" 5 | tr -d '\r')"
    [ -n "${CLIENT_WIDTH:-}" ] || fail "Windows knows no window named Quillimore"
    [ "${CLIENT_WIDTH}x$CLIENT_HEIGHT" = "$GRID_SIZE" ] ||
        fail "the window's client area is ${CLIENT_WIDTH}x$CLIENT_HEIGHT, not $GRID_SIZE"
    x=$CLIENT_X
    y=$CLIENT_Y
    # On a busy machine the first frames can come later than that: a picture
    # that is still all black is taken again, a second later, up to 10 times.
    local tries
    for tries in $(seq 10); do
        import -window root -crop "$GRID_SIZE+$x+$y" +repage "$WORK/shot.png"
        # ImageMagick in the C locale: a Turkish one hides its "histogram:".
        LC_ALL=C convert "$WORK/shot.png" -format %c histogram:info:- | grep -qv '(0,0,0' || break
        [ "$tries" = 10 ] || sleep 1
    done
    shot=$(date +%s)

    local started
    started=$(date +%s%N)
    "$WORK/close_window" Quillimore 5 || fail "the window did not close"
    wait_program 5
    [ "$STATUS" = 0 ] || fail "exit status after the close request: $STATUS"
    echo "closed in $((($(date +%s%N) - started) / 1000000)) ms"
    [ ! -s "$WORK/out" ] || fail "printed: $(cat "$WORK/out")"
    [ ! -s "$WORK/err" ] || fail "printed on standard error: $(cat "$WORK/err")"

    read_ant_picture "$WORK/shot.png"
    [ "$COLOURS" -le "$ANT_COUNT" ] || fail "$COLOURS colours besides black"
    # The seed is one of the seconds between the start and the picture: the
    # program reads the clock after its window and renderer are made, which
    # on a busy machine (Wine's first OpenGL context, its shaders compiled)
    # can be seconds after the window shows.
    for seed in $(seq $((before - 1)) $((shot + 1))); do
        "$WINE" "$ANT_COLOURS" "$seed" | tr -d '\r' >"$WORK/colours"
        if stray_colour "$WORK/colours" >/dev/null; then
            found=$seed
            break
        fi
    done
    [ -n "$found" ] || fail "the colours are no $ANT_COUNT ants' of a second from $before to $shot:
$(cat "$WORK/histogram")"
    echo "$GRID_SIZE: $BLACK black, $TRAIL in $COLOURS ant colours (seed $found)"

    start_program "$exe" SDL_VIDEODRIVER=no-such-driver
    wait_program 10
    [ "$STATUS" = 1 ] || fail "exit status with no video driver: $STATUS"
    # The Windows C library ends lines with CR LF.
    local expected="Error in CSDL::Init : no-such-driver not available"
    [ "$(tr -d '\r' <"$WORK/out")" = "$expected" ] || fail "printed: $(cat -A "$WORK/out")"
    [ "$(wc -l <"$WORK/out")" = 1 ] || fail "printed more than one line"
    echo "no video driver: \"$expected\", status 1"
}
