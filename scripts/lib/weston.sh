# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# weston.sh: a Weston compositor of the test's own (sourced after lib.sh), with
# its runtime folder inside the work folder, stopped when the test ends.
#   start_weston_xwayland   headless, with XWayland: exports DISPLAY
#   start_weston_x11        in the test's Xvfb, with a pointer and keyboard
# Both export XDG_RUNTIME_DIR and WAYLAND_DISPLAY and start Weston with its
# debug protocol, which the scene graph and the screenshots need.

WESTON_PID=
# The tests check that the program prints nothing; in the sanitizer build the
# leak check would list the suppressions it used.
export LSAN_OPTIONS="$LSAN_OPTIONS:print_suppressions=0"

WESTON_LOCKS=()
remove_weston_locks() {
    [ ${#WESTON_LOCKS[@]} -eq 0 ] || rm -f "${WESTON_LOCKS[@]}"
    WESTON_LOCKS=()
}

stop_weston() {
    [ -n "$WESTON_PID" ] || return 0
    kill -TERM "$WESTON_PID" 2>/dev/null || true
    for _ in $(seq 100); do
        kill -0 "$WESTON_PID" 2>/dev/null || break
        sleep 0.05
    done
    kill -KILL "$WESTON_PID" 2>/dev/null || true
    wait "$WESTON_PID" 2>/dev/null || true
    WESTON_PID=
}

# The program first, so that it does not see its compositor go.
weston_cleanup() {
    if [ -n "$PROGRAM_PID" ]; then
        kill -KILL "$PROGRAM_PID" 2>/dev/null || true
    fi
    stop_weston
    remove_weston_locks
    cleanup
}
trap weston_cleanup EXIT

# Starts Weston with the given options and waits for its socket.
start_weston() {
    export XDG_RUNTIME_DIR="$WORK/runtime"
    mkdir -m 0700 "$XDG_RUNTIME_DIR"
    export WAYLAND_DISPLAY=quillimore-test
    # No window or start-up animations, so that a screenshot shows the
    # window as it stays; no idle blanking or locking.
    printf '[shell]\nstartup-animation=none\nanimation=none\nclose-animation=none\nlocking=false\n' \
        >"$WORK/weston.ini"
    unlocked env -u WAYLAND_SOCKET weston --config="$WORK/weston.ini" --socket="$WAYLAND_DISPLAY" \
        --idle-time=0 --debug --log="$WORK/weston.log" "$@" >"$WORK/weston.out" 2>&1 &
    WESTON_PID=$!
    for _ in $(seq 600); do
        [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && return 0
        kill -0 "$WESTON_PID" 2>/dev/null || break
        sleep 0.05
    done
    fail "Weston did not start: $(cat "$WORK/weston.log" "$WORK/weston.out" 2>/dev/null)"
}

# Weston's XWayland listens on the first free X display and starts the X
# server when the first client connects; its log names the display. The
# server's socket goes in /tmp/.X11-unix, which an X server creates when it
# is missing and Weston does not.
start_weston_xwayland() {
    [ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix 2>/dev/null || [ -d /tmp/.X11-unix ] ||
        fail "cannot make /tmp/.X11-unix"
    # An output with room around the program's window, as a desktop has.
    # Weston takes the first display without a lock file, but an Xvfb
    # started with -displayfd (every other test's) makes none: in a fresh
    # /tmp (a package build's) Weston took such a server's :0 and crashed.
    # Each display with a socket but no lock file gets one of this test's
    # while Weston picks, under the lock the Xvfb servers take while they
    # pick (scripts/lib/xvfb.sh); they go once it has.
    display_lock
    local socket number
    for socket in /tmp/.X11-unix/X*; do
        [ -S "$socket" ] || continue
        number=${socket##*/X}
        [ ! -e "/tmp/.X$number-lock" ] || continue
        if (set -C && printf '%10d\n' "$$" >"/tmp/.X$number-lock") 2>/dev/null; then
            WESTON_LOCKS+=("/tmp/.X$number-lock")
        fi
    done
    start_weston --backend=headless-backend.so --use-pixman --width=$((GRID_WIDTH * 8 / 5)) \
        --height=$((GRID_HEIGHT * 8 / 5)) --xwayland
    local display=""
    for _ in $(seq 600); do
        display=$(sed -n 's/.*xserver listening on display \(:[0-9][0-9]*\)$/\1/p' "$WORK/weston.log" |
            head -n 1)
        [ -n "$display" ] && break
        kill -0 "$WESTON_PID" 2>/dev/null || break
        sleep 0.05
    done
    remove_weston_locks
    display_unlock
    if [ -z "$display" ]; then
        # Weston takes the first display whose lock file it can make, and
        # gives XWayland up (Weston 10 then crashes) when it cannot replace
        # that display's socket file: one that another user's X server left
        # when it was killed, which only that user can remove.
        socket=$(sed -n 's|.*failed to bind to \(/tmp/\.X11-unix/X[0-9][0-9]*\): Address already in use$|\1|p' \
            "$WORK/weston.log" | head -n 1)
        [ -z "$socket" ] || fail "Weston gave XWayland up: $socket is $(stat -c %U "$socket" 2>/dev/null || echo "another user")'s," \
            "with no lock file (/tmp/.${socket##*/}-lock): where no X server runs on :${socket##*X}, it was" \
            "left by one that was killed, and its owner can remove it; then the test can run"
        fail "XWayland did not listen: $(cat "$WORK/weston.log")"
    fi
    export DISPLAY=$display
    local refused
    if ! refused=$(timeout 30 xdpyinfo 2>&1 >/dev/null); then
        # XWayland lets in the clients of its own user by the user's name.
        case "$refused" in *"Authorization required"*)
            getent passwd "$(id -u)" >/dev/null ||
                fail "XWayland on $DISPLAY let no client in: uid $(id -u) has no name (no passwd entry), which" \
                    "XWayland asks for; give it one" ;;
        esac
        fail "XWayland on $DISPLAY did not answer: $refused $(cat "$WORK/weston.log")"
    fi
}

# Weston's X11 backend in the test's own Xvfb, in a window smaller than the
# screen, so that the pointer can leave it: its output has room around the
# program's window (a quarter of the grid's size) for its panel and libdecor's
# title bar, and the screen more room again around that. Sets WESTON_X and
# WESTON_Y to where its output is on the X screen. Weston draws its pointer
# where it last saw it, so the pointer is put on an empty stretch of Weston's
# panel (no tooltip there), above any window it places, and so out of the
# pictures the test takes.
start_weston_x11() {
    WESTON_WIDTH=$((GRID_WIDTH * 5 / 4))
    WESTON_HEIGHT=$((GRID_HEIGHT * 5 / 4))
    SCREEN_WIDTH=$((WESTON_WIDTH + 224 > 1024 ? WESTON_WIDTH + 224 : 1024))
    SCREEN_HEIGHT=$((WESTON_HEIGHT + 168 > 768 ? WESTON_HEIGHT + 168 : 768))
    XVFB_SCREEN=${SCREEN_WIDTH}x${SCREEN_HEIGHT}x24 start_xvfb "$WORK" || fail "no X server"
    start_weston --backend=x11-backend.so --use-pixman --width=$WESTON_WIDTH --height=$WESTON_HEIGHT
    for _ in $(seq 600); do
        xwininfo -name 'Weston Compositor - screen0' >"$WORK/weston.xwininfo" 2>/dev/null &&
            grep -q IsViewable "$WORK/weston.xwininfo" && break
        sleep 0.05
    done
    grep -q IsViewable "$WORK/weston.xwininfo" || fail "no Weston window on $DISPLAY"
    WESTON_X=$(sed -n 's/.*Absolute upper-left X: *//p' "$WORK/weston.xwininfo")
    WESTON_Y=$(sed -n 's/.*Absolute upper-left Y: *//p' "$WORK/weston.xwininfo")
    local x1 y1 x2 y2
    for _ in $(seq 60); do
        point_at 400 8
        read -r x1 y1 x2 y2 _ < <(weston_views | grep -m 1 '(role wl_pointer-cursor,') || true
        [ -n "${y2:-}" ] && [ "$x1" -le 400 ] && [ "$x2" -gt 400 ] && [ "$y1" -le 8 ] && [ "$y2" -le 56 ] &&
            return 0
        sleep 0.2
    done
    fail "Weston's pointer did not come to its panel: $(weston_views)"
}

# Moves the pointer out of Weston's window and back in at X Y on its output:
# Weston's X11 backend learns where the pointer is from its coming in.
point_at() {
    xdotool mousemove $((SCREEN_WIDTH - 24)) $((SCREEN_HEIGHT - 28)) sleep 0.1 mousemove $((WESTON_X + $1)) $((WESTON_Y + $2)) sleep 0.1 \
        mousemove_relative 1 0
}

# Prints Weston's views, one a line: "X1 Y1 X2 Y2 View N (role ..., PID ...,
# ... title ...)", X1 Y1 being the top left corner on the output and X2 Y2
# just past the bottom right one.
weston_views() {
    timeout 10 weston-debug scene-graph 2>/dev/null | sed -n '
        /^\tView [0-9]* (/ { s/^\t//; h; d; }
        /^\t\tposition: / {
            s/^\t\tposition: (\(-*[0-9]*\), \(-*[0-9]*\)) -> (\(-*[0-9]*\), \(-*[0-9]*\))$/\1 \2 \3 \4/
            G; s/\n/ /; p
        }'
}

# Waits until Weston shows a view matching the extended regular expression;
# sets VIEW to its line (see weston_views).
wait_for_view() {
    for _ in $(seq 300); do
        # shellcheck disable=SC2034 # the test reads it
        VIEW=$(weston_views | grep -E -m 1 -e "$1") && return 0
        [ -z "$PROGRAM_PID" ] || kill -0 "$PROGRAM_PID" 2>/dev/null ||
            fail "the program ended early: $(cat "$WORK/out" "$WORK/err")"
        sleep 0.1
    done
    fail "Weston shows no view matching $1: $(weston_views)"
}

# Saves a picture of Weston's whole output, as weston-screenshooter takes it.
weston_screenshot() {
    local folder="$WORK/screenshooter"
    rm -rf "$folder"
    mkdir "$folder"
    (cd "$folder" && timeout 30 weston-screenshooter) || fail "weston-screenshooter failed"
    mv "$folder"/*.png "$1"
}

# Fails if the program wrote anything to its standard output or error.
expect_silent() {
    if [ -s "$WORK/out" ] || [ -s "$WORK/err" ]; then
        fail "unexpected output: $(cat "$WORK/out" "$WORK/err")"
    fi
}
