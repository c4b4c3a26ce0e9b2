#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Each checked SDL call that the program makes, made to fail: the program
# prints exactly "Error in CSDL::<Name> : <SDL's text>" and exits 1, and
# releases nothing afterwards. Where the video driver has no accelerated
# renderer (SDL's dummy driver, named), the program stops at CSDL::CreateRenderer.
. "$(dirname "$0")/../../scripts/lib/e2e.sh"
needs "${X_NEEDS[@]}"

start_xvfb "$WORK" || fail "no X server"
for function in SDL_SetHintWithPriority SDL_Init SDL_CreateWindow SDL_CreateRenderer SDL_CreateTexture \
    SDL_UpdateTexture SDL_RenderCopy; do
    rm -f "$WORK/calls"
    start_program LD_PRELOAD="$QUILLIMORE_PROBE" QUILLIMORE_PROBE_FAIL=$function \
        QUILLIMORE_PROBE_LOG="$WORK/calls"
    wait_program 10
    [ "$STATUS" = 1 ] || fail "$function: exit status $STATUS"
    expected="Error in CSDL::${function#SDL_} : injected failure in $function"
    # SDL gives no text when it refuses a hint, so the program names it.
    # The first it sets; SDL before 2.0.22 has no SDL_QUIT_ON_LAST_WINDOW_CLOSE.
    first="SDL_QUIT_ON_LAST_WINDOW_CLOSE could not be set to 1"
    [ "$SDL_KIND" != early ] || first="SDL_NO_SIGNAL_HANDLERS could not be set to 0"
    [ "$function" != SDL_SetHintWithPriority ] ||
        expected="Error in CSDL::SetHintWithPriority : $first"
    [ "$(cat "$WORK/out")" = "$expected" ] || fail "$function: printed $(cat "$WORK/out")"
    [ "$(wc -c <"$WORK/out")" = $((${#expected} + 1)) ] || fail "$function: not one line"
    after=$(sed -n "/^fail $function\$/,\$p" "$WORK/calls" | tail -n +2)
    [ -z "$after" ] || fail "$function: called after the failure: $after"
    echo "$expected"
done

start_program SDL_VIDEODRIVER=dummy
# SDL3 under sdl2-compat grants its software renderer to the accelerated
# request: there the program runs, showing nothing, until SIGTERM.
if [ "$SDL_KIND" = compat ]; then
    sleep 1
    expect_running
    kill -TERM "$PROGRAM_PID"
    wait_program 5
    [ "$STATUS" = 0 ] || fail "dummy driver: exit status $STATUS after SIGTERM"
    [ ! -s "$WORK/out" ] || fail "dummy driver: printed $(cat "$WORK/out")"
    echo "dummy driver: granted a software renderer; ran, exit 0 on SIGTERM"
    exit 0
fi
wait_program 10
[ "$STATUS" = 1 ] || fail "dummy driver: exit status $STATUS"
grep -qx 'Error in CSDL::CreateRenderer : .*' "$WORK/out" || fail "dummy driver: printed $(cat "$WORK/out")"
[ "$(wc -l <"$WORK/out")" = 1 ] || fail "dummy driver: not one line"
cat "$WORK/out"
