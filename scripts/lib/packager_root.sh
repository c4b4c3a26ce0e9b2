# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# packager_root.sh: the packager's test's clean Debian roots, on scripts/lib/root.sh:
# made with mmdebstrap (variant apt) from the mirror this machine's apt uses,
# kept in the project's cache, and entered with bubblewrap without network,
# as root or as the ordinary user who builds.
#
#   root_open NAME SUITE INCLUDE DOWNLOAD DIR
#                               unpacks into DIR (new) a root of SUITE for
#                               ROOT_ARCH (default: the machine's) holding the
#                               packages INCLUDE (space-separated) installed,
#                               and the .debs of DOWNLOAD, with what they
#                               depend on and recommend, in apt's cache
#                               beside its package lists, so that apt
#                               installs them without network. A package
#                               file named in ROOT_PACKAGE_FILE is resolved
#                               there too, as apt resolves it when it is
#                               installed. The root is made once for its key
#                               (how it is made, SUITE, the architecture, the
#                               lists, the mirror and the hash of the
#                               archive's package index) and kept in the
#                               cache; only making it needs the network.
#   root_run DIR WHO BWRAP_OPTION... -- COMMAND...
#                               runs COMMAND in the root at DIR (of
#                               ROOT_ARCH) as WHO (root, or builder: uid
#                               4343, with /home/builder), in a clean
#                               environment, with its own /tmp, processes
#                               and network
#   root_remove DIR             (scripts/lib/root.sh) removes a root unpacked here
#
# ROOT_CACHE names the cache folder (default ~/.cache/quillimore). The
# caller sources scripts/lib/cache.sh and defines say (a progress line) and fail
# (a failure line, then exit). Making roots and entering them as two users
# takes root: the caller checks that first.

# shellcheck source=scripts/lib/root.sh
. "$(dirname "${BASH_SOURCE[0]}")/root.sh"
ROOT_USER_ID=4343

# The options root_make is given, in ROOT_OPTIONS, with the files its hooks
# take in ROOT_STAGE_FILES.
root_options() {
    local include=$1 download=$2
    ROOT_OPTIONS=(--variant=apt)
    ROOT_STAGE_FILES=()
    # The ordinary user who builds, written into the root's own files (useradd
    # is not in every variant).
    ROOT_OPTIONS+=(--customize-hook="echo 'builder:x:$ROOT_USER_ID:$ROOT_USER_ID:Package builder:/home/builder:/bin/bash' >>\"\$1/etc/passwd\"")
    ROOT_OPTIONS+=(--customize-hook="echo 'builder:x:$ROOT_USER_ID:' >>\"\$1/etc/group\"")
    ROOT_OPTIONS+=(--customize-hook="mkdir -p \"\$1/home/builder\" && chown $ROOT_USER_ID:$ROOT_USER_ID \"\$1/home/builder\"")
    if [ -n "$download" ]; then
        # Left in apt's cache, with the lists, for an install without network;
        # with what they recommend, which apt installs too (mmdebstrap's own
        # settings leave recommendations out).
        ROOT_OPTIONS+=(--customize-hook="chroot \"\$1\" apt-get install -y -q --download-only -o APT::Install-Recommends=true $download")
        if [ -n "${ROOT_PACKAGE_FILE:-}" ]; then
            ROOT_STAGE_FILES=("$ROOT_PACKAGE_FILE")
            # shellcheck disable=SC2016  # expanded by mmdebstrap's shell
            ROOT_OPTIONS+=(--customize-hook='cp "$QUILLIMORE_ROOT_STAGE"/*.deb "$1/root/" &&
                chroot "$1" sh -c "apt-get install -y -q --download-only -o APT::Install-Recommends=true /root/*.deb && rm /root/*.deb"')
        fi
        ROOT_OPTIONS+=(--skip=cleanup/apt)
    fi
    local packages
    read -ra packages <<<"$include"
    [ ${#packages[@]} -eq 0 ] || ROOT_OPTIONS+=(--include="$(IFS=,; echo "${packages[*]}")")
}

root_open() {
    local name=$1 suite=$2 include=$3 download=$4 dir=$5
    local cache=${ROOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillimore} mirror arch index key entry
    local native
    native=$(dpkg --print-architecture)
    arch=${ROOT_ARCH:-$native}
    mirror=$(root_mirror)
    mkdir -p "$cache" || fail "cannot make the cache folder $cache: make it writable or set XDG_CACHE_HOME"
    index=$(root_index "$suite" "$arch" "$mirror") || fail "no index of $suite's packages for $arch (above)"
    root_options "$include" "$download"
    key=$({
        echo "$name $suite $arch $mirror $index"
        printf '%s\n' "${ROOT_OPTIONS[@]}"
        declare -f root_make root_emulation
        [ -z "${ROOT_PACKAGE_FILE:-}" ] || dpkg-deb -f "$ROOT_PACKAGE_FILE" Depends Recommends
    } | sha256sum | cut -c 1-16)
    [ "$arch" = "$native" ] || name+=-$arch
    entry=$cache/root-$name-$suite-$key
    if root_lock "$entry"; then
        say "the $name root of $suite from the cache ($(basename "$entry"))"
    else
        say "making the $name root of $suite with mmdebstrap from $mirror"
        root_make "$entry" "$suite" "$mirror" "${ROOT_OPTIONS[@]}" ||
            fail "the $name root of $suite was not made (the line above says why; where it names the mirror, check the package names too)"
        say "made the $name root of $suite: $(du -sh "$entry/root.tar" | cut -f 1)"
    fi
    root_prune "$entry"
    root_unpack "$entry/root.tar" "$dir" || fail "cannot unpack $entry/root.tar into $dir"
    flock -u 6
}

root_run() {
    local dir=$1 who=$2 options=()
    shift 2
    while [ "$1" != -- ]; do
        options+=("$1")
        shift
    done
    shift
    local as=() home=/root
    if [ "$who" = builder ]; then
        as=(setpriv --reuid="$ROOT_USER_ID" --regid="$ROOT_USER_ID" --clear-groups)
        home=/home/builder
    fi
    root_emulation "${ROOT_ARCH:-$(dpkg --print-architecture)}" || return 1
    # /tmp/.X11-unix as a system has it, root's and sticky: made by the first
    # X server of an ordinary user, it is that user's alone.
    root_wait ${ROOT_EMULATION[@]+"${ROOT_EMULATION[@]}"} \
        bwrap --bind "$dir" / --proc /proc --dev /dev --perms 1777 --tmpfs /tmp --perms 1777 --dir /tmp/.X11-unix \
        --perms 1777 --tmpfs /dev/shm \
        --unshare-pid --unshare-net --unshare-ipc --die-with-parent --cap-add ALL \
        ${options[@]+"${options[@]}"} \
        "${as[@]}" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        HOME="$home" LANG=C.UTF-8 TERM=dumb "$@"
}
