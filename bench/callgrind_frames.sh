#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Counts the instructions of a whole run of the program and of the bare SDL
# loop under callgrind, for the same number of frames, on SDL's dummy video
# driver with its software renderer. Instruction counts do not drift with the
# machine's load, so the difference is exactly the program's own cost.
#   bench/callgrind_frames.sh [FRAMES]     (default 1000)
set -euo pipefail
# Figures with a decimal point, read and printed alike whatever the locale
# (printf and sort -g take a Turkish one's comma).
export LC_ALL=C
cd "$(dirname "$0")/.."
# shellcheck source=bench/callgrind.sh
. bench/callgrind.sh
callgrind_need
frames=${1:-1000}
build=${BUILD_DIR:-build}
export CALLGRIND_PROBE=$PWD/$build/bench/libframe_probe.so
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

count() {  # NAME BINARY FRAMES: total instructions of the run
    callgrind_frames "$work/$1.$3" "$2" "$3"
    callgrind_total "$work/$1.$3"
}

# Instructions per frame: the difference between a run of twice the frames
# and one of FRAMES, so that start and end cancel out.
per_frame() {  # NAME BINARY
    local one two
    one=$(count "$1" "$2" "$frames")
    two=$(count "$1" "$2" $((frames * 2)))
    printf '%-10s %16d %16d %18.1f\n' "$1" "$one" "$two" \
        "$(awk -v a="$one" -v b="$two" -v n="$frames" 'BEGIN { print (b - a) / n }')" >>"$work/rows"
    awk -v a="$one" -v b="$two" -v n="$frames" 'BEGIN { print (b - a) / n }'
}

echo "instructions under callgrind, dummy video driver, software renderer"
printf '%-10s %16s %16s %18s\n' "" "$frames frames" "$((frames * 2)) frames" "per frame" >"$work/rows"
program=$(per_frame program "$build/quillimore")
bare=$(per_frame bare "$build/bench/bare_loop")
cat "$work/rows"
awk -v p="$program" -v b="$bare" \
    'BEGIN { printf "per frame: program - bare = %.1f instructions, ratio %.5f\n", p - b, p / b }'
