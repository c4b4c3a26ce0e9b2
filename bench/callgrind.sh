# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# callgrind.sh: a loop's instructions under callgrind, on SDL's dummy video
# driver with its software renderer, where the counts do not drift with the
# machine's load or speed. Sourced by callgrind_frames.sh and the tests that
# hold the frame's cost.
#   callgrind_frames OUT BINARY FRAMES   profile of BINARY's run of FRAMES frames
#                                        (ended by the frame probe) in OUT
#   callgrind_total OUT                  the run's instructions (the first event)
#   callgrind_self OUT BINARY            "instructions function" lines, each
#                                        function's own cost (not its callees'),
#                                        BINARY's own code named "[own]"
# CALLGRIND_PROBE is the frame probe library (bench/libframe_probe.so).

# valgrind itself, or the line that says how to get it: exit 77 is ctest's
# skip.
callgrind_need() {
    command -v valgrind >/dev/null && command -v callgrind_annotate >/dev/null && return 0
    echo "SKIP: valgrind not found (its callgrind counts the instructions): install Debian's valgrind package"
    exit 77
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

# The function's name without its source file, and the object it is in by its
# base name, so that the same function reads alike in two programs' profiles.
callgrind_self() {  # OUT BINARY
    callgrind_annotate --inclusive=no --threshold=100 --auto=no "$1" | awk -v own="${2##*/}" '
        $2 ~ /^\(/ && $0 !~ /PROGRAM TOTALS/ {
            count = $1; gsub(",", "", count)
            name = $0
            sub(/^[^)]*\) +/, "", name)
            object = ""
            if (match(name, / \[[^]]*\]$/)) {
                object = substr(name, RSTART + 2, RLENGTH - 3)
                name = substr(name, 1, RSTART - 1)
                sub(/.*\//, "", object)
                if (object == own)
                    object = "own"
            }
            sub(/^[^:]*:/, "", name)
            print count, name (object == "" ? "" : " [" object "]")
        }'
}
