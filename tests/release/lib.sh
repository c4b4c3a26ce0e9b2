# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# lib.sh: the commit that the release's tests make releases of.
#   commit_under_test SOURCE_DIR WORK
# Sets REPO and COMMIT. In a git checkout: the checkout, and HEAD with the
# work tree's changes to tracked files when there are some. In the source
# archive, which has no .git: a repository made in WORK of the archive's
# files (not its builds), committed once at the time its .source-date-epoch
# holds.
commit_under_test() {
    local source_dir=$1 work=$2 epoch
    if [ "$(git -C "$source_dir" rev-parse --show-toplevel 2>/dev/null)" = "$(cd "$source_dir" && pwd -P)" ]; then
        REPO=$source_dir
        COMMIT=$(git -C "$source_dir" stash create)
        [ -n "$COMMIT" ] || COMMIT=$(git -C "$source_dir" rev-parse HEAD)
        return 0
    fi
    epoch=$(cat "$source_dir/.source-date-epoch")
    REPO=$work/origin
    mkdir -p "$REPO"
    tar -C "$source_dir" --exclude=./build --exclude='./build-*' --exclude=./dist --exclude=./out \
        --exclude=./.source-date-epoch -cf - . | tar -C "$REPO" -xf -
    git -C "$REPO" init -q
    git -C "$REPO" add -A
    GIT_AUTHOR_DATE=@$epoch GIT_COMMITTER_DATE=@$epoch git -C "$REPO" -c user.name=Test \
        -c user.email=test@example.org commit -q -m "The source archive's files"
    COMMIT=$(git -C "$REPO" rev-parse HEAD)
}
