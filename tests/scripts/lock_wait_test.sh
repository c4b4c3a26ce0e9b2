#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A script that finds its cache entry's lock held by another run says whom
# it waits for (as that run wrote itself into the lock file), SIGTERM ends
# the wait at once with status 143, and no waiting flock is left behind.
# Each case: a name, the command, the lock under the cache, and the package
# lists the script installs first (without them the case would wait on that
# install instead, so the test is skipped with a line). scripts/windows waits
# twice: for its SDL2 build's entry, then, with that held, for SDL2's source
# (scripts/web shares both waits, scripts/lib/sdl_source.sh's). scripts/debian13's
# wait is tests/debian13_test.sh's, as that script reads the network first.
#   tests/scripts/lock_wait_test.sh [SCRIPT]   every case, or SCRIPT's alone
#                                             (runtimes, windows or cross)
# ctest runs each script's cases as a test of its own, as each needs other
# packages.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cases=(
    "scripts/runtimes|scripts/runtimes sdl2-2.0.14|sdl-runtimes/sdl2-2.0.14.lock|BUILD_PACKAGES TEST_PACKAGES RUNTIME_PACKAGES"
    "scripts/windows|scripts/windows|sdl2-windows.lock|BUILD_PACKAGES WINDOWS_PACKAGES"
    "scripts/windows, SDL2's source|scripts/windows|sdl2-source.lock|BUILD_PACKAGES WINDOWS_PACKAGES"
    "scripts/cross|scripts/cross arm64 --sysroot|sysroot-arm64.lock|BUILD_PACKAGES CROSS_PACKAGES"
)
if [ $# -gt 0 ]; then
    chosen=()
    for case_line in "${cases[@]}"; do
        [[ $case_line != *"|scripts/$1"[\ \|]* ]] || chosen+=("$case_line")
    done
    [ ${#chosen[@]} -gt 0 ] || fail "no case runs scripts/$1"
    cases=("${chosen[@]}")
fi
# shellcheck source=scripts/lib/needs.sh
. "$source_dir/scripts/lib/needs.sh"
# shellcheck source=scripts/lib/signals.sh
. "$source_dir/scripts/lib/signals.sh"
for case_line in "${cases[@]}"; do
    IFS='|' read -r name command lock lists <<<"$case_line"
    # shellcheck disable=SC2086  # one list name a word
    need_lists $lists
    cache="$work/ca ché $name"
    lock_file=$cache/quillimore/$lock
    mkdir -p "$(dirname "$lock_file")"
    exec 3>>"$lock_file"
    flock 3
    echo "pid $$, lock_wait_test, holding it" >"$lock_file"
    read -r -a words <<<"$command"
    # scripts/windows makes its build folder first: here, not in the clone.
    (cd "$source_dir" && XDG_CACHE_HOME=$cache WINDOWS_BUILD_DIR=$work/build exec "${words[@]}") >"$work/out" 2>&1 &
    pid=$!
    pids+=("$pid")
    expected="waiting for another run that holds $lock_file (pid $$, lock_wait_test, holding it)"
    for ((i = 0; i < 300; i++)); do
        ! grep -qF "$expected" "$work/out" || break
        kill -0 "$pid" 2>/dev/null || fail "$name ended before it waited: $(cat "$work/out")"
        sleep 0.1
    done
    grep -qF "$expected" "$work/out" || fail "$name: no line naming whom it waits for within 30 s: $(cat "$work/out")"
    ends_at_sigterm "$pid" "$name, waiting," "$work/out"
    # A flock still waiting on that file, the script's orphan.
    sleep 0.2
    for fd in /proc/[0-9]*/fd/*; do
        [ "$(readlink "$fd" 2>/dev/null)" = "$lock_file" ] || continue
        proc=${fd%/fd/*}
        [ "${proc#/proc/}" != "$$" ] || continue
        fail "$name left process ${proc#/proc/} ($(tr '\0' ' ' <"$proc/cmdline" 2>/dev/null)) on its lock"
    done
    flock -u 3
    exec 3>&-
    echo "$name: said whom it waits for, ended at once by SIGTERM"
done
