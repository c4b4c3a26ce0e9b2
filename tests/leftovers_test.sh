#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Nothing outside the clone is left behind: the tests that drive the other
# platforms' and the packagers' tools (Wine and its installer, Weston,
# lintian, rpm, rpmlint, appstreamcli) run again with HOME and TMPDIR
# pointing at empty folders, which must be empty again when they end. Those
# are the tests whose tools write to the home and temporary folders; the
# others run only the program and the X server.
#   tests/leftovers_test.sh BUILD WINDOWS_BUILD
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: tests/leftovers_test.sh BUILD WINDOWS_BUILD" >&2; exit 2; }
build=$1 windows_build=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir "$root/home" "$root/tmp"

# The user's XDG folders are unset, so that they default to the empty home;
# the project's cache, which the tests may use, stays where it is.
cache=${XDG_CACHE_HOME:-$HOME/.cache}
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
