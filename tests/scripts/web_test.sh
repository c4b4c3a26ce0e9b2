#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/web's checks before its long SDL2 build: a run that finds another
# building SDL2 says it waits, with no clang command on the PATH (the build
# is keyed on the clang emcc runs); a relative WEB_BUILD_DIR is the current
# folder's; a build folder it cannot write, and a cache it cannot write that
# lacks SDL2, each stop it at once with one line. Nothing here builds.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
holder=
cleanup() {
    [ -z "$holder" ] || kill "$holder" 2>/dev/null || true
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# scripts/web asks for the browser build's packages before anything else:
# without them it would stop there (as in a root made for the dev suite
# alone), so the test is skipped, naming them.
# shellcheck source=scripts/lib/needs.sh
. "$source_dir/scripts/lib/needs.sh"
need_lists WEB_PACKAGES
needs flock:util-linux

# Another run holds the lock: this one says so, and has made its build
# folder, given relative to where it was started, before it waits.
mkdir -p "$work/cache/quillimore" "$work/here"
# The holder is the process that holds the lock, so that killing it frees
# the lock (and leaves nothing on ctest's output).
(exec 9>>"$work/cache/quillimore/sdl2-web.lock" && flock 9 && exec sleep 60) >/dev/null 2>&1 &
holder=$!
for _ in $(seq 50); do
    ! flock -n "$work/cache/quillimore/sdl2-web.lock" true || sleep 0.1
done
# It runs no clang of its own: Debian's emscripten brings clang-14 and no
# clang command, which a clang that fails as a missing one stands for here.
mkdir "$work/bin"
printf '#!/bin/sh\necho "clang: command not found" >&2\nexit 127\n' >"$work/bin/clang"
chmod +x "$work/bin/clang"
(cd "$work/here" && PATH=$work/bin:$PATH XDG_CACHE_HOME=$work/cache WEB_BUILD_DIR=out exec timeout 60 \
    "$source_dir/scripts/web") >"$work/web.out" 2>&1 &
web=$!
for _ in $(seq 300); do
    ! grep -q "waiting for another run" "$work/web.out" || break
    kill -0 "$web" 2>/dev/null || break
    sleep 0.1
done
kill "$web" "$holder" 2>/dev/null || true
wait "$web" "$holder" 2>/dev/null || true
holder=
out=$(cat "$work/web.out")
case "$out" in *"waiting for another run that holds $work/cache/quillimore/sdl2-web.lock"*) ;;
*) fail "no line saying it waits: $out" ;; esac
[ -d "$work/here/out" ] || fail "WEB_BUILD_DIR=out not made in the current folder"
[ ! -e "$source_dir/out" ] || fail "WEB_BUILD_DIR=out made in the clone"
echo "waits, saying so, with no clang command; WEB_BUILD_DIR relative to the current folder"

# Folders that cannot be written: a permission only an ordinary user meets.
if [ "$(id -u)" -eq 0 ]; then
    echo "not varied: a build folder and a cache that cannot be written (root writes anywhere)"
    exit 0
fi
# Each case: a name, the build folder, the cache, the line wanted.
mkdir -p "$work/locked/cache/quillimore" "$work/open"
chmod a-w "$work/locked/cache/quillimore" "$work/locked"
cases=(
    "a build folder it cannot write|$work/locked/build|$work/open/cache|cannot write the build folder $work/locked/build"
    "a cache it cannot write, without SDL2|$work/open/build|$work/locked/cache|is not in $work/locked/cache/quillimore, which cannot be written"
)
for case in "${cases[@]}"; do
    IFS='|' read -r name build cache wanted <<<"$case"
    status=0
    out=$(XDG_CACHE_HOME=$cache WEB_BUILD_DIR=$build timeout 20 "$source_dir/scripts/web" 2>&1) || status=$?
    [ "$status" -eq 1 ] || fail "$name: status $status: $out"
    case "$out" in *"$wanted"*) ;; *) fail "$name: $out" ;; esac
    case "$out" in *"Permission denied"* | *Building*) fail "$name: $out" ;; esac
done
echo "stops at once: ${#cases[@]} folders that cannot be written"
