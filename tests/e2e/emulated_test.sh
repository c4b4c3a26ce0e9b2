#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program built for another architecture, run under qemu-user on an X
# server: its screenshot is the grid's size, nearly all opaque black, and every
# other pixel is exactly one of the ants' colours (the probe fixes the
# clock; the colour tool, built for the same architecture, runs under qemu
# too). Then a close request, and in a second run SIGTERM, each end it with
# status 0. scripts/cross runs it with QEMU (the emulator) and
# QUILLIMORE_SYSROOT (its root) besides scripts/lib/e2e.sh's paths.
. "$(dirname "$0")/../../scripts/lib/e2e.sh"
. "$(dirname "$0")/../../scripts/lib/picture.sh"
needs "${X_NEEDS[@]}" "${WINDOW_NEEDS[@]}" "${PICTURE_NEEDS[@]}" import:imagemagick "${CLOSE_NEEDS[@]}"
: "${QEMU:?}" "${QUILLIMORE_SYSROOT:?}"

# A big-endian client drawing on a little-endian X server has its colours
# swapped by Mesa's GL and by the MIT-SHM path even when the program is right,
# so these runs keep to what honours the byte order the client gives: no
# MIT-SHM on the server, SDL's software renderer, and the window's surface
# sent through plain XPutImage (no framebuffer acceleration).
XVFB_OPTIONS=(-extension MIT-SHM)
start_xvfb "$WORK" || fail "no X server"

# Like scripts/lib/e2e.sh's start_program, under the emulator; the probe is preloaded into
# the emulated program alone (QEMU_SET_ENV), not into qemu itself.
start_emulated() {  # NAME=value ...
    env --default-signal=INT QEMU_SET_ENV="LD_PRELOAD=$QUILLIMORE_PROBE" \
        SDL_FRAMEBUFFER_ACCELERATION=0 SDL_RENDER_DRIVER=software "$@" \
        "$QEMU" -L "$QUILLIMORE_SYSROOT" "$QUILLIMORE_BIN" >"$WORK/out" 2>"$WORK/err" &
    PROGRAM_PID=$!
}

seed=1766000000
start_emulated QUILLIMORE_PROBE_TIME=$seed QUILLIMORE_PROBE_LOG="$WORK/calls"
wait_for_window
# Emulated, the program draws some ten to twenty frames a second: from its
# first frame on, three seconds leave trails of a few hundred cells.
for _ in $(seq 300); do
    grep -q '^SDL_RenderPresent$' "$WORK/calls" 2>/dev/null && break
    sleep 0.1
done
sleep 3
x=$(sed -n 's/.*Absolute upper-left X: *//p' "$WORK/xwininfo")
y=$(sed -n 's/.*Absolute upper-left Y: *//p' "$WORK/xwininfo")
import -window root -crop "$GRID_SIZE+$x+$y" +repage "$WORK/shot.png"
"$CLOSE_WINDOW" Quillimore 10
wait_program 20
[ "$STATUS" = 0 ] || fail "exit status after the close request: $STATUS $(cat "$WORK/out" "$WORK/err")"
check_ant_picture "$WORK/shot.png" $seed
echo "$GRID_SIZE after $(sed -n 's/^presents //p' "$WORK/calls") frames: $PICTURE"
echo "close request: exit 0"

start_emulated
wait_for_window
sleep 1
kill -TERM "$PROGRAM_PID"
wait_program 20
[ "$STATUS" = 0 ] || fail "exit status after SIGTERM: $STATUS"
echo "SIGTERM: exit 0"
