#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# cmake --install and cpack -G DEB: the program, its desktop entry and its
# icon land where a desktop looks for them, the entry is valid, and the
# package depends on the SDL2 runtime.
set -euo pipefail
: "${BUILD_DIR:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

files="bin/quillimore share/applications/quillimore.desktop share/icons/hicolor/128x128/apps/quillimore.png"

cmake --install "$BUILD_DIR" --prefix "$work/prefix" >/dev/null
for file in $files; do
    [ -s "$work/prefix/$file" ] || fail "not installed: $file"
done
[ -x "$work/prefix/bin/quillimore" ] || fail "bin/quillimore is not executable"
desktop-file-validate "$work/prefix/share/applications/quillimore.desktop"
[ "$(identify -format '%wx%h' "$work/prefix/share/icons/hicolor/128x128/apps/quillimore.png")" = 128x128 ] ||
    fail "icon size"
# The installed program is the program: it starts, and fails as it should
# with no video driver to be had.
out=$(SDL_VIDEODRIVER=no-such-driver "$work/prefix/bin/quillimore" || true)
case "$out" in "Error in CSDL::Init : "*) ;; *) fail "installed program printed: $out" ;; esac

(cd "$work" && cpack -G DEB -B "$work/package" --config "$BUILD_DIR/CPackConfig.cmake" >/dev/null)
deb=$(ls "$work"/package/*.deb)
dpkg-deb -x "$deb" "$work/unpacked"
for file in $files; do
    [ -s "$work/unpacked/usr/$file" ] || fail "not in the package: $file"
done
depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in *libsdl2-2.0-0*) ;; *) fail "Depends: $depends" ;; esac
echo "installed and packaged: $(basename "$deb"); Depends: $depends"
