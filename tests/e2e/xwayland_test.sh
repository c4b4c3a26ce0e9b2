#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program under Weston through XWayland, as on a GNOME or KDE Wayland
# session, where SDL takes X11 before Wayland: a grid-sized window named
# Quillimore, shown by Weston, its picture in Weston's output black and the
# ants' colours, and status 0 with nothing printed after a close request
# (WM_DELETE_WINDOW) or SIGTERM.
. "$(dirname "$0")/../../scripts/lib/e2e.sh"
. "$(dirname "$0")/../../scripts/lib/picture.sh"
. "$(dirname "$0")/../../scripts/lib/weston.sh"
needs "${WINDOW_NEEDS[@]}" "${PICTURE_NEEDS[@]}" "${WESTON_NEEDS[@]}" Xwayland:xwayland xdpyinfo:x11-utils "${CLOSE_NEEDS[@]}"

seed=1766000000
unset SDL_VIDEODRIVER
start_weston_xwayland

# A Wayland session's environment: both displays named.
start_program LD_PRELOAD="$QUILLIMORE_PROBE" QUILLIMORE_PROBE_TIME=$seed
wait_for_window
grep -q "Width: $GRID_WIDTH\$" "$WORK/xwininfo" || fail "width: $(cat "$WORK/xwininfo")"
grep -q "Height: $GRID_HEIGHT\$" "$WORK/xwininfo" || fail "height: $(cat "$WORK/xwininfo")"
# Weston shows it as an XWayland window, in the frame its window manager puts
# around it: a surface of the X server, which Weston started and so connected
# itself, not one of the program's. The window is known by that PID and its
# title; the role's name is left out, as Weston's releases name it
# differently (Weston 10 "(null)", 14 "xwayland").
wait_for_view "\(role [^,]*, PID $WESTON_PID, .*top-level window 'Quillimore',"
read -r frame_x frame_y _ <<<"$VIEW"
inner_x=$(sed -n 's/.*Relative upper-left X: *//p' "$WORK/xwininfo")
inner_y=$(sed -n 's/.*Relative upper-left Y: *//p' "$WORK/xwininfo")
sleep 2
weston_screenshot "$WORK/output.png"
convert "$WORK/output.png" -crop "$GRID_SIZE+$((frame_x + inner_x))+$((frame_y + inner_y))" +repage \
    "$WORK/shot.png"
check_ant_picture "$WORK/shot.png" $seed
echo "XWayland window $GRID_SIZE at $((frame_x + inner_x)),$((frame_y + inner_y)) in Weston's output: $PICTURE"

"$CLOSE_WINDOW" Quillimore 10 "$PROGRAM_PID" || fail "the window did not close"
wait_program 10
[ "$STATUS" = 0 ] || fail "exit status after the close request: $STATUS"
expect_silent
echo "WM_DELETE_WINDOW: exit 0, nothing printed"

# The same with DISPLAY alone.
socket=$WAYLAND_DISPLAY
unset WAYLAND_DISPLAY
start_program
export WAYLAND_DISPLAY=$socket
wait_for_window
sleep 0.3
kill -TERM "$PROGRAM_PID"
wait_program 10
[ "$STATUS" = 0 ] || fail "exit status after SIGTERM: $STATUS"
expect_silent
echo "SIGTERM: exit 0, nothing printed"
