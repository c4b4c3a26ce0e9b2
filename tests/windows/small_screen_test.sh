#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# On a screen smaller than the window (600 x 400), the window's top left
# corner, title bar and all, is on the screen: the title bar, by which a
# user moves or closes it, is never above the top edge (Windows centres a
# window that is larger than the screen so, its caption off it). Its client
# area is still the grid's size.
# shellcheck source=scripts/lib/windows.sh
. "$(dirname "$0")/../../scripts/lib/windows.sh"
: "${QUILLIMORE_EXE:?}"

XVFB_SCREEN=600x400x24 start_wine
start_program "$QUILLIMORE_EXE"
wait_for_window
eval "$("$WINE" "$CLIENT_AREA" 10 | tr -d '\r')"
[ -n "${WINDOW_X:-}${WINDOW_Y:-}" ] || fail "Windows knows no window named Quillimore"
[ "${CLIENT_WIDTH}x$CLIENT_HEIGHT" = "$GRID_SIZE" ] ||
    fail "the window's client area is ${CLIENT_WIDTH}x$CLIENT_HEIGHT, not $GRID_SIZE"
if [ "$WINDOW_X" -lt 0 ] || [ "$WINDOW_Y" -lt 0 ]; then
    fail "the window's top left corner is at $WINDOW_X,$WINDOW_Y, off the 600x400 screen (client area at $CLIENT_X,$CLIENT_Y)"
fi
echo "600x400 screen: the window at $WINDOW_X,$WINDOW_Y, its client area at $CLIENT_X,$CLIENT_Y"
"$WORK/close_window" Quillimore 5 || fail "the window did not close"
wait_program 10
[ "$STATUS" = 0 ] || fail "exit status after the close request: $STATUS"
