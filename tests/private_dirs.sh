# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# private_dirs.sh: keeps what the tools a test runs write (Mesa's shader
# cache, Wine's menus, lintian's and Wine's temporary files, rpm's database,
# a spelling checker's settings) inside the test's work folder, which the
# test removes, instead of the user's home and temporary folders.
#   private_dirs WORK          TMPDIR and the XDG folders in WORK
#   private_dirs WORK --home   HOME too, for tools that write there directly
private_dirs() {
    local work=$1
    export TMPDIR=$work/tmp XDG_DATA_HOME=$work/xdg/data XDG_CONFIG_HOME=$work/xdg/config \
        XDG_CACHE_HOME=$work/xdg/cache XDG_STATE_HOME=$work/xdg/state
    mkdir -p "$TMPDIR"
    if [ "${2:-}" = --home ]; then
        export HOME=$work/home
        mkdir -p "$HOME"
    fi
}
