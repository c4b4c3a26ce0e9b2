#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program as a native Wayland client (SDL_VIDEODRIVER=wayland) under
# Weston, which runs in the test's Xvfb so that it has a pointer: a grid-sized
# toplevel named Quillimore with libdecor's title bar above it, its picture in
# Weston's output black and the ants' colours, status 0 with nothing printed
# after a click on the title bar's close button, and after SIGTERM and SIGINT.
. "$(dirname "$0")/../../scripts/lib/e2e.sh"
. "$(dirname "$0")/../../scripts/lib/picture.sh"
. "$(dirname "$0")/../../scripts/lib/weston.sh"
# libdecor's title bar comes from its plugin, which SDL loads.
needs "${X_NEEDS[@]}" "${WINDOW_NEEDS[@]}" "${PICTURE_NEEDS[@]}" "${WESTON_NEEDS[@]}" \
    "/usr/lib/*/libdecor/plugins-1/libdecor-cairo.so:libdecor-0-plugin-1-cairo"

seed=1766000000
if [ -n "${QUILLIMORE_SANITIZED:-}" ]; then
    tests=$(cd "$(dirname "$0")/.." && pwd)
    cat "$tests/lsan.supp" "$tests/lsan-wayland.supp" >"$WORK/lsan.supp"
    export LSAN_OPTIONS="suppressions=$WORK/lsan.supp:print_suppressions=0"
fi
start_weston_x11

# Waits for the program's toplevel (app id quillimore, its desktop entry's
# StartupWMClass, by which a desktop finds its icon) and the title bar
# libdecor puts on top of it; sets X1 Y1 X2 Y2 (the toplevel) and BAR_Y1 on
# Weston's output.
wait_for_toplevel() {
    wait_for_view "\(role xdg_toplevel, PID $PROGRAM_PID, .*top-level window 'Quillimore' of quillimore,"
    read -r X1 Y1 X2 Y2 _ <<<"$VIEW"
    [ $((X2 - X1))x$((Y2 - Y1)) = "$GRID_SIZE" ] ||
        fail "toplevel $((X2 - X1))x$((Y2 - Y1)), not the grid's $GRID_SIZE: $VIEW"
    wait_for_view "^$X1 [0-9-]+ $X2 $Y1 View [0-9]+ \(role wl_subsurface, PID $PROGRAM_PID,"
    read -r _ BAR_Y1 _ <<<"$VIEW"
}

start_program SDL_VIDEODRIVER=wayland LD_PRELOAD="$QUILLIMORE_PROBE" QUILLIMORE_PROBE_TIME=$seed
wait_for_toplevel
echo "toplevel $GRID_SIZE at $X1,$Y1 with a title bar $((Y1 - BAR_Y1)) pixels high"
sleep 2
weston_screenshot "$WORK/output.png"
convert "$WORK/output.png" -crop "$GRID_SIZE+$X1+$Y1" +repage "$WORK/shot.png"
check_ant_picture "$WORK/shot.png" $seed
echo "its picture in Weston's output: $PICTURE"

# libdecor's close button is the title bar's right-most 32 pixels; a user
# clicks again when nothing happens.
button_x=$((X2 - 16))
button_y=$(((BAR_Y1 + Y1) / 2))
clicks=0
while [ $clicks -lt 3 ]; do
    clicks=$((clicks + 1))
    point_at "$button_x" "$button_y"
    xdotool sleep 0.2 click 1
    wait_program 10
    [ "$STATUS" = timeout ] || break
done
[ "$STATUS" = 0 ] || fail "exit status after $clicks clicks on the close button: $STATUS"
expect_silent
echo "close button at $button_x,$button_y: exit 0 after $clicks click(s), nothing printed"

for signal in TERM INT; do
    start_program SDL_VIDEODRIVER=wayland
    wait_for_toplevel
    sleep 0.3
    kill -"$signal" "$PROGRAM_PID"
    wait_program 10
    [ "$STATUS" = 0 ] || fail "exit status after SIG$signal: $STATUS"
    expect_silent
    echo "SIG$signal: exit 0, nothing printed"
done
