#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SDL settings that a user may have set for some other program leave closing
# as it is under Wine: with all of them set, a close request
# (WM_DELETE_WINDOW, which Wine turns into WM_CLOSE), Alt+F4 and SIGINT
# (Wine's Ctrl+C) each end the program with status 0 and nothing printed.
# Each setting alone would stop at least one of them: SDL_QUIT_ON_LAST_WINDOW_
# CLOSE=0 leaves a close a window event only, SDL_WINDOWS_ENABLE_MESSAGELOOP=0
# stops SDL reading the window's messages, SDL_WINDOWS_NO_CLOSE_ON_ALT_F4=1
# makes Alt+F4 an ordinary key, SDL_NO_SIGNAL_HANDLERS=1 leaves SIGINT
# unhandled; so all at once show each (a start under Wine takes seconds).
# Wine itself ends at SIGTERM, which Windows programs never get, whatever the
# program does.
# shellcheck source=scripts/lib/windows.sh
. "$(dirname "$0")/../../scripts/lib/windows.sh"
: "${QUILLIMORE_EXE:?}"
# Wine's windows carry the process id of the wine command that started them.
# shellcheck disable=SC2034  # read by watch.sh
OWN_WINDOWS=1

start_wine
settings=(SDL_QUIT_ON_LAST_WINDOW_CLOSE=0 SDL_WINDOWS_ENABLE_MESSAGELOOP=0
    SDL_WINDOWS_NO_CLOSE_ON_ALT_F4=1 SDL_NO_SIGNAL_HANDLERS=1)
for end in close alt+F4 INT; do
    start_program "$QUILLIMORE_EXE" "${settings[@]}"
    wait_for_window
    case $end in
    close)
        "$WORK/close_window" Quillimore 10 "$PROGRAM_PID" || fail "the window did not close"
        ;;
    alt+F4)
        # Xvfb has no window manager to give the window the focus.
        xdotool windowfocus --sync "$(awk '/Window id:/ { print $4 }' "$WORK/xwininfo")"
        xdotool key alt+F4
        ;;
    *) kill -"$end" "$PROGRAM_PID" ;;
    esac
    # Wine passes SIGINT on as a console event of its own, which a machine
    # under load (15 cores busy) once took more than 10 s to deliver.
    wait_program 30
    [ "$STATUS" = 0 ] || fail "$end: exit status $STATUS"
    [ ! -s "$WORK/out" ] || fail "$end: printed $(cat "$WORK/out")"
    echo "${settings[*]}: $end ends it with status 0"
done
