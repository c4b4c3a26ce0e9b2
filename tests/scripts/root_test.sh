#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/lib/root.sh's roots, made as scripts/debian13 makes them
# (root_lock ENTRY || root_make ENTRY ...) with a stand-in mmdebstrap on
# PATH, which notes the descriptors it was given and its TMPDIR, then makes
# a small tarball, or fails as a full disk makes apt fail:
# - started with no descriptor but the standard three while the caller holds
#   3 to 9 and 12 open (Debian 13's mmdebstrap hands apt "cat >&N", which
#   dash refuses above 9, where those push its pipe);
# - built in the TMPDIR named, or else beside the cache entry, not in /tmp;
#   a disk that runs out of space is named as the cause, not the mirror;
# - a read-only cache: one line naming its lock, and the run stops;
# - root_prune: past keys' roots and their .broken copies go, the current
#   one's and one a run holds stay;
# - root_missing for a uid without a name names it once, on one line.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=scripts/lib/needs.sh
. "$source_dir/scripts/lib/needs.sh"
needs flock:util-linux setpriv:util-linux unshare:util-linux
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
chmod 755 "$work"

mkdir "$work/bin"
# shellcheck disable=SC2016  # expanded by the stand-in
printf '%s\n' '#!/bin/bash' '# SPDX-License-Identifier: MIT' \
    'open=()' \
    'for fd in /proc/$$/fd/*; do' \
    '    n=${fd##*/}' \
    '    case $n in 0 | 1 | 2 | 255) continue ;; esac' \
    '    [ ! -e "$fd" ] || open+=("$n")' \
    'done' \
    'echo "${open[*]}" >"$STANDIN/fds"' \
    'echo "$TMPDIR" >"$STANDIN/tmpdir"' \
    'if [ "${STANDIN_FAIL:-}" = space ]; then' \
    '    echo "E: Write error - write (28: No space left on device)"' \
    '    exit 1' \
    'fi' \
    'args=("$@")' \
    'tar -C "$TMPDIR" -cf "${args[-2]}" stage' >"$work/bin/mmdebstrap"
chmod +x "$work/bin/mmdebstrap"

# A run: a cache entry's root made as scripts/debian13 has it, with
# descriptors 3 to 9 and 12 open as a caller's locks would be.
make_root() {  # ENTRY [SETTING...]
    local entry=$1
    shift
    # shellcheck disable=SC2016  # expanded by that shell
    ${wrap[@]+"${wrap[@]}"} env "$@" PATH="$work/bin:$PATH" STANDIN="$work" bash -c 'set -u
        . "$1/scripts/lib/cache.sh" && . "$1/scripts/lib/root.sh"
        held=$2/held
        : >"$held"
        exec 3<"$held" 4<"$held" 5<"$held" 6<"$held" 7<"$held" 8<"$held" 9<"$held" 12<"$held"
        root_lock "$3" || root_make "$3" trixie http://mirror.invalid' root_test "$source_dir" "$work" "$entry"
}
wrap=()
as_root() { [ "$(id -u)" -eq 0 ]; }

# Descriptors, and the TMPDIR named.
cache=$work/cache
mkdir -p "$cache" "$work/tmp space"
entry=$cache/root-test-trixie-0000000000000001
out=$(make_root "$entry" TMPDIR="$work/tmp space" 2>&1) || fail "the root was not made: $out"
{ [ -f "$entry/root.tar" ] && [ -e "$entry/.complete" ]; } || fail "no sealed $entry/root.tar: $out"
[ -z "$(cat "$work/fds")" ] || fail "mmdebstrap was started with descriptors $(cat "$work/fds") open"
echo "made with descriptors 3 to 9 and 12 held: mmdebstrap given 0, 1 and 2 alone"
tmpdir=$(cat "$work/tmpdir")
[[ $tmpdir == "$work/tmp space/quillimore-root."* ]] || fail "built in $tmpdir, not in the TMPDIR named"
[ ! -e "$tmpdir" ] || fail "$tmpdir left behind"
echo "built in the TMPDIR named, removed after"

# No TMPDIR: beside the entry, where the subordinate ids reach it (as root,
# always; $work is open to others).
entry=$cache/root-test-trixie-0000000000000002
out=$(make_root "$entry" -u TMPDIR 2>&1) || fail "the root was not made: $out"
tmpdir=$(cat "$work/tmpdir")
if as_root || [ -n "$(find "$cache" -maxdepth 0 -perm -o+x)" ]; then
    [[ $tmpdir == "$cache/quillimore-root."* ]] || fail "with no TMPDIR, built in $tmpdir, not beside the cache entry"
    echo "no TMPDIR: built beside the cache entry"
fi

# A full disk.
entry=$cache/root-test-trixie-0000000000000003
status=0
out=$(make_root "$entry" TMPDIR="$work/tmp space" STANDIN_FAIL=space 2>&1) || status=$?
[ "$status" = 1 ] || fail "status $status with no space: $out"
grep -qF "root: a disk ran out of space making the trixie root (above): mmdebstrap builds it in $work/tmp space/quillimore-root." <<<"$out" ||
    fail "no line naming the space: $out"
! grep -q mirror <<<"$out" || fail "the mirror blamed for a full disk: $out"
[ ! -e "$entry.new" ] || fail "a full disk's run left $entry.new"
[ -z "$(find "$work/tmp space" -mindepth 1)" ] || fail "a full disk's run left its folder in TMPDIR"
grep 'ran out of space' <<<"$out"

# A read-only cache: a read-only mount as root (where permissions do not
# stop writes), a folder without write permission otherwise.
ro=$work/ro-cache
mkdir "$ro"
entry=$ro/root-test-trixie-0000000000000004
rm -f "$work/fds"
status=0
if as_root; then
    # shellcheck disable=SC2016  # expanded by that shell
    wrap=(unshare --mount --propagation private bash -c
        'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && exec "${@:2}"' root_test "$ro")
else
    chmod a-w "$ro"
fi
out=$(make_root "$entry" 2>&1) || status=$?
wrap=()
chmod u+w "$ro"
[ "$status" = 1 ] || fail "status $status with a read-only cache: $out"
[[ $out != *$'\n'* && $out == "cache: cannot write the lock $entry.lock ("*"): make $ro writable" ]] ||
    fail "a read-only cache: not one line naming it:
$out"
[ ! -e "$work/fds" ] || fail "mmdebstrap started in a read-only cache"
echo "$out"

# root_prune, for the current key's entry: a past key's root and its
# .broken copy, a past key's .broken copy alone, a past key's root that a
# run holds, the current one's .broken copy.
cache=$work/prune
kind=$cache/root-test-trixie
mkdir -p "$cache" "$kind-1111111111111111" "$kind-1111111111111111.broken" "$kind-2222222222222222.broken" \
    "$kind-3333333333333333" "$kind-4444444444444444" "$kind-4444444444444444.broken"
exec {held}>>"$kind-3333333333333333.lock"
flock -n "$held"
# shellcheck disable=SC2016  # expanded by that shell
bash -c '. "$1/scripts/lib/cache.sh" && . "$1/scripts/lib/root.sh" && root_prune "$2"' root_test "$source_dir" \
    "$kind-4444444444444444"
exec {held}>&-
left=$(cd "$cache" && find . -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | LC_ALL=C sort | tr '\n' ' ')
wanted="root-test-trixie-3333333333333333 root-test-trixie-4444444444444444 root-test-trixie-4444444444444444.broken "
[ "$left" = "$wanted" ] || fail "root_prune left $left, not $wanted"
echo "root_prune: past keys' roots and .broken copies removed, the held one and the current one's kept"

# root_missing as a uid without a name (id -un prints the number, and
# fails), where the system allows user namespaces (unshare, a stand-in,
# says it made one).
mkdir "$work/nameless"
printf '%s\n' '#!/bin/sh' 'case $* in' '-u) echo 4999 ;;' \
    '-un) echo 4999; echo "id: cannot find name for user ID 4999" >&2; exit 1 ;;' \
    '*) exit 1 ;;' 'esac' >"$work/nameless/id"
printf '#!/bin/sh\nexit 0\n' >"$work/nameless/unshare"
chmod +x "$work/nameless/id" "$work/nameless/unshare"
status=0
# shellcheck disable=SC2016  # expanded by that shell
out=$(PATH="$work/nameless:$PATH" bash -c '. "$1/scripts/lib/root.sh" && root_missing' root_test "$source_dir" 2>&1) ||
    status=$?
if [[ $out == *"unprivileged user namespaces"* ]]; then
    echo "a uid without a name: not tried, as this system forbids user namespaces: $out"
else
    [ "$status" = 1 ] || fail "root_missing as uid 4999: status $status: $out"
    [[ $out != *$'\n'* && $out == "root: 4999 has no subordinate ids in /etc/subuid, "*"--add-subgids 200000-265535 4999), or run as root" ]] ||
        fail "root_missing as a uid without a name: not one line naming it once:
$out"
    echo "a uid without a name: $out"
fi
