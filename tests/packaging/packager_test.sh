#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A distribution's packager's build, and the packages as a user installs them.
# The release's source archive (scripts/release, RELEASE_PARTS="source
# linux", which also makes the project's own .deb) is given the minimal
# debian/ beside this script (dh with CMake, no patch) and built with
# dpkg-buildpackage as an ordinary user, without network, in a clean root of
# each Debian release named (default: bookworm): once with every
# Build-Depends, the source package and the binary one, once (-b) with the
# program's own and GoogleTest alone (build profile pkg.quillimore.minimal),
# where every test must pass or be skipped. lintian then checks the source
# and binary packages the first made: a tag from upstream's files fails.
# Then the packager's package and the project's own are each installed with
# apt-get install ./…deb into a clean root whose apt has the packages'
# dependencies already downloaded (so that apt resolves them itself, without
# network); the installed /usr/bin/quillimore opens its window on an Xvfb of
# this test's own, draws the ants and ends with status 0 on a close request;
# the same package installed over itself (the packager's) or the next
# version, the packager's, over it (the project's own), then apt-get purge
# of what apt installed with it leave the root as it was, whatever the paths' names
# (a package whose purge leaves /var/lib/ants/state is checked so too). The same for the project's own
# packages for arm64 and armhf, which scripts/cross makes in build-cross/
# (PACKAGER_CROSS_ARCHES names others, or none) from this machine's release,
# each in a root of that release (PACKAGER_CROSS_SUITES names others) and of
# its architecture, under a statically linked qemu never installed on the
# machine (scripts/lib/root.sh); where one is missing, a line
# says so.
# The roots are made once with mmdebstrap and kept in the project's cache
# (scripts/lib/packager_root.sh). Needs root, mmdebstrap and bwrap, and the dev
# build's helpers (BUILD_DIR, default build/); without them it says which in
# one line and exits with 77.
#   tests/packaging/packager_test.sh [SUITE...]     bookworm, trixie
# JOBS sets the builds' parallel jobs (default 4).
set -euo pipefail
source_dir=$(cd "$(dirname "$(readlink -f "$0")")/../.." && pwd)
build_dir=${BUILD_DIR:-$source_dir/build}
export LC_ALL=C.UTF-8
jobs=${JOBS:-4}
cross_arches=${PACKAGER_CROSS_ARCHES-arm64 armhf}
# scripts/cross builds those against this machine's own release, whose roots
# they are installed into (another release's take minutes more each, under
# emulation: PACKAGER_CROSS_SUITES names them).
cross_suites=${PACKAGER_CROSS_SUITES-$(. /etc/os-release && echo "${VERSION_CODENAME:-}")}
suites=("$@")
[ ${#suites[@]} -gt 0 ] || suites=(bookworm)
start=$SECONDS
say() { printf 'packager: %s (at %d min %02d s)\n' "$1" $(((SECONDS - start) / 60)) $(((SECONDS - start) % 60)); }
fail() { echo "packager: FAIL: $*" >&2; exit 1; }
skip() { echo "packager: skipped: $*"; exit 77; }

[ "$(id -u)" -eq 0 ] || skip "the roots are made with mmdebstrap and entered as two users, which needs root"
for tool in mmdebstrap:mmdebstrap bwrap:bubblewrap wget:wget Xvfb:xvfb xwininfo:x11-utils import:imagemagick; do
    command -v "${tool%%:*}" >/dev/null 2>&1 || skip "no ${tool%%:*} (Debian package ${tool#*:})"
done
for helper in close_window ant_colours; do
    [ -x "$build_dir/tests/$helper" ] || skip "no $build_dir/tests/$helper: build the dev preset first"
done
bwrap --unshare-user --unshare-net --ro-bind / / true 2>/dev/null ||
    skip "bwrap cannot make namespaces here (a container that forbids them?)"

# shellcheck source=scripts/lib/cache.sh
. "$source_dir/scripts/lib/cache.sh"
ROOT_LOG_PREFIX=packager
# shellcheck source=scripts/lib/packager_root.sh
. "$source_dir/scripts/lib/packager_root.sh"
# shellcheck source=scripts/lib/release.sh
. "$source_dir/scripts/lib/release.sh"
# shellcheck source=scripts/lib/xvfb.sh
. "$source_dir/scripts/lib/xvfb.sh"
# shellcheck source=scripts/lib/program_waits.sh
. "$source_dir/scripts/lib/program_waits.sh"

# The roots are large: they are unpacked beside the cache, not in a TMPDIR
# that may be a small tmpfs.
cache=${XDG_CACHE_HOME:-$HOME/.cache}/quillimore
mkdir -p "$cache"
ROOT_CACHE=$cache
# A run's folder holds its lock while the run lives: one whose lock no run
# holds was left by a run that was killed.
for old in "$cache"/packager-run.*; do
    [ -f "$old/lock" ] || continue
    exec {fd}>>"$old/lock"
    if flock -n "$fd"; then
        say "removing $old, left by a run that was killed"
        root_remove "$old" || true
    fi
    exec {fd}>&-
done
work=$(mktemp -d "$cache/packager-run.XXXXXX") || fail "cannot make a folder in $cache"
exec 7>"$work/lock"
flock -n 7
chmod 755 "$work"
XVFB_PID='' PROGRAM_PID=''
cleanup() {
    local status=$?
    if [ -n "$PROGRAM_PID" ]; then kill -KILL "$PROGRAM_PID" 2>/dev/null || true; fi
    root_stop
    if [ -n "$XVFB_PID" ]; then { kill "$XVFB_PID" && wait "$XVFB_PID"; } 2>/dev/null || true; fi
    root_remove "$work" || true
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# shellcheck source=scripts/lib/private_dirs.sh
. "$source_dir/scripts/lib/private_dirs.sh"
private_dirs "$work/host" --home
WORK=$work/host

# What each root holds. The packager's: the build tools and the
# Build-Depends of the debian/ here, all of them with lintian, or (minimal)
# those outside the pkg.quillimore.minimal profile alone.
control=$source_dir/tests/packaging/debian/control
build_depends() {  # all | minimal
    awk '/^Build-Depends:/ { on = 1; sub(/^Build-Depends:/, ""); print; next }
        on && /^[^ ]/ { on = 0 } on' "$control" | tr ',' '\n' |
        awk -v which="$1" 'NF {
            if (which == "minimal" && /pkg\.quillimore\.minimal/) next
            name = $1; if (name ~ /^debhelper-compat/) name = "debhelper"
            print name
        }' | sort -u | tr '\n' ' '
}
tools="build-essential debhelper"
# The installs' root: apt and Mesa's OpenGL drivers, which every desktop
# has and SDL loads at run time (the packages do not name them: without
# them the program stops with "Couldn't find matching render driver"), with
# what the packages depend on and recommend waiting in apt's cache.
desktop="libgl1 libglx-mesa0 libgl1-mesa-dri"
runtime="libsdl2-2.0-0 libdecor-0-plugin-1-cairo libstdc++6 libgcc-s1"

# 1. The release's source archive and the project's own .deb, from a clone
# of the commit under test tagged as its release.
version=$(sed -n 's/^## //p' "$source_dir/NEWS.md" | head -n 1)
commit_under_test "$source_dir" "$work"
say "the release's source archive and .deb of $(git -C "$REPO" rev-parse --short "$COMMIT")"
git clone -q --no-hardlinks --no-checkout "$REPO" "$work/clone"
git -C "$work/clone" checkout -q --detach "$COMMIT"
git -C "$work/clone" tag "v$version"
(cd "$work/clone" && RELEASE_PARTS="source linux" JOBS=$jobs scripts/release) >"$work/release.log" 2>&1 ||
    { tail -n 30 "$work/release.log" >&2; fail "scripts/release failed (above, the end of its log)"; }
dist=$work/clone/dist/$version
tarball=$dist/quillimore-$version.tar.gz
own_deb=$(ls "$dist"/quillimore_"$version"_*.deb)
if tar -tzf "$tarball" | grep -q '^[^/]*/debian/'; then
    fail "the source archive ships a debian/ folder, which Debian asks upstreams not to"
fi

# The tags lintian may give: those of this test's own debian/, none from
# upstream's files. Its changelog's one entry closes no bug, as a first
# upload's would (its ITP); its watch file checks no signature, as the
# release this test makes is unsigned (scripts/release signs only with a key
# named), so there is no key for debian/upstream/signing-key.asc. On
# bookworm, its Standards-Version, the newest (4.7.2, which trixie's lintian
# asks for), is newer than its lintian knows (4.6.2).
allowed_tags=(initial-upload-closes-no-bugs debian-watch-does-not-check-openpgp-signature)
allowed_tags_bookworm=(newer-standards-version)

# skip_check SUITE WHICH LOG: fails where the build with every Build-Depends
# skipped a test, showing ctest's line for each; prints how many were
# skipped.
skip_check() {
    local skipped
    skipped=$(grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*\*\*\*Skipped' "$3" || true)
    [ "$2" != all ] || [ -z "$skipped" ] ||
        fail "$1, all Build-Depends: $(grep -c . <<<"$skipped") tests skipped, where every one must run:
$skipped"
    grep -c . <<<"$skipped" || true
}
# The check itself, on a log that holds one skipped test: the minimal build
# takes it, the full one fails, naming it.
printf '%s\n' "1/3 Test #1: unit.a ........   Passed    0.01 sec" \
    "2/3 Test #2: e2e.window ....***Skipped   0.02 sec" "3/3 Test #3: e2e.close .....   Passed    1.00 sec" \
    "67% tests passed, 0 tests failed out of 3" >"$work/skipped.log"
[ "$(skip_check fixture minimal "$work/skipped.log")" = 1 ] || fail "the skip check miscounts a log's one skipped test"
skip_out=$( (skip_check fixture all "$work/skipped.log") 2>&1) &&
    fail "the skip check lets the build with every Build-Depends skip a test: $skip_out"
[[ $skip_out == *"2/3 Test #2: e2e.window ....***Skipped"* ]] ||
    fail "the skip check does not name the skipped test: $skip_out"

# 2. The packager's build: the archive as quillimore_VERSION.orig.tar.gz,
# unpacked with this debian/ added, built as the ordinary user (with every
# Build-Depends, the source package too), and its ctest results read from
# the log. Sets BUILT (the .changes) and RESULT.
packager_build() {  # SUITE all|minimal
    local suite=$1 which=$2 root=$work/$1-$2 profile=() log parts=''
    local checker=lintian
    [ "$which" = all ] || checker=
    root_open "build-$which" "$suite" "$tools $checker $(build_depends "$which")" "" "$root"
    local home=$root/home/builder
    cp "$tarball" "$home/quillimore_$version.orig.tar.gz"
    tar -C "$home" -xzf "$tarball"
    cp -r "$source_dir/tests/packaging/debian" "$home/quillimore-$version/debian"
    chown -R "$ROOT_USER_ID:$ROOT_USER_ID" "$home"
    [ "$which" = all ] || { profile=(-Ppkg.quillimore.minimal); parts=-b; }
    log=$work/$suite-$which.log
    say "$suite, $which Build-Depends: dpkg-buildpackage -us -uc${parts:+ $parts}${profile[*]:+ ${profile[*]}}, as an ordinary user, without network"
    local begun=$SECONDS no_skip=()
    # With every Build-Depends nothing may be missing: a test that finds
    # something missing fails, naming it, as under ./scripts/test.
    [ "$which" != all ] || no_skip=(QUILLIMORE_NO_SKIP=1)
    if ! root_run "$root" builder -- DEB_BUILD_OPTIONS="parallel=$jobs" ${no_skip[@]+"${no_skip[@]}"} \
        bash -c 'cd ~/quillimore-'"$version"' && dpkg-buildpackage -us -uc "$@"' build \
        $parts ${profile[@]+"${profile[@]}"} >"$log" 2>&1; then
        grep -E '^ *[0-9]+/[0-9]+ Test +#|tests passed|\*\*\*|FAIL' "$log" | tail -n 40 >&2 || true
        tail -n 30 "$log" >&2
        fail "$suite, $which Build-Depends: dpkg-buildpackage failed (above, the end of its log)"
    fi
    local summary skipped
    summary=$(grep -E '^[0-9]+% tests passed' "$log" | tail -n 1) ||
        fail "$suite, $which Build-Depends: dh_auto_test ran no tests (no ctest summary in the log)"
    skipped=$(skip_check "$suite" "$which" "$log") || exit 1
    RESULT="$summary, $skipped skipped, in $((SECONDS - begun)) s"
    BUILT=$root/home/builder/quillimore_${version}-1_$(dpkg --print-architecture).changes
    [ -f "$BUILT" ] || fail "$suite: dpkg-buildpackage made no $(basename "$BUILT")"
    say "$suite, $which Build-Depends: $RESULT"
}

lintian_check() {  # SUITE ROOT
    local suite=$1 root=$2 tags allowed=(${allowed_tags[@]+"${allowed_tags[@]}"})
    [ "$suite" != bookworm ] || allowed+=("${allowed_tags_bookworm[@]}")
    # The source package is in the .changes, which lintian checks with the
    # binary one.
    grep -q "^ [0-9a-f]\{64\} [0-9]* quillimore_${version}-1\.dsc\$" "$BUILT" ||
        fail "$suite: $(basename "$BUILT") lists no source package, which lintian is to check"
    root_run "$root" builder -- lintian --pedantic --display-info --display-experimental --fail-on none \
        --tag-display-limit 0 "/home/builder/$(basename "$BUILT")" >"$work/$suite-lintian.log" 2>&1 ||
        fail "$suite: lintian failed: $(tail -n 20 "$work/$suite-lintian.log")"
    tags=$(grep -E '^[EWIPXO]: ' "$work/$suite-lintian.log" || true)
    local tag
    for tag in ${allowed[@]+"${allowed[@]}"}; do
        tags=$(grep -v " $tag\( \|$\)" <<<"$tags" || true)
    done
    [ -z "$tags" ] || fail "$suite: lintian's tags on the packager's source and binary packages:
$tags"
    say "$suite: lintian --pedantic on the packager's .dsc and .deb: no tags but ${allowed[*]:-none}"
}

# 3. A package installed into a clean root with apt alone, run on Xvfb,
# closed, purged.
figures=$("$build_dir/tests/ant_colours" --figures)
eval "$figures"
GRID_SIZE=${GRID_WIDTH}x${GRID_HEIGHT}
# shellcheck source=scripts/lib/picture.sh
. "$source_dir/scripts/lib/picture.sh"
start_xvfb "$work/host" || fail "no X server"
display=${DISPLAY#:}

# What a root holds, a line a path: its type, mode, owner, a file's size
# and a link's target, so that a file left, removed, rewritten to another
# size or given another mode shows. Left out: dpkg's and apt's own records
# and cache, and their logs of the install itself (the package's own records
# in dpkg are checked apart); what Debian's own triggers and tools rewrite
# for every package, as piuparts leaves it out: ldconfig's caches, debconf's
# backups of its database and the folder apt-extracttemplates unpacks
# templates into (tmp.ci, made by apt's first preconfiguring install, so in
# the listing after but not before), and the users' and groups' files, where
# adduser's system users stay after a purge, as Debian keeps them, with
# /run, a tmpfs emptied at each boot, that holds adduser's lock; what
# systemd, which Debian 13's packages bring in (dbus's recommendation),
# makes when installed and leaves when purged (the machine's id, mtab, the
# locale and console settings, /root/.ssh and the private folders its
# tmpfiles make, with the password files' lock); and the folder the test
# puts the packages in.
root_listing() {  # DIR
    (cd "$1" && find . -xdev \( -path ./var/lib/dpkg -o -path ./var/lib/apt -o -path ./var/cache/apt \
        -o -path ./var/log/apt -o -path ./var/log/dpkg.log -o -path ./var/log/alternatives.log \
        -o -path ./etc/ld.so.cache -o -path ./var/cache/ldconfig -o -path './var/cache/debconf/*-old' \
        -o -path ./var/cache/debconf/tmp.ci \
        -o -path './etc/passwd*' -o -path './etc/group*' -o -path './etc/shadow*' -o -path './etc/gshadow*' \
        -o -path ./run -o -path ./etc/.pwd.lock -o -path ./etc/machine-id -o -path ./etc/mtab \
        -o -path ./etc/default/locale -o -path ./etc/vconsole.conf -o -path ./root/.ssh \
        -o -path ./var/cache/private -o -path ./var/lib/private -o -path ./var/log/private \
        -o -path ./tmp -o -path ./quillimore-test-packages \) -prune \
        -o -type d -printf '%p %y %m %u:%g\n' -o -printf '%p %y %m %u:%g %s %l\n' | LC_ALL=C sort)
}
# Every path whose line differs between two listings, each once, whatever
# its name: what an install, a run and a purge left, removed or changed.
left_behind() {  # BEFORE AFTER
    LC_ALL=C comm -3 "$1" "$2" | sed 's/^\t//; s/ .*//' | LC_ALL=C sort -u
}
# purge_all DIR LOG PACKAGE: apt-get purge PACKAGE, then of every package
# installed since the root's list of packages was kept (in DIR/../packages,
# by keep_packages), as piuparts does: apt's autoremove would keep those
# that a package the root held recommends.
installed_packages() {
    # shellcheck disable=SC2016  # dpkg-query's own fields
    root_run "$1" root -- dpkg-query -W -f '${db:Status-Abbrev} ${Package}\n' |
        awk '$1 != "un" && $1 != "pn" { print $2 }' | LC_ALL=C sort
}
keep_packages() { installed_packages "$1" >"$1.packages"; }
purge_all() {
    local since
    root_run "$1" root -- apt-get purge -y -q "$3" >>"$2" 2>&1 || return 1
    since=$(LC_ALL=C comm -13 "$1.packages" <(installed_packages "$1")) || return 1
    # Debian 13's packages bring systemd-sysv, which apt protects as
    # essential: it was not in the root before, so it goes too.
    # shellcheck disable=SC2086  # one package a word
    [ -z "$since" ] || root_run "$1" root -- apt-get purge -y -q --allow-remove-essential $since >>"$2" 2>&1
}
# A package whose postinst writes /var/lib/ants/state and whose purge
# leaves it, which the check must find.
fixture=$work/fixture
mkdir -p "$fixture/DEBIAN"
cat >"$fixture/DEBIAN/control" <<'CONTROL'
Package: quillimore-purge-fixture
Version: 1
Architecture: all
Maintainer: Quillimore Packaging Test <packaging-test@example.org>
Description: a package that leaves a file when purged
 Its postinst writes /var/lib/ants/state, which nothing removes.
CONTROL
printf '%s\n' '#!/bin/sh' 'set -e' 'mkdir -p /var/lib/ants' 'echo 1 >/var/lib/ants/state' >"$fixture/DEBIAN/postinst"
chmod 755 "$fixture/DEBIAN/postinst"
dpkg-deb --root-owner-group --build "$fixture" "$work/quillimore-purge-fixture_1_all.deb" >/dev/null ||
    fail "dpkg-deb cannot build the purge check's fixture"

installed_run() {  # SUITE DEB WHAT WHICH [UPGRADE_DEB]
    local suite=$1 deb=$2 what=$3 which_deb=$4 upgrade=${5:-} root=$work/$1-install
    # What apt will want: the package's own Depends and Recommends (their
    # first alternatives), and the SDL runtime's.
    local wanted
    wanted=$(dpkg-deb -f "$deb" Depends Recommends | sed 's/^[A-Za-z-]*: //' | tr ',' '\n' |
        sed 's/|.*//; s/(.*)//; s/:any//' | awk 'NF { print $1 }' | LC_ALL=C sort -u | tr '\n' ' ')
    root_remove "$root"
    ROOT_PACKAGE_FILE=$deb root_open "runtime-$which_deb" "$suite" "$desktop" "$runtime $wanted" "$root"
    local offered=$root/quillimore-test-packages log=$work/$suite-install.log
    mkdir -m 755 "$offered"
    cp "$deb" "$work/quillimore-purge-fixture_1_all.deb" ${upgrade:+"$upgrade"} "$offered/"
    local before=$work/$suite-before after=$work/$suite-after
    keep_packages "$root" || fail "$suite, $what: dpkg-query cannot list the root's packages"
    : >"$log"
    root_listing "$root" >"$before"
    # Without network (the root's), so that apt takes what it needs from its
    # cache: apt-get's --no-download would refuse a package given by path.
    root_run "$root" root -- apt-get install -y -q "/quillimore-test-packages/$(basename "$deb")" \
        >>"$log" 2>&1 ||
        { tail -n 20 "$log" >&2; fail "$suite, $what: apt-get install ./$(basename "$deb") failed (above)"; }
    [ -x "$root/usr/bin/quillimore" ] || fail "$suite, $what: no /usr/bin/quillimore once installed"
    local unpacked
    unpacked=$(grep -c '^Unpacking' "$log" || true)

    local out=$work/host
    # Without Mesa's shader cache, which the OpenGL driver would write into
    # the user's home for any program: what the run leaves there is the
    # program's.
    root_run "$root" builder --ro-bind /tmp/.X11-unix /tmp/.X11-unix -- DISPLAY=":$display" \
        MESA_SHADER_CACHE_DISABLE=true /usr/bin/quillimore \
        >"$out/out" 2>"$out/err" &
    PROGRAM_PID=$!
    wait_for_window || fail "$suite, $what: no window"
    local x y
    x=$(awk '/Absolute upper-left X:/ { print $4 }' "$WORK/xwininfo")
    y=$(awk '/Absolute upper-left Y:/ { print $4 }' "$WORK/xwininfo")
    # Until the ants have left trails of some hundred cells, for 30 s at
    # most: emulated, and on a busy machine, the first frames come slowly.
    for _ in $(seq 60); do
        sleep 0.5
        import -window root -crop "$GRID_SIZE+$x+$y" +repage "$WORK/shot.png"
        count_ant_picture "$WORK/shot.png"
        [ "$TRAIL" -lt 100 ] || break
    done
    read_ant_picture "$WORK/shot.png"
    "$build_dir/tests/close_window" Quillimore 10 || fail "$suite, $what: the window did not close"
    wait_program 10
    [ "$STATUS" = 0 ] || fail "$suite, $what: status after the close request: $STATUS ($(cat "$out/err"))"

    # The maintainer scripts' other paths: the same package installed over
    # itself, or the next version (the packager's) over this one, and the
    # files dpkg then holds checked against its own checksums.
    local again=reinstalled over version
    over="--reinstall /quillimore-test-packages/$(basename "$deb")"
    if [ -n "$upgrade" ]; then
        version=$(dpkg-deb -f "$upgrade" Version)
        again="upgraded to $version"
        over="/quillimore-test-packages/$(basename "$upgrade")"
    fi
    # shellcheck disable=SC2086  # the options and the package, split
    root_run "$root" root -- apt-get install -y -q $over >>"$log" 2>&1 ||
        { tail -n 20 "$log" >&2; fail "$suite, $what: apt-get install $over failed (above)"; }
    if [ -n "$upgrade" ]; then
        # shellcheck disable=SC2016  # dpkg-query's own field
        [ "$(root_run "$root" root -- dpkg-query -W -f '${Version}' quillimore)" = "$version" ] ||
            fail "$suite, $what: not version $version once upgraded"
    fi
    local changed
    if ! changed=$(root_run "$root" root -- dpkg --verify quillimore 2>&1) || [ -n "$changed" ]; then
        fail "$suite, $what: once $again, the installed files differ from the package's: $changed"
    fi

    purge_all "$root" "$log" quillimore ||
        { tail -n 20 "$log" >&2; fail "$suite, $what: apt-get purge failed (above)"; }
    root_listing "$root" >"$after"
    local left
    left=$(left_behind "$before" "$after")
    [ -z "$left" ] || fail "$suite, $what: installed, $again, purged with what apt installed with it, the root differs in:
$left"
    left=$(find "$root/var/lib/dpkg/info" -name 'quillimore*' -printf '%f\n')
    [ -z "$left" ] || fail "$suite, $what: dpkg still holds $left"
    say "$suite, $what: installed by apt with $unpacked packages, the ants drawn ($BLACK black, $TRAIL others), closed with status 0, $again, purged with those packages: nothing left of $(grep -c . "$before") paths"

    # The same check on the fixture, in the root as it is now.
    if [ "$which_deb" = packager ]; then
        if ! root_run "$root" root -- apt-get install -y -q /quillimore-test-packages/quillimore-purge-fixture_1_all.deb \
            >>"$log" 2>&1 || ! purge_all "$root" "$log" quillimore-purge-fixture; then
            tail -n 20 "$log" >&2
            fail "$suite: the purge check's fixture: apt-get install or purge failed (above)"
        fi
        root_listing "$root" >"$work/$suite-fixture"
        left=$(left_behind "$after" "$work/$suite-fixture")
        [ "$left" = "$(printf '%s\n' ./var/lib/ants ./var/lib/ants/state)" ] ||
            fail "$suite: the purge check, on a package whose purge leaves /var/lib/ants/state, finds: ${left:-nothing}"
        say "$suite: the purge check on a package whose postinst writes /var/lib/ants/state: finds $(paste -sd ' ' <<<"$left")"
    fi
    root_remove "$root"
}

# The machine's binfmt_misc entries, one a line, sorted.
machine_binfmt() {
    unshare --mount --propagation private sh -c \
        'mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc && ls /proc/sys/fs/binfmt_misc' |
        LC_ALL=C sort || fail "cannot read the machine's binfmt_misc"
}
machine_binfmt >"$work/binfmt-before"

for suite in "${suites[@]}"; do
    packager_build "$suite" all
    full_result=$RESULT
    lintian_check "$suite" "$work/$suite-all"
    packager_deb=$(dirname "$BUILT")/quillimore_${version}-1_$(dpkg --print-architecture).deb
    cp "$packager_deb" "$work/"
    root_remove "$work/$suite-all"
    packager_build "$suite" minimal
    root_remove "$work/$suite-minimal"
    installed_run "$suite" "$work/$(basename "$packager_deb")" "the packager's package" packager
    installed_run "$suite" "$own_deb" "the project's own package" upstream "$work/$(basename "$packager_deb")"
    for arch in $cross_arches; do
        [[ " $cross_suites " == *" $suite "* ]] || continue
        deb=$source_dir/build-cross/$arch/quillimore_${version}_$arch.deb
        missing=''
        if [ ! -f "$deb" ]; then
            missing="no $deb, which scripts/cross $arch makes"
        elif ! missing=$(root_emulation "$arch" 2>&1); then
            missing=${missing#"$ROOT_LOG_PREFIX: "}
        fi
        if [ -n "$missing" ]; then
            [ -z "${QUILLIMORE_NO_SKIP:-}" ] ||
                fail "the project's own package for $arch: $missing (QUILLIMORE_NO_SKIP is set: what cannot run fails)"
            say "$suite: the project's own package for $arch not installed: $missing"
            continue
        fi
        ROOT_ARCH=$arch installed_run "$suite" "$deb" "the project's own package for $arch, under qemu" upstream
        # The emulator was registered in the test's namespace alone, and
        # nothing else was registered on the machine.
        added=$(machine_binfmt | comm -13 "$work/binfmt-before" -)
        [ -z "$added" ] || fail "the machine's binfmt_misc gained entries during this test: $(tr '\n' ' ' <<<"$added")"
    done
    say "$suite: passed; every Build-Depends: $full_result; the minimal ones: $RESULT"
done
