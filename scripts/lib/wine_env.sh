# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# wine_env.sh: the settings for running Windows programs under Wine in a fresh
# prefix inside a work folder, shared by the Windows tests and benchmarks.
# Nothing Wine writes lands outside that folder, so removing it (after
# wineserver -k) leaves nothing behind.
#   wine_env WORK     exports the settings, sets WINE to the 64-bit loader
#   wine_stop         stops the prefix's server and removes its socket's folder

# shellcheck source=scripts/lib/private_dirs.sh
. "$(dirname "${BASH_SOURCE[0]}")/private_dirs.sh"

wine_env() {
    local work=$1
    export WINEPREFIX=$work/prefix WINEDEBUG=-all
    # No Mono or Gecko: the program needs neither, and asking for them takes
    # time. No menu builder: it would write menu entries and icons for the
    # prefix's programs (the installer's Start-menu folder) into the user's
    # own desktop menus, naming a prefix that is soon gone.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    private_dirs "$work"
    # Wine keeps its server's socket in a folder of its own, wine-XXXXXX, made
    # under TMPDIR (or /tmp) and named in the prefix's file "wineserver". The
    # Wine of Debian 13 (10.0) aborts with "free(): invalid pointer" whenever
    # TMPDIR is set at all, so Wine runs without it: the folder is made in
    # /tmp, private to the user (mode 700), and wine_stop removes it. Windows
    # programs keep their temporary files in the prefix whatever the
    # environment says (TEMP and TMP are C:\users\USER\Temp there).
    unset TMPDIR
    # Debian's wine command is a wrapper that may print a notice about 32-bit
    # Wine; the 64-bit loader behind it prints nothing of its own.
    # shellcheck disable=SC2034  # read by the scripts that source this file
    WINE=$(command -v /usr/lib/wine/wine64 || command -v wine64 || command -v wine)
}

wine_stop() {
    [ -d "${WINEPREFIX:-}" ] || return 0
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    local folder
    folder=$(cat "$WINEPREFIX/wineserver" 2>/dev/null) || return 0
    case "$folder" in wine-??????) rm -rf "/tmp/$folder" ;; esac
}
