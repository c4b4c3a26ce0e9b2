#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The release is reproducible: scripts/release, run on the same commit in two
# clones under two sets of conditions, makes the same files byte for byte.
# Fails on any difference and shows it with diffoscope.
#   first:  a short clone path, umask 022, LC_ALL=C, TZ=UTC, all CPUs, this
#           user, this host name, the real clock
#   second: a longer clone path, umask 002, a German locale, another time
#           zone, one job, another user (uid 4242, no passwd entry), another
#           host name (unshare -u), the clock a day later (faketime), and
#           build flags, make's and CMake's settings in the environment,
#           which the release must not pass on, and its cache (SDL2 for
#           Windows) on the other side of /usr from the first's
# The user and host name change only when run as root. Both pairs are run
# with GCC (every part) and with Clang (the Linux packages; the Windows ones
# are MinGW-w64 GCC's, the arm64 and armhf ones Debian's cross GCC's, the
# browser's Emscripten's). The commit is HEAD, or HEAD with the work tree's
# changes to tracked files when there are some. SDL2 for Windows and for the
# browser and the sysroots of the other architectures come from the cache
# (made first if needed); with --sdl, SDL2 for Windows and for the browser
# are also built twice afresh, under each set of conditions (the clock real
# in both), and SDL2.dll compared (the browser's in the page).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
. "$source_dir/scripts/lib/deps.sh"
need_lists BUILD_PACKAGES RELEASE_PACKAGES WINDOWS_PACKAGES CROSS_PACKAGES WEB_PACKAGES \
    REPRODUCIBLE_PACKAGES
check_sdl=
case "${1:-}" in
"") ;;
--sdl) check_sdl=1 ;;
*) echo "usage: $0 [--sdl]" >&2; exit 2 ;;
esac

work=$(mktemp -d)
chmod 755 "$work"  # the other user's way to its clone
late=
trap 'rm -rf "$work" ${late:+"$late"}' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cache=${XDG_CACHE_HOME:-$HOME/.cache}/quillimore
other_uid=4242
[ "$(id -u)" -eq 0 ] || echo "not varied: the user and the host name (both releases run as $(id -un) on $(uname -n): another user and host name need root)"
# A container may forbid root a namespace of its own host name.
same_host=
if [ "$(id -u)" -eq 0 ] && ! why=$(unshare -u true 2>&1); then
    same_host=1
    echo "not varied: the host name (both releases run on $(uname -n): unshare -u failed here: $why)"
fi

locale=C.UTF-8
for candidate in de_DE.UTF-8 de_DE.utf8; do
    if locale -a 2>/dev/null | grep -ix "${candidate/UTF-8/utf8}" >/dev/null; then locale=$candidate; break; fi
done

# The commit: the work tree as it is, tracked files only.
# shellcheck source=scripts/lib/release.sh
. "$source_dir/scripts/lib/release.sh"
commit_under_test "$source_dir" "$work"
commit=$COMMIT
version=$(sed -n 's/^## //p' "$source_dir/NEWS.md" | head -n 1)

clone() {  # DIR
    mkdir -p "$(dirname "$1")"
    git clone -q --no-hardlinks --no-checkout "$REPO" "$1"
    git -C "$1" checkout -q --detach "$commit"
    git -C "$1" tag "v$version"
}
first=$work/a
second=$work/b/a-longer-path-for-the-second-clone/quillimore
clone "$first"
clone "$second"
# SDL2 for Windows, linked from each side's cache, lies before MinGW-w64's
# own import libraries (/usr/x86_64-w64-mingw32/lib) in the order of paths
# (bytes, as the linker compares them) for one release and after them for
# the other: the Windows program must not depend on where SDL2 lies. The
# second's home is in /var/tmp, which sorts after /usr, or in /tmp, before.
sorts_before() { (LC_ALL=C; [[ $1 < "$2" ]]); }
first_cache=$cache
[ -z "$check_sdl" ] || first_cache=$work/cache-first/quillimore  # as below
place=/tmp
! sorts_before "$first_cache" /usr/x86_64-w64-mingw32/lib || place=/var/tmp
late=$(mktemp -d "$place/quillimore-second-home.XXXXXX") ||
    fail "cannot make a folder in $place for the second release's home: make $place writable"
chmod 755 "$late"
home=$late/home
mkdir -p "$home/.cache/quillimore"
# faketime, the second release's clock (below), keeps its state in shared
# memory, in /dev/shm, which the second user must be able to write to: a
# root made for a test (a chroot, a container) may have none, or one only
# root writes to.
if [ -z "$check_sdl" ] && [ "$(stat -c %a /dev/shm 2>/dev/null)" != 1777 ]; then
    echo "$0: /dev/shm is missing or not writable by all (mode 1777), which faketime needs:" \
        "mount one (mount -t tmpfs -o mode=1777 tmpfs /dev/shm), then run this again" >&2
    exit 1
fi

# The first set of conditions, as this user.
release_first() {  # [VAR=VALUE...]
    (cd "$first" && umask 022 && env LC_ALL=C TZ=UTC JOBS="$(nproc)" "$@" scripts/release)
}
# The second set, as another user where this one is root. Its clock is a day
# ahead, but where it builds SDL2 for Windows: dpkg-source cannot set file
# times under faketime.
clock=(faketime -f +1d)
[ -z "$check_sdl" ] || clock=(env)
flags=(CFLAGS=-O0 "CXXFLAGS=-O0 -g -march=native" CPPFLAGS=-DNDEBUG=0 "LDFLAGS=-Wl,--as-needed"
    MAKEFLAGS=-k CMAKE_BUILD_TYPE=Debug CMAKE_GENERATOR=Ninja DEB_BUILD_OPTIONS=nostrip
    SOURCE_DATE_EPOCH=1)
release_second() {  # [VAR=VALUE...]
    # shellcheck disable=SC2016  # expanded by the inner shell
    local run=(env -i PATH="$PATH" HOME="$home" XDG_CACHE_HOME="$home/.cache" LC_ALL="$locale"
        TZ=America/New_York JOBS=1 "${flags[@]}" "$@" bash -c 'umask 002 && cd "$0" && exec "$@" scripts/release'
        "$second" "${clock[@]}")
    if [ "$(id -u)" -eq 0 ] && [ -z "$same_host" ]; then
        chown -R "$other_uid:$other_uid" "$second" "$home"
        unshare -u sh -c 'hostname quillimore-second-host && exec "$@"' sh \
            setpriv --reuid="$other_uid" --regid="$other_uid" --clear-groups "${run[@]}"
    elif [ "$(id -u)" -eq 0 ]; then
        chown -R "$other_uid:$other_uid" "$second" "$home"
        setpriv --reuid="$other_uid" --regid="$other_uid" --clear-groups "${run[@]}"
    else
        "${run[@]}"
    fi
}

compare() {  # WHAT DIR DIR
    local file differ=
    if diff -r "$2" "$3" >/dev/null; then
        echo "$1: the same ($(find "$2" -type f | wc -l) files)"
        return 0
    fi
    for file in "$2"/*; do
        cmp -s "$file" "$3/$(basename "$file")" && continue
        differ=1
        echo "== $1: $(basename "$file") differs" >&2
        timeout 300 diffoscope --no-progress --text - "$file" "$3/$(basename "$file")" >&2 || true
    done
    [ -n "$differ" ] || diff -r "$2" "$3" >&2 || true
    fail "$1: the two releases differ"
}

# SDL2 for Windows and for the browser, and the other architectures' sysroots:
# the first release takes them from the cache (making them there if they are
# missing), the second from a copy of that cache in the other user's home.
# With --sdl each builds its own SDL2 for Windows and for the browser, in a
# cache of its own (the browser's is compared through the page it is linked
# into).
if [ -n "$check_sdl" ]; then
    [ -d "$cache/sdl2-source" ] || (cd "$first" && WINDOWS_TESTS=OFF \
        WINDOWS_BUILD_DIR="$work/sdl-fetch" scripts/windows >/dev/null)
    mkdir -p "$work/cache-first/quillimore"
    cp -a "$cache/sdl2-source" "$work/cache-first/quillimore/"
    cp -a "$cache/sdl2-source" "$home/.cache/quillimore/"
    cache=$work/cache-first/quillimore
    export XDG_CACHE_HOME=$work/cache-first
fi

echo "GCC: $first and $second"
start=$SECONDS
release_first >"$work/first.log" 2>&1 || { cat "$work/first.log" >&2; fail "first release"; }
if [ -z "$check_sdl" ]; then
    cp -a "$cache/sdl2-source" "$home/.cache/quillimore/"
    for prefix in "$cache"/sdl2-windows-*/; do
        [ ! -e "$prefix/.complete" ] || [[ $prefix == *.broken/ ]] || cp -a "$prefix" "$home/.cache/quillimore/"
    done
fi
prefixes=("$cache"/sysroot-arm64-*/ "$cache"/sysroot-armhf-*/)
[ -n "$check_sdl" ] || prefixes+=("$cache"/sdl2-web-*/)
for prefix in "${prefixes[@]}"; do
    [ ! -e "$prefix/.complete" ] || [[ $prefix == *.broken/ ]] || cp -a "$prefix" "$home/.cache/quillimore/"
done
# The sysroots' apt lists, which the second brings up to date.
for lists in "$cache"/apt-arm64 "$cache"/apt-armhf; do
    [ ! -d "$lists" ] || cp -a "$lists" "$home/.cache/quillimore/"
done
release_second >"$work/second.log" 2>&1 || { cat "$work/second.log" >&2; fail "second release"; }
echo "  two releases in $((SECONDS - start)) s"
compare GCC "$first/dist/$version" "$second/dist/$version"
if [ -n "$check_sdl" ]; then
    mkdir "$work/sdl"
    cp "$cache"/sdl2-windows-*/bin/SDL2.dll "$work/sdl/first.dll"
    cp "$home"/.cache/quillimore/sdl2-windows-*/bin/SDL2.dll "$work/sdl/second.dll"
    cmp -s "$work/sdl/first.dll" "$work/sdl/second.dll" ||
        { diffoscope --no-progress --text - "$work/sdl/first.dll" "$work/sdl/second.dll" >&2 || true
          fail "SDL2.dll differs"; }
    echo "SDL2.dll: the same, $(sha256sum <"$work/sdl/first.dll" | cut -c 1-64)"
fi
cat "$first/dist/$version/SHA256SUMS"
mv "$first/dist" "$work/gcc-first"
mv "$second/dist" "$work/gcc-second"

echo "Clang: the Linux packages"
start=$SECONDS
clang=(RELEASE_PARTS=linux CC=clang CXX=clang++)
release_first "${clang[@]}" >"$work/first.log" 2>&1 || { cat "$work/first.log" >&2; fail "first Clang release"; }
release_second "${clang[@]}" >"$work/second.log" 2>&1 || { cat "$work/second.log" >&2; fail "second Clang release"; }
echo "  two releases in $((SECONDS - start)) s"
compare Clang "$first/dist/$version" "$second/dist/$version"
cat "$first/dist/$version/SHA256SUMS"
