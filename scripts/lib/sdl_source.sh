# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# sdl_source.sh: Debian's libsdl2 source package, fetched once into the cache,
# for the builds of SDL2 for other platforms (scripts/windows, scripts/web).
# Sourced, after scripts/lib/cache.sh; the caller sets $cache.
#   fetch_sdl_source    fetches it into $cache/sdl2-source

# Every script that sources this builds SDL from its source, and SDL's build
# compiles through ccache where it finds it (Debian 13's Emscripten brings
# it), which would keep its cache in the home: nothing is kept there.
export CCACHE_DISABLE=1

# The deb-src twin of every deb entry in the machine's own apt sources, in the
# one-line format, so that apt can fetch sources without a change to its set-up.
#   source_entries DIR    DIR is apt's folder, /etc/apt
source_entries() {
    local file etc=$1
    for file in "$etc/sources.list" "$etc"/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$file"
    done
    for file in "$etc"/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        # In the C locale: the field names are ASCII, and tolower("URIs") is
        # "urIs" in a Turkish one.
        LC_ALL=C awk '
            function flush(   i, j, n, m, uri, suite, opt) {
                if (types ~ /(^|[[:space:]])deb([[:space:]]|$)/ && enabled != "no") {
                    opt = signed != "" ? "[signed-by=" signed "] " : ""
                    n = split(uris, uri, /[[:space:]]+/)
                    m = split(suites, suite, /[[:space:]]+/)
                    for (i = 1; i <= n; i++)
                        for (j = 1; j <= m; j++)
                            if (uri[i] != "" && suite[j] != "")
                                print "deb-src " opt uri[i] " " suite[j] " " comps
                }
                types = uris = suites = comps = signed = enabled = ""
            }
            /^[[:space:]]*#/ { next }
            /^[[:space:]]*$/ { flush(); next }
            {
                key = tolower($1); sub(/:$/, "", key)
                value = $0; sub(/^[^:]*:[[:space:]]*/, "", value)
                if (key == "types") types = value
                else if (key == "uris") uris = value
                else if (key == "suites") suites = value
                else if (key == "components") comps = value
                else if (key == "signed-by") signed = value
                else if (key == "enabled") enabled = tolower(value)
            }
            END { flush() }' "$file"
    done
}

# Debian's libsdl2 source package (upstream source and Debian's patches) into
# $cache/sdl2-source, through a sources list and package lists of its own.
# The builds for Windows and for the browser share it: a run that finds
# another fetching waits for it, then takes what it fetched. It is sealed
# with a manifest of its files, and checked against it before each use.
# shellcheck disable=SC2154  # $cache is set by the script that sources this file
fetch_sdl_source() {
    local apt_dir=$cache/apt
    # A cache that cannot be written is read as it is, without its lock.
    if [ -n "${cache_read_only:-}" ]; then
        cache_ready "$cache/sdl2-source" && return 0
        need_writable_cache "SDL2's source"
    fi
    cache_lock 8 "$cache/sdl2-source.lock"
    if cache_ready "$cache/sdl2-source"; then
        flock -u 8
        return 0
    fi
    rm -rf "$apt_dir" "$cache/sdl2-source"
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts" \
        "$cache/sdl2-source.tmp"
    source_entries /etc/apt >"$apt_dir/sources.list"
    [ -s "$apt_dir/sources.list" ] || { echo "no deb entries in /etc/apt" >&2; exit 1; }
    local apt=(apt-get -q -o "Dir::Etc::SourceList=$apt_dir/sources.list"
        -o "Dir::Etc::SourceParts=$apt_dir/parts" -o "Dir::State::Lists=$apt_dir/lists"
        -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=$(id -un)")
    echo "Fetching Debian's libsdl2 source" >&2
    "${apt[@]}" update >/dev/null
    (cd "$cache/sdl2-source.tmp" && "${apt[@]}" source --download-only libsdl2 >/dev/null)
    mv "$cache/sdl2-source.tmp" "$cache/sdl2-source"
    cache_seal "$cache/sdl2-source"
    rm -rf "$apt_dir"
    flock -u 8
}

# Takes a cache entry's lock on descriptor 9 with cache_lock, which names
# the run that holds it while it waits, and ends at once at a signal. In a
# cache that cannot be written it takes none and sets cache_read_only: what
# the cache holds complete is used as it is.
#   lock_sdl_cache LOCK-FILE
lock_sdl_cache() {
    cache_read_only=
    if ! { : >>"$1"; } 2>/dev/null; then
        cache_read_only=1
        echo "$cache cannot be written: using what it holds as it is" >&2
        # Descriptor 9 still open, for the caller's flock -u 9.
        exec 9</dev/null
        return 0
    fi
    cache_lock 9 "$1"
}

# Stops with one line when WHAT must be made in a cache that cannot be written.
#   need_writable_cache WHAT
need_writable_cache() {
    [ -n "${cache_read_only:-}" ] || return 0
    echo "$1 is not in $cache, which cannot be written: make it writable, or set XDG_CACHE_HOME to a folder of your own" >&2
    exit 1
}
