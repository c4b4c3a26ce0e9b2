# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# root.sh: clean Debian roots, made with mmdebstrap from the mirror this
# machine's apt uses, kept as tarballs in the project's cache (sealed and
# checked with scripts/cache.sh) and entered with bubblewrap, without network.
#
#   root_mirror                 the Debian mirror (QUILLIMORE_DEBIAN_MIRROR, or
#                               the first Debian archive in apt's sources)
#   root_entry NAME SUITE INCLUDE DOWNLOAD
#                               sets ROOT_ENTRY to the cache entry (a folder
#                               with root.tar) of a root of SUITE holding the
#                               packages INCLUDE (space-separated) installed,
#                               and the .debs of DOWNLOAD, with what they
#                               depend on, in apt's cache beside its package
#                               lists, so that apt installs them without
#                               network. Made once for its key: how it is
#                               made (root_make), SUITE, the lists, the
#                               mirror and the hash of the archive's
#                               package index. Needs the network only when
#                               it makes the root.
#   root_unpack DIR             unpacks ROOT_ENTRY's root into DIR (new)
#   root_run DIR WHO BWRAP_OPTION... -- COMMAND...
#                               runs COMMAND in the root at DIR as WHO (root,
#                               or builder: uid 4343, with /home/builder),
#                               in a clean environment, with its own /tmp,
#                               process and network namespaces
#   root_remove DIR             removes a root unpacked here
#
# ROOT_CACHE names the cache folder (default ~/.cache/quillimore).
# The caller sources scripts/cache.sh and defines say (a progress line) and
# fail (a failure line, then exit). Making roots and entering them as two
# users takes root: the caller checks that first.

ROOT_USER_ID=4343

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

root_entry() {
    local name=$1 suite=$2 include=$3 download=$4
    local cache=${ROOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillimore} mirror arch release index key
    mirror=$(root_mirror)
    arch=$(dpkg --print-architecture)
    mkdir -p "$cache" || fail "cannot make the cache folder $cache: make it writable or set XDG_CACHE_HOME"
    # The archive's index of the suite's packages, as its signed Release file
    # gives it: a new root whenever a package changes.
    release=$(wget -q -T 30 -t 2 -O - "$mirror/dists/$suite/InRelease") ||
        fail "cannot fetch $mirror/dists/$suite/InRelease: check the network, or name another mirror in QUILLIMORE_DEBIAN_MIRROR"
    index=$(awk -v file="main/binary-$arch/Packages.xz" '
        /^SHA256:/ { in_sha = 1; next }
        /^[^ ]/ { in_sha = 0 }
        in_sha && $3 == file { print $1; exit }' <<<"$release")
    [ -n "$index" ] || fail "$mirror/dists/$suite/InRelease lists no main/binary-$arch/Packages.xz"
    key=$({
        echo "$name $suite $arch $mirror $index"
        echo "$include"
        echo "$download"
        declare -f root_make
    } | sha256sum | cut -c 1-16)
    ROOT_ENTRY=$cache/root-$name-$suite-$key
    # Two runs make a root once: the second waits for the first (an hour at
    # most) and then takes it from the cache.
    exec {lock}>"$cache/root-$name-$suite.lock"
    flock -w 3600 "$lock" || fail "waited an hour for another run making the $name root of $suite; end it, then run this again"
    if cache_ready "$ROOT_ENTRY"; then
        say "the $name root of $suite from the cache ($(basename "$ROOT_ENTRY"))"
    else
        root_make "$name" "$suite" "$mirror" "$include" "$download"
    fi
    exec {lock}>&-
}

# Makes ROOT_ENTRY with mmdebstrap, sealed once complete; older roots of the
# same name and suite go.
root_make() {
    local name=$1 suite=$2 mirror=$3 include=$4 download=$5 new=$ROOT_ENTRY.new hooks=()
    say "making the $name root of $suite with mmdebstrap from $mirror"
    rm -rf "$new"
    mkdir -p "$new"
    # The ordinary user who builds, written into the root's own files (useradd
    # is not in every variant).
    hooks+=(--customize-hook="echo 'builder:x:$ROOT_USER_ID:$ROOT_USER_ID:Package builder:/home/builder:/bin/bash' >>\"\$1/etc/passwd\"")
    hooks+=(--customize-hook="echo 'builder:x:$ROOT_USER_ID:' >>\"\$1/etc/group\"")
    hooks+=(--customize-hook="mkdir -p \"\$1/home/builder\" && chown $ROOT_USER_ID:$ROOT_USER_ID \"\$1/home/builder\"")
    if [ -n "$download" ]; then
        # Left in apt's cache, with the lists, for an install without network;
        # with what they recommend, which apt installs too (mmdebstrap's own
        # settings leave recommendations out). A package file named in
        # ROOT_PACKAGE_FILE is resolved as apt will resolve it when it is
        # installed.
        hooks+=(--customize-hook="chroot \"\$1\" apt-get install -y -q --download-only -o APT::Install-Recommends=true $download")
        if [ -n "${ROOT_PACKAGE_FILE:-}" ]; then
            export ROOT_PACKAGE_FILE
            # shellcheck disable=SC2016  # expanded by mmdebstrap's shell
            hooks+=(--customize-hook='cp "$ROOT_PACKAGE_FILE" "$1/root/wanted.deb" && chroot "$1" apt-get install -y -q --download-only -o APT::Install-Recommends=true /root/wanted.deb && rm "$1/root/wanted.deb"')
        fi
        hooks+=(--skip=cleanup/apt)
    fi
    local includes=()
    local packages
    read -ra packages <<<"$include"
    [ ${#packages[@]} -eq 0 ] || includes=(--include="$(IFS=,; echo "${packages[*]}")")
    if ! timeout 3600 mmdebstrap --variant=apt "${includes[@]}" "${hooks[@]}" \
        "$suite" "$new/root.tar" "$mirror" >"$new.log" 2>&1; then
        tail -n 30 "$new.log" >&2
        rm -rf "$new"
        fail "mmdebstrap failed to make the $name root of $suite (above, the end of its log $new.log): check the mirror $mirror and the package names"
    fi
    rm -f "$new.log"
    cache_seal "$new"
    rm -rf "$ROOT_ENTRY"
    mv "$new" "$ROOT_ENTRY"
    local old
    for old in "${ROOT_ENTRY%-*}"-*; do
        [ "$old" = "$ROOT_ENTRY" ] || [ ! -d "$old" ] || [ -e "$old.lock" ] || rm -rf "$old"
    done
    say "made the $name root of $suite: $(du -sh "$ROOT_ENTRY/root.tar" | cut -f 1)"
}

root_unpack() {
    local dir=$1
    mkdir "$dir" || fail "cannot make $dir"
    tar -C "$dir" --numeric-owner -xf "$ROOT_ENTRY/root.tar" || fail "cannot unpack $ROOT_ENTRY/root.tar into $dir"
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
    # /tmp/.X11-unix as a system has it, root's and sticky: made by the first
    # X server of an ordinary user, it is that user's alone.
    bwrap --bind "$dir" / --proc /proc --dev /dev --perms 1777 --tmpfs /tmp --perms 1777 --dir /tmp/.X11-unix \
        --perms 1777 --tmpfs /dev/shm \
        --unshare-pid --unshare-net --unshare-ipc --die-with-parent --cap-add ALL \
        ${options[@]+"${options[@]}"} \
        "${as[@]}" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        HOME="$home" LANG=C.UTF-8 TERM=dumb "$@"
}

root_remove() {
    [ ! -e "$1" ] || rm -rf --one-file-system "$1"
}
