#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Closing the window (WM_DELETE_WINDOW, as a window manager sends it) ends the
# program with status 0, after releasing the buffer, texture, renderer and
# window, then SDL, in that order. It takes a frame or two on an idle machine;
# the bound, 10 s, is for a loaded one, where a frame can take seconds (how
# soon a close request is taken behind a flood of input is the flood test's).
# SDL runs its video (and the events that video brings) and nothing else. The
# renderer is an accelerated one, with no vertical sync; every frame, the
# last one included, ends with the program's pause (FRAME_DELAY_MS).
. "$(dirname "$0")/../../scripts/lib/e2e.sh"
needs "${X_NEEDS[@]}" "${WINDOW_NEEDS[@]}" "${CLOSE_NEEDS[@]}"

start_xvfb "$WORK" || fail "no X server"
start_program LD_PRELOAD="$QUILLIMORE_PROBE" QUILLIMORE_PROBE_LOG="$WORK/calls"
wait_for_window
sleep 0.5
started=$(date +%s%N)
"$CLOSE_WINDOW" Quillimore 10 "$PROGRAM_PID" || fail "the window did not close"
wait_program 10
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
[ "$STATUS" = 0 ] || fail "exit status after the close request: $STATUS"
[ "$elapsed_ms" -le 10000 ] || fail "took $elapsed_ms ms to end"

expected="SDL_SetHintWithPriority SDL_QUIT_ON_LAST_WINDOW_CLOSE=1 override
SDL_SetHintWithPriority SDL_NO_SIGNAL_HANDLERS=0 override
SDL_SetHintWithPriority SDL_WINDOWS_NO_CLOSE_ON_ALT_F4=0 override
SDL_SetHintWithPriority SDL_WINDOWS_ENABLE_MESSAGELOOP=1 override
SDL_Init
subsystems video events
SDL_CreateWindow
SDL_CreateRenderer
renderer accelerated
SDL_CreateTexture
SDL_UpdateTexture
SDL_RenderCopy
SDL_RenderPresent
SDL_Delay $FRAME_DELAY_MS
buffer released
SDL_DestroyTexture
SDL_DestroyRenderer
SDL_DestroyWindow
SDL_Quit"
# SDL before 2.0.22 has no such setting: closing its last window is always
# SDL_QUIT.
[ "$SDL_KIND" != early ] || expected=$(sed '/SDL_QUIT_ON_LAST_WINDOW_CLOSE/d' <<<"$expected")
actual=$(grep -v '^presents \|^delays ' "$WORK/calls")
if [ "$actual" != "$expected" ]; then
    # The first line where the two differ, then the whole difference.
    first=$(awk 'NR == FNR { e[FNR] = $0; n = FNR; next } { a[FNR] = $0; m = FNR }
        END {
            for (i = 1; i <= (n > m ? n : m); i++)
                if (!(i in e) || !(i in a) || e[i] != a[i]) {
                    printf "line %d: expected \"%s\", got \"%s\"", i,
                        (i in e) ? e[i] : "(nothing)", (i in a) ? a[i] : "(nothing)"
                    exit
                }
        }' <(echo "$expected") <(echo "$actual"))
    fail "the calls differ from $first
$(diff -U 1 --label expected --label actual <(echo "$expected") <(echo "$actual"))"
fi
presents=$(sed -n 's/^presents //p' "$WORK/calls")
delays=$(sed -n 's/^delays //p' "$WORK/calls")
[ "$delays" = "$presents" ] || fail "$presents frames presented, $delays pauses"
echo "closed in ${elapsed_ms} ms after $presents frames; released in order"
