# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# root.sh: clean Debian roots for the scripts that test on another release,
# made with mmdebstrap into a tarball kept in the cache (sealed and checked
# with scripts/lib/cache.sh) and entered with bubblewrap, as root or as an
# ordinary user in a user namespace. Nothing of a root outlives its caller:
# every mount is made in a private mount namespace, and every process runs
# in a process group (bubblewrap's: a PID namespace) that the kernel ends
# when the caller ends, however it ends (SIGKILL included).
#
#   root_missing                one line on standard error and 1 when this
#                               user cannot make and enter roots here (no user
#                               namespaces, no subordinate ids), naming what is
#                               missing and how to allow it; else 0, silently.
#   root_mirror                 the Debian mirror: QUILLIMORE_DEBIAN_MIRROR, or
#                               the first Debian archive in apt's sources
#                               (one-line or deb822; not the security one).
#   root_index SUITE ARCH MIRROR
#                               the hash of SUITE's index of ARCH's packages,
#                               as its signed Release file gives it: a new one
#                               whenever a package changes, for the roots'
#                               cache keys. 1, with a line, when the mirror
#                               does not answer within a minute.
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
#                               is removed first, with a line. mmdebstrap
#                               builds the root in TMPDIR, or else beside
#                               ENTRY (as an ordinary user, only where the
#                               subordinate ids reach: /tmp else), and is
#                               given no descriptor but the standard three.
#                               When space runs out, the line says so and
#                               where. The files ROOT_STAGE_FILES names are
#                               copied, readable by all, into a folder the
#                               hooks find as $QUILLIMORE_ROOT_STAGE.
#   root_prune ENTRY            removes the other roots of ENTRY's kind (its
#                               name but for the key at its end) that no run
#                               holds, made for keys of the past, with the
#                               copies their checks set aside (.broken).
#   root_unpack TARBALL DIR     unpacks a root into DIR (made here).
#   root_enter DIR COMMAND...   runs COMMAND in the root at DIR, as its root,
#                               with a clean environment, a private /proc
#                               (the machine's, whole, where
#                               ROOT_ENTER_HOST_PROC is set), /dev and /tmp
#                               (mode 1777) and /dev/shm, and
#                               waits for it; an interrupt ends it at once.
#   root_remove DIR             removes a folder of roots made or unpacked here
#                               (whatever ids its files have).
#   root_guarded COMMAND...     runs COMMAND in a process group of its own
#                               that is killed whole once the caller ends.
#   root_wait COMMAND...        root_guarded in the background, waited for,
#                               so that the caller's traps run at once.
#   root_stop                   for the caller's exit trap: ends what root_wait
#                               runs, removes mmdebstrap's folder.
#   root_emulation ARCH         sets ROOT_EMULATION to the words that run a
#                               command (as root) where the programs of ARCH
#                               (a Debian architecture) run under
#                               qemu-user-static: a user namespace that maps
#                               every id onto itself, with mounts, processes
#                               and a binfmt_misc of its own (the machine's is
#                               left as it is). The emulator is the
#                               machine's own where it is statically linked,
#                               or else unpacked from Debian's package into
#                               the cache (ROOT_CACHE, default
#                               ~/.cache/quillimore), never installed: an
#                               installed qemu-user-static registers its
#                               emulators with a systemd machine's kernel.
#                               Empty for the machine's own architecture; 1,
#                               with a line, where it cannot.
#   ROOT_ARCH                   the architecture root_make and root_enter
#                               make and enter roots of (default: the
#                               machine's).
#   cache_lock FD FILE          (scripts/lib/cache.sh) is how the locks are taken.
# ROOT_LOG_PREFIX starts each line (default "root"). In short, as
# scripts/debian13 has it (scripts/lib/cache.sh sourced first):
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
    # For a uid without a name, id -un prints the number and fails.
    user=$(id -un 2>/dev/null) || user=$(id -u)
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

root_mirror() {
    if [ -n "${QUILLIMORE_DEBIAN_MIRROR:-}" ]; then
        echo "${QUILLIMORE_DEBIAN_MIRROR%/}"
        return
    fi
    local mirror
    mirror=$({
        cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
            awk 'tolower($1) == "uris:" { for (i = 2; i <= NF; i++) print $i }'
        cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | awk '
            $1 == "deb" {
                for (i = 2; i <= NF; i++) {
                    if (options) { if ($i ~ /\]$/) options = 0; continue }
                    if ($i ~ /^\[/) { if ($i !~ /\]$/) options = 1; continue }
                    print $i
                    break
                }
            }'
    } | grep -m 1 -E '/debian/?$' || true)
    mirror=${mirror:-http://deb.debian.org/debian}
    echo "${mirror%/}"
}

root_index() {
    local suite=$1 arch=$2 mirror=$3 release index
    release=$(wget -q -T 30 -t 2 -O - "$mirror/dists/$suite/InRelease") || {
        echo "$ROOT_LOG_PREFIX: cannot fetch $mirror/dists/$suite/InRelease: check the network, or name another mirror in QUILLIMORE_DEBIAN_MIRROR" >&2
        return 1
    }
    index=$(awk -v file="main/binary-$arch/Packages.xz" '
        /^SHA256:/ { in_sha = 1; next }
        /^[^ ]/ { in_sha = 0 }
        in_sha && $3 == file { print $1; exit }' <<<"$release")
    [ -n "$index" ] || {
        echo "$ROOT_LOG_PREFIX: $mirror/dists/$suite/InRelease lists no main/binary-$arch/Packages.xz" >&2
        return 1
    }
    echo "$index"
}

# How the kernel knows each architecture's programs: the start of their ELF
# header (class, byte order, version, type executable or shared, machine),
# as a binfmt_misc magic and mask; and qemu's name for it.
root_binfmt() {
    local elf='\x7f\x45\x4c\x46' mask='\xff\xff\xff\xff\xff\xff\xff\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
    case $1 in
    arm64) printf "%s\n" "aarch64 $elf\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\xb7\x00 $mask" ;;
    armhf | armel) printf "%s\n" "arm $elf\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x28\x00 $mask" ;;
    *) return 1 ;;
    esac
}

# The emulating namespace: its first process waits on a pipe until the
# process outside has written its id maps (a map of more than one id is
# root's to write, from outside), then mounts its own /proc and binfmt_misc
# and registers the emulator there with the flag F, which opens it at once,
# so that it runs in roots that do not hold it.
# shellcheck disable=SC2016  # expanded by those shells
root_emulation_inside='set -u
    ready=$1 format=$2
    shift 2
    read -r -t 10 _ <"$ready" || { echo "root: the id maps were not written within 10 s" >&2; exit 1; }
    mount -t proc proc /proc &&
        mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc &&
        printf %s "$format" >/proc/sys/fs/binfmt_misc/register || {
        echo "root: cannot register qemu in the binfmt_misc of a user namespace (Linux 6.7 and later allow that)" >&2
        exit 1
    }
    exec "$@"'
# shellcheck disable=SC2016
root_emulation_outside='set -u
    format=$1 inside=$2
    shift 2
    dir=$(mktemp -d "${TMPDIR:-/tmp}/quillimore-emulated.XXXXXX") || exit 1
    trap "rm -rf \"\$dir\"" EXIT
    mkfifo "$dir/ready"
    unshare --user --mount --propagation private --pid --fork --kill-child -- \
        bash -c "$inside" root_emulated "$dir/ready" "$format" "$@" &
    pid=$!
    own=$(readlink /proc/self/ns/user)
    for _ in $(seq 250); do
        [ "$(readlink "/proc/$pid/ns/user" 2>/dev/null)" = "$own" ] || break
        sleep 0.02
    done
    if echo "0 0 4294967295" >"/proc/$pid/uid_map" && echo "0 0 4294967295" >"/proc/$pid/gid_map"; then
        echo ready >"$dir/ready"
    else
        echo "root: cannot map the ids of the emulating user namespace" >&2
        kill -KILL "$pid" 2>/dev/null
    fi
    status=0
    wait "$pid" || status=$?
    exit "$status"'
# A statically linked emulator, to run in any root: the machine's own
# (qemu-user's in Debian 13, or a qemu-user-static someone installed), or
# else one unpacked into the cache from the package of this machine's
# release, without installing it, which would register its emulators with
# the kernel of a systemd machine (/usr/lib/binfmt.d): qemu-user-static's
# (Debian 12), or qemu-user's (Debian 13, whose qemu-user-static only
# points to them).
root_static() {
    [ -f "$1" ] && [ ! -L "$1" ] && [ -x "$1" ] && LC_ALL=C file -b "$1" | grep -qE 'static(-pie)? linked'
}
root_qemu() {
    local name=$1 candidate
    for candidate in "/usr/bin/qemu-$name" "/usr/bin/qemu-$name-static"; do
        if root_static "$(readlink -f "$candidate")"; then
            readlink -f "$candidate"
            return 0
        fi
    done
    local cache=${ROOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillimore} package version entry
    mkdir -p "$cache" || return 1
    for package in qemu-user-static qemu-user; do
        version=$(LC_ALL=C apt-cache policy "$package" 2>/dev/null | awk '$1 == "Candidate:" { print $2 }')
        case $version in '' | '(none)') continue ;; esac
        # The one emulator, as the package has it (qemu-NAME-static, or
        # qemu-NAME), or nothing when the package holds no static one.
        entry=$cache/qemu-$name-from-$package-${version//:/_}-$(dpkg --print-architecture)
        cache_lock 8 "$entry.lock"
        if ! cache_ready "$entry"; then
            local dir
            dir=$(mktemp -d "$entry.new.XXXXXX") || { exec 8>&-; return 1; }
            if ! (cd "$dir" && LC_ALL=C apt-get download -q -o APT::Sandbox::User=root "$package=$version") >"$dir/log" 2>&1; then
                echo "$ROOT_LOG_PREFIX: apt-get download $package=$version failed, which holds the emulator a root of another architecture needs: $(tail -n 1 "$dir/log")" >&2
                rm -rf "$dir"
                exec 8>&-
                return 1
            fi
            mkdir -p "$dir/unpacked" "$dir/entry/usr/bin"
            if ! dpkg-deb -x "$dir"/*.deb "$dir/unpacked"; then
                echo "$ROOT_LOG_PREFIX: cannot unpack $package (above) into $dir" >&2
                rm -rf "$dir"
                exec 8>&-
                return 1
            fi
            for candidate in "qemu-$name-static" "qemu-$name"; do
                if root_static "$dir/unpacked/usr/bin/$candidate"; then
                    mv "$dir/unpacked/usr/bin/$candidate" "$dir/entry/usr/bin/"
                    break
                fi
            done
            cache_seal "$dir/entry"
            rm -rf "$entry"
            mv "$dir/entry" "$entry"
            rm -rf "$dir"
        fi
        exec 8>&-
        for candidate in "$entry/usr/bin/qemu-$name-static" "$entry/usr/bin/qemu-$name"; do
            if root_static "$candidate"; then
                printf '%s\n' "$candidate"
                return 0
            fi
        done
    done
    echo "$ROOT_LOG_PREFIX: no statically linked qemu-$name, which a root of another architecture needs, and none in the packages qemu-user-static or qemu-user that apt knows here: run apt-get update, or install qemu-user where it is static (Debian 13)" >&2
    return 1
}
# Sets ROOT_EMULATION to the words that run a command where ARCH's programs
# run: none for the machine's own architecture. 1, with a line, when that
# cannot be done here.
root_emulation() {
    local arch=$1 qemu
    ROOT_EMULATION=()
    [ "$arch" != "$(dpkg --print-architecture)" ] || return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "$ROOT_LOG_PREFIX: a root of $arch is made and entered under qemu by root alone here" >&2
        return 1
    fi
    local name magic mask qemu=''
    read -r name magic mask <<<"$(root_binfmt "$arch")" || true
    [ -n "$name" ] || { echo "$ROOT_LOG_PREFIX: no emulation known for $arch" >&2; return 1; }
    qemu=$(root_qemu "$name") || return 1
    ROOT_EMULATION=(bash -c "$root_emulation_outside" root_emulation
        ":quillimore-$name:M::$magic:$mask:$qemu:F" "$root_emulation_inside")
}

# The check reads the whole tarball, for seconds: guarded, as every long
# step here is, so that it ends with its caller.
root_lock() {
    # shellcheck disable=SC2016  # expanded by that shell
    cache_lock 6 "$1.lock" &&
        root_guarded bash -c '. "$1" && cache_ready "$2"' root_lock "$root_cache_sh" "$1"
}

# The folder mmdebstrap builds the root in: the TMPDIR the user named, or
# else beside the cache entry, on the cache's own disk (not /tmp, which may
# be a small tmpfs: Debian 13's is). As an ordinary user, only where the
# subordinate ids reach it, which a home of mode 0700 (and the cache in it)
# is not: every folder above it open to others. /tmp last.
root_space() {  # ENTRY
    local candidate
    for candidate in ${TMPDIR:+"$TMPDIR"} "$(dirname "$1")" /tmp; do
        if [ -d "$candidate" ] && [ -w "$candidate" ] && { [ "$(id -u)" -eq 0 ] || root_reachable "$candidate"; }; then
            printf '%s\n' "$candidate"
            return 0
        fi
    done
    return 1
}
root_reachable() {  # DIR
    local dir
    dir=$(readlink -f "$1") || return 1
    while [ -n "$(find "$dir" -maxdepth 0 -perm -o+x)" ]; do
        [ "$dir" != / ] || return 0
        dir=$(dirname "$dir")
    done
    return 1
}

# Runs a command with no descriptor open but the standard three. mmdebstrap
# 1.5 hands apt a shell command that writes to a pipe of its own by number
# (Dpkg::Pre-Install-Pkgs "cat >&11"), which dash refuses above 9 ("Bad fd
# number"): whatever the caller holds open, its locks among them, pushes
# that pipe up there.
# shellcheck disable=SC2016  # expanded by that shell
root_bare='for fd in /proc/self/fd/*; do
        fd=${fd##*/}
        [ "$fd" -le 2 ] || eval "exec $fd>&-"
    done
    exec "$@"'

root_make() {
    local entry=$1 suite=$2 mirror=$3 prefix=$ROOT_LOG_PREFIX
    shift 3
    local new=$entry.new
    if [ -e "$new" ]; then
        echo "$prefix: removing $new, a root half made by a run that was killed"
        local left=''
        [ ! -f "$new/tmpdir" ] || left=$(cat "$new/tmpdir")
        case $left in /*/quillimore-root.??????) root_remove "$left" || return 1 ;; esac
        root_remove "$new" || return 1
    fi
    mkdir -p "$new" || { echo "$prefix: cannot make $new: make $(dirname "$entry") writable" >&2; return 1; }
    # mmdebstrap's own folder and the hooks' files, named in the entry for
    # the next run should this one be killed.
    local space
    if ! space=$(root_space "$entry") || ! root_tmp=$(mktemp -d "$space/quillimore-root.XXXXXX"); then
        echo "$prefix: cannot make a folder for mmdebstrap in TMPDIR, $(dirname "$entry") or /tmp: name a writable one in TMPDIR" >&2
        root_remove "$new" || true
        return 1
    fi
    chmod 755 "$root_tmp"
    printf '%s\n' "$root_tmp" >"$new/tmpdir"
    mkdir "$root_tmp/stage"
    [ ${#ROOT_STAGE_FILES[@]} -eq 0 ] || cp -- "${ROOT_STAGE_FILES[@]}" "$root_tmp/stage/"
    chmod -R a+rX "$root_tmp/stage"
    local mode=root arch=${ROOT_ARCH:-$(dpkg --print-architecture)}
    [ "$(id -u)" -eq 0 ] || mode=unshare
    root_emulation "$arch" || { root_stop; root_remove "$new" || true; return 1; }
    [ ${#ROOT_EMULATION[@]} -eq 0 ] || set -- --architectures="$arch" "$@"
    local command=(bash -c "$root_bare" root_bare env "TMPDIR=$root_tmp" "QUILLIMORE_ROOT_STAGE=$root_tmp/stage"
        mmdebstrap --mode="$mode" --variant=minbase "$@" "$suite" "$new/root.tar" "$mirror")
    # As root, in a mount namespace of its own, so that the mounts it makes
    # in the root go with it (for another architecture, the emulating one);
    # as a user, its own namespaces do that.
    if [ ${#ROOT_EMULATION[@]} -gt 0 ]; then
        command=("${ROOT_EMULATION[@]}" "${command[@]}")
    elif [ "$mode" = root ]; then
        command=(unshare --mount --propagation private --pid --fork --kill-child --mount-proc -- "${command[@]}")
    fi
    if ! root_wait "${command[@]}" >"$new/mmdebstrap.log" 2>&1; then
        tail -n 25 "$new/mmdebstrap.log" >&2
        if grep -q 'No space left on device' "$new/mmdebstrap.log"; then
            local free
            free=$(df -h --output=target,size,avail "$root_tmp" "$new" 2>/dev/null |
                awk 'NR > 1 && !seen[$1]++ { printf "%s%s: %s, %s free", sep, $1, $2, $3; sep = "; " }')
            echo "$prefix: a disk ran out of space making the $suite root (above): mmdebstrap builds it in $root_tmp and writes its tarball to $new (now $free): free some space there, or name a folder on a disk with more room in TMPDIR (Debian 13's root takes some 2.1 GB)" >&2
        else
            echo "$prefix: mmdebstrap failed making the $suite root (above, the end of its log): check the mirror $mirror" >&2
        fi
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

root_prune() {
    local entry=$1 old fd
    for old in "${entry%-*}"-????????????????{,.broken}; do
        old=${old%.broken}
        if [ "$old" = "$entry" ] || { [ ! -d "$old" ] && [ ! -d "$old.broken" ]; }; then continue; fi
        exec {fd}>>"$old.lock"
        if flock -n "$fd"; then
            root_remove "$old" || true
            root_remove "$old.broken" || true
        fi
        exec {fd}>&-
    done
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
    root_emulation "${ROOT_ARCH:-$(dpkg --print-architecture)}" || return 1
    # A /proc of the root's own, but where ROOT_ENTER_HOST_PROC is set: then
    # the machine's, whole, in the machine's process ids, as a namespace made
    # inside (the packager's emulated roots) can mount a /proc of its own only
    # where one is fully visible, which bwrap's, with parts read-only, is not.
    local proc=(--unshare-pid --proc /proc)
    [ -z "${ROOT_ENTER_HOST_PROC:-}" ] || proc=(--dev-bind /proc /proc)
    root_wait ${ROOT_EMULATION[@]+"${ROOT_EMULATION[@]}"} bwrap "${as[@]}" --unshare-ipc --die-with-parent \
        --bind "$dir" / "${proc[@]}" --dev /dev \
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
