#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Where SDL2 ships no CMake config, the build finds it through pkg-config:
# configure and build the program with the config hidden.
set -euo pipefail
: "${SOURCE_DIR:?}"
# shellcheck source=scripts/lib/needs.sh
. "$SOURCE_DIR/scripts/lib/needs.sh"
needs cmake:cmake pkg-config:pkgconf
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=scripts/lib/private_dirs.sh
. "$SOURCE_DIR/scripts/lib/private_dirs.sh"
private_dirs "$work"
cmake -S "$SOURCE_DIR" -B "$work" -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON -DBUILD_TESTING=OFF \
    >"$work/configure.log"
grep -q 'SDL2 found through pkg-config' "$work/configure.log" || {
    cat "$work/configure.log"
    exit 1
}
cmake --build "$work" --target quillimore >/dev/null
[ -x "$work/quillimore" ]
echo "built through pkg-config"
