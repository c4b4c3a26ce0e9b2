# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# picture.sh: checks a picture of the program's grid-sized area, for the tests
# that take one (sourced after the test's lib.sh, which sets WORK and fail).

# Leaves PNG's colours in $WORK/histogram, "COUNT R,G,B" a line, and sets
# BLACK, TRAIL (the other pixels) and COLOURS (how many others).
#   count_ant_picture PNG
count_ant_picture() {
    # In the C locale: in a Turkish one ImageMagick knows no "histogram:"
    # and writes a file of that name instead.
    LC_ALL=C convert "$1" -format %c histogram:info:- |
        sed -n 's/^ *\([0-9]*\): *(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2,\3,\4/p' >"$WORK/histogram"
    BLACK=$(awk '$2 == "0,0,0" { n += $1 } END { print n + 0 }' "$WORK/histogram")
    TRAIL=$(awk '$2 != "0,0,0" { n += $1 } END { print n + 0 }' "$WORK/histogram")
    # shellcheck disable=SC2034 # read by the tests
    COLOURS=$(grep -cv '^[0-9]* 0,0,0$' "$WORK/histogram" || true)
}

# Fails unless PNG is GRID_SIZE, nearly all opaque black, with at least one
# other pixel; counts it as count_ant_picture does.
#   read_ant_picture PNG
read_ant_picture() {
    local png=$1
    [ "$(identify -format '%wx%h' "$png")" = "$GRID_SIZE" ] ||
        fail "picture size: $(identify -format '%wx%h' "$png"), not the grid's $GRID_SIZE"
    count_ant_picture "$png"
    [ $((BLACK + TRAIL)) = $((GRID_WIDTH * GRID_HEIGHT)) ] || fail "pixel count: $((BLACK + TRAIL))"
    [ "$TRAIL" -gt 0 ] || fail "no trail pixels"
    [ $((BLACK * 100)) -ge $((GRID_WIDTH * GRID_HEIGHT * 95)) ] || fail "only $BLACK black pixels"
}

# Succeeds when every colour of $WORK/histogram but black is in the file
# ANT_COLOURS (one R,G,B a line); else prints the first that is not, with its
# count, and returns 1.
#   stray_colour ANT_COLOURS
stray_colour() {
    local count colour
    while read -r count colour; do
        [ "$colour" = 0,0,0 ] && continue
        grep -qx "$colour" "$1" || { echo "$count pixels of $colour"; return 1; }
    done <"$WORK/histogram"
}

# Fails unless the picture passes read_ant_picture and every pixel but the
# black ones is in one of the ANT_COUNT colours the ants get when the clock reads
# SEED (the probe's QUILLIMORE_PROBE_TIME). Sets PICTURE to a summary.
#   check_ant_picture PNG SEED
check_ant_picture() {
    local stray
    read_ant_picture "$1"
    "$ANT_COLOURS" "$2" >"$WORK/colours"
    stray=$(stray_colour "$WORK/colours") || fail "$stray, no ant's colour"
    # shellcheck disable=SC2034 # the test prints it
    PICTURE="$BLACK black, $TRAIL in $COLOURS ant colours"
}
