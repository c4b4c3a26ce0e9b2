#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the program and the bare SDL loop alternately (A B A B ...) on one Xvfb
# display and prints each one's median frame period, CPU time per frame and
# peak resident memory, and the program's ratio to the bare loop.
#   bench/compare_frames.sh [PAIRS [FRAMES]]      (defaults: 10 pairs, 1000 frames)
# Needs the dev build (cmake --preset dev && cmake --build --preset dev).
set -euo pipefail
# Figures with a decimal point, read and printed alike whatever the locale
# (printf and sort -g take a Turkish one's comma).
export LC_ALL=C
cd "$(dirname "$0")/.."
. scripts/xvfb.sh
# What it needs (tests/needs.sh), checked in a subshell: deps.sh's names
# stay out of this script's.
(
    # shellcheck source=/dev/null
    . tests/needs.sh
    needs Xvfb:xvfb taskset:util-linux
) || exit $?
pairs=${1:-10}
frames=${2:-1000}
build=${BUILD_DIR:-build}
case $build in /*) ;; *) build=$PWD/$build ;; esac
program=$build/quillimore
bare=$build/bench/bare_loop
probe=$build/bench/libframe_probe.so
for file in "$program" "$bare" "$probe"; do
    [ -e "$file" ] || { echo "missing $file: build the dev preset first" >&2; exit 1; }
done

# The X server on one CPU, the program under test on another. Mesa's llvmpipe
# would start a rasteriser thread per CPU of the machine, all of them then
# sharing the one CPU; it rasterises in the program's own thread instead.
export LP_NUM_THREADS=0
cpus=$(nproc)
server_cpu=$((cpus > 2 ? 1 : 0))
client_cpu=$((cpus > 2 ? 2 : cpus - 1))

work=$(mktemp -d)
# Mesa's shader cache in the project's cache, the rest in the work folder:
# Mesa would take its cache's place from the password file's home.
. tests/private_dirs.sh
private_dirs "$work"
XVFB_PID=
trap '[ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null; rm -rf "$work"' EXIT
start_xvfb "$work" taskset -c "$server_cpu"

# ld.so splits LD_PRELOAD at spaces: the probe goes by its name, found
# through LD_LIBRARY_PATH.
run() {  # NAME BINARY
    FRAME_PROBE_FRAMES=$frames FRAME_PROBE_OUT="$work/$1" LD_PRELOAD="${probe##*/}" \
        LD_LIBRARY_PATH="${probe%/*}${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
        taskset -c "$client_cpu" "$2" >/dev/null
}
# One pair first, not counted: the server's first clients pay for its start.
run warm-up "$program"
run warm-up "$bare"
for _ in $(seq "$pairs"); do
    run program "$program"
    run bare "$bare"
done

field() {  # FILE KEY: the values of KEY, one a line
    sed -n "s/.*$2=\([0-9.]*\).*/\1/p" "$1"
}
median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Besides the ratio of the medians, the median of the ratios within each pair,
# which the drift of a shared machine over the whole run does not reach.
pair_ratio() {  # KEY
    paste <(field "$work/program" "$1") <(field "$work/bare" "$1") | awk '{ print $1 / $2 }' | median
}

echo "$pairs pairs of $frames frames, A B A B, display $DISPLAY (Xvfb), renderer as SDL picks it"
printf '%-28s %12s %12s %8s %11s\n' "" program bare ratio pair-ratio
for key in period_median_us cpu_us_per_frame; do
    a=$(field "$work/program" $key | median)
    b=$(field "$work/bare" $key | median)
    printf '%-28s %12.1f %12.1f %8.3f %11.3f\n' "$key (median)" "$a" "$b" \
        "$(awk -v a="$a" -v b="$b" 'BEGIN { print a / b }')" "$(pair_ratio $key)"
done
a=$(field "$work/program" peak_rss_kib | sort -n | tail -n 1)
b=$(field "$work/bare" peak_rss_kib | sort -n | tail -n 1)
printf '%-28s %12d %12d %+8d KiB\n' "peak_rss_kib (max)" "$a" "$b" $((a - b))
echo "per run:"
paste -d' ' <(sed 's/^/program /' "$work/program") <(sed 's/^/bare /' "$work/bare")
