#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# An SDL2 older than the oldest the program builds with stops configure with
# one line naming the version found and the one needed, before anything is
# compiled: here an SDL2 CMake config that says 2.0.10.
set -euo pipefail
: "${SOURCE_DIR:?}"
# shellcheck source=scripts/lib/needs.sh
. "$SOURCE_DIR/scripts/lib/needs.sh"
needs cmake:cmake
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=scripts/lib/private_dirs.sh
. "$SOURCE_DIR/scripts/lib/private_dirs.sh"
private_dirs "$work"
mkdir "$work/sdl2"
printf 'set(PACKAGE_VERSION 2.0.10)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n' \
    >"$work/sdl2/SDL2ConfigVersion.cmake"
printf 'set(SDL2_VERSION 2.0.10)\nadd_library(SDL2::SDL2 INTERFACE IMPORTED)\n' \
    >"$work/sdl2/SDL2Config.cmake"
if cmake -S "$SOURCE_DIR" -B "$work/build" -DSDL2_DIR="$work/sdl2" -DBUILD_TESTING=OFF \
    >"$work/configure.log" 2>&1; then
    echo "FAIL: configure went on with SDL2 2.0.10" >&2
    exit 1
fi
grep -qx '  SDL2 2.0.10 found, 2.0.14 or newer needed' "$work/configure.log" || {
    echo "FAIL: configure did not name the versions:" >&2
    cat "$work/configure.log" >&2
    exit 1
}
echo "configure stopped: SDL2 2.0.10 found, 2.0.14 or newer needed"
