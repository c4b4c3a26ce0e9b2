# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# wine_env.sh: the settings for running Windows programs under Wine in a fresh
# prefix inside a work folder, shared by the Windows tests and benchmarks.
# Nothing Wine writes lands outside that folder, so removing it (after
# wineserver -k) leaves nothing behind.
#   wine_env WORK     exports the settings, sets WINE to the 64-bit loader

# shellcheck source=tests/private_dirs.sh
. "$(dirname "${BASH_SOURCE[0]}")/../private_dirs.sh"

wine_env() {
    local work=$1
    export WINEPREFIX=$work/prefix WINEDEBUG=-all
    # No Mono or Gecko: the program needs neither, and asking for them takes
    # time. No menu builder: it would write menu entries and icons for the
    # prefix's programs (the installer's Start-menu folder) into the user's
    # own desktop menus, naming a prefix that is soon gone.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    # Wine keeps its server's socket in a folder under TMPDIR.
    private_dirs "$work"
    # Debian's wine command is a wrapper that may print a notice about 32-bit
    # Wine; the 64-bit loader behind it prints nothing of its own.
    # shellcheck disable=SC2034  # read by the scripts that source this file
    WINE=$(command -v /usr/lib/wine/wine64 || command -v wine64 || command -v wine)
}
