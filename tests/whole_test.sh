#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The unit tests run whole, in one process, three times over in a shuffled
# order: ctest runs each of them in a process of its own, which would hide a
# test that changes what a later one finds (the binary checks after each
# test that nothing did). A test that fails here and also on its own is its
# own entry's to report: it gets one line here, and only what fails when run
# with the others gets its whole output.
#   whole_test.sh [EMULATOR ...] UNIT_TESTS
set -euo pipefail
[ $# -ge 1 ] || {
    echo "usage: whole_test.sh [EMULATOR ...] UNIT_TESTS" >&2
    exit 2
}

log=$(mktemp)
trap 'rm -f "$log"' EXIT
# A seed of its own, printed, so that a failing order can be run again
# (GoogleTest takes the next seed for each repetition).
seed=$((RANDOM % 99999 + 1))
if "$@" --gtest_shuffle --gtest_random_seed=$seed --gtest_repeat=3 --gtest_brief=1 >"$log" 2>&1; then
    echo "the unit tests passed whole, three times shuffled (seeds from $seed)"
    exit 0
fi

failed=$(sed -n 's/^\[  FAILED  \] \([^ ]*\) (.*/\1/p' "$log" | sort -u)
if [ -z "$failed" ]; then
    echo "FAIL: the unit tests ended without naming a failed test (seeds from $seed); the end of their output:"
    tail -n 30 "$log"
    exit 1
fi

alone=()
together=()
for name in $failed; do
    if "$@" --gtest_filter="$name" --gtest_brief=1 >/dev/null 2>&1; then
        together+=("$name")
    else
        alone+=("$name")
    fi
done

if [ ${#together[@]} -gt 0 ]; then
    echo "FAIL: these pass on their own but fail run with the others, shuffled from seed $seed" \
        "(--gtest_shuffle --gtest_random_seed=$seed --gtest_repeat=3):"
    # Each failed test's lines, up to the line that names it, the first time.
    awk -v names="${together[*]}" '
        BEGIN { n = split(names, list, " "); for (i = 1; i <= n; i++) wanted[list[i]] = 1 }
        /^\[  FAILED  \] [^ ]* \(/ {
            if (($4 in wanted) && !($4 in shown)) { printf "%s%s\n", text, $0; shown[$4] = 1 }
            text = ""; next
        }
        /^\[/ { text = ""; next }
        { text = text $0 "\n" }' "$log"
fi
if [ ${#alone[@]} -gt 0 ]; then
    echo "FAIL: these fail on their own too, and their own tests show why: ${alone[*]}"
fi
exit 1
