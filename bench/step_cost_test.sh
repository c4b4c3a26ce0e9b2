#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The step rule's cost, held: MoveAnt's instructions per step, counted by
# callgrind in bench/step_count.cpp (the program's ten ants, every step a live
# one). The rule has no branch, so every live step costs the same; the frame's
# count cannot see it (a step is some 27 of a frame's 1.79 million
# instructions), so it is held here on its own. The bound is docs/performance.md's.
#   BUILD_DIR=build bench/step_cost_test.sh [FRAMES]   (default 10000)
set -euo pipefail
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/callgrind.sh
. "$here/callgrind.sh"
callgrind_need

bound=36
frames=${1:-10000}
build=${BUILD_DIR:?BUILD_DIR names the build folder}
counter=$build/bench/step_count
[ -e "$counter" ] || { echo "FAIL: missing $counter: build the dev preset first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Only what runs inside MoveAnt (and whatever it calls) is counted.
timeout -k 5 300 valgrind --tool=callgrind --toggle-collect='MoveAnt*' \
    --callgrind-out-file="$work/steps" "$counter" "$frames" >"$work/out" 2>"$work/log" || {
    echo "FAIL: $counter under callgrind ended with status $?; the end of what it printed:" >&2
    tail -n 20 "$work/log" >&2
    exit 1
}
steps=$(sed -n 's/^steps //p' "$work/out")
total=$(callgrind_total "$work/steps")
[ "${steps:-0}" -gt 0 ] && [ "$total" -gt 0 ] ||
    { echo "FAIL: callgrind counted $total instructions in MoveAnt over ${steps:-no} steps: is MoveAnt still a function of that name?" >&2; exit 1; }
per_step=$(awk -v t="$total" -v s="$steps" 'BEGIN { printf "%.3f\n", t / s }')
echo "MoveAnt: $total instructions over $steps steps, $per_step a step (bound $bound)"
awk -v p="$per_step" -v bound="$bound" 'BEGIN { exit !(p <= bound) }' && exit 0
{
    echo "FAIL: MoveAnt costs $per_step instructions a step, above the bound $bound; its instructions by source line:"
    callgrind_annotate --auto=yes --show-percs=no --context=0 "$work/steps" 2>/dev/null |
        awk '/Auto-annotated source/ { on = 1 } on && /^ *[0-9,]+ /' | head -n 30
} >&2
exit 1
