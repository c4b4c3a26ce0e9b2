#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/lib/errexit.sh names the command that set -e ends a test at: its file,
# its line and its status, and in a pipeline the part that failed, not the
# last part, which is all bash gives as the command.
set -uo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
faults=0

# Each case: the test's line 4 (after set -e, the library and a blank line),
# then the line that must be printed.
# shellcheck disable=SC2016  # the lines are the test's, expanded there
cases=(
    'false|FAIL: a test.sh line 4: false (status 1)'
    'cat /nonexistent 2>/dev/null | wc -l >/dev/null|FAIL: a test.sh line 4: cat /nonexistent 2>/dev/null (status 1), in cat /nonexistent 2>/dev/null | wc -l >/dev/null (statuses 1 0)'
    'echo "a|b" | grep -q c|FAIL: a test.sh line 4: grep -q c (status 1), in echo "a|b" | grep -q c (statuses 0 1)'
    'true | sh -c "exit 3" | cat|FAIL: a test.sh line 4: sh -c "exit 3" (status 3), in true | sh -c "exit 3" | cat (statuses 0 3 0)'
    'f() { echo x | grep -q y; }; f|FAIL: a test.sh line 4: grep -q y (status 1), in echo x | grep -q y (statuses 0 1)'
    'echo "$(echo a | cat)" | grep -q b  # a | comment|FAIL: a test.sh line 4: grep -q b (status 1), in echo "$(echo a | cat)" | grep -q b (statuses 0 1)'
)
for case in "${cases[@]}"; do
    line=${case%|FAIL: *}
    wanted=${case#"$line|"}
    printf 'set -euo pipefail\n. %q\n\n%s\necho not reached\n' "$source_dir/scripts/lib/errexit.sh" "$line" >"$work/a test.sh"
    got=$(cd "$work" && bash "a test.sh" 2>&1)
    if [ "$got" != "$wanted" ]; then
        printf 'FAIL: %s\n  printed: %s\n  wanted:  %s\n' "$line" "$got" "$wanted" >&2
        faults=$((faults + 1))
    fi
done

# A pipeline split over lines cannot be read from its line: it is named by
# its last part, with every part's status.
printf 'set -euo pipefail\n. %q\n\ncat /nonexistent 2>/dev/null |\n    wc -l >/dev/null\n' "$source_dir/scripts/lib/errexit.sh" >"$work/a test.sh"
got=$(cd "$work" && bash "a test.sh" 2>&1)
case "$got" in
    "FAIL: a test.sh line 5: the pipeline ending in wc -l > /dev/null (statuses 1 0)") ;;
    *) echo "FAIL: a pipeline over two lines: $got" >&2; faults=$((faults + 1)) ;;
esac

[ "$faults" -eq 0 ] || exit 1
echo "errexit: $((${#cases[@]} + 1)) cases named as they should be"
