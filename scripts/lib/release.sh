# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# release.sh: the commit that the release's tests make releases of.
#   commit_under_test SOURCE_DIR WORK
# Sets REPO and COMMIT. In a git checkout: the checkout, and HEAD with the
# work tree's changes to tracked files when there are some. In the source
# archive, which has no .git: a repository made in WORK of the archive's
# files (not its builds), committed once at the time its .source-date-epoch
# holds.
# shellcheck disable=SC2034  # REPO and COMMIT are read by the scripts that source this file
commit_under_test() {
    local source_dir=$1 work=$2 epoch
    if [ "$(git -C "$source_dir" rev-parse --show-toplevel 2>/dev/null)" = "$(cd "$source_dir" && pwd -P)" ]; then
        REPO=$source_dir
        # "git stash create" fails, saying nothing, where nothing has
        # changed but the files' times (after a cp -a or a chown, say):
        # it is asked only when git sees a change.
        if git -C "$source_dir" diff --quiet HEAD --; then
            COMMIT=$(git -C "$source_dir" rev-parse HEAD)
        else
            COMMIT=$(git -C "$source_dir" stash create)
        fi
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
