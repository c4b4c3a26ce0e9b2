#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Nothing outside the clone is left behind: the tests that drive the other
# platforms' and the packagers' tools (Wine and its installer, Weston,
# lintian, rpm, rpmlint, appstreamcli) run again with HOME and TMPDIR
# pointing at empty folders, which must be empty again when they end. Those
# are the tests whose tools write to the home and temporary folders; the
# others run only the program and the X server. And the real home, the
# password file's (which Mesa, for one, takes instead of $HOME) and $HOME,
# must hold nothing new since a listing of it made before the whole suite
# ran (the release's tests included), but the project's cache and the clone;
# nor may /tmp/.X11-unix, where an X server killed outright leaves its
# socket, which other users' servers then cannot take over.
#   tests/leftovers_test.sh --list-home >FILE         the listing
#   tests/leftovers_test.sh BUILD WINDOWS_BUILD [FILE]
set -euo pipefail
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
clone=$(cd "$(dirname "$0")/.." && pwd -P)
cache=${XDG_CACHE_HOME:-$HOME/.cache}

# Every path in the real home but the project's cache (and the folders
# above it) and the clone, and the X servers' sockets, one a line.
list_home() {
    local home homes project
    project=$(mkdir -p "$cache/quillimore" && cd "$cache/quillimore" && pwd -P)
    homes=$( { getent passwd "$(id -u)" | cut -d: -f6; printf '%s\n' "$HOME"; } |
        while IFS= read -r home; do [ ! -d "$home" ] || (cd "$home" && pwd -P); done | LC_ALL=C sort -u)
    local above=$project
    while [ "$above" != / ]; do
        above=$(dirname "$above")
        printf '%s\n' "$above"
    done >"$root/above"
    while IFS= read -r home; do
        find "$home" \( -path "$project" -o -path "$clone" \) -prune -o -print
    done <<<"$homes" | grep -vxF -f "$root/above" || true
    find /tmp/.X11-unix -mindepth 1 -maxdepth 1 2>/dev/null || true
}

if [ "${1:-}" = --list-home ]; then
    list_home | LC_ALL=C sort -u
    exit 0
fi

[ $# -eq 2 ] || [ $# -eq 3 ] ||
    { echo "usage: tests/leftovers_test.sh BUILD WINDOWS_BUILD [HOME_LISTING]" >&2; exit 2; }
build=$1 windows_build=$2 home_before=${3:-}
mkdir "$root/home" "$root/tmp"

# The user's XDG folders are unset, so that they default to the empty home;
# the project's cache, which the tests may use, stays where it is.
in_empty_home() {
    env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_STATE_HOME XDG_CACHE_HOME="$cache" \
        HOME="$root/home" TMPDIR="$root/tmp" "$@"
}
jobs=$(nproc)
in_empty_home ctest --test-dir "$build" -j "$jobs" --output-on-failure --no-tests=error \
    -R '^(install\.package|e2e\.wayland|e2e\.xwayland)$'
in_empty_home ctest --test-dir "$windows_build" -j "$jobs" --output-on-failure --no-tests=error \
    -R '^windows\.(unit|program|installer)$'

left=$(cd "$root" && find home tmp -mindepth 1 | sort)
if [ -n "$left" ]; then
    echo "FAIL: left in the home and temporary folders:" >&2
    echo "$left" >&2
    exit 1
fi
echo "nothing left in HOME or TMPDIR"

[ -n "$home_before" ] || exit 0
new=$(list_home | LC_ALL=C sort -u | LC_ALL=C comm -13 "$home_before" -)
if [ -n "$new" ]; then
    count=$(wc -l <<<"$new")
    echo "FAIL: $count paths new in the real home or /tmp/.X11-unix since the suite started (the first 40 below):" >&2
    head -n 40 <<<"$new" >&2
    echo "The suite should leave nothing there; if another program of yours wrote them while" \
        "it ran, remove them and run it again." >&2
    exit 1
fi
echo "nothing new in the real home or /tmp/.X11-unix ($(wc -l <"$home_before") paths before and after)"
