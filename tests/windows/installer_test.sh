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
#   cancel       an upgrade cancelled on its first page, which names the
#                installed version: nothing changes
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
#   others       silent install into a folder holding another program's
#                SDL2.dll and LICENSE.txt: status 3, nothing changes
#   others-asked the same, not silent: it asks, and installs into the
#                folder's Quillimore subfolder, the other program's files
#                untouched
#   beside       silent install into a folder holding another program's
#                files of other names: installed beside them, the size in
#                the key its own files' alone; uninstalling leaves theirs
#   downgrade    an older installer over a newer version: silent, status 4
#                and nothing changes; asked, No changes nothing (status 4);
#                with /DOWNGRADE it installs
#   broken-old   the installed version's uninstaller cut short: silent,
#                status 6 and nothing changes; asked, it says what failed,
#                and Yes, like /REMOVEOLD silent, removes its files by name
#                and installs the new version
#   bad-folder   silent, with a /D= folder quoted or on no drive: status 5,
#                nothing installed anywhere
#   made-folders installed into a new folder in a new folder (non-ASCII
#                letters, a space): uninstalling removes both, and so does
#                a second install into another folder
#   remembered   a reinstall after the install folder was deleted by hand
#                goes into the folder chosen before
#   made-kept    installed into new folders, then again in place and as an
#                upgrade: the outermost folder the first install made is
#                still the one uninstalling removes
#   left-uninstaller
#                an uninstall run in place (_?=) leaves its Uninstall.exe
#                alone, and a silent install there then installs; another
#                program's Uninstall.exe alone is still its (status 3)
#   read-only    quillimore.exe and SDL2.dll read-only, nothing running:
#                installed over and uninstalled, status 0; read-only and
#                its attribute not to be cleared: status 7, nothing changes
#   slashes      /D= with forward slashes installs into that folder
# shellcheck source=scripts/lib/windows.sh
. "$(dirname "$0")/../../scripts/lib/windows.sh"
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
games="$drive/Games"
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
    user_wine_end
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
    for folder in "$default_folder" "$other_folder" "$games" "$drive/Programmes" "$menu"; do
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

# Runs the installer, silent, with the rest of the command line as it
# stands (see run_line); sets STATUS:
#   install_line ARGS
install_line() {
    run_line "$(dirname "$QUILLIMORE_INSTALLER")" "$(basename "$QUILLIMORE_INSTALLER") $1"
}

# Checks a complete install in FOLDER (a Windows path in WINDOWS_FOLDER):
# the files, the same as the zip's, the two Start-menu entries starting
# them, and the key's values; the files named in OTHERS (one a line), if
# any, are another program's, beside them:
#   check_installed FOLDER WINDOWS_FOLDER [OTHERS]
check_installed() {
    local folder=$1 windows_folder=$2 others=${3:-} actual file size=0
    state >"$WORK/state"
    actual=$(cd "$folder" && find . -type f -printf '%P\n' | grep -vxF "${others:-/}" | LC_ALL=C sort)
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
    # The installed files' size, each rounded up to whole KiB.
    while read -r file; do
        size=$((size + ($(stat -c %s "$folder/$file") + 1023) / 1024))
    done <<<"$installed_files"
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
    # In KiB, the installed files alone.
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
    "$WINE" reg add "$key" /v DisplayVersion /d 0.9.0 /f >/dev/null 2>&1
    state >"$WORK/before"
    # Wine's trace of its windows holds their texts: the welcome page's.
    WINEDEBUG=trace+win "$WINE" "$QUILLIMORE_INSTALLER" >/dev/null 2>"$WORK/trace" &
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
    grep -qF "Quillimore 0.9.0 is installed in C:\\\\Program Files\\\\Quillimore: $QUILLIMORE_VERSION replaces it once you choose Install." "$WORK/trace" ||
        fail "the welcome page does not name the installed version"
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

# Runs the installer, not silent, with ARGS, pressing Enter on its pages
# (Next, I Agree, Install, Finish) and ANSWER in each question it asks;
# sets STATUS once it ends, and ASKED to the number of questions (not
# counting one asked before the first page); what Wine prints goes to the
# file ASKED_TRACE names, if any:
#   run_asked ANSWER [ARG ...]
run_asked() {
    local answer=$1 window question installer
    shift
    "$WINE" "$QUILLIMORE_INSTALLER" "$@" >/dev/null 2>"${ASKED_TRACE:-/dev/null}" &
    installer=$!
    window=$(installer_window)
    ASKED=0
    for _ in $(seq 80); do
        kill -0 "$installer" 2>/dev/null || break
        question=$(question_beside "$window")
        if [ -n "$question" ]; then
            press "$question" "$answer"
            ASKED=$((ASKED + 1))
        else
            press "$window" Return
        fi
        sleep 0.5
    done
    ! kill -0 "$installer" 2>/dev/null || fail "the installer did not end"
    STATUS=0
    wait "$installer" || STATUS=$?
}

# Another program's files in C:\Games: SDL2.dll and LICENSE.txt, which the
# installer would write, and its exe.
other_program() {
    mkdir -p "$games"
    echo "another program's DLL" >"$games/SDL2.dll"
    echo "another program's licence" >"$games/LICENSE.txt"
    echo "another program" >"$games/othergame.exe"
}

case_others() {
    other_program
    state >"$WORK/before"
    install_line "/S /D=C:\Games"
    [ "$STATUS" = 3 ] || fail "the installer's status over another program's files: $STATUS"
    state >"$WORK/after"
    diff "$WORK/before" "$WORK/after" >&2 || fail "the install changed another program's folder"
}

case_others-asked() {
    other_program
    state >"$WORK/before"
    run_asked Return /D=C:\\Games
    [ "$ASKED" -ge 1 ] || fail "the installer did not ask about the other program's files"
    [ "$STATUS" = 0 ] || fail "the installer's status: $STATUS"
    state | sed -n '/^Games:/,/^[^ ]/p' | grep -v '^Games/Quillimore\|^  Quillimore/' >"$WORK/after"
    sed -n '/^Games:/,/^[^ ]/p' "$WORK/before" >"$WORK/games-before"
    diff <(grep -v '^  Quillimore/' "$WORK/after") "$WORK/games-before" >&2 ||
        fail "the install changed another program's files"
    check_installed "$games/Quillimore" 'C:\Games\Quillimore'
}

case_beside() {
    mkdir -p "$games"
    echo "another program" >"$games/othergame.exe"
    head -c 5000000 /dev/zero >"$games/data.bin"
    local others
    others=$'othergame.exe\ndata.bin'
    install_line "/S /D=C:\Games"
    [ "$STATUS" = 0 ] || fail "the installer's status beside another program's files: $STATUS"
    check_installed "$games" 'C:\Games' "$others"
    "$WINE" "$games/Uninstall.exe" /S >/dev/null 2>&1 || true
    for _ in $(seq 200); do
        [ -e "$games/quillimore.exe" ] || [ -e "$menu" ] || break
        sleep 0.1
    done
    local left
    left=$(cd "$games" && find . -type f -printf '%P\n' | LC_ALL=C sort | tr '\n' ' ')
    [ "$left" = "data.bin othergame.exe " ] || fail "left in the folder after uninstalling: $left"
}

# An installed version newer than the installer's.
newer_installed() {
    run_silent "$QUILLIMORE_INSTALLER" /S
    "$WINE" reg add "$key" /v DisplayVersion /d 99.0.0 /f >/dev/null 2>&1
}

case_downgrade() {
    newer_installed
    state >"$WORK/before"
    run_silent "$QUILLIMORE_INSTALLER" /S
    [ "$STATUS" = 4 ] || fail "the silent downgrade's status: $STATUS"
    state >"$WORK/after"
    diff "$WORK/before" "$WORK/after" >&2 || fail "the silent downgrade changed the install"
    # Asked before the first page; No is the question's default button,
    # and only No ends it so.
    run_asked Return
    [ "$STATUS" = 4 ] || fail "the downgrade's status after No: $STATUS"
    state >"$WORK/after"
    diff "$WORK/before" "$WORK/after" >&2 || fail "the downgrade changed the install after No"
    run_silent "$QUILLIMORE_INSTALLER" /S /DOWNGRADE
    [ "$STATUS" = 0 ] || fail "the status with /DOWNGRADE: $STATUS"
    check_installed "$default_folder" 'C:\Program Files\Quillimore'
}

case_broken-old() {
    run_silent "$QUILLIMORE_INSTALLER" /S
    truncate -s 1000 "$default_folder/Uninstall.exe"
    state >"$WORK/before"
    run_silent "$QUILLIMORE_INSTALLER" /S
    [ "$STATUS" = 6 ] || fail "the status over a broken uninstaller: $STATUS"
    state >"$WORK/after"
    diff "$WORK/before" "$WORK/after" >&2 || fail "the install changed over a broken uninstaller"
    # Asked, the question says why (in Wine's trace of its windows); No, its
    # default button, changes nothing.
    WINEDEBUG=trace+win ASKED_TRACE=$WORK/trace run_asked Return
    [ "$STATUS" = 6 ] || fail "the status after No (the default) over a broken uninstaller: $STATUS"
    [ "$ASKED" -ge 1 ] || fail "not asked over a broken uninstaller"
    grep -o "The installed version's uninstaller, [^,]*, [^:]*:" "$WORK/trace" | head -n 1 >"$WORK/said" || true
    grep -qE 'Uninstall\.exe, (could not be started|ended with status [0-9]+)' "$WORK/said" ||
        fail "the question does not say what failed: $(cat "$WORK/said")"
    echo "  asked: $(cat "$WORK/said")"
    state >"$WORK/after"
    diff "$WORK/before" "$WORK/after" >&2 || fail "the install changed after No over a broken uninstaller"
    # Yes removes it by name and installs.
    run_asked y
    [ "$STATUS" = 0 ] || fail "the status after Yes over a broken uninstaller: $STATUS"
    check_installed "$default_folder" 'C:\Program Files\Quillimore'
    truncate -s 1000 "$default_folder/Uninstall.exe"
    run_silent "$QUILLIMORE_INSTALLER" /S /REMOVEOLD
    [ "$STATUS" = 0 ] || fail "the status with /REMOVEOLD: $STATUS"
    check_installed "$default_folder" 'C:\Program Files\Quillimore'
}

case_bad-folder() {
    local line
    state >"$WORK/before"
    for line in '/S /D="C:\Other Place"' '/S /D=Q:\nope'; do
        install_line "$line"
        [ "$STATUS" = 5 ] || fail "the status with $line: $STATUS"
        state >"$WORK/after"
        diff "$WORK/before" "$WORK/after" >&2 || fail "installed with $line"
    done
}

case_made-folders() {
    # Wine reads its command line and the files' names in the locale's
    # character set: UTF-8 here, whatever the locale, for the "é".
    local LC_ALL=C.UTF-8
    export LC_ALL
    install_line "/S /D=C:\Programmes\Fourmis été"
    [ "$STATUS" = 0 ] || fail "the installer's status: $STATUS"
    # (The Start-menu entry's path, with its "é", is not read here: strings
    # takes only ASCII.)
    [ -f "$drive/Programmes/Fourmis été/quillimore.exe" ] || fail "not installed: $(find "$drive/Programmes")"
    "$WINE" "$drive/Programmes/Fourmis été/Uninstall.exe" /S >/dev/null 2>&1 || true
    wait_uninstalled "$drive/Programmes"
    [ ! -e "$drive/Programmes" ] || fail "left by the uninstaller: $(find "$drive/Programmes")"
    check_nothing_left
    # Moved to another folder by a second install, the first one's folders
    # go with it.
    install_line "/S /D=C:\Programmes\Fourmis été"
    install_line "/S /D=C:\Other Place"
    [ "$STATUS" = 0 ] || fail "the second install's status: $STATUS"
    [ ! -e "$drive/Programmes" ] || fail "left by the second install: $(find "$drive/Programmes")"
    check_installed "$other_folder" 'C:\Other Place'
}

case_remembered() {
    install_line "/S /D=C:\Other Place"
    [ "$STATUS" = 0 ] || fail "the installer's status: $STATUS"
    rm -rf "$other_folder"
    run_silent "$QUILLIMORE_INSTALLER" /S
    [ "$STATUS" = 0 ] || fail "the reinstall's status: $STATUS"
    [ ! -e "$default_folder" ] || fail "reinstalled into the default folder"
    check_installed "$other_folder" 'C:\Other Place'
}

case_made-kept() {
    install_line "/S /D=C:\Programmes\Fourmis\Quillimore"
    [ "$STATUS" = 0 ] || fail "the installer's status: $STATUS"
    state >"$WORK/state"
    [ "$(value MadeFolder | tr -s ' ')" = 'REG_SZ C:\Programmes' ] ||
        fail "MadeFolder after the first install: $(value MadeFolder)"
    # Again in place, then as an upgrade from an older version there.
    local again
    for again in reinstall upgrade; do
        [ "$again" = reinstall ] || "$WINE" reg add "$key" /v DisplayVersion /d 0.9.0 /f >/dev/null 2>&1
        run_silent "$QUILLIMORE_INSTALLER" /S
        [ "$STATUS" = 0 ] || fail "the $again's status: $STATUS"
        check_installed "$drive/Programmes/Fourmis/Quillimore" 'C:\Programmes\Fourmis\Quillimore'
        [ "$(value MadeFolder | tr -s ' ')" = 'REG_SZ C:\Programmes' ] ||
            fail "MadeFolder after the $again: $(value MadeFolder)"
    done
    "$WINE" "$drive/Programmes/Fourmis/Quillimore/Uninstall.exe" /S >/dev/null 2>&1 || true
    wait_uninstalled "$drive/Programmes"
    [ ! -e "$drive/Programmes" ] || fail "left by the uninstaller: $(find "$drive/Programmes")"
}

case_left-uninstaller() {
    run_silent "$QUILLIMORE_INSTALLER" /S
    run_line "$default_folder" 'Uninstall.exe /S _?=C:\Program Files\Quillimore'
    [ "$STATUS" = 0 ] || fail "the uninstaller's status: $STATUS"
    # As NSIS has it: run in place, the uninstaller cannot remove itself.
    local left
    left=$(cd "$default_folder" && find . -type f -printf '%P\n')
    [ "$left" = Uninstall.exe ] || fail "left by the uninstaller in place: $left"
    run_silent "$QUILLIMORE_INSTALLER" /S
    [ "$STATUS" = 0 ] || fail "the installer's status over the uninstaller left in place: $STATUS"
    check_installed "$default_folder" 'C:\Program Files\Quillimore'
    # Another program's Uninstall.exe (a program with version information of
    # its own) is another program's file.
    mkdir -p "$games"
    cp "$drive/windows/system32/msiexec.exe" "$games/Uninstall.exe"
    state >"$WORK/before"
    install_line "/S /D=C:\Games"
    [ "$STATUS" = 3 ] || fail "the installer's status over another program's Uninstall.exe: $STATUS"
    state >"$WORK/after"
    diff "$WORK/before" "$WORK/after" >&2 || fail "the install changed another program's folder"
}

# Wine takes a file without write permission for a read-only one, which
# root writes all the same: run as root, the test runs Wine as an ordinary
# user, as uid 1 of a user namespace of its own (its files still root's
# outside, so the prefix is its own, but no longer past their permissions).
# AS_USER is the command's start; fresh_prefix ends it. Otherwise Wine runs
# as the user.
AS_USER=()
wine_given=$WINE
user_wine() {
    [ "$(id -u)" = 0 ] || return 0
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    AS_USER=(unshare --user --map-user=1 --map-group=1)
    "${AS_USER[@]}" true ||
        fail "no user namespace for an ordinary user's Wine (unshare --user): allow them, or run the test as an ordinary user"
    {
        echo '#!/usr/bin/env bash'
        printf 'exec'
        printf ' %q' "${AS_USER[@]}" "$wine_given"
        echo ' "$@"'
    } >"$WORK/user-wine"
    chmod 755 "$WORK/user-wine"
    WINE=$WORK/user-wine
}
wineserver() {
    if [ ${#AS_USER[@]} -gt 0 ]; then "${AS_USER[@]}" wineserver "$@"; else command wineserver "$@"; fi
}
user_wine_end() {
    [ ${#AS_USER[@]} -gt 0 ] || return 0
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    AS_USER=()
    WINE=$wine_given
}

case_read-only() {
    user_wine
    run_silent "$QUILLIMORE_INSTALLER" /S
    [ "$STATUS" = 0 ] || fail "the installer's status: $STATUS"
    chmod a-w "$default_folder/quillimore.exe" "$default_folder/SDL2.dll"
    run_silent "$QUILLIMORE_INSTALLER" /S
    [ "$STATUS" = 0 ] || fail "the installer's status over a read-only quillimore.exe: $STATUS"
    check_installed "$default_folder" 'C:\Program Files\Quillimore'
    chmod a-w "$default_folder/quillimore.exe" "$default_folder/SDL2.dll"
    run_line "$default_folder" 'Uninstall.exe /S _?=C:\Program Files\Quillimore'
    [ "$STATUS" = 0 ] || fail "the uninstaller's status with a read-only quillimore.exe: $STATUS"
    [ ! -e "$default_folder/quillimore.exe" ] || fail "the uninstaller left the read-only quillimore.exe"
    # A file whose attribute the user cannot clear: another user's (root
    # makes it nobody's), read-only.
    if [ ${#AS_USER[@]} -gt 0 ]; then
        run_silent "$QUILLIMORE_INSTALLER" /S
        cp "$default_folder/quillimore.exe" "$WORK/quillimore.exe"
        rm "$default_folder/quillimore.exe"
        install -m 444 -o 65534 -g 65534 "$WORK/quillimore.exe" "$default_folder/quillimore.exe"
        state >"$WORK/before"
        run_silent "$QUILLIMORE_INSTALLER" /S
        [ "$STATUS" = 7 ] || fail "the installer's status over a read-only quillimore.exe it cannot clear: $STATUS"
        run_line "$default_folder" 'Uninstall.exe /S _?=C:\Program Files\Quillimore'
        [ "$STATUS" = 7 ] || fail "the uninstaller's status with a read-only quillimore.exe it cannot clear: $STATUS"
        state >"$WORK/after"
        diff "$WORK/before" "$WORK/after" >&2 || fail "the install changed over a read-only quillimore.exe"
    else
        echo "  (a read-only file of another user's: run as root only)"
    fi
    user_wine_end
}

case_slashes() {
    install_line "/S /D=C:/Other Place/"
    [ "$STATUS" = 0 ] || fail "the installer's status with /D=C:/Other Place/: $STATUS"
    check_installed "$other_folder" 'C:\Other Place'
}

for case in ${INSTALLER_CASES:-install upgrade cancel running running-retry uninstall-running elsewhere others others-asked beside downgrade broken-old bad-folder made-folders remembered made-kept left-uninstaller read-only slashes}; do
    started=$(date +%s)
    fresh_prefix
    "case_$case"
    echo "$case: passed in $(($(date +%s) - started)) s"
done
