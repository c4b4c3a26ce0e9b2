#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installer, run silently: it puts the program, SDL2.dll, the licences
# and an uninstaller into Program Files, a Start-menu entry and an entry in
# the list of installed programs; the installed program runs; the uninstaller
# takes all of it away again. What is on disk is checked, not the installer's
# status (a 32-bit installer would exit 0 and install nothing here).
# shellcheck source=tests/windows/lib.sh
. "$(dirname "$0")/lib.sh"
: "${QUILLIMORE_INSTALLER:?}"
[ -f "$QUILLIMORE_INSTALLER" ] ||
    fail "no $QUILLIMORE_INSTALLER: make it with cpack -G NSIS (scripts/windows does)"

start_wine
drive=$WINEPREFIX/drive_c
folder="$drive/Program Files/Quillimore"
menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Quillimore"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillimore'
find "$drive" | LC_ALL=C sort >"$WORK/before"

"$WINE" "$QUILLIMORE_INSTALLER" /S >/dev/null 2>&1 || true
expected="LICENSE.txt
SDL2-LICENSE.txt
SDL2.dll
Uninstall.exe
quillimore.exe"
[ -d "$folder" ] || fail "nothing installed in Program Files"
actual=$(cd "$folder" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "installed:
$actual"
[ -f "$menu/Quillimore.lnk" ] || fail "no Start-menu entry: $(ls "$menu" 2>&1)"
grep -qa 'quillimore.exe' "$menu/Quillimore.lnk" || fail "the Start-menu entry does not start the program"
"$WINE" reg query "$key" 2>/dev/null | tr -d '\r' >"$WORK/registry" || fail "not in the list of installed programs"
grep -q 'UninstallString.*Uninstall.exe' "$WORK/registry" || fail "no uninstaller registered"
echo "installed: $(echo "$actual" | tr '\n' ' ')and the Start-menu entry"

check_program "$folder/quillimore.exe"

# The uninstaller starts a copy of itself and returns at once: wait for it.
"$WINE" "$folder/Uninstall.exe" /S >/dev/null 2>&1 || true
for _ in $(seq 100); do
    [ -e "$folder" ] || [ -e "$menu" ] || break
    sleep 0.1
done
[ ! -e "$folder" ] || fail "left in Program Files: $(find "$folder")"
[ ! -e "$menu" ] || fail "left in the Start menu: $(find "$menu")"
if "$WINE" reg query "$key" >/dev/null 2>&1; then fail "still in the list of installed programs"; fi
find "$drive" | LC_ALL=C sort >"$WORK/after"
left=$(comm -13 "$WORK/before" "$WORK/after" | grep -i quillimore || true)
[ -z "$left" ] || fail "the uninstaller left: $left"
echo "uninstalled: nothing left"
