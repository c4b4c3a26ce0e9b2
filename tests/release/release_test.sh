#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/release refuses what is no release: a tree with changes, a commit
# without the version's tag, versions that disagree (and the build refuses
# the last too), and options it does not know, before it builds anything.
# The test command's quick stages pass in the source archive.
# It never spoils an earlier release in dist/: a failing part, an
# interrupt or a missing TMPDIR leave it as it was, a release of other
# files is refused unless asked to replace it, and one of a few parts keeps
# the others' files. Its source archive builds without .git, taking its date
# from .source-date-epoch, and every date and version the packages state
# comes from that date, project(VERSION) and NEWS.md, whatever
# SOURCE_DATE_EPOCH a packager sets.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
# gpg's agent, started for the key the release signs with, ends with the
# test, and its sockets' folder goes.
end_gpg() {
    [ -d "$work/gnupg" ] || return 0
    GNUPGHOME=$work/gnupg gpgconf --kill all 2>/dev/null || true
    GNUPGHOME=$work/gnupg gpgconf --remove-socketdir 2>/dev/null || true
}
trap 'end_gpg; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
version=$(sed -n 's/^## //p' "$source_dir/NEWS.md" | head -n 1)
# shellcheck source=scripts/lib/release.sh
. "$source_dir/scripts/lib/release.sh"
# shellcheck source=scripts/lib/signals.sh
. "$source_dir/scripts/lib/signals.sh"
commit_under_test "$source_dir" "$work"
commit=$COMMIT

# A clone at the commit under test, tagged v<version>, with git able to commit.
clone() {  # DIR
    git clone -q --no-hardlinks --no-checkout "$REPO" "$1"
    git -C "$1" checkout -q --detach "$commit"
    git -C "$1" tag "v$version"
    git -C "$1" config user.name Test
    git -C "$1" config user.email test@example.org
}

# Each case: a name, what is done to a fresh clone, how the release is run
# there, what the refusal says.
cases=(
    "changed file|echo >>README.md|scripts/release|the tree has changes"
    "untracked file|touch notes.txt|scripts/release|the tree has changes"
    "no tag|git tag -d v$version|scripts/release|not tagged v$version"
    "another version's tag|git tag -d v$version && git tag v9.9.9|scripts/release|not tagged v$version (its tags: v9.9.9"
    "NEWS.md behind|sed -i 's/^## $version\$/## 0.0.1/' NEWS.md && git commit -qam news && git tag -f v$version|scripts/release|NEWS.md's top entry is \"0.0.1\""
    "project() ahead|sed -i 's/^  VERSION $version\$/  VERSION 9.0.0/' CMakeLists.txt && git commit -qam version && git tag v9.0.0|scripts/release|CMakeLists.txt says 9.0.0"
    "a part that does not exist|:|RELEASE_PARTS='source linux bogus' scripts/release|no such part: bogus"
    "an unknown option|:|scripts/release --force|usage: scripts/release [--replace]"
    "a compiler named with flags|:|CXX='g++ -O0' scripts/release|CXX holds more than a compiler"
)
# git will not use a checkout another user owns, and says why and how to
# allow it (git config ... safe.directory, in any language); only root can
# give the clone away.
if [ "$(id -u)" -eq 0 ]; then
    cases+=("another user's clone|chown -R 4242:4242 .|safe.directory")
else
    echo "not varied: a clone owned by another user (giving it away needs root)"
fi
n=0
for case in "${cases[@]}"; do
    IFS='|' read -r name change how wanted <<<"$case"
    n=$((n + 1))
    dir=$work/case$n
    clone "$dir"
    (cd "$dir" && eval "$change" >/dev/null 2>&1) || fail "$name: could not set up"
    if out=$(cd "$dir" && eval "RELEASE_PARTS=source $how" 2>&1); then
        fail "$name: released: $out"
    fi
    case "$out" in *"$wanted"*) ;; *) fail "$name: $out" ;; esac
    [ ! -e "$dir/dist" ] || fail "$name: made dist/"
done
# The build itself refuses a NEWS.md that is not the version's.
out=$(cmake -S "$work/case5" -B "$work/case5/build" 2>&1) && fail "configured with NEWS.md behind"
case "$out" in *"NEWS.md's top entry is \"0.0.1\", but the project's version is $version"*) ;;
*) fail "configure with NEWS.md behind: $out" ;; esac
echo "refused: ${#cases[@]} cases"

# The commit under test is the checkout's HEAD when only its files' times
# have changed (as after a chown or a cp -a), and HEAD with the change when
# a file has changed too. Each is asked as the scripts ask it, under set -e.
under_test() {  # DIR
    # shellcheck disable=SC2016  # expanded by the inner shell
    bash -euo pipefail -c '. "$0"; commit_under_test "$1" "$2"; echo "$COMMIT"' \
        "$source_dir/scripts/lib/release.sh" "$1" "$work"
}
clone "$work/times"
find "$work/times" -path "$work/times/.git" -prune -o -type f -exec touch -d @1 {} +
got=$(under_test "$work/times") || fail "the commit under test, the files' times changed: status $?"
[ "$got" = "$commit" ] || fail "the commit under test, the files' times changed: $got, not $commit"
echo "# changed" >>"$work/times/README.md"
got=$(under_test "$work/times") || fail "the commit under test, README.md changed: status $?"
got=$(git -C "$work/times" show "$got:README.md" | tail -n 1)
[ "$got" = "# changed" ] || fail "the commit under test, README.md changed: its README.md ends \"$got\""
echo "the commit under test: HEAD with the files' times changed, HEAD and the change with a file changed"

# The source archive, built as a user would, with no .git and no
# SOURCE_DATE_EPOCH: the dates are the commit's, from .source-date-epoch.
clone "$work/release"
(cd "$work/release" && RELEASE_PARTS=source scripts/release >/dev/null)
dist=$work/release/dist/$version
archive=$dist/quillimore-$version.tar.gz
(cd "$work/release/dist/$version" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS"
listing=$(tar -tvzf "$archive")
grep -q " root/root .* quillimore-$version/.source-date-epoch$" <<<"$listing" || fail "no .source-date-epoch: $listing"
! grep -v '^-rw-r--r-- root/root \|^-rwxr-xr-x root/root \|^drwxr-xr-x root/root ' <<<"$listing" ||
    fail "members not 0644/0755 or not root's"
mkdir "$work/unpacked"
tar -xzf "$archive" -C "$work/unpacked"
src=$work/unpacked/quillimore-$version
epoch=$(git -C "$work/release" log -1 --format=%ct)
[ "$(cat "$src/.source-date-epoch")" = "$epoch" ] || fail ".source-date-epoch is not the commit's time"
out=$(cd "$src" && env -u SOURCE_DATE_EPOCH cmake --preset release 2>&1) || fail "configure: $out"
grep -q "Source date: $epoch (from .source-date-epoch)" <<<"$out" || fail "source date: $out"

# The dates and the version, where each is stated.
build=$src/build-release
day=$(date -u -d "@$epoch" +%Y-%m-%d)
grep -q "<release version=\"$version\" date=\"$day\">" "$build/org.quillimore.quillimore.metainfo.xml" ||
    fail "metainfo release: $(grep '<release ' "$build/org.quillimore.quillimore.metainfo.xml")"
grep -q "^\.TH QUILLIMORE 1 $day \"Quillimore $version\"" "$build/quillimore.1" || fail "man page: $(grep '^\.TH' "$build/quillimore.1")"
head -n 1 "$build/changelog" | grep -qx "quillimore ($version) unstable; urgency=medium" || fail "changelog: $(head -n 1 "$build/changelog")"
grep -q "^ -- .*  $(LC_ALL=C date -u -d "@$epoch" '+%a, %d %b %Y %H:%M:%S') +0000$" "$build/changelog" ||
    fail "changelog date: $(tail -n 1 "$build/changelog")"
# NEWS.md's items: each one in both, continuation lines and all.
items=$(sed -n "/^## $version\$/,/^## /p" "$src/NEWS.md" | grep -c '^- ')
[ "$(grep -c '^  \* ' "$build/changelog")" = "$items" ] || fail "changelog items: $(cat "$build/changelog")"
[ "$(grep -c '<li>' "$build/org.quillimore.quillimore.metainfo.xml")" = "$items" ] || fail "metainfo items"
first_item=$(sed -n "/^## $version\$/,/^## /p" "$src/NEWS.md" | sed -n '/^- /{N;s/^- //;s/\n  / /;p;q}')
grep -qF "<li>$first_item" "$build/org.quillimore.quillimore.metainfo.xml" || fail "metainfo item: $first_item"
# A packager's SOURCE_DATE_EPOCH, of another day (dpkg's, from
# debian/changelog): the dates stated stay the release's, the packages'
# time is the packager's.
other=$((epoch + 9 * 86400))
out=$(cd "$src" && SOURCE_DATE_EPOCH=$other cmake --preset release -B "$work/other-day" 2>&1) ||
    fail "configure with SOURCE_DATE_EPOCH of another day: $out"
grep -q "Release date: $day (from .source-date-epoch)" <<<"$out" || fail "release date: $out"
grep -q "<release version=\"$version\" date=\"$day\">" "$work/other-day/org.quillimore.quillimore.metainfo.xml" ||
    fail "metainfo release with SOURCE_DATE_EPOCH of another day: $(grep '<release ' "$work/other-day/org.quillimore.quillimore.metainfo.xml")"
grep -q "^\.TH QUILLIMORE 1 $day " "$work/other-day/quillimore.1" ||
    fail "man page with SOURCE_DATE_EPOCH of another day: $(grep '^\.TH' "$work/other-day/quillimore.1")"
grep -q "^set(CPACK_QUILLIMORE_SOURCE_DATE_EPOCH \"$other\")" "$work/other-day/CPackConfig.cmake" ||
    fail "the packages' time with SOURCE_DATE_EPOCH of another day: $(grep SOURCE_DATE_EPOCH "$work/other-day/CPackConfig.cmake")"
echo "source archive: builds without .git, dated $day, and so with SOURCE_DATE_EPOCH of another day"

# The test command's quick stages, in the archive, where distributions run
# the tests: nothing there may ask git.
start=$SECONDS
(cd "$src" && ./scripts/test --quick) >"$work/quick.log" 2>&1 ||
    { tail -n 40 "$work/quick.log" >&2; fail "./scripts/test --quick in the source archive"; }
echo "source archive: ./scripts/test --quick passes there ($((SECONDS - start)) s)"

# An earlier release in dist/: each case runs scripts/release again in the
# same clone and says whether it should succeed and what it prints (a
# pattern); dist/
# must hold the same files afterwards. The compiler that interrupts stands
# for a Ctrl-C in the middle of a build (the whole process group gets it).
cp -a "$archive" "$work/archive.tar.gz"
printf '#!/bin/sh\nkill -INT 0\nsleep 10\n' >"$work/interrupting-c++"
chmod +x "$work/interrupting-c++"
snapshot() { (cd "$dist" && sha256sum -- * && find . -printf '%p %m %s\n' | LC_ALL=C sort); }
before=$(snapshot)
earlier=(
    "again, with build flags set|0|CXXFLAGS=-O0 CMAKE_BUILD_TYPE=Debug RELEASE_PARTS=source|not passing *CMAKE_BUILD_TYPE*CXXFLAGS* from the environment*already holds these files"
    "TMPDIR missing|1|TMPDIR=/nonexistent RELEASE_PARTS=source|cannot make a temporary folder in /nonexistent: set TMPDIR"
    "a part that fails|1|RELEASE_PARTS='source linux' CXX=/nonexistent/c++|the Linux packages failed"
    "interrupted|1|RELEASE_PARTS='source linux' CXX=$work/interrupting-c++|"
)
for case in "${earlier[@]}"; do
    IFS='|' read -r name status how wanted <<<"$case"
    if out=$(cd "$work/release" && eval "setsid -w env $how scripts/release" 2>&1); then
        [ "$status" = 0 ] || fail "$name: released: $out"
    else
        [ "$status" != 0 ] || fail "$name: $out"
    fi
    # shellcheck disable=SC2254  # a pattern
    case "$out" in *$wanted*) ;; *) fail "$name: $out" ;; esac
    [ "$(snapshot)" = "$before" ] || fail "$name: dist/$version changed: $(snapshot)"
    left=$(find "$work/release/dist" -mindepth 1 -maxdepth 1 ! -name "$version" ! -name .lock)
    [ -z "$left" ] || fail "$name: left $left"
done

# The user's and the checkout's git settings: none changes the source
# archive, so each release finds the same files there. Tried: attributes
# from core.attributesFile (the XDG file, and one named in the checkout's
# config) and from .git/info/attributes, a replace ref, and a global file
# (GIT_CONFIG_GLOBAL) and variables (GIT_CONFIG_COUNT...) with tar.umask,
# core.autocrlf, core.eol, core.abbrev, log.showSignature, log.date,
# i18n.logOutputEncoding and the attributes file.
mkdir -p "$work/githome/.config/git"
echo '*.md export-ignore' >"$work/githome/.config/git/attributes"
printf '%s\n' "[core]" "attributesFile = $work/githome/.config/git/attributes" "autocrlf = true" \
    "eol = crlf" "abbrev = 4" "[tar]" "umask = 0" "[log]" "showSignature = true" "date = iso" \
    "[i18n]" "logOutputEncoding = ISO-8859-1" >"$work/hostile.gitconfig"
gitsettings=(
    "core.attributesFile, the XDG one|HOME=$work/githome XDG_CONFIG_HOME=$work/githome/.config|:"
    "core.attributesFile, in the checkout's config||git config core.attributesFile '$work/githome/.config/git/attributes'"
    ".git/info/attributes||mkdir -p .git/info && echo '*.md export-ignore' >.git/info/attributes"
    "a replace ref for README.md||git replace \$(git rev-parse HEAD:README.md) \$(echo replaced | git hash-object -w --stdin)"
    "a hostile GIT_CONFIG_GLOBAL|GIT_CONFIG_GLOBAL=$work/hostile.gitconfig|:"
    "GIT_CONFIG_COUNT|GIT_CONFIG_COUNT=2 GIT_CONFIG_KEY_0=tar.umask GIT_CONFIG_VALUE_0=0 GIT_CONFIG_KEY_1=core.attributesFile GIT_CONFIG_VALUE_1=$work/githome/.config/git/attributes|:"
)
for case in "${gitsettings[@]}"; do
    IFS='|' read -r name how change <<<"$case"
    (cd "$work/release" && eval "$change") || fail "$name: could not set up"
    out=$(cd "$work/release" && eval "env $how RELEASE_PARTS=source scripts/release" 2>&1) || fail "$name: $out"
    case "$out" in *"already holds these files"*) ;; *) fail "$name: $out" ;; esac
    [ "$(snapshot)" = "$before" ] || fail "$name: dist/$version changed: $(snapshot)"
    git -C "$work/release" config --unset core.attributesFile || true
    rm -f "$work/release/.git/info/attributes"
    git -C "$work/release" for-each-ref --format='%(refname)' refs/replace/ |
        xargs -r -n 1 git -C "$work/release" update-ref -d
done
# And in a shallow clone (as CI makes them), whose commit has no parents
# to walk to.
git clone -q --depth 1 --branch "v$version" "file://$work/release" "$work/shallow" 2>/dev/null
out=$(cd "$work/shallow" && RELEASE_PARTS=source scripts/release 2>&1) || fail "a shallow clone: $out"
cmp -s "$archive" "$work/shallow/dist/$version/quillimore-$version.tar.gz" || fail "a shallow clone: another archive"
echo "the same source archive under ${#gitsettings[@]} kinds of git settings, and from a shallow clone"

# One release at a time into dist/. While another run holds the lock, a
# release waits, naming it, and an interrupt ends the wait at once, leaving
# no process behind; whether dist/ holds a release is looked at once the
# lock is its: what the other run did meanwhile (here, a file added) is
# what it judges.
lock=$work/release/dist/.lock
exec 8>>"$lock"
flock 8
echo "run=the test's stand-in" >"$lock"
waiting_for() {  # LOG PID: waits until the release says it waits
    for _ in $(seq 100); do
        grep -q "waiting for" "$1" && return 0
        kill -0 "$2" 2>/dev/null || fail "did not wait for the lock: $(cat "$1")"
        sleep 0.1
    done
    fail "no line in 10 s that the release waits: $(cat "$1")"
}
(cd "$work/release" && RELEASE_PARTS=source exec scripts/release 8>&-) >"$work/waiting.log" 2>&1 &
pid=$!
waiting_for "$work/waiting.log" "$pid"
grep -q "waiting for the other release into $work/release/dist that holds $lock (the test's stand-in)" "$work/waiting.log" ||
    fail "the waiting line: $(cat "$work/waiting.log")"
ends_at_sigterm "$pid" "a release waiting for the lock" "$work/waiting.log"
sleep 0.2
for proc in /proc/[0-9]*; do
    [ "$(readlink "$proc/fd/9" 2>/dev/null)" != "$lock" ] || fail "left waiting: $(tr '\0' ' ' <"$proc/cmdline")"
done
(cd "$work/release" && RELEASE_PARTS=source exec scripts/release 8>&-) >"$work/waiting.log" 2>&1 &
pid=$!
waiting_for "$work/waiting.log" "$pid"
echo "made while the other run held the lock" >"$dist/stray.txt"
flock -u 8
exec 8>&-
status=0
wait "$pid" || status=$?
[ "$status" = 1 ] || fail "released over what another run made meanwhile: $(cat "$work/waiting.log")"
grep -q "does not match its SHA256SUMS" "$work/waiting.log" || fail "after the wait: $(cat "$work/waiting.log")"
rm "$dist/stray.txt"
[ "$(snapshot)" = "$before" ] || fail "a release that waited: dist/$version changed: $(snapshot)"
echo "a release waits for another, says for whom, ends at once on SIGTERM, and judges dist/ once it holds the lock"

# What a killed run leaves, the next one removes, saying so: each case
# leaves it (a SIGKILL of the whole release in the middle of a build, or
# what one killed between its two moves into place leaves), then a release
# of the source archive runs. The compiler that waits stands for a build.
printf '#!/bin/sh\ntouch "%s"\nexec sleep 60\n' "$work/killed-started" >"$work/waiting-c++"
chmod +x "$work/waiting-c++"
kill_in_a_build() {
    mkdir -p "$work/killed-tmp"
    (cd "$work/release" && TMPDIR=$work/killed-tmp RELEASE_PARTS='source linux' CXX=$work/waiting-c++ \
        exec setsid scripts/release) >"$work/killed.log" 2>&1 &
    local pid=$!
    for _ in $(seq 300); do
        [ -e "$work/killed-started" ] && break
        sleep 0.1
    done
    [ -e "$work/killed-started" ] || fail "the release to kill never built: $(cat "$work/killed.log")"
    kill -KILL -- "-$(ps -o pgid= -p "$pid" | tr -d ' ')"
    { wait "$pid"; } 2>/dev/null || true
    rm "$work/killed-started"
    ls -d "$work"/killed-tmp/tmp.* "$work/release/dist/.$version".* >/dev/null ||
        fail "the killed release left nothing to remove"
}
kill_between_moves() {
    mkdir "$work/release/dist/.$version.AbCdEf"
    mv "$dist" "$work/release/dist/.$version.AbCdEf.earlier"
}
killed=(
    "killed in a build|kill_in_a_build|removing $work/killed-tmp/tmp.*, left by a release that ended without cleaning up*removing $work/release/dist/.$version.*, the unfinished folder of a release that was killed"
    "killed between the moves into place|kill_between_moves|putting back $dist, set aside as $work/release/dist/.$version.AbCdEf.earlier*removing $work/release/dist/.$version.AbCdEf, the unfinished"
)
for case in "${killed[@]}"; do
    IFS='|' read -r name leave wanted <<<"$case"
    "$leave"
    out=$(cd "$work/release" && RELEASE_PARTS=source scripts/release 2>&1) || fail "$name: the next release: $out"
    # shellcheck disable=SC2254  # a pattern
    case "$out" in *$wanted*"already holds these files"*) ;; *) fail "$name: $out" ;; esac
    [ "$(snapshot)" = "$before" ] || fail "$name: dist/$version changed: $(snapshot)"
    left=$(find "$work/killed-tmp" "$work/release/dist" -mindepth 1 -maxdepth 1 ! -name "$version" ! -name .lock 2>/dev/null || true)
    [ -z "$left" ] || fail "$name: left $left"
done
echo "what ${#killed[@]} killed releases left, removed by the next"

# Another commit of the same version: refused, then replaced when asked.
(cd "$work/release" && echo >>README.md && git commit -qam other && git tag -f "v$version") >/dev/null
out=$(cd "$work/release" && RELEASE_PARTS=source scripts/release 2>&1) && fail "released over another commit's release: $out"
case "$out" in *"quillimore-$version.tar.gz is another file than the one made now"*"--replace"*) ;;
*) fail "another commit's release: $out" ;; esac
[ "$(snapshot)" = "$before" ] || fail "another commit's release: dist/$version changed"
(cd "$work/release" && RELEASE_PARTS=source scripts/release --replace >/dev/null)
! cmp -s "$archive" "$work/archive.tar.gz" || fail "--replace kept the earlier archive"

# A release of some parts keeps the others' files, when SHA256SUMS vouches
# for them; otherwise it is refused.
echo "another part's file" >"$dist/other.bin"
(cd "$dist" && sha256sum -- * >SHA256SUMS.new && mv SHA256SUMS.new SHA256SUMS && sed -i '/ SHA256SUMS$/d' SHA256SUMS)
(cd "$work/release" && RELEASE_PARTS=source scripts/release >/dev/null)
(cd "$dist" && sha256sum --quiet --strict -c SHA256SUMS) || fail "SHA256SUMS after a release of one part"
grep -q ' other.bin$' "$dist/SHA256SUMS" || fail "the other part's file is not kept: $(cat "$dist/SHA256SUMS")"
damage=(
    "a file cut short|truncate -s 3 other.bin|does not match its SHA256SUMS"
    "a file not listed|echo >stray.txt|does not match its SHA256SUMS"
    "no SHA256SUMS|rm SHA256SUMS|holds files but no SHA256SUMS"
)
for case in "${damage[@]}"; do
    IFS='|' read -r name change wanted <<<"$case"
    (cd "$dist" && eval "$change")
    before=$(snapshot)
    out=$(cd "$work/release" && RELEASE_PARTS=source scripts/release 2>&1) && fail "$name: released: $out"
    case "$out" in *"$wanted"*"--replace"*) ;; *) fail "$name: $out" ;; esac
    [ "$(snapshot)" = "$before" ] || fail "$name: dist/$version changed"
done
(cd "$work/release" && RELEASE_PARTS=source scripts/release --replace >/dev/null)
[ "$(ls "$dist")" = "$(printf '%s\n' SHA256SUMS "quillimore-$version.tar.gz")" ] || fail "--replace: $(ls "$dist")"
echo "an earlier release: untouched by ${#earlier[@]} failures and reruns, refused when other (${#damage[@]} ways), kept, replaced"

# Signed when a key is named (QUILLIMORE_SIGNING_KEY): SHA256SUMS and the
# source archive get detached signatures, which SHA256SUMS does not list;
# the release says how to check it. Each case runs a release in the same
# clone: what is done there first, how it is run, whether it should succeed,
# what it prints (a pattern), and the signatures dist/ holds afterwards,
# each a good one where it succeeds; where it refuses, dist/ stays as it
# was. A key gpg does not have, or one that can no longer sign (expired),
# is refused before anything is made. A release that finds the same files
# leaves them only where each signature there is a good one by the key:
# one of another file, by another key, or none at all is refused, and
# signed again with --replace, or once removed.
if command -v gpg >/dev/null && command -v gpgconf >/dev/null; then
    export GNUPGHOME=$work/gnupg
    mkdir -m 700 "$GNUPGHOME"
    gpg --batch --passphrase '' --quick-gen-key 'Quillimore Test <test@example.org>' ed25519 sign never 2>/dev/null
    gpg --batch --passphrase '' --quick-gen-key 'Someone Else <else@example.org>' ed25519 sign never 2>/dev/null
    gpg --batch --passphrase '' --faked-system-time 20200101T000000 \
        --quick-gen-key 'Quillimore Old <old@example.org>' ed25519 sign 1d 2>/dev/null
    key_fpr() { gpg --with-colons --list-secret-keys "$1" 2>/dev/null | awk -F: '$1 == "fpr" { print $10; exit }'; }
    fpr=$(key_fpr test@example.org) other=$(key_fpr else@example.org) expired=$(key_fpr old@example.org)
    sign_as() {  # KEY FILE SIGNATURE
        gpg --batch --yes --local-user "$1" --armor --detach-sign --output "$3" "$2"
    }
    asc="SHA256SUMS.asc quillimore-$version.tar.gz.asc"
    at=dist/$version
    signing=(
        "a key gpg does not have|:|QUILLIMORE_SIGNING_KEY=nobody@example.org scripts/release|1|gpg has no secret key nobody@example.org|"
        "signed|:|QUILLIMORE_SIGNING_KEY=$fpr scripts/release|0|SHA256SUMS.asc (signed by $fpr)*Check it with: gpg --verify SHA256SUMS.asc SHA256SUMS && sha256sum -c SHA256SUMS|$asc"
        "again, with no key|:|scripts/release --replace|0|already holds these files*Check it with: gpg --verify|$asc"
        "again, with the key|:|QUILLIMORE_SIGNING_KEY=$fpr scripts/release|0|already holds these files; left as it was*Check it with: gpg --verify|$asc"
        "an expired key|:|QUILLIMORE_SIGNING_KEY=$expired scripts/release|1|release: the key $expired (QUILLIMORE_SIGNING_KEY) expired on 2020-01-02 and can no longer sign; extend it (gpg --quick-set-expire $expired 1y*or name another key|$asc"
        "SHA256SUMS.asc signs another file|sign_as $fpr README.md $at/SHA256SUMS.asc|QUILLIMORE_SIGNING_KEY=$fpr scripts/release|1|release: $dist/SHA256SUMS.asc is not a good signature by $fpr: a BAD signature: it does not sign this SHA256SUMS; remove it to have the release signed again with $fpr, or run with --replace|$asc"
        "that, replaced|:|QUILLIMORE_SIGNING_KEY=$fpr scripts/release --replace|0|(SHA256SUMS.asc there is not a good signature by $fpr: a BAD signature*SHA256SUMS.asc (signed by $fpr)|$asc"
        "the archive's signed by another key|sign_as $other $at/quillimore-$version.tar.gz $at/quillimore-$version.tar.gz.asc|QUILLIMORE_SIGNING_KEY=$fpr scripts/release|1|quillimore-$version.tar.gz.asc is not a good signature by $fpr: a signature by another key, $other; remove it|$asc"
        "that, removed|rm $at/quillimore-$version.tar.gz.asc|QUILLIMORE_SIGNING_KEY=$fpr scripts/release|0|quillimore-$version.tar.gz.asc (signed by $fpr)|$asc"
        "SHA256SUMS.asc no signature|echo not a signature >$at/SHA256SUMS.asc|QUILLIMORE_SIGNING_KEY=$fpr scripts/release|1|SHA256SUMS.asc is not a good signature by $fpr: no signature gpg can read|$asc"
        "another commit, with no key|echo >>README.md && git commit -qam other && git tag -f v$version|scripts/release --replace|0|SHA256SUMS.asc and the archive's signature are not kept*Check it with: sha256sum -c SHA256SUMS|"
    )
    for case in "${signing[@]}"; do
        IFS='|' read -r name change how status wanted signatures <<<"$case"
        (cd "$work/release" && eval "$change" >/dev/null 2>&1) || fail "$name: could not set up"
        before=$(snapshot)
        if out=$(cd "$work/release" && eval "RELEASE_PARTS=source $how" 2>&1); then
            [ "$status" = 0 ] || fail "$name: released: $out"
        else
            [ "$status" != 0 ] || fail "$name: $out"
            [ "$(snapshot)" = "$before" ] || fail "$name: dist/$version changed: $(snapshot)"
        fi
        # shellcheck disable=SC2254  # a pattern
        case "$out" in *$wanted*) ;; *) fail "$name: $out" ;; esac
        [ "$(cd "$dist" && find . -name '*.asc' -printf '%f\n' | LC_ALL=C sort | tr '\n' ' ')" = "${signatures:+$signatures }" ] ||
            fail "$name: signatures: $(ls "$dist")"
        (cd "$dist" && sha256sum --quiet --strict -c SHA256SUMS && ! grep -q '\.asc$' SHA256SUMS) ||
            fail "$name: SHA256SUMS: $(cat "$dist/SHA256SUMS")"
        [ "$status" = 0 ] || continue
        for signature in $signatures; do
            gpg --verify "$dist/$signature" "$dist/${signature%.asc}" 2>/dev/null || fail "$name: $signature does not verify"
        done
    done
    echo "signed: SHA256SUMS and the source archive (${#signing[@]} cases)"
else
    echo "not varied: signing a release (gpg and gpgconf, Debian package gnupg, are not installed)"
fi

# Two releases of other commits at once, into the same dist/ (each clone's
# dist a link to it), started together: one of them makes the release, the
# other refuses it, and dist/ holds what the one that succeeded printed.
mkdir "$work/shared-dist"
for run in one two; do
    clone "$work/$run"
    echo ".$run" >>"$work/$run/README.md"
    git -C "$work/$run" commit -qam "$run" && git -C "$work/$run" tag -f "v$version" >/dev/null
    echo /dist >>"$work/$run/.git/info/exclude"
    ln -s "$work/shared-dist" "$work/$run/dist"
done
(cd "$work/one" && RELEASE_PARTS=source scripts/release) >"$work/one.log" 2>&1 &
one=$!
(cd "$work/two" && RELEASE_PARTS=source scripts/release) >"$work/two.log" 2>&1 &
two=$!
status_one=0 status_two=0
wait "$one" || status_one=$?
wait "$two" || status_two=$?
case "$status_one $status_two" in
"0 1") winner=one ;;
"1 0") winner=two ;;
*) fail "two releases at once: statuses $status_one and $status_two: $(cat "$work/one.log" "$work/two.log")" ;;
esac
grep -qxF "$(cat "$work/shared-dist/$version/SHA256SUMS")" "$work/$winner.log" ||
    fail "two releases at once: dist/ holds another release than the one printed: $(cat "$work/$winner.log")"
echo "two releases at once: one made, one refused, and dist/ holds the one made"
