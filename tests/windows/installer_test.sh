#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installer and its uninstaller as a user meets them: the installer's
# version information, then case by case, each case in a fresh Wine prefix (a
# copy of one booted here, as booting takes long). What is on disk and in the registry is checked before and after
# (the files with their contents, the Start-menu entries and what they start,
# the Uninstall key's values), not only the installer's status:
#   install      silent: the files, the entries, the key's values; the
#                installed program runs; the uninstaller takes it all away,
#                the folder's registry key with it
#   upgrade      over an older install (its files changed): replaced whole,
#                one install, the new version in the key
#   cancel       an upgrade cancelled on its first page: nothing changes
#   running      silent install while the installed program runs: status 2,
#                nothing changes
#   running-retry
#                the same, not silent: it asks to close the program, nothing
#                changes meanwhile; closed, Retry installs
#   uninstall-running
#                silent uninstall while the program runs: status 2, nothing
#                changes
#   elsewhere    a second install into another folder (/D=, with a space):
#                the first one removed whole, the second one complete; its
#                uninstaller then leaves nothing in either folder
# shellcheck source=tests/windows/lib.sh
. "$(dirname "$0")/lib.sh"
: "${QUILLIMORE_INSTALLER:?}" "${QUILLIMORE_ZIP:?}" "${QUILLIMORE_VERSION:?}" "${WINDRES:?}"
[ -f "$QUILLIMORE_INSTALLER" ] ||
    fail "no $QUILLIMORE_INSTALLER: make it with cpack -G NSIS (scripts/windows does)"

# Its own version information, as Windows shows it in its properties.
"$WINDRES" -i "$QUILLIMORE_INSTALLER" -O rc >"$WORK/installer.rc" 2>&1 ||
    fail "the installer has no resources: $(cat "$WORK/installer.rc")"
for value in '"ProductName", "Quillimore"' "\"ProductVersion\", \"$QUILLIMORE_VERSION\"" \
    '"CompanyName", "The Quillimore developers"' '"FileDescription", "Quillimore installer"'; do
    grep -qF "VALUE $value" "$WORK/installer.rc" || fail "the installer's version information lacks $value"
done

start_wine
drive=$WINEPREFIX/drive_c
default_folder="$drive/Program Files/Quillimore"
other_folder="$drive/Other Place"
menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Quillimore"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillimore'
own_key='HKLM\Software\Quillimore'
installed_files="LICENSE.txt
SDL2-LICENSE.txt
SDL2.dll
Uninstall.exe
quillimore.exe"
# The files as the zip has them, to compare the installed ones with.
unzip -q "$QUILLIMORE_ZIP" -d "$WORK/zip"
packaged=$(find "$WORK/zip" -name quillimore.exe -printf '%h')

# The booted prefix, kept aside; each case starts from a copy of it.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
mv "$WINEPREFIX" "$WORK/booted"
find "$WORK/booted/drive_c" | sed "s|^$WORK/booted|$WINEPREFIX|" | LC_ALL=C sort >"$WORK/fresh"
fresh_prefix() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    cp -a "$WORK/booted" "$WINEPREFIX"
}

# The state a user can see, in one file: each folder's files with their
# contents' hashes, the Start-menu entries with the program they start, the
# Uninstall key's values and whether the program's own key is there.
state() {
    local folder
    for folder in "$default_folder" "$other_folder" "$menu"; do
        echo "${folder#"$drive"/}:"
        [ -d "$folder" ] || continue
        (cd "$folder" && find . -type f -printf '%P\n' | LC_ALL=C sort | while read -r file; do
            case $file in
            *.lnk) echo "  $file -> $({ strings -a "$file"; strings -a -e l "$file"; } |
                grep -i -m 1 '^[a-z]:\\.*\.exe$' || true)" ;;
            *) echo "  $file $(sha256sum <"$file" | cut -c 1-16)" ;;
            esac
        done)
    done
    echo "uninstall key:"
    "$WINE" reg query "$key" 2>/dev/null | tr -d '\r' | sed -n 's/^ \{4\}/  /p' | LC_ALL=C sort || true
    if "$WINE" reg query "$own_key" >/dev/null 2>&1; then echo "$own_key is there"; fi
}

# The key's value NAME, as reg prints it (type and data).
value() {
    sed -n "s/^  $1 *//p" "$WORK/state"
}

# Runs the installer or uninstaller, silent, to its end; sets STATUS.
run_silent() {
    STATUS=0
    "$WINE" "$@" >/dev/null 2>&1 || STATUS=$?
}

# Runs a Windows command line as it stands, from the folder DIR; sets STATUS:
#   run_line DIR LINE
# NSIS takes /D= and _?= only unquoted, last, spaces and all, and Wine quotes
# an argument holding a space: cmd takes the whole line as one argument and
# runs it unchanged.
run_line() {
    STATUS=0
    (cd "$1" && "$WINE" cmd /c "$2") >/dev/null 2>&1 || STATUS=$?
}

# Checks a complete install in FOLDER (a Windows path in WINDOWS_FOLDER):
# the files, the same as the zip's, the two Start-menu entries starting
# them, and the key's values.
check_installed() {
    local folder=$1 windows_folder=$2 actual file size
    state >"$WORK/state"
    actual=$(cd "$folder" && find . -type f -printf '%P\n' | LC_ALL=C sort)
    [ "$actual" = "$installed_files" ] || fail "installed in ${folder#"$drive"/}:
$actual"
    for file in LICENSE.txt SDL2-LICENSE.txt SDL2.dll quillimore.exe; do
        cmp -s "$folder/$file" "$packaged/$file" || fail "$file is not the packaged one"
    done
    grep -qixF "  Quillimore.lnk -> $windows_folder\\quillimore.exe" "$WORK/state" ||
        fail "the Start-menu entry does not start the program in $windows_folder:
$(cat "$WORK/state")"
    grep -qixF "  Uninstall.lnk -> $windows_folder\\Uninstall.exe" "$WORK/state" ||
        fail "the Start-menu folder has no uninstaller of $windows_folder:
$(cat "$WORK/state")"
    size=$(($(du -sk --apparent-size "$folder" | cut -f 1)))
    local expected
    for expected in "DisplayName REG_SZ Quillimore" \
        "DisplayVersion REG_SZ $QUILLIMORE_VERSION" \
        "Publisher REG_SZ The Quillimore developers" \
        "InstallLocation REG_SZ $windows_folder" \
        "DisplayIcon REG_SZ $windows_folder\\quillimore.exe" \
        "UninstallString REG_SZ \"$windows_folder\\Uninstall.exe\"" \
        "QuietUninstallString REG_SZ \"$windows_folder\\Uninstall.exe\" /S"; do
        local name=${expected%% *}
        [ "$(value "$name" | tr -s ' ')" = "${expected#* }" ] ||
            fail "$name is \"$(value "$name")\", not \"${expected#* }\""
    done
    local estimated
    estimated=$(($(value EstimatedSize | sed 's/REG_DWORD *//')))
    # In KiB, each file rounded up to whole KiB.
    if [ "$estimated" -lt $((size - 8)) ] || [ "$estimated" -gt $((size + 8)) ]; then
        fail "EstimatedSize $estimated KiB for $size KiB"
    fi
    ! grep -q 'URLInfoAbout' "$WORK/state" || fail "a page that does not exist: $(value URLInfoAbout)"
    ! grep -q 'is there' "$WORK/state" || fail "$own_key written"
}

# Waits for the uninstaller (which, run as the user runs it, returns at once
# and goes on from a copy of itself) to take FOLDER away.
wait_uninstalled() {
    for _ in $(seq 200); do
        [ -e "$1" ] || [ -e "$menu" ] || return 0
        sleep 0.1
    done
}

# Checks that nothing of the program is left in the prefix, nor in the
# registry, once Windows has restarted: the uninstaller's copy of itself in
# the temporary folder is removed then.
check_nothing_left() {
    local left
    "$WINE" wineboot -r >/dev/null 2>&1 || fail "no restart"
    find "$drive" | LC_ALL=C sort | comm -13 "$WORK/fresh" - >"$WORK/left"
    left=$(grep -i -E 'quillimore|other place|~nsu' "$WORK/left" || true)
    [ -z "$left" ] || fail "left behind: $left"
    if "$WINE" reg query "$key" >/dev/null 2>&1; then fail "still in the list of installed programs"; fi
    if "$WINE" reg query "$own_key" >/dev/null 2>&1; then fail "$own_key left"; fi
}

# Starts the installed program in FOLDER and waits for its window.
start_installed() {
    start_program "$1/quillimore.exe"
    wait_for_window
}

stop_program() {
    "$WORK/close_window" Quillimore 5 || fail "the window did not close"
    wait_program 5
    [ "$STATUS" = 0 ] || fail "the program's status: $STATUS"
}

case_install() {
    run_silent "$QUILLIMORE_INSTALLER" /S
    [ "$STATUS" = 0 ] || fail "the installer's status: $STATUS"
    check_installed "$default_folder" 'C:\Program Files\Quillimore'
    check_program "$default_folder/quillimore.exe"
    "$WINE" "$default_folder/Uninstall.exe" /S >/dev/null 2>&1 || true
    wait_uninstalled "$default_folder"
    check_nothing_left
}

case_upgrade() {
    run_silent "$QUILLIMORE_INSTALLER" /S
    # An older version: other files, another version in the key.
    echo old >"$default_folder/quillimore.exe"
    echo old >"$default_folder/LICENSE.txt"
    "$WINE" reg add "$key" /v DisplayVersion /d 0.9.0 /f >/dev/null 2>&1
    run_silent "$QUILLIMORE_INSTALLER" /S
    [ "$STATUS" = 0 ] || fail "the installer's status: $STATUS"
    check_installed "$default_folder" 'C:\Program Files\Quillimore'
}

# Presses KEY in the installer's window WINDOW (Xvfb has no window manager
# to give it the focus).
press() {
    xdotool windowfocus --sync "$1" key "$2" 2>/dev/null || true
}

# The installer's window other than WINDOW (a question it asks), if any.
question_beside() {
    xdotool search --onlyvisible --name '^Quillimore Setup$' 2>/dev/null | grep -v "^$1\$" | head -n 1 || true
}

installer_window() {
    local window=
    for _ in $(seq 300); do
        window=$(xdotool search --onlyvisible --name '^Quillimore Setup$' 2>/dev/null | head -n 1) || true
        [ -z "$window" ] || break
        sleep 0.1
    done
    [ -n "$window" ] || fail "no installer window"
    echo "$window"
}

case_cancel() {
    run_silent "$QUILLIMORE_INSTALLER" /S
    echo old >"$default_folder/quillimore.exe"
    state >"$WORK/before"
    "$WINE" "$QUILLIMORE_INSTALLER" >/dev/null 2>&1 &
    local installer=$! window question=
    window=$(installer_window)
    # Cancel on the first page, then Yes to "Are you sure you want to quit?".
    press "$window" Escape
    for _ in $(seq 100); do
        question=$(question_beside "$window")
        [ -z "$question" ] || break
        sleep 0.1
    done
    [ -n "$question" ] || fail "no question on cancelling"
    press "$question" Return
    for _ in $(seq 100); do
        kill -0 "$installer" 2>/dev/null || break
        sleep 0.1
    done
    ! kill -0 "$installer" 2>/dev/null || fail "the installer did not end on Cancel"
    state >"$WORK/after"
    diff "$WORK/before" "$WORK/after" >&2 || fail "the cancelled upgrade changed the install"
}

case_running() {
    run_silent "$QUILLIMORE_INSTALLER" /S
    start_installed "$default_folder"
    state >"$WORK/before"
    run_silent "$QUILLIMORE_INSTALLER" /S
    [ "$STATUS" = 2 ] || fail "the installer's status with the program running: $STATUS"
    state >"$WORK/after"
    diff "$WORK/before" "$WORK/after" >&2 || fail "the install changed with the program running"
    stop_program
}

case_running-retry() {
    run_silent "$QUILLIMORE_INSTALLER" /S
    echo old >"$default_folder/LICENSE.txt"
    start_installed "$default_folder"
    state >"$WORK/before"
    "$WINE" "$QUILLIMORE_INSTALLER" >/dev/null 2>&1 &
    local installer=$! window question=
    window=$(installer_window)
    # Next, I Agree, Install: Enter on each page until the installer asks.
    for _ in $(seq 60); do
        question=$(question_beside "$window")
        [ -z "$question" ] || break
        press "$window" Return
        sleep 0.5
    done
    [ -n "$question" ] || fail "the installer did not ask to close the program"
    state >"$WORK/after"
    diff "$WORK/before" "$WORK/after" >&2 || fail "the install changed while asking"
    stop_program
    # Retry, then Finish.
    press "$question" Return
    for _ in $(seq 60); do
        kill -0 "$installer" 2>/dev/null || break
        sleep 0.5
        [ -n "$(question_beside "$window")" ] || press "$window" Return
    done
    ! kill -0 "$installer" 2>/dev/null || fail "the installer did not finish"
    check_installed "$default_folder" 'C:\Program Files\Quillimore'
}

case_uninstall-running() {
    run_silent "$QUILLIMORE_INSTALLER" /S
    start_installed "$default_folder"
    state >"$WORK/before"
    # In place (_?=), so that its status is the uninstaller's own.
    run_line "$default_folder" 'Uninstall.exe /S _?=C:\Program Files\Quillimore'
    [ "$STATUS" = 2 ] || fail "the uninstaller's status with the program running: $STATUS"
    state >"$WORK/after"
    diff "$WORK/before" "$WORK/after" >&2 || fail "the uninstaller changed the install with the program running"
    stop_program
}

case_elsewhere() {
    run_silent "$QUILLIMORE_INSTALLER" /S
    run_line "$(dirname "$QUILLIMORE_INSTALLER")" "$(basename "$QUILLIMORE_INSTALLER") /S /D=C:\Other Place"
    [ "$STATUS" = 0 ] || fail "the installer's status: $STATUS"
    [ ! -e "$default_folder" ] || fail "left in the first folder: $(find "$default_folder")"
    check_installed "$other_folder" 'C:\Other Place'
    "$WINE" "$other_folder/Uninstall.exe" /S >/dev/null 2>&1 || true
    wait_uninstalled "$other_folder"
    check_nothing_left
}

for case in ${INSTALLER_CASES:-install upgrade cancel running running-retry uninstall-running elsewhere}; do
    started=$(date +%s)
    fresh_prefix
    "case_$case"
    echo "$case: passed in $(($(date +%s) - started)) s"
done
