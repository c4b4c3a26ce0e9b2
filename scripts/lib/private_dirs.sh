# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# private_dirs.sh: keeps what the tools a test runs write (Mesa's shader
# cache, Wine's menus, lintian's and Wine's temporary files, rpm's database,
# a spelling checker's settings) inside the test's work folder, which the
# test removes, instead of the user's home and temporary folders.
#   private_dirs WORK          TMPDIR and the XDG folders in WORK
#   private_dirs WORK --home   HOME too, for tools that write there directly
# Mesa's shader cache is the exception: kept in the project's cache, shared
# by every test, so that llvmpipe (and Wine's wined3d above it) need not
# compile the same shaders again in each test, which on a busy machine can
# take seconds of a test's first frames.
private_dirs() {
    local work=$1
    export MESA_SHADER_CACHE_DIR=${XDG_CACHE_HOME:-$HOME/.cache}/quillimore/mesa-shaders
    mkdir -p "$MESA_SHADER_CACHE_DIR"
    export TMPDIR=$work/tmp XDG_DATA_HOME=$work/xdg/data XDG_CONFIG_HOME=$work/xdg/config \
        XDG_CACHE_HOME=$work/xdg/cache XDG_STATE_HOME=$work/xdg/state
    # Made here: Mesa, for one, does not make its cache's parent folders.
    mkdir -p "$TMPDIR" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
    if [ "${2:-}" = --home ]; then
        export HOME=$work/home
        mkdir -p "$HOME"
    fi
}
