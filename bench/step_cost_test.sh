#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The step rule's cost, held: MoveAnt's instructions per step, counted by
# callgrind in bench/step_count.cpp (the program's ten ants, every step a live
# one). The rule has no branch, so every live step costs the same: 35
# instructions out of line as GCC 12 and 14 make it, of which the frame
# loop's inlined copy keeps some 27. The frame's count cannot see that (a
# frame is 1.79 million instructions), so it is held here on its own, to one
# instruction more than today's, room for another compiler's choice (a
# counter kept in the rule costs three). And as the rule
# is written without branches because whether a cell is empty cannot be
# predicted, callgrind's branch predictor is asked too: a rule that branches
# on the cell mispredicts on one step in six here, and today's on none.
#   BUILD_DIR=build bench/step_cost_test.sh [FRAMES]   (default 10000)
set -euo pipefail
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/lib/callgrind.sh
. "$here/../scripts/lib/callgrind.sh"
callgrind_need

bound=36
mispredict_bound=0.01
frames=${1:-10000}
build=${BUILD_DIR:?BUILD_DIR names the build folder}
counter=$build/bench/step_count
[ -e "$counter" ] || { echo "FAIL: missing $counter: build the dev preset first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Only what runs inside MoveAnt (and whatever it calls) is counted.
timeout -k 5 300 valgrind --tool=callgrind --branch-sim=yes --toggle-collect='MoveAnt*' \
    --callgrind-out-file="$work/steps" "$counter" "$frames" >"$work/out" 2>"$work/log" || {
    echo "FAIL: $counter under callgrind ended with status $?; the end of what it printed:" >&2
    tail -n 20 "$work/log" >&2
    exit 1
}
steps=$(sed -n 's/^steps //p' "$work/out")
total=$(callgrind_total "$work/steps")
if [ "${steps:-0}" -le 0 ] || [ "$total" -le 0 ]; then
    echo "FAIL: callgrind counted $total instructions in MoveAnt over ${steps:-no} steps: is MoveAnt still a function of that name?" >&2
    exit 1
fi
per_step=$(awk -v t="$total" -v s="$steps" 'BEGIN { printf "%.3f\n", t / s }')
# The events' names in the order of the summary's counts: Ir Bc Bcm ...
missed=$(awk '/^events:/ { for (i = 2; i <= NF; i++) if ($i == "Bcm") col = i }
              /^summary:/ { print (col && $col != "") ? $col : 0 }' "$work/steps")
per_step_missed=$(awk -v m="$missed" -v s="$steps" 'BEGIN { printf "%.4f\n", m / s }')
echo "MoveAnt: $total instructions over $steps steps, $per_step a step (bound $bound);" \
    "$per_step_missed mispredicted branches a step (bound $mispredict_bound)"
awk -v p="$per_step" -v bound="$bound" -v m="$per_step_missed" -v mb="$mispredict_bound" \
    'BEGIN { exit !(p <= bound && m <= mb) }' && exit 0
{
    echo "FAIL: MoveAnt costs $per_step instructions a step (bound $bound) and mispredicts" \
        "$per_step_missed branches a step (bound $mispredict_bound); its counts by source line" \
        "(instructions, conditional branches, mispredicted):"
    callgrind_annotate --auto=yes --show-percs=no --context=0 --show=Ir,Bc,Bcm "$work/steps" 2>/dev/null |
        awk '/Auto-annotated source/ { on = 1 } on && /^ *[0-9,]+ /' | head -n 30
} >&2
exit 1
