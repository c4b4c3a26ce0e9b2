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
# shellcheck source=scripts/lib/needs.sh
. "$source_dir/scripts/lib/needs.sh"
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
lists() { (. "$source_dir/scripts/lib/deps.sh" && LC_ALL=$1 package_lists | tr '\n' ' '); }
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
        . "$source_dir/scripts/lib/deps.sh"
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

# A sudo that needs a password: on a terminal (a pty of script's) it asks
# through sudo's own prompt, once, after saying why; without a terminal it is
# not asked, and the install line is shown as before. The stand-in sudo takes
# "secret", remembers it as sudo does, and runs what it is given (apt-get
# update and install) only then, logging it.
mkdir "$work/sudo-bin"
cat >"$work/sudo-bin/sudo" <<'STANDIN'
#!/bin/sh
case $1 in
-n) [ -e "$SUDO_STAMP" ] && exit 0; echo "sudo: a password is required" >&2; exit 1 ;;
-v) printf '[sudo] password for tester: ' >/dev/tty
    IFS= read -r password </dev/tty || exit 1
    echo "asked" >>"$SUDO_LOG"
    [ "$password" = secret ] || { echo "sudo: 1 incorrect password attempt" >&2; exit 1; }
    : >"$SUDO_STAMP"; exit 0 ;;
esac
[ -e "$SUDO_STAMP" ] || { echo "sudo: a password is required" >&2; exit 1; }
echo "ran: $*" >>"$SUDO_LOG"
case "$*" in *"apt-get update"*) [ -z "${UPDATE_FAILS:-}" ] || { echo "E: The repository is not signed." >&2; exit 100; } ;; esac
STANDIN
printf '#!/bin/sh\necho 1000\n' >"$work/sudo-bin/id"
chmod +x "$work/sudo-bin/sudo" "$work/sudo-bin/id"
install_as_user() {  # TERMINAL(yes|no) PASSWORD
    rm -f "$work/sudo.log" "$work/sudo.stamp"
    local run status
    # What a user outside the tests is told and asked; the stand-in sudo
    # installs nothing.
    run=$(printf 'unset QUILLIMORE_NO_INSTALL QUILLIMORE_NO_SKIP && . %q && need_packages quillimore-no-such-a quillimore-no-such-b' "$source_dir/scripts/lib/deps.sh")
    if [ "$1" = yes ]; then
        printf '%s\n' "$2" | PATH="$work/sudo-bin:$PATH" SUDO_LOG="$work/sudo.log" SUDO_STAMP="$work/sudo.stamp" \
            timeout 20 script -qec "bash -c $(printf %q "$run")" /dev/null | tr -d '\r'
        status=${PIPESTATUS[1]}
    else
        status=0
        PATH="$work/sudo-bin:$PATH" SUDO_LOG="$work/sudo.log" SUDO_STAMP="$work/sudo.stamp" \
            timeout 20 bash -c "$run" </dev/null 2>&1 || status=$?
    fi
    echo "status $status"
}
why="Installing them needs root: sudo asks for your password once (apt-get install quillimore-no-such-a quillimore-no-such-b)."
hint="Install them as root (apt-get install quillimore-no-such-a quillimore-no-such-b), then run this again."
# Each case: on a terminal, the password typed, the exit status, a line the
# output must hold, one it must not, and what sudo was asked (its log).
sudo_cases=(
    "yes|secret|0|$why|$hint|asked,ran: env DEBIAN_FRONTEND=noninteractive apt-get update -q,ran: env DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=600 -o APT::Status-Fd=3 quillimore-no-such-a quillimore-no-such-b"
    "yes|wrong|1|$hint|== packages: installing|asked"
    "no||1|$hint|$why|"
)
for case in "${sudo_cases[@]}"; do
    IFS='|' read -r terminal password status holds lacks asked <<<"$case"
    what="sudo with a password, terminal $terminal, password ${password:-none}"
    out=$(install_as_user "$terminal" "$password")
    got_status=${out##*status }
    [ "$got_status" = "$status" ] || fail "$what: status $got_status: $out"
    grep -qxF -- "$holds" <<<"$out" || fail "$what: no line $holds in: $out"
    ! grep -qF -- "$lacks" <<<"$out" || fail "$what: $lacks in: $out"
    log=$(paste -sd, "$work/sudo.log" 2>/dev/null) || log=""
    [ "$log" = "$asked" ] || fail "$what: sudo was asked: ${log:-nothing}"
    prompts=$(grep -c '\[sudo\] password' <<<"$out" || true)
    [ "$prompts" -eq "$([ "$terminal" = yes ] && echo 1 || echo 0)" ] || fail "$what: $prompts prompts: $out"
    if [ "$terminal" = yes ]; then
        # The reason comes before the prompt.
        before=${out%%\[sudo\] password*}
        grep -qxF -- "$why" <<<"$before" || fail "$what: the prompt came before the reason: $out"
    fi
done
echo "a sudo that asks for a password: asked once on a terminal, not without one (${#sudo_cases[@]} cases)"

# apt-get update failing (a broken source, no network): a line of the
# script's own after apt's, saying what to do, and nothing installed.
rm -f "$work/sudo.log"
: >"$work/sudo.stamp"
status=0
out=$(UPDATE_FAILS=1 PATH="$work/sudo-bin:$PATH" SUDO_LOG="$work/sudo.log" SUDO_STAMP="$work/sudo.stamp" \
    timeout 20 bash -c "unset QUILLIMORE_NO_INSTALL QUILLIMORE_NO_SKIP && . $(printf %q "$source_dir/scripts/lib/deps.sh") && need_packages quillimore-no-such-a" \
    </dev/null 2>&1) || status=$?
[ "$status" = 1 ] || fail "apt-get update failing: status $status: $out"
grep -q '^packages: apt-get update failed (status 100, .*then run this again$' <<<"$out" ||
    fail "apt-get update failing: no line saying so: $out"
! grep -q "apt-get install" "$work/sudo.log" || fail "apt-get update failing: an install was tried: $(cat "$work/sudo.log")"
echo "apt-get update failing: said so, nothing installed"
