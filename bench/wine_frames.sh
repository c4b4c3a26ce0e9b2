#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The whole frame under Wine: the Windows program and the Windows build of the
# bare SDL loop, run alternately (A B A B ...) on one Xvfb display in a fresh
# Wine prefix, each for SECONDS and then closed. Wine's frame-rate trace
# (WINEDEBUG=+fps) gives a rate for each second of presenting; a run's figure
# is the median of those past the first, which holds the start. Prints each
# one's median frame rate and period and the program's ratio to the bare loop.
#   bench/wine_frames.sh [PAIRS [SECONDS]]      (defaults: 10 pairs, 6 s)
# WARM_UP=0 leaves out the first pair, which is not counted.
# Needs build-windows/ (scripts/windows).
set -euo pipefail
# Figures with a decimal point, read and printed alike whatever the locale
# (printf and sort -g take a Turkish one's comma).
export LC_ALL=C
cd "$(dirname "$0")/.."
. scripts/xvfb.sh
pairs=${1:-10}
seconds=${2:-6}
build=${BUILD_DIR:-build-windows}
program=$build/quillimore.exe
bare=$build/bench/bare_loop.exe
for file in "$program" "$bare"; do
    [ -e "$file" ] || { echo "missing $file: run scripts/windows first" >&2; exit 1; }
done

work=$(mktemp -d)
XVFB_PID=
# shellcheck source=tests/windows/wine_env.sh
. tests/windows/wine_env.sh
wine_env "$work"
wine=$WINE
stop() {
    wine_stop
    if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap stop EXIT

# As on Linux: the X server (and here the wineserver) on one CPU, the program
# on another, Mesa's llvmpipe rasterising in the program's own thread.
export LP_NUM_THREADS=0
cpus=$(nproc)
server_cpu=$((cpus > 2 ? 1 : 0))
client_cpu=$((cpus > 3 ? 2 : cpus - 1))-$((cpus > 3 ? 3 : cpus - 1))
start_xvfb "$work" taskset -c "$server_cpu"
cc -O -o "$work/close_window" tests/tools/close_window.c -lX11
mkdir -p "$WINEPREFIX"
WINEDEBUG=-all taskset -c "$server_cpu" wineserver -p
WINEDEBUG=-all "$wine" wineboot -i >/dev/null 2>&1

run() {  # NAME BINARY: appends the run's median frame rate to $work/NAME
    WINEDEBUG=-all,+fps taskset -c "$client_cpu" "$wine" "$2" >/dev/null 2>"$work/trace" &
    local pid=$!
    sleep "$seconds"
    "$work/close_window" Quillimore 10 >/dev/null
    wait "$pid"
    sed -n 's/.*wglSwapBuffers @ approx \([0-9.]*\)fps.*/\1/p' "$work/trace" | tail -n +3 >"$work/rates"
    [ -s "$work/rates" ] || { echo "$1: no frame rates past the first second" >&2; cat "$work/trace" >&2; exit 1; }
    median <"$work/rates" >>"$work/$1"
}
median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) exit 1; print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# One pair first, not counted: the prefix's first programs pay for its start
# (WARM_UP=0 leaves it out, for a quick look).
if [ "${WARM_UP:-1}" != 0 ]; then
    run warm-up "$program"
    run warm-up "$bare"
fi
for _ in $(seq "$pairs"); do
    run program "$program"
    run bare "$bare"
done

a=$(median <"$work/program")
b=$(median <"$work/bare")
pair=$(paste "$work/program" "$work/bare" | awk '{ print $2 / $1 }' | median)
echo "$pairs pairs of $seconds s, A B A B, display $DISPLAY (Xvfb), Wine $("$wine" --version), renderer as SDL picks it"
printf '%-28s %12s %12s %8s %11s\n' "" program bare ratio pair-ratio
printf '%-28s %12.1f %12.1f %8.3f\n' "frames per second (median)" "$a" "$b" \
    "$(awk -v a="$a" -v b="$b" 'BEGIN { print a / b }')"
printf '%-28s %12.1f %12.1f %8.3f %11.3f\n' "frame period, us (median)" \
    "$(awk -v a="$a" 'BEGIN { print 1e6 / a }')" "$(awk -v b="$b" 'BEGIN { print 1e6 / b }')" \
    "$(awk -v a="$a" -v b="$b" 'BEGIN { print b / a }')" "$pair"
echo "per run (frames per second):"
paste -d' ' <(sed 's/^/program /' "$work/program") <(sed 's/^/bare /' "$work/bare")
