#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The zip as a user gets it: one folder holding the program, SDL2.dll and the
# licences, and a console program with its icon, manifest and version that
# needs no other DLL than SDL2.dll and Windows' own; unpacked, it runs, on a
# scaled display too.
# shellcheck source=scripts/lib/windows.sh
. "$(dirname "$0")/../../scripts/lib/windows.sh"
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
[ "$dlls" = "kernel32.dll msvcrt.dll sdl2.dll shell32.dll user32.dll " ] || fail "the program loads: $dlls"
grep -q 'Subsystem.*Windows CUI' "$WORK/headers" || fail "not a console program"
"$WINDRES" -i "$WORK/unpacked/$folder/quillimore.exe" -O rc >"$WORK/resources" 2>&1 ||
    fail "no resources: $(cat "$WORK/resources")"
grep -q '"QUILLIMORE" 14 /\* RT_GROUP_ICON \*/' "$WORK/resources" || fail "no icon"
grep -q "VALUE \"ProductVersion\", \"$QUILLIMORE_VERSION\"" "$WORK/resources" ||
    fail "no version information for $QUILLIMORE_VERSION"
# The manifest, as Windows reads it at the start: per-monitor DPI awareness
# (v2, then the older per-monitor and system-wide forms) so that a scaled
# display does not stretch the window, and the supported Windows versions.
sed -n '/^1 24 /,/^END/s/^ *"\(.*\)\\n"$/\1/p' "$WORK/resources" | sed 's/""/"/g' >"$WORK/manifest"
for element in \
    '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, PerMonitor</dpiAwareness>' \
    '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>' \
    '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>' \
    '<supportedOS Id="{1f676c76-80e1-4239-95bb-83d0f6d0da78}"/>' \
    '<supportedOS Id="{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"/>' \
    '<supportedOS Id="{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"/>' \
    "<assemblyIdentity type=\"win32\" name=\"Quillimore\" version=\"$QUILLIMORE_VERSION.0\" processorArchitecture=\"amd64\"/>"; do
    grep -qF "$element" "$WORK/manifest" || fail "the manifest lacks $element:
$(cat "$WORK/manifest")"
done
echo "loads $dlls(console program), icon, manifest and version $QUILLIMORE_VERSION"

# Run on a display scaled to 150 % (144 dpi, the setting Wine reads): still a
# window of one screen pixel per cell.
start_wine
"$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1 ||
    fail "cannot set the display's scale"
check_program "$WORK/unpacked/$folder/quillimore.exe"
