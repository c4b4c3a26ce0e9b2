#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program's peak resident memory, held against the bare SDL loop's
# (bench/bare_loop.cpp) in the same run: PAIRS runs of each, taken in turn,
# FRAMES frames each, on SDL's dummy video driver with its software renderer,
# as the frame probe (bench/frame_probe.cpp) reads it at SDL_Quit. The loops
# hold the same buffers, so their medians differ by what the program adds; the
# bound is half of one more buffer of the grid's size, which two runs of
# either loop are far closer than (docs/performance.md). The end-to-end soak
# (tests/e2e/soak_test.sh) holds growth over a minute.
#   BUILD_DIR=build bench/memory_test.sh [PAIRS [FRAMES]]   (defaults 3, 300)
set -euo pipefail
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/lib/private_dirs.sh
. "$here/../scripts/lib/private_dirs.sh"

bound_kib=600
pairs=${1:-3}
frames=${2:-300}
build=${BUILD_DIR:?BUILD_DIR names the build folder}
program=$build/quillimore
bare=$build/bench/bare_loop
probe=$build/bench/libframe_probe.so
for file in "$program" "$bare" "$probe"; do
    [ -e "$file" ] || { echo "FAIL: missing $file: build the dev preset first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
private_dirs "$work"

run() {  # NAME BINARY
    (
        # The probe by its name, found through LD_LIBRARY_PATH: ld.so splits
        # LD_PRELOAD at spaces.
        export LD_PRELOAD="${probe##*/}" LD_LIBRARY_PATH="${probe%/*}${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
            FRAME_PROBE_FRAMES=$frames FRAME_PROBE_OUT="$work/$1.lines" \
            SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software
        exec timeout -k 5 60 "$2" >"$work/$1.out" 2>&1
    ) || { echo "FAIL: $2 ended with status $?: $(tail -n 5 "$work/$1.out")" >&2; exit 1; }
}
for _ in $(seq "$pairs"); do
    run program "$program"
    run bare "$bare"
done
median() {  # NAME: the median peak, KiB
    sed -n 's/.* peak_rss_kib=\([0-9]*\).*/\1/p' "$work/$1.lines" | sort -n |
        awk '{ v[NR] = $1 } END { if (NR != '"$pairs"') exit 1; print v[int((NR + 1) / 2)] }' ||
        { echo "FAIL: $1 did not report its memory in each of $pairs runs: $(cat "$work/$1.lines")" >&2; exit 1; }
}
p=$(median program)
b=$(median bare)
all() { sed -n 's/.* peak_rss_kib=\([0-9]*\).*/\1/p' "$work/$1.lines" | paste -sd' '; }
echo "peak resident memory, KiB (median of $pairs runs of $frames frames): program $p ($(all program)), bare loop $b ($(all bare)), difference $((p - b)) (bound +$bound_kib)"
[ $((p - b)) -le "$bound_kib" ] ||
    { echo "FAIL: the program's peak resident memory is $((p - b)) KiB above the bare loop's, more than the bound $bound_kib KiB" >&2; exit 1; }
