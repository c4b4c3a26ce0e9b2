#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The zip as a user gets it: one folder holding the program, SDL2.dll and the
# licences, and a program that needs no other DLL than SDL2.dll and Windows'
# own; unpacked, it runs.
# shellcheck source=tests/windows/lib.sh
. "$(dirname "$0")/lib.sh"
: "${QUILLIMORE_ZIP:?}" "${OBJDUMP:?}"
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
dlls=$(sed -n 's/^[[:space:]]*DLL Name: //p' "$WORK/headers" | tr '[:upper:]' '[:lower:]' |
    LC_ALL=C sort | tr '\n' ' ')
[ "$dlls" = "kernel32.dll msvcrt.dll sdl2.dll shell32.dll " ] || fail "the program loads: $dlls"
grep -q 'Subsystem.*Windows CUI' "$WORK/headers" || fail "not a console program"
echo "loads $dlls(console program)"

start_wine
check_program "$WORK/unpacked/$folder/quillimore.exe"
