#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The frame's cost, held: the program's instructions per frame against the
# bare SDL loop's (bench/bare_loop.cpp), both counted by callgrind on SDL's
# dummy video driver with its software renderer, where the counts do not
# drift. A frame is the difference between a run of 2 x FRAMES frames and one
# of FRAMES, so that start and end cancel out. The program's own work is some
# 170 instructions of a frame's 1.79 million as the dev build makes it (1.00007
# times the bare loop's), 600 without link-time optimisation (1.0003), and on
# sdl2-compat, whose frame is 418,000 instructions, 1.0017; runs differ by
# 0.0002 at most with the ants' random start. The bound, 1.005, is 15 times
# that spread above the dearest of them, and a frame 1 % dearer reads 1.01
# or more on each (docs/performance.md).
#   BUILD_DIR=build bench/frame_cost_test.sh [FRAMES]   (default 100)
set -euo pipefail
# Figures with a decimal point, read and printed alike whatever the locale.
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/lib/callgrind.sh
. "$here/../scripts/lib/callgrind.sh"
# shellcheck source=scripts/lib/private_dirs.sh
. "$here/../scripts/lib/private_dirs.sh"
callgrind_need

bound=1.005
frames=${1:-100}
build=${BUILD_DIR:?BUILD_DIR names the build folder}
program=$build/quillimore
bare=$build/bench/bare_loop
export CALLGRIND_PROBE=$build/bench/libframe_probe.so
for file in "$program" "$bare" "$CALLGRIND_PROBE"; do
    [ -e "$file" ] || { echo "FAIL: missing $file: build the dev preset first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
private_dirs "$work"

# name binary
loops=("program $program" "bare $bare")
for row in "${loops[@]}"; do
    read -r name binary <<<"$row"
    callgrind_frames "$work/$name.1" "$binary" "$frames"
    callgrind_frames "$work/$name.2" "$binary" $((frames * 2))
done
per_frame() {  # NAME
    awk -v a="$(callgrind_total "$work/$1.1")" -v b="$(callgrind_total "$work/$1.2")" -v n="$frames" \
        'BEGIN { printf "%.1f\n", (b - a) / n }'
}
p=$(per_frame program)
b=$(per_frame bare)
ratio=$(awk -v p="$p" -v b="$b" 'BEGIN { printf "%.6f\n", p / b }')
echo "instructions per frame: program $p, bare loop $b, ratio $ratio (bound $bound)"
awk -v r="$ratio" -v bound="$bound" 'BEGIN { exit !(r <= bound) }' && exit 0

# Where the frame's extra instructions are: each function's own instructions
# per frame in either loop, those that differ most first.
for row in "${loops[@]}"; do
    read -r name _ <<<"$row"
    callgrind_self "$work/$name.1" >"$work/$name.self1"
    callgrind_self "$work/$name.2" >"$work/$name.self2"
done
{
    echo "FAIL: the program's frame costs $ratio times the bare loop's, above the bound $bound"
    echo "instructions per frame, by function (and source file), where the two differ most:"
    printf '%12s %12s %12s  %s\n' program bare difference function
    awk -v n="$frames" '
        # file index: 1, 2 the program FRAMES and 2 x FRAMES; 3, 4 the bare loop
        FNR == 1 { file++ }
        {
            count = $1; $1 = ""; name = substr($0, 2)
            names[name] = 1
            sign = (file % 2 == 0) ? 1 : -1
            if (file <= 2) p[name] += sign * count; else b[name] += sign * count
        }
        END {
            for (name in names)
                printf "%12.1f %12.1f %12.1f  %s\n", p[name] / n, b[name] / n, (p[name] - b[name]) / n, name
        }' "$work/program.self1" "$work/program.self2" "$work/bare.self1" "$work/bare.self2" |
        awk '{ d = $3 < 0 ? -$3 : $3; print d "\t" $0 }' | sort -k1,1gr | awk -F '\t' 'NR <= 12 { print $2 }'
} >&2
exit 1
