# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# picture.sh: checks a picture of the program's 640 x 480 area, for the tests
# that take one (sourced after lib.sh).
#   check_ant_picture PNG SEED
# Fails unless the picture is 640 x 480, nearly all opaque black, and every
# other pixel in one of the ten colours the ants get when the clock reads SEED
# (the probe's QUILLIMORE_PROBE_TIME), with at least one such pixel. Sets
# PICTURE to a summary.
check_ant_picture() {
    local png=$1 seed=$2 count colour black trail
    [ "$(identify -format '%wx%h' "$png")" = 640x480 ] ||
        fail "picture size: $(identify -format '%wx%h' "$png")"
    "$ANT_COLOURS" "$seed" >"$WORK/colours"
    convert "$png" -format %c histogram:info:- |
        sed -n 's/^ *\([0-9]*\): *(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2,\3,\4/p' >"$WORK/histogram"
    black=$(awk '$2 == "0,0,0" { n += $1 } END { print n + 0 }' "$WORK/histogram")
    trail=$(awk '$2 != "0,0,0" { n += $1 } END { print n + 0 }' "$WORK/histogram")
    [ $((black + trail)) = 307200 ] || fail "pixel count: $((black + trail))"
    [ "$trail" -gt 0 ] || fail "no trail pixels"
    [ $((black * 100)) -ge $((307200 * 95)) ] || fail "only $black black pixels"
    while read -r count colour; do
        [ "$colour" = 0,0,0 ] && continue
        grep -qx "$colour" "$WORK/colours" || fail "$count pixels of $colour, no ant's colour"
    done <"$WORK/histogram"
    # shellcheck disable=SC2034 # the test prints it
    PICTURE="$black black, $trail in $(grep -cv '^[0-9]* 0,0,0$' "$WORK/histogram") ant colours"
}
