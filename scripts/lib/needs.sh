# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# needs.sh: what a shell test needs besides the build, stated at its top and
# checked before it starts anything. Where something is missing, the test
# says so in one line, which ctest takes as the skip (cmake/ShellTest.cmake),
# or fails where QUILLIMORE_NO_SKIP is set, as ./scripts/test sets it. A test
# never installs anything: the scripts it runs skip too (scripts/lib/deps.sh).
#   needs WHAT:PACKAGE...
# WHAT is a command on PATH, an absolute path (a glob: one match that is
# there will do, not a symbolic link to nothing),
# or locale:NAME; PACKAGE is the Debian package that brings it.
#   need_lists LIST...   scripts/lib/deps.sh's lists, by package
export QUILLIMORE_NO_INSTALL=1
# shellcheck source=scripts/lib/deps.sh
. "$(dirname "${BASH_SOURCE[0]}")/deps.sh"

# A match of the glob PATTERN that is there: a symbolic link to nothing is
# not.
need_path() {
    local match
    while IFS= read -r match; do
        [ ! -e "$match" ] || return 0
    done < <(compgen -G "$1" || true)
    return 1
}

needs() {
    local entry what package missing=()
    for entry in "$@"; do
        what=${entry%:*}
        package=${entry##*:}
        case $what in
        locale:*)
            # A locale that is not there leaves the C one's character set.
            [ "$(LC_ALL=${what#locale:} locale charmap 2>/dev/null)" = UTF-8 ] ;;
        /*) need_path "$what" ;;
        *) command -v "$what" >/dev/null 2>&1 ;;
        esac || missing+=("${what#locale:}|$package")
    done
    [ ${#missing[@]} -eq 0 ] || cannot_run "${missing[@]}"
}
