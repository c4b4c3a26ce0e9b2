#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SDL settings that a user may have exported for some other program leave
# closing as it is: with each of them, a close request (WM_DELETE_WINDOW),
# SIGINT and SIGTERM each end the program with status 0 and nothing printed.
# SDL_QUIT_ON_LAST_WINDOW_CLOSE=0 would leave the close request a window
# event only, SDL_NO_SIGNAL_HANDLERS=1 would let the signals kill it; the
# Windows settings must change nothing here either.
. "$(dirname "$0")/../../scripts/lib/e2e.sh"
needs "${X_NEEDS[@]}" "${WINDOW_NEEDS[@]}" "${CLOSE_NEEDS[@]}"

start_xvfb "$WORK" || fail "no X server"
for setting in SDL_QUIT_ON_LAST_WINDOW_CLOSE=0 SDL_NO_SIGNAL_HANDLERS=1 \
    SDL_WINDOWS_NO_CLOSE_ON_ALT_F4=1 SDL_WINDOWS_ENABLE_MESSAGELOOP=0; do
    for end in close INT TERM; do
        start_program "$setting" --
        wait_for_window
        if [ "$end" = close ]; then
            "$CLOSE_WINDOW" Quillimore 10 "$PROGRAM_PID" || fail "$setting: the window did not close"
        else
            # Once the window is up, SDL's handlers are in place.
            kill -"$end" "$PROGRAM_PID"
        fi
        wait_program 10
        [ "$STATUS" = 0 ] || fail "$setting, $end: exit status $STATUS"
        [ ! -s "$WORK/out" ] || fail "$setting, $end: printed $(cat "$WORK/out")"
    done
    echo "$setting: close, SIGINT and SIGTERM each end it with status 0"
done
