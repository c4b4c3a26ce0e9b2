#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installing and packaging. cmake --install of the build under test puts the
# program, its menu entry, icons, metainfo and manual page where a desktop
# and man look for them. Then the release preset is built afresh (whatever
# this build is: the packages are the release build's, stripped and never
# sanitized) and both packages are made and checked as a distribution would:
# lintian, rpmlint, appstreamcli validate and compose, desktop-file-validate
# and man --warnings on what they hold, and the unpacked Debian package run.
set -euo pipefail
: "${BUILD_DIR:?}" "${SOURCE_DIR:?}"
# The strictest umask a user sets: what the install and the packages make is
# still readable by all (folders 0755), as the folders' checks below and
# lintian's non-standard-dir-perm hold it.
umask 077
# The tools whose messages are read here (readelf, appstreamcli, rpmlint, man)
# speak English, and cpack names non-ASCII files only in a UTF-8 locale.
export LC_ALL=C.UTF-8
work=$(mktemp -d)
XVFB_PID='' program=''
cleanup() {
    if [ -n "$program" ]; then kill -KILL "$program" 2>/dev/null || true; fi
    if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=scripts/lib/needs.sh
. "$SOURCE_DIR/scripts/lib/needs.sh"
# The icons (scripts/icons), both packages and their checkers, the window's
# class, and rpmlint's spelling dictionary.
needs convert:imagemagick identify:imagemagick compare:imagemagick cpack:cmake dpkg-shlibdeps:dpkg-dev \
    rpmbuild:rpm rpm:rpm rpm2cpio:rpm2cpio cpio:cpio lintian:lintian rpmlint:rpmlint \
    appstreamcli:appstream /usr/libexec/appstreamcli-compose:appstream-compose \
    desktop-file-validate:desktop-file-utils man:man-db readelf:binutils nm:binutils \
    Xvfb:xvfb xwininfo:x11-utils xprop:x11-utils /usr/share/hunspell/en_GB.dic:hunspell-en-gb
. "$SOURCE_DIR/scripts/lib/xvfb.sh"
# shellcheck source=scripts/lib/program_waits.sh
. "$SOURCE_DIR/scripts/lib/program_waits.sh"
# lintian's temporary files, rpm's database (~/.rpmdb) and the spelling
# checker's settings (~/.config/enchant) stay in the work folder.
# shellcheck source=scripts/lib/private_dirs.sh
. "$SOURCE_DIR/scripts/lib/private_dirs.sh"
# shellcheck source=scripts/lib/lintian.sh
. "$SOURCE_DIR/scripts/lib/lintian.sh"
private_dirs "$work" --home

id=org.quillimore.quillimore
common="share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/man/man1/quillimore.1.gz"
icon_sizes=$(cat "$SOURCE_DIR/data/icons/sizes")
for size in $icon_sizes; do
    common="$common share/icons/hicolor/${size}x${size}/apps/quillimore.png"
done

# The desktop entry's Exec, looked up as a session would: absolute, or in
# the PATH's usual directories under ROOT. Prints what it resolves to.
resolve_exec() {  # ROOT DESKTOP-FILE
    local exec dir
    exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$2")
    case "$exec" in
    /*) [ -x "$1$exec" ] && echo "$1$exec" && return 0 ;;
    *)
        # ~/.local/bin first, as Debian's ~/.profile puts it.
        for dir in "${HOME:-/root}/.local/bin" /usr/local/bin /usr/bin /bin /usr/local/games /usr/games; do
            [ -x "$1$dir/$exec" ] && echo "$1$dir/$exec" && return 0
        done
        ;;
    esac
    fail "Exec=$exec of $2 is not a program under $1"
}

# Fails on any line a checker prints (on either stream).
quiet() {  # WHAT COMMAND...
    local what=$1 out
    shift
    out=$("$@" 2>&1) || fail "$what failed: $out"
    [ -z "$out" ] || fail "$what: $out"
}

# Fails on any warning of man's formatters about a manual page.
man_quiet() {  # FILE
    local out
    out=$(man --warnings -l "$1" 2>&1 >/dev/null) || fail "man $1: $out"
    [ -z "$out" ] || fail "man --warnings $1: $out"
}

# The icons under PREFIX are the sizes they say, and each is the
# nearest-neighbour scaling of the one source that scripts/icons makes.
"$SOURCE_DIR/scripts/icons" "$work/icons"
check_icons() {  # PREFIX
    local size icon
    for size in $icon_sizes; do
        icon=$1/share/icons/hicolor/${size}x${size}/apps/quillimore.png
        [ "$(identify -format '%wx%h' "$icon")" = "${size}x$size" ] || fail "icon size $size"
        [ "$(compare -metric AE "$icon" "$work/icons/quillimore-$size.png" null: 2>&1)" = 0 ] ||
            fail "the $size px icon is not the source scaled (run scripts/icons)"
    done
}

# 1. cmake --install of this build, as a user installs into ~/.local.
prefix=$work/home/.local
cmake --install "$BUILD_DIR" --prefix "$prefix" >/dev/null
# LICENSE unless the build under test was configured without it, as a
# distribution's is (QUILLIMORE_INSTALL_LICENSE=OFF); then never.
licence=share/doc/quillimore/LICENSE
if grep -qiE '^QUILLIMORE_INSTALL_LICENSE:BOOL=(OFF|0|FALSE|NO|N)$' "$BUILD_DIR/CMakeCache.txt"; then
    [ ! -e "$prefix/$licence" ] || fail "LICENSE installed with QUILLIMORE_INSTALL_LICENSE=OFF"
    licence=
fi
for file in bin/quillimore $licence share/doc/quillimore/README.md $common; do
    [ -s "$prefix/$file" ] || fail "not installed: $file"
done
# NEWS.md as the upstream changelog, under the name Debian's policy gives it.
cmp -s "$prefix/share/doc/quillimore/changelog" "$SOURCE_DIR/NEWS.md" || fail "NEWS.md not installed as the changelog"
folders=$(find "$prefix" -type d ! -perm 0755 -printf '%m %p\n')
[ -z "$folders" ] || fail "folders of the install under umask 077 not 0755: $folders"
[ ! -e "$prefix/share/doc/quillimore/copyright" ] || fail "the Debian copyright file in a plain install"
[ "$(HOME=$work/home resolve_exec "" "$prefix/share/applications/$id.desktop")" = "$prefix/bin/quillimore" ] ||
    fail "Exec does not resolve to $prefix/bin/quillimore"
quiet desktop-file-validate desktop-file-validate "$prefix/share/applications/$id.desktop"
check_icons "$prefix"
# The installed program is the program: it fails as it should with no video
# driver to be had.
out=$(SDL_VIDEODRIVER=no-such-driver "$prefix/bin/quillimore" || true)
case "$out" in "Error in CSDL::Init : "*) ;; *) fail "installed program printed: $out" ;; esac

# 2. The release build and both packages, the metainfo's developer in the
# form of the AppStream that checks it below (AppStream 1.0 calls the
# default form deprecated; 0.16 does not know the other).
form=name
version=$(appstreamcli --version 2>/dev/null | grep -oE '[0-9]+\.[0-9]+' | head -n 1) ||
    fail "appstreamcli --version: $(appstreamcli --version 2>&1)"
if [ "${version%%.*}" -ge 1 ]; then form=id; fi
cmake -S "$SOURCE_DIR" --preset release -B "$work/release" -DQUILLIMORE_METAINFO_DEVELOPER=$form \
    >"$work/release.log" 2>&1 ||
    fail "release configure: $(cat "$work/release.log")"
cmake --build "$work/release" -j 3 >>"$work/release.log" 2>&1 || fail "release build: $(cat "$work/release.log")"
for generator in DEB RPM; do
    (cd "$work/release" && cpack -G "$generator" -B "$work/package" >>"$work/release.log" 2>&1) ||
        fail "cpack -G $generator: $(cat "$work/release.log")"
done
deb=$(ls "$work"/package/quillimore_*.deb)
rpm=$(ls "$work"/package/quillimore-*.rpm)

# lintian as strict as it goes (see scripts/lib/lintian.sh).
out=$(lintian_findings "$SOURCE_DIR" "$deb") || fail "$out"
# The packages' description is written in British English ("colour"), and
# rpmlint (2.7 on Debian 13) checks the spelling of an RPM's description,
# whose language is the default, against enchant's en_US. In the private
# settings, enchant's en_US is Hunspell's en_GB dictionary, so that British
# spellings pass and a real misspelling still fails.
mkdir -p "$XDG_CONFIG_HOME/enchant/hunspell"
echo 'en_US:hunspell' >"$XDG_CONFIG_HOME/enchant/enchant.ordering"
for part in dic aff; do
    [ -f "/usr/share/hunspell/en_GB.$part" ] || fail "no /usr/share/hunspell/en_GB.$part: install hunspell-en-gb"
    ln -s "/usr/share/hunspell/en_GB.$part" "$XDG_CONFIG_HOME/enchant/hunspell/en_US.$part"
done
# rpmlint with the settings an RPM distribution supplies (see the file). The
# package is unsigned, and rpmlint 2.4 compares the programs' names with the
# manual pages' section numbers, so it misses quillimore.1.gz.
out=$(rpmlint -c "$SOURCE_DIR/data/packaging/rpmlint.toml" "$rpm" 2>&1 || true)
tags=$(grep -E '^quillimore[^:]*: [EWI]: ' <<<"$out" |
    grep -vE ': E: no-signature$|: W: no-manual-page-for-binary quillimore$' || true)
[ -z "$tags" ] || fail "rpmlint: $tags"
grep -q ' 1 packages and 0 specfiles checked' <<<"$out" || fail "rpmlint did not check the package: $out"

# 3. What the Debian package holds, unpacked.
root=$work/root
dpkg-deb -x "$deb" "$root"
for file in bin/quillimore share/doc/quillimore/copyright share/doc/quillimore/changelog.gz \
    share/lintian/overrides/quillimore $common; do
    [ -s "$root/usr/$file" ] || fail "not in the .deb: $file"
done
[ ! -e "$root/usr/share/doc/quillimore/LICENSE" ] || fail "LICENSE beside the copyright file"
for file in changelog README.md; do
    [ ! -e "$root/usr/share/doc/quillimore/$file" ] || fail "$file in the .deb, beside its changelog.gz"
done
folders=$(dpkg-deb -c "$deb" | grep '^d' | grep -v '^drwxr-xr-x ' || true)
[ -z "$folders" ] || fail "folders of the .deb made under umask 077 not 0755: $folders"
folders=$(rpm -qlvp "$rpm" | grep '^d' | grep -v '^drwxr-xr-x ' || true)
[ -z "$folders" ] || fail "folders of the RPM made under umask 077 not 0755: $folders"
check_icons "$root/usr"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$root/usr/share/doc/quillimore/copyright" || fail "copyright is not DEP-5"
program=$(resolve_exec "$root" "$root/usr/share/applications/$id.desktop")
[ "$program" = "$root/usr/bin/quillimore" ] || fail "Exec resolves to $program"
program=
quiet desktop-file-validate desktop-file-validate "$root/usr/share/applications/$id.desktop"
out=$(appstreamcli validate --pedantic --no-net --no-color "$root/usr/share/metainfo/$id.metainfo.xml" 2>&1) ||
    fail "appstreamcli validate: $out"
# One line, after a tick mark: no hint at any level.
case "$out" in *"Validation was successful.") ;; *) fail "appstreamcli validate: $out" ;; esac
[ "$(wc -l <<<"$out")" = 1 ] || fail "appstreamcli validate: $out"
# A software centre's catalogue, made from the package: the component and its icon.
appstreamcli compose --no-net --no-color --origin=quillimore --prefix=/usr \
    --result-root="$work/catalogue" --hints-dir="$work/hints" "$root" >"$work/compose.log" 2>&1 ||
    fail "appstreamcli compose: $(cat "$work/compose.log")"
catalogue=$(zcat "$work/catalogue/usr/share/swcatalog/xml/quillimore.xml.gz")
grep -q "<id>$id</id>" <<<"$catalogue" || fail "no component in the catalogue: $catalogue"
grep -q "<icon type=\"cached\" width=\"64\" height=\"64\">$id.png</icon>" <<<"$catalogue" ||
    fail "no icon in the catalogue: $catalogue"
[ -s "$work/catalogue/usr/share/swcatalog/icons/quillimore/64x64/$id.png" ] || fail "no icon cached"
grep -q '^  Hints: \[\]$' "$work/hints/quillimore.hints.yaml" ||
    fail "compose hints: $(sed -n '/^- Unit:/,$p' "$work/hints/quillimore.hints.yaml")"

# Stripped, with no compiler notes, and hardened.
sections=$(readelf -SW "$root/usr/bin/quillimore")
for section in .symtab .debug_info .comment .note; do
    ! grep -qE " \\$section +" <<<"$sections" || fail "$section in the packaged program"
done
readelf -dW "$root/usr/bin/quillimore" | grep -q 'Flags: NOW PIE' || fail "not PIE with bind-now"
readelf -lW "$root/usr/bin/quillimore" | grep -q GNU_RELRO || fail "no read-only relocations"
symbols=$(nm -D "$root/usr/bin/quillimore")
grep -q __stack_chk_fail <<<"$symbols" || fail "no stack protector"
grep -q __printf_chk <<<"$symbols" || fail "printf is not fortified"

# The manual page, and the changelog compressed without a name or a time.
man_quiet "$root/usr/share/man/man1/quillimore.1.gz"
man -l "$root/usr/share/man/man1/quillimore.1.gz" 2>/dev/null | grep -q '^EXIT STATUS' || fail "man page"
for gz in "$root/usr/share/doc/quillimore/changelog.gz" "$root/usr/share/man/man1/quillimore.1.gz"; do
    [ "$(od -An -tx1 -j3 -N7 "$gz" | tr -d ' ')" = 00000000000203 ] || fail "$gz: not gzip -9n"
done

# The control fields a packager and a user see.
field() { dpkg-deb -f "$deb" "$1"; }
case "$(field Depends)" in *libsdl2-2.0-0*) ;; *) fail "Depends: $(field Depends)" ;; esac
[ "$(field Recommends)" = libdecor-0-plugin-1-cairo ] || fail "Recommends: $(field Recommends)"
[ "$(field Section)" = graphics ] || fail "Section: $(field Section)"
maintainer=$(sed -n 's/^QUILLIMORE_PACKAGE_MAINTAINER:STRING=//p' "$work/release/CMakeCache.txt")
[ "$(field Maintainer)" = "$maintainer" ] || fail "Maintainer: $(field Maintainer)"

# The window's class is the desktop entry's StartupWMClass, so that a desktop
# ties the window to its menu entry.
start_xvfb "$work" || fail "no X server"
"$root/usr/bin/quillimore" >"$work/out" 2>"$work/err" &
program=$!
WORK=$work PROGRAM_PID=$program wait_for_window
class=$(xprop -name Quillimore WM_CLASS 2>&1) || fail "no window: $class; $(cat "$work/out")"
wanted=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/$id.desktop")
[ "$class" = "WM_CLASS(STRING) = \"quillimore\", \"$wanted\"" ] || fail "$class, StartupWMClass=$wanted"
kill "$program"
wait "$program" || fail "the packaged program ended with status $?"
program=

# 4. What the RPM holds: the same, with LICENSE for the copyright file.
mkdir "$work/rpmroot"
(cd "$work/rpmroot" && rpm2cpio "$rpm" | cpio -idm --quiet)
for file in bin/quillimore share/doc/quillimore/LICENSE $common; do
    [ -s "$work/rpmroot/usr/$file" ] || fail "not in the .rpm: $file"
done
cmp -s "$work/rpmroot/usr/bin/quillimore" "$root/usr/bin/quillimore" || fail "the RPM's program differs"
man_quiet "$work/rpmroot/usr/share/man/man1/quillimore.1.gz"
flags=$(rpm -qp --qf '[%{FILENAMES} %{FILEFLAGS:fflags}\n]' "$rpm")
grep -qx '/usr/share/doc/quillimore/LICENSE d\?l' <<<"$flags" ||
    fail "LICENSE is not marked as the licence in the RPM"
[ "$(rpm -qp --qf '%{LICENSE}|%{PACKAGER}' "$rpm")" = "MIT|$maintainer" ] ||
    fail "RPM licence and packager: $(rpm -qp --qf '%{LICENSE}|%{PACKAGER}' "$rpm")"

echo "installed and packaged: $(basename "$deb"), $(basename "$rpm"); Depends: $(field Depends)"
