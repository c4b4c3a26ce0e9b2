# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# root.sh: clean Debian roots for the scripts that test on another release,
# made with mmdebstrap into a tarball kept in the cache (sealed and checked
# with scripts/cache.sh) and entered with bubblewrap, as root or as an
# ordinary user in a user namespace. Nothing of a root outlives its caller:
# every mount is made in a private mount namespace, and every process runs
# in a process group (bubblewrap's: a PID namespace) that the kernel ends
# when the caller ends, however it ends (SIGKILL included).
#
#   root_missing                one line on standard error and 1 when this
#                               user cannot make and enter roots here (no user
#                               namespaces, no subordinate ids), naming what is
#                               missing and how to allow it; else 0, silently.
#   root_lock ENTRY             takes ENTRY.lock on descriptor 6 (saying whom
#                               it waits for); 0 when ENTRY matches its seal.
#                               The lock stays held, so that the caller makes
#                               or unpacks ENTRY before another run replaces
#                               it: the caller releases it (flock -u 6).
#   root_make ENTRY SUITE MIRROR [MMDEBSTRAP-OPTION...]
#                               with the lock held, makes ENTRY/root.tar
#                               (mmdebstrap --variant=minbase plus the options,
#                               hooks among them), seals it and moves it into
#                               place; what a killed run left half made there
#                               is removed first, with a line. The files
#                               ROOT_STAGE_FILES names are copied, readable by
#                               all, into a folder the hooks find as
#                               $QUILLIMORE_ROOT_STAGE.
#   root_unpack TARBALL DIR     unpacks a root into DIR (made here).
#   root_enter DIR COMMAND...   runs COMMAND in the root at DIR, as its root,
#                               with a clean environment, a private /proc,
#                               /dev and /tmp (mode 1777) and /dev/shm, and
#                               waits for it; an interrupt ends it at once.
#   root_remove DIR             removes a folder of roots made or unpacked here
#                               (whatever ids its files have).
#   root_guarded COMMAND...     runs COMMAND in a process group of its own
#                               that is killed whole once the caller ends.
#   root_wait COMMAND...        root_guarded in the background, waited for,
#                               so that the caller's traps run at once.
#   root_stop                   for the caller's exit trap: ends what root_wait
#                               runs, removes mmdebstrap's folder.
#   cache_lock FD FILE          (scripts/cache.sh) is how the locks are taken.
# ROOT_LOG_PREFIX starts each line (default "root"). In short, as
# scripts/debian13 has it (scripts/cache.sh sourced first):
#   trap 'root_stop; root_remove "$work"' EXIT
#   root_lock "$entry" || root_make "$entry" trixie "$mirror" --include=hello
#   root_unpack "$entry/root.tar" "$work/root" && flock -u 6
#   root_enter "$work/root" bash -c 'hello'
#
# Needs mmdebstrap, bubblewrap and, as an ordinary user, uidmap (newuidmap).

ROOT_LOG_PREFIX=${ROOT_LOG_PREFIX:-root}
root_cache_sh=$(dirname "${BASH_SOURCE[0]}")/cache.sh

root_missing() {
    local prefix=$ROOT_LOG_PREFIX user
    [ "$(id -u)" -ne 0 ] || return 0
    user=$(id -un 2>/dev/null || id -u)
    local clone=/proc/sys/kernel/unprivileged_userns_clone max=/proc/sys/user/max_user_namespaces
    local apparmor=/proc/sys/kernel/apparmor_restrict_unprivileged_userns
    if { [ -r "$clone" ] && [ "$(cat "$clone")" = 0 ]; } ||
        { [ -r "$max" ] && [ "$(cat "$max")" = 0 ]; } ||
        { [ -r "$apparmor" ] && [ "$(cat "$apparmor")" = 1 ]; } ||
        ! unshare --user --map-root-user true 2>/dev/null; then
        echo "$prefix: an ordinary user needs unprivileged user namespaces here, which this system forbids: allow them (sysctl kernel.unprivileged_userns_clone=1 user.max_user_namespaces=10000, and kernel.apparmor_restrict_unprivileged_userns=0 where AppArmor has it; in a container, its --security-opt), or run as root" >&2
        return 1
    fi
    local file
    for file in /etc/subuid /etc/subgid; do
        if ! grep -qE "^($user|$(id -u)):" "$file" 2>/dev/null; then
            echo "$prefix: $user has no subordinate ids in $file, which mmdebstrap needs to make the root: add a range of 65536 that no other entry there overlaps (as root: usermod --add-subuids 200000-265535 --add-subgids 200000-265535 $user), or run as root" >&2
            return 1
        fi
    done
    if ! command -v newuidmap >/dev/null; then
        echo "$prefix: newuidmap is missing, which mmdebstrap needs to make the root as an ordinary user: install uidmap" >&2
        return 1
    fi
    if ! unshare --map-root-user --map-auto true 2>/dev/null; then
        echo "$prefix: $user's subordinate ids in /etc/subuid and /etc/subgid cannot be mapped (newuidmap refused them): check the ranges there and that newuidmap is setuid root, or run as root" >&2
        return 1
    fi
}

# The caller's death sends the group's leader SIGTERM (a parent-death
# signal, which holds through exec), and the leader then kills its whole
# group. The command's standard input stays the caller's. The leader must be
# the caller's own child, as a parent-death signal follows the parent alone:
# root_guarded is called in the foreground, and root_wait starts the same
# command itself.
# shellcheck disable=SC2016  # expanded by the leader
root_guard='trap "kill -KILL 0" TERM INT HUP
    exec 3<&0
    "$@" <&3 3<&- &
    wait "$!"'
root_guarded() {
    setsid setpriv --pdeathsig TERM -- bash -c "$root_guard" root_guarded "$@"
}

# Runs a guarded command in the background and waits for it, so that a
# signal to the caller is handled at once (bash runs a trap only once the
# command in the foreground has ended); root_stop ends it.
root_child='' root_tmp=''
ROOT_STAGE_FILES=()
root_wait() {
    setsid setpriv --pdeathsig TERM -- bash -c "$root_guard" root_guarded "$@" &
    root_child=$!
    local status=0
    wait "$root_child" || status=$?
    root_child=''
    return "$status"
}
root_stop() {
    if [ -n "$root_child" ]; then
        kill -TERM -- "-$root_child" 2>/dev/null || true
        wait "$root_child" 2>/dev/null || true
    fi
    root_child=''
    if [ -n "$root_tmp" ]; then root_remove "$root_tmp" || true; fi
    root_tmp=''
}

# The check reads the whole tarball, for seconds: guarded, as every long
# step here is, so that it ends with its caller.
root_lock() {
    # shellcheck disable=SC2016  # expanded by that shell
    cache_lock 6 "$1.lock" &&
        root_guarded bash -c '. "$1" && cache_ready "$2"' root_lock "$root_cache_sh" "$1"
}

root_make() {
    local entry=$1 suite=$2 mirror=$3 prefix=$ROOT_LOG_PREFIX
    shift 3
    local new=$entry.new
    if [ -e "$new" ]; then
        echo "$prefix: removing $new, a root half made by a run that was killed"
        local left=''
        [ ! -f "$new/tmpdir" ] || left=$(cat "$new/tmpdir")
        case $left in /tmp/quillimore-root.??????) root_remove "$left" || return 1 ;; esac
        root_remove "$new" || return 1
    fi
    mkdir -p "$new"
    # mmdebstrap's own folder and the hooks' files where the subordinate
    # ids reach them, which a home of mode 0700 (and the cache in it) is
    # not; named in the entry, for the next run should this one be killed.
    root_tmp=$(mktemp -d /tmp/quillimore-root.XXXXXX) ||
        { echo "$prefix: cannot make a folder in /tmp for mmdebstrap" >&2; return 1; }
    chmod 755 "$root_tmp"
    printf '%s\n' "$root_tmp" >"$new/tmpdir"
    mkdir "$root_tmp/stage"
    [ ${#ROOT_STAGE_FILES[@]} -eq 0 ] || cp -- "${ROOT_STAGE_FILES[@]}" "$root_tmp/stage/"
    chmod -R a+rX "$root_tmp/stage"
    local mode=root
    [ "$(id -u)" -eq 0 ] || mode=unshare
    local command=(env "TMPDIR=$root_tmp" "QUILLIMORE_ROOT_STAGE=$root_tmp/stage"
        mmdebstrap --mode="$mode" --variant=minbase "$@" "$suite" "$new/root.tar" "$mirror")
    # As root, in a mount namespace of its own, so that the mounts it makes
    # in the root go with it; as a user, its own namespaces do that.
    [ "$mode" = unshare ] || command=(unshare --mount --propagation private --pid --fork --kill-child --mount-proc -- "${command[@]}")
    if ! root_wait "${command[@]}" >"$new/mmdebstrap.log" 2>&1; then
        tail -n 25 "$new/mmdebstrap.log" >&2
        echo "$prefix: mmdebstrap failed making the $suite root (above, the end of its log): check the mirror $mirror" >&2
        root_stop
        root_remove "$new" || true
        return 1
    fi
    root_stop
    rm -f "$new/tmpdir" "$new/mmdebstrap.log"
    # shellcheck disable=SC2016  # expanded by that shell
    root_guarded bash -c '. "$1" && cache_seal "$2"' root_make "$root_cache_sh" "$new"
    rm -rf "$entry"
    mv "$new" "$entry"
}

root_unpack() {
    local tarball=$1 dir=$2
    mkdir -p "$dir"
    # The devices are bubblewrap's; as a user the files become the user's,
    # which is root in the root's user namespace.
    root_wait tar -C "$dir" --numeric-owner --exclude='./dev/*' -xpf "$tarball"
}

root_enter() {
    local dir=$1
    shift
    cp /etc/resolv.conf "$dir/etc/resolv.conf" 2>/dev/null || true
    local as=(--cap-add ALL)
    [ "$(id -u)" -eq 0 ] || as=(--unshare-user --uid 0 --gid 0 --cap-add ALL)
    root_wait bwrap "${as[@]}" --unshare-pid --unshare-ipc --die-with-parent \
        --bind "$dir" / --proc /proc --dev /dev \
        --perms 1777 --tmpfs /tmp --perms 1777 --tmpfs /dev/shm --chdir / \
        -- /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" CI="${CI:-}" QUILLIMORE_NO_SKIP="${QUILLIMORE_NO_SKIP:-}" "$@"
}

root_remove() {
    local dir=$1
    [ -e "$dir" ] || return 0
    root_guarded rm -rf --one-file-system "$dir" 2>/dev/null && return 0
    # Folders without write permission; as a user, a killed mmdebstrap's
    # files, owned by subordinate ids.
    chmod -R u+rwX "$dir" 2>/dev/null || true
    rm -rf --one-file-system "$dir" 2>/dev/null && return 0
    if [ "$(id -u)" -ne 0 ]; then
        unshare --map-root-user --map-auto rm -rf --one-file-system "$dir" 2>/dev/null && return 0
    fi
    echo "$ROOT_LOG_PREFIX: $dir cannot be removed: remove it by hand" >&2
    return 1
}
