#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Without a display that SDL can open (DISPLAY unset, naming no server, or
# a server that refuses the connection) the program prints one line, "Error
# in CSDL::Init : " and why, and exits 1 within 5 s, instead of running on
# unseen. A driver that shows nothing still runs when it is asked for by name.
# Standard error holds only what SDL's libraries say: Xlib that the server
# refused, or libwayland that XDG_RUNTIME_DIR is not set.
. "$(dirname "$0")/../../scripts/lib/e2e.sh"
needs "${X_NEEDS[@]}" xauth:xauth mcookie:util-linux

# No Wayland compositor to fall back to either: an empty runtime folder.
mkdir -m 0700 "$WORK/runtime"
export XDG_RUNTIME_DIR=$WORK/runtime
unset WAYLAND_DISPLAY

# A display number that no server has taken.
free=
for number in $(seq 4100 4199); do
    if [ ! -e "/tmp/.X11-unix/X$number" ] && [ ! -e "/tmp/.X$number-lock" ]; then
        free=$number
        break
    fi
done
[ -n "$free" ] || fail "no free display number"

# A server that lets in only the holders of its own cookie; the program gets
# another one.
: >"$WORK/server.auth"
xauth -q -f "$WORK/server.auth" add :0 MIT-MAGIC-COOKIE-1 "$(mcookie)"
with_cookie() { exec "$1" -auth "$WORK/server.auth" "${@:2}"; }
start_xvfb "$WORK" with_cookie || fail "no X server"
: >"$WORK/other.auth"
xauth -q -f "$WORK/other.auth" add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$(mcookie)"
refusing=$DISPLAY
unset DISPLAY

# name | the line SDL's libraries print on standard error, if any |
# XDG_RUNTIME_DIR set (to the empty folder) or unset | the environment
# (settings separated by ";", as the work folder's path may hold spaces)
CASES=(
    "unset||set|XAUTHORITY=$WORK/other.auth"
    "unset-runtime|error: XDG_RUNTIME_DIR is invalid or not set in the environment.|unset|XAUTHORITY=$WORK/other.auth"
    "no-server||set|DISPLAY=:$free;XAUTHORITY=$WORK/other.auth"
    "refused|Invalid MIT-MAGIC-COOKIE-1 key|set|DISPLAY=$refusing;XAUTHORITY=$WORK/other.auth"
    "refused-no-cookie|Authorization required, but no authorization protocol specified|set|DISPLAY=$refusing;XAUTHORITY=$WORK/none"
)
for row in "${CASES[@]}"; do
    IFS='|' read -r name library_line runtime environment <<<"$row"
    IFS=';' read -r -a settings <<<"$environment"
    [ "$runtime" = set ] || unset XDG_RUNTIME_DIR
    started=$(date +%s%N)
    start_program "${settings[@]}"
    export XDG_RUNTIME_DIR=$WORK/runtime
    wait_program 5
    elapsed_ms=$((($(date +%s%N) - started) / 1000000))
    [ "$STATUS" = 1 ] || fail "$name: exit status $STATUS"
    line=$(cat "$WORK/out")
    [ "$(wc -l <"$WORK/out")" = 1 ] || fail "$name: printed $line"
    # SDL 2.0.14 has no offscreen driver, and SDL3 never falls back to one:
    # both fail SDL_Init themselves.
    case $SDL_KIND:$line in
    sdl2:"Error in CSDL::Init : no display could be opened ("*DISPLAY*WAYLAND_DISPLAY*) ;;
    early:"Error in CSDL::Init : No available video device") ;;
    compat:"Error in CSDL::Init : No available video device") ;;
    *) fail "$name: printed $line" ;;
    esac
    # The library's line, if the case has one (the server was reached and
    # said no; libwayland found no runtime folder, where SDL has Wayland),
    # and nothing else.
    if [[ "$library_line" = *XDG_RUNTIME_DIR* && -n "$SDL_DRIVERS" && ",$SDL_DRIVERS," != *,wayland,* ]]; then
        library_line=
    fi
    [ "$(cat "$WORK/err")" = "$library_line" ] ||
        fail "$name: standard error is not \"$library_line\": $(cat -A "$WORK/err")"
    echo "$name: status 1 after $elapsed_ms ms: $line"
done

# Asked for by name, alone or in a list, in any case: runs until SIGTERM.
# SDL 2.0.14 has no offscreen driver and takes no list; SDL3 takes no list
# with a name in another case: there SDL_Init fails, naming what was asked.
for driver in offscreen x11,OffScreen; do
    case $SDL_KIND:$driver in
    early:* | compat:*,*)
        start_program SDL_VIDEODRIVER=$driver
        wait_program 5
        [ "$STATUS" = 1 ] || fail "SDL_VIDEODRIVER=$driver: exit status $STATUS"
        [ "$(cat "$WORK/out")" = "Error in CSDL::Init : $driver not available" ] ||
            fail "SDL_VIDEODRIVER=$driver: printed $(cat "$WORK/out")"
        echo "SDL_VIDEODRIVER=$driver: not available here, status 1"
        continue
        ;;
    esac
    start_program SDL_VIDEODRIVER=$driver
    sleep 1
    expect_running
    kill -TERM "$PROGRAM_PID"
    wait_program 5
    [ "$STATUS" = 0 ] || fail "SDL_VIDEODRIVER=$driver: exit status $STATUS after SIGTERM"
    [ ! -s "$WORK/out" ] || fail "SDL_VIDEODRIVER=$driver: printed $(cat "$WORK/out")"
    echo "SDL_VIDEODRIVER=$driver: ran, exit 0 on SIGTERM"
done
