#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Each checked SDL call that the program makes, made to fail: the program
# prints exactly "Error in CSDL::<Name> : <SDL's text>" and exits 1, and
# releases nothing afterwards.
. "$(dirname "$0")/lib.sh"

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
    [ "$function" != SDL_SetHintWithPriority ] ||
        expected="Error in CSDL::SetHintWithPriority : SDL_QUIT_ON_LAST_WINDOW_CLOSE could not be set to 1"
    [ "$(cat "$WORK/out")" = "$expected" ] || fail "$function: printed $(cat "$WORK/out")"
    [ "$(wc -c <"$WORK/out")" = $((${#expected} + 1)) ] || fail "$function: not one line"
    after=$(sed -n "/^fail $function\$/,\$p" "$WORK/calls" | tail -n +2)
    [ -z "$after" ] || fail "$function: called after the failure: $after"
    echo "$expected"
done
