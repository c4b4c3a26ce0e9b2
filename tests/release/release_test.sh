#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/release refuses what is no release: a tree with changes, a commit
# without the version's tag, versions that disagree (and the build refuses
# the last too). Its source archive builds without .git, taking its date
# from .source-date-epoch, and every date and version the packages state
# comes from that date, project(VERSION) and NEWS.md.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
version=$(sed -n 's/^## //p' "$source_dir/NEWS.md" | head -n 1)
commit=$(git -C "$source_dir" stash create)
[ -n "$commit" ] || commit=$(git -C "$source_dir" rev-parse HEAD)

# A clone at the commit under test, tagged v<version>, with git able to commit.
clone() {  # DIR
    git clone -q --no-hardlinks --no-checkout "$source_dir" "$1"
    git -C "$1" checkout -q --detach "$commit"
    git -C "$1" tag "v$version"
    git -C "$1" config user.name Test
    git -C "$1" config user.email test@example.org
}

# Each case: a name, what is done to a fresh clone, what the refusal says.
cases=(
    "changed file|echo >>README.md|the tree has changes"
    "untracked file|touch notes.txt|the tree has changes"
    "no tag|git tag -d v$version|not tagged v$version"
    "another version's tag|git tag -d v$version && git tag v9.9.9|not tagged v$version (its tags: v9.9.9"
    "NEWS.md behind|sed -i 's/^## $version\$/## 0.0.1/' NEWS.md && git commit -qam news && git tag -f v$version|NEWS.md's top entry is \"0.0.1\""
    "project() ahead|sed -i 's/^  VERSION $version\$/  VERSION 9.0.0/' CMakeLists.txt && git commit -qam version && git tag v9.0.0|CMakeLists.txt says 9.0.0"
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
    IFS='|' read -r name change wanted <<<"$case"
    n=$((n + 1))
    dir=$work/case$n
    clone "$dir"
    (cd "$dir" && eval "$change" >/dev/null 2>&1) || fail "$name: could not set up"
    if out=$(cd "$dir" && RELEASE_PARTS=source scripts/release 2>&1); then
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

# The source archive, built as a user would, with no .git and no
# SOURCE_DATE_EPOCH: the dates are the commit's, from .source-date-epoch.
clone "$work/release"
(cd "$work/release" && RELEASE_PARTS=source scripts/release >/dev/null)
archive=$work/release/dist/$version/quillimore-$version.tar.gz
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
echo "source archive: builds without .git, dated $day"
