#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How the commands start: each one run through a symlink from elsewhere
# finds the clone (here, as far as its usage line), every package list is
# found in every locale, and a user who can install nothing is told the
# whole install command, qemu-user without what it recommends.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=tests/needs.sh
. "$source_dir/tests/needs.sh"
needs locale:en_US.UTF-8:locales-all locale:tr_TR.UTF-8:locales-all locale:az_AZ.UTF-8:locales-all

# Each case: the script, a wrong argument, the start of its usage line.
cases=(
    "windows|--no-such-option|usage: scripts/windows"
    "web|--no-such-option|usage: scripts/web"
    "cross|no-such-arch|usage: scripts/cross"
)
mkdir "$work/bin"
for case in "${cases[@]}"; do
    IFS='|' read -r script argument wanted <<<"$case"
    ln -s "$source_dir/scripts/$script" "$work/bin/q-$script"
    status=0
    out=$(cd "$work" && bin/q-"$script" "$argument" 2>&1) || status=$?
    [ "$status" -eq 2 ] || fail "$script through a symlink: status $status: $out"
    case "$out" in "$wanted"*) ;; *) fail "$script through a symlink: $out" ;; esac
done
echo "through a symlink: ${#cases[@]} scripts"

# The lists the test command asks for, the same in the Turkish and Azeri
# locales, whose [A-Z] holds no I.
lists() { (. "$source_dir/scripts/deps.sh" && LC_ALL=$1 package_lists | tr '\n' ' '); }
wanted=$(lists C)
case "$wanted" in *"BUILD_PACKAGES "*"WINDOWS_PACKAGES "*) ;; *) fail "package lists: $wanted" ;; esac
for locale in en_US.UTF-8 tr_TR.UTF-8 az_AZ.UTF-8; do
    got=$(lists "$locale")
    [ "$got" = "$wanted" ] || fail "package lists in $locale: $got"
done
echo "package lists: the same in 4 locales"

# No root, no sudo, nothing installed: the one line to run as root.
hint() {  # PACKAGE...
    # shellcheck disable=SC2317  # the stand-ins are called by need_packages
    { (
        . "$source_dir/scripts/deps.sh"
        dpkg-query() { return 1; }
        id() { echo 1000; }
        sudo() { return 1; }
        # What a user outside the tests is told; the stand-ins install nothing.
        unset QUILLIMORE_NO_INSTALL
        need_packages "$@"
    ) 2>&1 || true; } | sed -n 's/^Install them as root (\(.*\)), then run this again\.$/\1/p'
}
got=$(hint make qemu-user cmake)
[ "$got" = "apt-get install make cmake, and apt-get install --no-install-recommends qemu-user" ] ||
    fail "install hint: $got"
got=$(hint make)
[ "$got" = "apt-get install make" ] || fail "install hint, one package: $got"
echo "install hint: qemu-user without its recommends"
