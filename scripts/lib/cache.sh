# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# cache.sh: sealing an entry of the project's cache when it is complete, and
# checking it against what was sealed before each use, so that a file cut
# short, changed, missing or added is never taken for part of the entry.
#
#   cache_seal DIR    records every file, folder and link under DIR (its mode
#                     and its content's SHA-256, or its target) in
#                     DIR/.manifest, then writes DIR/.complete, last.
#   cache_ready DIR   0 when DIR is sealed and still matches its manifest.
#                     1, silently, when there is no DIR; 1 when DIR fails,
#                     after one line on standard error naming what failed
#                     and setting DIR aside (as DIR.broken, replacing an
#                     older one) so that the caller builds it again.
#
# Both are called while the caller holds the entry's lock, as building it
# does. The check reads every file: about a second for the largest entry.

# The manifest of DIR on standard output: one line a path, "PATH<tab>TYPE
# MODE [TARGET] [sha256 HASH]", in byte order whatever the locale.
cache_manifest() {
    (
        set -o pipefail
        export LC_ALL=C
        cd "$1" || exit 1
        {
            find . -mindepth 1 \( -path ./.manifest -o -path ./.complete \) -prune -o \
                -printf '%P\t%y %m %l\n'
            find . -mindepth 1 \( -path ./.manifest -o -path ./.complete \) -prune -o \
                -type f -print0 | xargs -0 -r sha256sum |
                sed -E 's|^\\?([0-9a-f]{64}) [ *]\./(.*)$|\2\tsha256 \1|'
        } | sort | awk -F '\t' '
            $1 == last { printf " %s", $2; next }
            NR > 1 { print "" }
            { printf "%s\t%s", $1, $2; last = $1 }
            END { if (NR > 0) print "" }'
    )
}

cache_seal() {
    local dir=$1 manifest
    manifest=$(cache_manifest "$dir") || { echo "cache: could not read $dir to seal it" >&2; return 1; }
    if [ -n "$manifest" ]; then printf '%s\n' "$manifest"; fi >"$dir/.manifest"
    touch "$dir/.complete"
}

# What in DIR first differs from its manifest, or nothing when all is as
# sealed.
cache_difference() {
    local dir=$1
    [ -e "$dir/.complete" ] || { echo "it was never completed"; return; }
    [ -f "$dir/.manifest" ] || { echo "it has no manifest"; return; }
    local now
    now=$(cache_manifest "$dir") || { echo "it cannot be read"; return; }
    LC_ALL=C awk -F '\t' '
        FILENAME == ARGV[1] { sealed[$1] = $2; next }
        !($1 in sealed) { print $1 " is not in its manifest"; found = 1; exit }
        sealed[$1] != $2 { print $1 " differs from its manifest"; found = 1; exit }
        { delete sealed[$1] }
        END {
            if (found) exit
            for (path in sealed) { print path " is missing"; exit }
        }' "$dir/.manifest" <([ -z "$now" ] || printf '%s\n' "$now")
}

cache_ready() {
    local dir=$1 why
    [ -e "$dir" ] || return 1
    why=$(cache_difference "$dir")
    [ -n "$why" ] || return 0
    if rm -rf "$dir.broken" 2>/dev/null && mv "$dir" "$dir.broken" 2>/dev/null; then
        echo "cache: $dir fails its check ($why); set aside as $dir.broken, building it again" >&2
    else
        echo "cache: $dir fails its check ($why), and cannot be set aside: remove it, then run this again" >&2
    fi
    return 1
}

# Takes the lock FILE on descriptor FD (opened here), exclusive. When another
# run holds it, says so first, naming that run as it wrote itself into FILE,
# and waits in the background, so that a signal ends the wait at once; the
# waiting flock dies with its caller. Then writes this run into FILE. Where
# FILE cannot be opened or locked (a read-only cache), one line says so and
# the caller exits: no run could go on there.
#   cache_lock FD FILE
cache_lock() {
    local fd=$1 file=$2 holder waiter status=0 why
    if ! why=$({ : >>"$file"; } 2>&1); then
        echo "cache: cannot write the lock ${file}${why:+ (${why##*: })}: make $(dirname "$file") writable" >&2
        exit 1
    fi
    eval "exec $fd>>\"\$file\""
    # flock's status 1 is another's lock alone; any other is a fault.
    flock -n -E 200 "$fd" || status=$?
    if [ "$status" -ne 0 ] && [ "$status" -ne 200 ]; then
        echo "cache: cannot lock $file (flock's status $status): check the file system it is on" >&2
        exit 1
    fi
    if [ "$status" -eq 200 ]; then
        status=0
        holder=$(head -c 200 "$file" 2>/dev/null | head -n 1)
        echo "waiting for another run that holds $file${holder:+ ($holder)}" >&2
        setpriv --pdeathsig KILL -- flock "$fd" &
        waiter=$!
        wait "$waiter" || status=$?
        [ "$status" -eq 0 ] || return "$status"
    fi
    printf 'pid %s, %s, since %s\n' "$$" "${0##*/}" "$(date -u '+%Y-%m-%d %H:%M:%S UTC')" >"$file"
}
