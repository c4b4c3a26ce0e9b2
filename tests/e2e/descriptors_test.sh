#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Started with standard output (or all three standard descriptors) closed,
# the program still fails with status 1 when an SDL call fails, and its error
# line goes to /dev/null, never into the X connection that would otherwise
# have taken descriptor 1; started with all three open, it reopens nothing.
# strace shows where each write went.
. "$(dirname "$0")/../../scripts/lib/e2e.sh"
needs "${X_NEEDS[@]}" strace:strace

# LeakSanitizer cannot check a process that strace is tracing.
[ -n "${QUILLIMORE_SANITIZED:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"

start_xvfb "$WORK" || fail "no X server"

# Runs the program under strace with the given descriptors closed (1, or
# 012) and extra environment settings; sets STATUS.
run_traced() {
    local closed=$1
    shift
    local command=(strace -f -yy -o "$WORK/trace" -e "trace=socket,connect,write,openat"
        env "${SANITIZER_SETTINGS[@]}" "$@" "$QUILLIMORE_BIN")
    STATUS=0
    case $closed in
    # Descriptor 3 closed too, whatever ran this test left open there.
    none) timeout 20 "${command[@]}" 3<&- || STATUS=$? ;;
    1) timeout 20 "${command[@]}" >&- || STATUS=$? ;;
    012) timeout 20 "${command[@]}" <&- >&- 2>&- || STATUS=$? ;;
    esac
}

# name | closed | failing call (after the X connection, or before it) |
# the environment (settings separated by ";", as paths may hold spaces)
CASES=(
    "unknown-driver|1|Init|SDL_VIDEODRIVER=no-such-driver"
    "renderer|1|CreateRenderer|LD_PRELOAD=$QUILLIMORE_PROBE;QUILLIMORE_PROBE_FAIL=SDL_CreateRenderer"
    "renderer-all-closed|012|CreateRenderer|LD_PRELOAD=$QUILLIMORE_PROBE;QUILLIMORE_PROBE_FAIL=SDL_CreateRenderer"
)
for row in "${CASES[@]}"; do
    IFS='|' read -r name closed call environment <<<"$row"
    IFS=';' read -r -a settings <<<"$environment"
    run_traced "$closed" "${settings[@]}"
    [ "$STATUS" = 1 ] || fail "$name: exit status $STATUS"
    written=$(grep -F "\"Error in CSDL::$call : " "$WORK/trace") || fail "$name: no error line written"
    case $written in
    *" write(1</dev/null"*) ;;
    *) fail "$name: the error line went elsewhere: $written" ;;
    esac
    # No connection of the program's took a standard descriptor's number.
    ! grep -E '[ (][012]<(UNIX|TCP|UDP|NETLINK|socket)' "$WORK/trace" >"$WORK/taken" ||
        fail "$name: a standard descriptor went to a socket: $(cat "$WORK/taken")"
    if [ "$call" != Init ]; then
        grep -q 'connect(.*X11-unix' "$WORK/trace" || fail "$name: no X connection was made"
    fi
    echo "$name: status 1; ${written#* }"
done

# With all three open, the program opens nothing on /dev/null before it
# connects to the X server: the descriptors above 2 are not its business.
run_traced none LD_PRELOAD="$QUILLIMORE_PROBE" QUILLIMORE_PROBE_FAIL=SDL_CreateRenderer
[ "$STATUS" = 1 ] || fail "all open: exit status $STATUS"
main=$(head -n 1 "$WORK/trace" | cut -d' ' -f1)
opened=$(awk -v pid="$main" '$1 == pid && /socket\(/ { exit } $1 == pid && /"\/dev\/null"/' "$WORK/trace")
[ -z "$opened" ] || fail "all open: /dev/null opened: $opened"
echo "all open: nothing reopened"
