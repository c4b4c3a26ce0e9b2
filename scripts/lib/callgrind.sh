# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# callgrind.sh: a loop's instructions under callgrind, on SDL's dummy video
# driver with its software renderer, where the counts do not drift with the
# machine's load or speed. Sourced by bench/callgrind_frames and the tests that
# hold the frame's cost.
#   callgrind_frames OUT BINARY FRAMES   profile of BINARY's run of FRAMES frames
#                                        (ended by the frame probe) in OUT
#   callgrind_total OUT                  the run's instructions (the first event)
#   callgrind_self OUT                   "instructions function" lines, each
#                                        function's own cost (not its callees')
# CALLGRIND_PROBE is the frame probe library (bench/libframe_probe.so).

# valgrind itself, or the one line that names it, and the test is skipped
# (scripts/lib/needs.sh: its line is ctest's skip; a failure under ./scripts/test).
callgrind_need() {
    # Not followed by shellcheck: deps.sh's locals would read as the
    # callers' variables.
    # shellcheck source=/dev/null
    . "$(dirname "${BASH_SOURCE[0]}")/needs.sh"
    needs valgrind:valgrind callgrind_annotate:valgrind
}

callgrind_frames() {  # OUT BINARY FRAMES
    local probe=${CALLGRIND_PROBE:?}
    (
        # The probe by its name, found through LD_LIBRARY_PATH: ld.so splits
        # LD_PRELOAD at spaces.
        export LD_PRELOAD="${probe##*/}" LD_LIBRARY_PATH="${probe%/*}${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
            FRAME_PROBE_FRAMES=$3 FRAME_PROBE_OUT=/dev/null \
            SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software
        # A few seconds' work even on a loaded machine; a hung run ends here.
        exec timeout -k 5 300 valgrind --tool=callgrind --callgrind-out-file="$1" "$2" >"$1.log" 2>&1
    ) || {
        echo "FAIL: $2 under callgrind ended with status $?; the end of what it printed:" >&2
        tail -n 20 "$1.log" >&2
        exit 1
    }
}

callgrind_total() {  # OUT
    local total
    total=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$1")
    [ -n "$total" ] || { echo "FAIL: no summary line in callgrind's $1" >&2; exit 1; }
    echo "$total"
}

# Each function by its name and its source file's base name (which tells the
# program's own code from the bare loop's, and a step inlined into main from
# the loop around it); a library's functions without symbols by their
# address, the same in both loops' profiles.
callgrind_self() {  # OUT
    callgrind_annotate --inclusive=no --threshold=100 --auto=no "$1" | awk '
        $2 ~ /^\(/ && $0 !~ /PROGRAM TOTALS/ {
            count = $1; gsub(",", "", count)
            name = $0
            sub(/^[^)]*\) +/, "", name)
            sub(/ \[[^]]*\]$/, "", name)
            file = name; sub(/:.*/, "", file); sub(/.*\//, "", file)
            sub(/^[^:]*:/, "", name)
            print count, name (file == "???" ? "" : " (" file ")")
        }'
}
