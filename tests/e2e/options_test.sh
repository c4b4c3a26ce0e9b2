#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a distribution's packaging changes at configure time, configured (not
# built) as its builder would: the flags it passes, the options for the
# hardening and link-time optimisation, the licence file and the metainfo's
# developer, a SOURCE_DATE_EPOCH of its own and whichever appstreamcli its
# builder has. Each case is a release-preset configure with the environment
# and options given; the compile and link lines are read from the Makefiles
# generator's files.
set -euo pipefail
: "${SOURCE_DIR:?}"
# cmake's messages and the checks below in English, whatever the user's.
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=scripts/lib/private_dirs.sh
. "$SOURCE_DIR/scripts/lib/private_dirs.sh"
private_dirs "$work"
# shellcheck source=scripts/lib/needs.sh
. "$SOURCE_DIR/scripts/lib/needs.sh"
needs cmake:cmake
# The release's time comes from git where the archive's record of it is not here.
[ -f "$SOURCE_DIR/.source-date-epoch" ] || needs git:git
id=org.quillimore.quillimore

# The release's own time, as the project records it: the source archive's
# .source-date-epoch, else the checkout's last commit.
if [ -f "$SOURCE_DIR/.source-date-epoch" ]; then
    release_epoch=$(cat "$SOURCE_DIR/.source-date-epoch")
else
    release_epoch=$(git -C "$SOURCE_DIR" log -1 --format=%ct)
fi
release_day=$(date -u -d "@$release_epoch" +%Y-%m-%d)
# A packager's time, 40 days later (dpkg takes it from debian/changelog).
other_epoch=$((release_epoch + 40 * 86400))

# Stand-ins for appstreamcli, each saying the version of one Debian release's.
for version in 0.16.1 1.0.4; do
    mkdir -p "$work/appstream-$version"
    printf '#!/bin/sh\necho "AppStream version: %s"\n' "$version" >"$work/appstream-$version/appstreamcli"
    chmod +x "$work/appstream-$version/appstreamcli"
done

# Configures case NAME in $work/NAME: the words before "--" are the
# environment (added to one without the user's build flags or
# SOURCE_DATE_EPOCH), the rest cmake's options.
configure() {  # NAME [VAR=VALUE...] -- [OPTION...]
    local name=$1 env=()
    shift
    while [ "$1" != -- ]; do env+=("$1"); shift; done
    shift
    env -u CFLAGS -u CXXFLAGS -u CPPFLAGS -u LDFLAGS -u SOURCE_DATE_EPOCH -u CMAKE_GENERATOR \
        "${env[@]}" cmake -S "$SOURCE_DIR" --preset release -B "$work/$name" -G "Unix Makefiles" "$@" \
        >"$work/$name.log" 2>&1
}
# The program's compile line for main.cpp and its link line.
compile_line() { grep '"command": .*ants/main\.cpp' "$work/$1/compile_commands.json"; }
link_line() { cat "$work/$1/CMakeFiles/quillimore.dir/link.txt"; }

# Each case: a name, its environment, its options.
cases=(
    "distribution|PATH=$work/appstream-1.0.4:$PATH SOURCE_DATE_EPOCH=$other_epoch CXXFLAGS=-O2 -D_FORTIFY_SOURCE=3 -fstack-protector-all|-DQUILLIMORE_INSTALL_LICENSE=OFF"
    "plain|PATH=$work/appstream-0.16.1:$PATH|"
    "distribution flags|CXXFLAGS=-O2 LDFLAGS=-Wl,--as-needed|-DQUILLIMORE_DISTRIBUTION_FLAGS=ON -DQUILLIMORE_METAINFO_DEVELOPER=id"
    "Fedora's way|CXXFLAGS=-O2 -Wp,-D_FORTIFY_SOURCE=3 -fstack-protector|"
    "lower levels given|CXXFLAGS=-O2 -D_FORTIFY_SOURCE=1 -fno-stack-protector|"
)
n=0
for case in "${cases[@]}"; do
    IFS='|' read -r name environment options <<<"$case"
    n=$((n + 1))
    # The environment's words split at the spaces before a NAME=.
    mapfile -t env < <(sed -E 's/ ([A-Z_]+=)/\n\1/g' <<<"$environment" | sed '/^$/d')
    read -ra opts <<<"$options"
    configure "case$n" "${env[@]}" -- "${opts[@]}" || fail "$name: configure: $(cat "$work/case$n.log")"
done

# The flags: what each case's lines hold and must not hold (one word a
# field, "|" between the fields).
flags=(
    "1|compile|-D_FORTIFY_SOURCE=3 -fstack-protector-all -flto=auto|-D_FORTIFY_SOURCE=2 -U_FORTIFY_SOURCE -fstack-protector-strong"
    "2|compile|-fstack-protector-strong -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -flto=auto -fPIE|"
    "2|link|-Wl,-z,relro,-z,now -pie -flto=auto|"
    "3|compile|-O2|-flto -fstack-protector _FORTIFY_SOURCE -fPIE"
    "3|link|-Wl,--as-needed|-flto relro -pie"
    "4|compile|-Wp,-D_FORTIFY_SOURCE=3 -fstack-protector-strong|-D_FORTIFY_SOURCE=2 -U_FORTIFY_SOURCE"
    "5|compile|-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -fstack-protector-strong|"
)
for row in "${flags[@]}"; do
    IFS='|' read -r n line present absent <<<"$row"
    IFS='|' read -r name _ <<<"${cases[$((n - 1))]}"
    got=$("${line}_line" "case$n")
    for word in $present; do
        case " $got " in *" $word "*) ;; *) fail "$name: no $word in the $line line: $got" ;; esac
    done
    for word in $absent; do
        case "$got" in *"$word"*) fail "$name: $word in the $line line: $got" ;; esac
    done
done
echo "flags: the given levels kept, the project's added only below them, none with QUILLIMORE_DISTRIBUTION_FLAGS"

# The dates: the release's, with the packager's SOURCE_DATE_EPOCH as the
# packages' time.
grep -q "<release version=\"[^\"]*\" date=\"$release_day\">" "$work/case1/$id.metainfo.xml" ||
    fail "metainfo's date with SOURCE_DATE_EPOCH of another day: $(grep '<release ' "$work/case1/$id.metainfo.xml")"
grep -q "^\.TH QUILLIMORE 1 $release_day " "$work/case1/quillimore.1" ||
    fail "man page's date with SOURCE_DATE_EPOCH of another day: $(grep '^\.TH' "$work/case1/quillimore.1")"
grep -q "^set(CPACK_QUILLIMORE_SOURCE_DATE_EPOCH \"$other_epoch\")" "$work/case1/CPackConfig.cmake" ||
    fail "the packages' time is not SOURCE_DATE_EPOCH: $(grep SOURCE_DATE_EPOCH "$work/case1/CPackConfig.cmake")"
grep -q "Release date: $release_day" "$work/case1.log" || fail "no release date line: $(cat "$work/case1.log")"
echo "dates: the release's ($release_day) with SOURCE_DATE_EPOCH 40 days on, which the packages' time follows"

# The metainfo: the same whichever appstreamcli is installed; the option's
# form when asked; an unknown form refused.
cmp -s "$work/case1/$id.metainfo.xml" "$work/case2/$id.metainfo.xml" ||
    fail "the metainfo differs with AppStream 1.0 and 0.16 installed: $(diff "$work/case1/$id.metainfo.xml" "$work/case2/$id.metainfo.xml")"
grep -q '<developer_name>The Quillimore developers</developer_name>' "$work/case2/$id.metainfo.xml" ||
    fail "default developer: $(grep developer "$work/case2/$id.metainfo.xml")"
grep -q '<developer id="org.quillimore">' "$work/case3/$id.metainfo.xml" ||
    fail "QUILLIMORE_METAINFO_DEVELOPER=id: $(grep developer "$work/case3/$id.metainfo.xml")"
configure bogus -- -DQUILLIMORE_METAINFO_DEVELOPER=both && fail "configured with QUILLIMORE_METAINFO_DEVELOPER=both"
grep -q 'QUILLIMORE_METAINFO_DEVELOPER is "both": set it to name or id' "$work/bogus.log" ||
    fail "QUILLIMORE_METAINFO_DEVELOPER=both: $(cat "$work/bogus.log")"
echo "metainfo: one form whichever AppStream is installed, the other by option"

# The documents: LICENSE only when asked, NEWS.md as the changelog and the
# README, in the documentation folder.
for n in 1 2; do
    cmake --install "$work/case$n" --prefix "$work/prefix$n" --component licence >/dev/null
    cmake --install "$work/case$n" --prefix "$work/prefix$n" --component documentation >/dev/null
done
doc=share/doc/quillimore
[ ! -e "$work/prefix1/$doc/LICENSE" ] || fail "LICENSE installed with QUILLIMORE_INSTALL_LICENSE=OFF"
cmp -s "$work/prefix2/$doc/LICENSE" "$SOURCE_DIR/LICENSE" || fail "LICENSE not installed by default"
for n in 1 2; do
    cmp -s "$work/prefix$n/$doc/changelog" "$SOURCE_DIR/NEWS.md" || fail "NEWS.md not installed as $doc/changelog"
    cmp -s "$work/prefix$n/$doc/README.md" "$SOURCE_DIR/README.md" || fail "README.md not installed"
done
echo "documents: LICENSE by option, NEWS.md as the changelog, README.md"
