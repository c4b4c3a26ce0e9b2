#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/cross's sysroots: the same one whatever the locale; an older one
# that another run is using kept, and removed once it is free; an
# architecture the machine's archive does not carry left out with a line
# that names it and why, the command failing only when nothing could be
# built. Works in the project's cache, as scripts/cross does (the i386
# sysroot made here is the one the cross stage then uses), where it adds
# only stand-ins for older sysroots, and removes them.
set -euo pipefail
cd "$(dirname "$0")/../.."
cache=${XDG_CACHE_HOME:-$HOME/.cache}/quillimore
arch=i386
fail() { echo "FAIL: $*" >&2; exit 1; }
for locale in en_US.UTF-8 tr_TR.UTF-8; do
    [ "$(LC_ALL=$locale locale charmap 2>/dev/null)" = UTF-8 ] || fail "no $locale locale: install locales-all"
done

work=$(mktemp -d)
held=$cache/sysroot-$arch-0000000000000000 free=$cache/sysroot-$arch-1111111111111111
broken=$cache/sysroot-$arch-2222222222222222.broken
holder=''
cleanup() {
    [ -z "$holder" ] || kill "$holder" 2>/dev/null || true
    rm -rf "$work" "$held" "$held.lock" "$free" "$free.lock" "$broken" "$broken.lock"
}
trap cleanup EXIT

# scripts/cross ARCH... --sysroot in LOCALE; its output in $work/out, the
# sysroot's folder (its last line) in $sysroot.
sysroot_in() {  # LOCALE ARCH...
    local locale=$1
    shift
    LC_ALL=$locale scripts/cross "$@" --sysroot >"$work/out" 2>&1 || fail "scripts/cross $* in $locale: $(cat "$work/out")"
    sysroot=$(tail -n 1 "$work/out")
}

# Older sysroots: one that another run holds (with a shared lock, as a run
# holds the one it builds with), one that no one holds, one set aside as
# broken.
mkdir -p "$cache" "$held" "$free" "$broken"
touch "$held/.complete" "$free/.complete"
(
    exec 7>"$held.lock"
    flock -s 7
    touch "$work/holding"
    exec sleep 600
) &
holder=$!
while [ ! -e "$work/holding" ]; do
    kill -0 "$holder" 2>/dev/null || fail "could not hold $held.lock"
    sleep 0.1
done

sysroot_in C "$arch"
first=$sysroot
[ -f "$first/.complete" ] || fail "no sysroot: $(cat "$work/out")"
# The loader the programs name, at the path they name it by.
[ -e "$first/lib/ld-linux.so.2" ] || fail "no /lib/ld-linux.so.2 in $first"
[ -d "$held" ] || fail "removed the older sysroot another run is using: $(cat "$work/out")"
[ ! -e "$free" ] || fail "kept the older sysroot no one uses: $(cat "$work/out")"
[ ! -e "$broken" ] || fail "kept the broken sysroot: $(cat "$work/out")"

kill "$holder"
wait "$holder" 2>/dev/null || true
holder=''
sysroot_in en_US.UTF-8 "$arch"
[ "$sysroot" = "$first" ] || fail "another sysroot in en_US.UTF-8 than in C: $sysroot, $first"
[ ! -e "$held" ] || fail "kept the older sysroot once it was free: $(cat "$work/out")"

# An architecture that none of the archive's Release files names.
missing=''
for candidate in riscv64 mips64el; do
    if ! grep -qE "^Architectures:.* $candidate( |\$)" "$cache/apt-$arch/lists/"*Release; then
        missing=$candidate
        break
    fi
done
if [ -z "$missing" ]; then
    echo "sysroots: locales and locks checked; the archive carries riscv64 and mips64el alike"
    exit 0
fi
sysroot_in tr_TR.UTF-8 "$missing" "$arch"
[ "$sysroot" = "$first" ] || fail "another sysroot in tr_TR.UTF-8 than in C: $sysroot, $first"
grep -qx "$missing: not built: .* does not carry $missing (its Release file lists .*)" "$work/out" ||
    fail "no line for $missing: $(cat "$work/out")"
if LC_ALL=C scripts/cross "$missing" --sysroot >"$work/out" 2>&1; then
    fail "succeeded with nothing built: $(cat "$work/out")"
fi
grep -q "no architecture could be built" "$work/out" || fail "nothing built, but no word of it: $(cat "$work/out")"
echo "sysroots: the same in three locales, one in use kept, $missing left out with a line"
