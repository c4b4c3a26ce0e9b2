#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The zip as a user gets it: one folder holding the program, SDL2.dll and the
# licences, and a console program with its icon and version that needs no
# other DLL than SDL2.dll and Windows' own; unpacked, it runs.
# shellcheck source=tests/windows/lib.sh
. "$(dirname "$0")/lib.sh"
: "${QUILLIMORE_ZIP:?}" "${QUILLIMORE_VERSION:?}" "${OBJDUMP:?}" "${WINDRES:?}"
[ -f "$QUILLIMORE_ZIP" ] || fail "no $QUILLIMORE_ZIP: make it with cpack -G ZIP (scripts/windows does)"

folder=$(basename "$QUILLIMORE_ZIP" .zip)
unzip -q "$QUILLIMORE_ZIP" -d "$WORK/unpacked"
expected="$folder/LICENSE.txt
$folder/SDL2-LICENSE.txt
$folder/SDL2.dll
$folder/quillimore.exe"
actual=$(cd "$WORK/unpacked" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "the zip holds:
$actual"
"$OBJDUMP" -p "$WORK/unpacked/$folder/quillimore.exe" >"$WORK/headers"
dlls=$(sed -n 's/^[[:space:]]*DLL Name: //p' "$WORK/headers" | LC_ALL=C tr '[:upper:]' '[:lower:]' |
    LC_ALL=C sort | tr '\n' ' ')
[ "$dlls" = "kernel32.dll msvcrt.dll sdl2.dll shell32.dll " ] || fail "the program loads: $dlls"
grep -q 'Subsystem.*Windows CUI' "$WORK/headers" || fail "not a console program"
"$WINDRES" -i "$WORK/unpacked/$folder/quillimore.exe" -O rc >"$WORK/resources" 2>&1 ||
    fail "no resources: $(cat "$WORK/resources")"
grep -q '"QUILLIMORE" 14 /\* RT_GROUP_ICON \*/' "$WORK/resources" || fail "no icon"
grep -q "VALUE \"ProductVersion\", \"$QUILLIMORE_VERSION\"" "$WORK/resources" ||
    fail "no version information for $QUILLIMORE_VERSION"
echo "loads $dlls(console program), icon and version $QUILLIMORE_VERSION"

start_wine
check_program "$WORK/unpacked/$folder/quillimore.exe"
