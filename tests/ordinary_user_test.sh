#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The suite as a contributor meets it: the work tree (its tracked files, as
# they are) cloned into a path holding a space and non-ASCII letters, and
# run there in a Turkish locale, where upper-case "i" is not "I", by an
# ordinary user (an unused uid through setpriv when run as root, named in
# files of its own), with a home, a cache and a temporary folder of its own,
# the last with a space in its name too: the dev build, its tests but the
# long ones, the Windows
# program's zip and installer, made in the C locale too, and the page for the
# browser. SDL2 for Windows and for the browser come from copies of the
# cache's entries, in a cache the user cannot write, when there are some.
# Everything it makes is in one temporary folder, removed however it ends.
#   tests/ordinary_user_test.sh
set -euo pipefail
source_dir=$(cd "$(dirname "$(readlink -f "$0")")/.." && pwd)
. "$source_dir/scripts/lib/deps.sh"
need_lists BUILD_PACKAGES TEST_PACKAGES WINDOWS_PACKAGES ORDINARY_USER_PACKAGES
fail() { echo "FAIL: $*" >&2; exit 1; }
locale=tr_TR.UTF-8
locale -a 2>/dev/null | grep -ix tr_TR.utf8 >/dev/null || fail "no $locale locale here: install locales-all"

cache=${XDG_CACHE_HOME:-$HOME/.cache}/quillimore
work=$(mktemp -d)
child=
cleanup() {
    # The run's process group, if it is cut short.
    [ -z "$child" ] || kill -TERM -- "-$child" 2>/dev/null || true
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
chmod 755 "$work"

# shellcheck source=scripts/lib/release.sh
. "$source_dir/scripts/lib/release.sh"
commit_under_test "$source_dir" "$work"
clone="$work/Çalışma ağacı/quillimore"
home="$work/ev"
mkdir -p "$(dirname "$clone")" "$home/.cache/quillimore" "$home/geçici dosyalar" "$home/tmp"
git clone -q --no-hardlinks --no-checkout "$REPO" "$clone"
git -C "$clone" checkout -q --detach "$COMMIT"
copied=
for kind in windows web; do
    for prefix in "$cache/sdl2-$kind-"*/; do
        [ ! -e "$prefix/.complete" ] || { cp -a "$prefix" "$home/.cache/quillimore/" && copied+=" $kind"; }
    done
done
[ ! -d "$cache/sdl2-source" ] || cp -a "$cache/sdl2-source" "$home/.cache/quillimore/"
mkdir -p "$home/.cache/quillimore/mesa-shaders"

# With SDL2 for both there, the cache is one the user cannot write, as a
# shared or packaged one would be: the scripts use it as it is.
read_only_cache=
if [[ "$copied " == *" windows "* && "$copied " == *" web "* ]]; then
    read_only_cache=1
else
    echo "not varied: a cache that cannot be written (no SDL2 for Windows and for the browser in $cache to copy)"
fi
as_user=()
names=()
if [ "$(id -u)" -eq 0 ]; then
    uid=4343
    while getent passwd "$uid" >/dev/null || getent group "$uid" >/dev/null; do uid=$((uid + 1)); done
    # The uid has a name, as a contributor's has, beside the system's users
    # in a passwd and a group file of the run's own, which nss_wrapper reads
    # for the XWayland test: XWayland lets in the clients of its own user
    # only by that user's name.
    { getent passwd && printf 'gelistirici:x:%d:%d:Geliştirici:%s:/bin/bash\n' "$uid" "$uid" "$home"; } >"$work/passwd"
    { getent group && printf 'gelistirici:x:%d:\n' "$uid"; } >"$work/group"
    names=(NSS_WRAPPER_PASSWD="$work/passwd" NSS_WRAPPER_GROUP="$work/group")
    chown -R "$uid:$uid" "$work"
    as_user=(setpriv --reuid="$uid" --regid="$uid" --clear-groups)
    echo "as uid $uid (gelistirici), in $clone, $locale"
else
    echo "not varied: the user (runs as $(id -un), uid $(id -u): another user needs root), in $clone, $locale"
fi

# e2e.xwayland runs on its own, so that nss_wrapper, when the uid's name is
# in the run's files, is preloaded into that test alone.
# The package test runs with a temporary folder of plain letters: rpmbuild
# refuses a path with a space, and lintian fails on one with non-ASCII
# letters. The Windows packages are made in this locale (makensis) and in the
# C one (libarchive, with the clone's non-ASCII path).
# shellcheck disable=SC2016  # expanded by the inner shell
steps='set -euo pipefail
cd "$0"
stage() { printf "== ordinary user: %s (at %d s)\n" "$1" "$SECONDS"; }
# GCC 13 and later cannot optimise at link time in a temporary folder whose
# name holds a space (its lto-wrapper splits the name); GCC 12 warns and
# goes on. There the builds get a plain one.
build_tmp=$TMPDIR
if [ "$(gcc -dumpversion | cut -d . -f 1)" -ge 13 ]; then
    build_tmp=$HOME/tmp
    echo "not varied: a temporary folder with a space while compiling (GCC $(gcc -dumpversion)" \
        "optimises at link time only in one without)"
fi
stage "configure and build"
cmake --preset dev -DBUILD_TESTING=ON -DQUILLIMORE_WARNINGS_AS_ERRORS=ON >/dev/null
TMPDIR=$build_tmp cmake --build --preset dev -j "$JOBS" >build.log 2>&1 || { tail -n 50 build.log >&2; exit 1; }
stage "tests but the long ones"
ctest --preset dev -j "$JOBS" -LE long -E "^(install\.package|e2e\.xwayland)\$"
stage "XWayland under Weston"
env ${NSS_WRAPPER_PASSWD:+LD_PRELOAD=libnss_wrapper.so} ctest --preset dev -R "^e2e\.xwayland\$"
stage "the package test"
echo "not varied: a temporary folder with a space or non-ASCII letters for the package test" \
    "(rpmbuild refuses a space, lintian non-ASCII letters)"
TMPDIR=$HOME/tmp ctest --preset dev -R "^install\.package\$"
stage "the Windows zip and installer, in this locale and in the C one"
TMPDIR=$build_tmp WINDOWS_TESTS=OFF scripts/windows >windows.log 2>&1 || { tail -n 50 windows.log >&2; exit 1; }
grep -h "cannot be written" windows.log || true
TMPDIR=$build_tmp LC_ALL=C WINDOWS_TESTS=OFF scripts/windows >windows.log 2>&1 || { tail -n 50 windows.log >&2; exit 1; }
stage "the page for the browser"
TMPDIR=$build_tmp WEB_TESTS=OFF scripts/web >web.log 2>&1 || { tail -n 50 web.log >&2; exit 1; }
stage done'
[ -z "$read_only_cache" ] || chmod a-w "$home/.cache/quillimore"
setsid "${as_user[@]}" env -i PATH="$PATH" HOME="$home" XDG_CACHE_HOME="$home/.cache" \
    TMPDIR="$home/geçici dosyalar" LANG="$locale" LC_ALL="$locale" JOBS="${JOBS:-$(nproc)}" ${names[@]+"${names[@]}"} \
    ${QUILLIMORE_NO_SKIP:+QUILLIMORE_NO_SKIP="$QUILLIMORE_NO_SKIP"} \
    bash -c "$steps" "$clone" &
child=$!
status=0
wait "$child" || status=$?
child=
[ "$status" -eq 0 ] || fail "the suite as an ordinary user, in $clone ($locale): status $status"
