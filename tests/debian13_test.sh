#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What scripts/debian13 promises however it ends, shown with a stand-in for
# the stages (QUILLIMORE_DEBIAN13_STANDIN) in a small root of no list's
# packages, made in a cache of its own whose path holds a space and
# non-ASCII letters, as is TMPDIR's:
#   - killed with SIGKILL while it makes the root, and again while the
#     stand-in runs (with a process that left its group): a second later no
#     process of it runs and nothing of it is mounted; the next run removes
#     what the dead one left, with a line, and passes;
#   - two runs at once both pass;
#   - a run that waits for another's lock says whom it waits for, and
#     SIGTERM ends the wait at once;
#   - --release (a stand-in for scripts/release, which refuses an earlier
#     release's different file) sees the earlier dist/debian13/VERSION, and
#     its refusal leaves it as it was; --replace reaches it.
# The stage runs from a clone of the work tree with its scripts, whose
# dist/ it writes.
# As an ordinary user it needs what the stage needs (user namespaces,
# subordinate ids); without them it is skipped with the stage's line.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
cd "$source_dir"
# shellcheck source=scripts/lib/cache.sh
. scripts/lib/cache.sh
# shellcheck source=scripts/lib/root.sh
. scripts/lib/root.sh
# shellcheck source=scripts/lib/signals.sh
. scripts/lib/signals.sh
fail() { echo "FAIL: $*" >&2; exit 1; }
if grep -qx 'VERSION_ID="13"' /etc/os-release 2>/dev/null; then
    echo "debian13_test: skipped: this system is Debian 13, where the stage does not run"
    exit 0
fi
for tool in mmdebstrap bwrap wget; do
    command -v "$tool" >/dev/null || { echo "debian13_test: skipped: $tool is missing (scripts/lib/deps.sh's DEBIAN13_PACKAGES)"; exit 0; }
done
ROOT_LOG_PREFIX="debian13_test: skipped" root_missing 2>&1 || exit 0

work=$(mktemp -d)
pids=()
finish() {
    local pid
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    root_remove "$work" >/dev/null 2>&1 || rm -rf "$work"
}
trap finish EXIT
export XDG_CACHE_HOME="$work/ca ché" TMPDIR="$work/t mp"
mkdir -p "$XDG_CACHE_HOME" "$TMPDIR"
clone="$work/cl öne"
git clone -q "$source_dir" "$clone"
cp -r scripts/. "$clone/scripts/"
git -C "$clone" -c user.name=test -c user.email=test@invalid commit -qam "the work tree's scripts" >/dev/null 2>&1 || true
cache=$XDG_CACHE_HOME/quillimore
marker=quillimore-standin-$$

# The processes whose command line holds TEXT, one a line ("PID COMMAND").
processes_with() {
    local proc line words
    for proc in /proc/[0-9]*; do
        { mapfile -d '' -t words <"$proc/cmdline"; } 2>/dev/null || continue
        line=${words[*]}
        case $line in *"$1"*) printf '%s %s\n' "${proc#/proc/}" "${line:0:120}" ;; esac
    done
}
# Fails if a process of the stage runs or a mount of it is left.
nothing_left() {  # WHEN
    local left
    left=$(processes_with "$cache"; processes_with "$marker")
    [ -z "$left" ] || fail "$1: processes of the stage still run a second later:
$left"
    # The mount table writes a space as \040.
    local escaped=${cache// /\\040}
    if grep -qF "$escaped" /proc/self/mountinfo; then
        fail "$1: mounts are left: $(grep -F "$escaped" /proc/self/mountinfo)"
    fi
}
# Starts the stage with the stand-in COMMAND, its output in LOG. Sets pid.
start() {  # LOG COMMAND [OPTION...]
    # The log there before the stage opens it, for await's first look.
    : >"$1"
    QUILLIMORE_DEBIAN13_STANDIN=$2 "$clone/scripts/debian13" "${@:3}" >"$1" 2>&1 &
    pid=$!
    pids+=("$pid")
}
# Waits up to SECONDS for TEXT in LOG.
await() {  # LOG TEXT SECONDS
    local i
    for ((i = 0; i < $3 * 10; i++)); do
        ! grep -qF "$2" "$1" || return 0
        kill -0 "$pid" 2>/dev/null || fail "the stage ended before \"$2\": $(cat "$1")"
        sleep 0.1
    done
    fail "no \"$2\" within $3 s: $(cat "$1")"
}
# Kills the stage with SIGKILL, then checks a second later.
kill_at() {  # WHEN
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
    sleep 1
    nothing_left "$1"
    echo "killed $1: nothing left running or mounted"
}
standin="echo standin ready; (setsid bash -c 'exec -a $marker-escaped sleep 600' &); exec -a $marker sleep 600"

# Killed while mmdebstrap makes the root, a few seconds in.
start "$work/make.log" "$standin"
await "$work/make.log" "making the root" 60
for ((i = 0; i < 100; i++)); do
    ! processes_with "$cache" | grep -q '^[0-9]* /usr/bin/perl /usr/bin/mmdebstrap' || break
    sleep 0.1
done
sleep 2
kill_at "while making the root"
[ -n "$(find "$cache" -maxdepth 1 -name 'debian13-standin-*.new')" ] ||
    fail "the killed run left no half-made root, so the next run's removing it is not shown"

# Killed in the stand-in, which has a process outside its group.
start "$work/suite.log" "$standin"
await "$work/suite.log" "standin ready" 300
grep -q "removing .*debian13-standin-.*\.new, a root half made by a run that was killed" "$work/suite.log" ||
    fail "the half-made root was not removed with a line: $(cat "$work/suite.log")"
kill_at "in the stand-in"

# Two runs at once; the dead run's copy removed by one of them, with a line.
start "$work/first.log" "echo standin ran"
first=$pid
start "$work/second.log" "echo standin ran"
wait "$first" || fail "the first of two runs at once failed: $(cat "$work/first.log")"
wait "$pid" || fail "the second of two runs at once failed: $(cat "$work/second.log")"
cat "$work/first.log" "$work/second.log" | grep -q "removing .*debian13-run\..*, left by a run that was killed" ||
    fail "the killed run's copy was not removed with a line: $(cat "$work/first.log" "$work/second.log")"
[ -z "$(find "$cache" -maxdepth 1 -name 'debian13-run.*')" ] || fail "a run's copy is left: $(ls "$cache")"
echo "two runs at once: both passed, the dead run's copy removed"

# A wait for the root's lock, held here, names its holder; SIGTERM ends it.
lock=$(find "$cache" -maxdepth 1 -name 'debian13-standin-*.lock' | head -n 1)
[ -n "$lock" ] || fail "no lock of the root in $cache"
exec 3>>"$lock"
flock 3
echo "pid $$, debian13_test, holding it" >"$lock"
start "$work/wait.log" "echo standin ran"
await "$work/wait.log" "waiting for another run that holds $lock (pid $$, debian13_test, holding it)" 30
ends_at_sigterm "$pid" "a run waiting for a lock" "$work/wait.log"
flock -u 3
exec 3>&-
nothing_left "after SIGTERM while waiting"
echo "a wait for a lock: named its holder, ended at once by SIGTERM"

# --release: each case a name, the options, the stand-in's verdict on an
# earlier file, the status, and what dist/debian13/VERSION/a.txt then holds.
version=$(sed -n '/^project(/,/)/s/.*VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt | head -n 1)
release_cases=(
    "the first release||write|0|one"
    "an earlier release with another file of that name||refuse|1|one"
    "the same with --replace|--replace|replace|0|two"
)
for entry in "${release_cases[@]}"; do
    IFS='|' read -r name options verdict expected holds <<<"$entry"
    content=one
    [ "$verdict" != replace ] || content=two
    # shellcheck disable=SC2016  # expanded in the root
    standin='set -e
        earlier=""; [ ! -e "dist/'"$version"'/a.txt" ] || earlier=1
        case '"$verdict"' in
        write) [ -z "$earlier" ] || { echo "an earlier release where none was" >&2; exit 3; } ;;
        refuse) [ -n "$earlier" ] || { echo "the earlier release is not in the root" >&2; exit 3; }
            echo "release: a.txt is another file than the one made now" >&2; exit 1 ;;
        replace) [ "${1:-}" = --replace ] || { echo "no --replace given" >&2; exit 3; } ;;
        esac
        mkdir -p "dist/'"$version"'" && echo '"$content"' >"dist/'"$version"'/a.txt"
        (cd "dist/'"$version"'" && sha256sum a.txt >SHA256SUMS)'
    # shellcheck disable=SC2086  # no options, or one
    start "$work/release.log" "$standin" --release $options
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq "$expected" ] || fail "--release, $name: status $status, not $expected: $(cat "$work/release.log")"
    got=$(cat "$clone/dist/debian13/$version/a.txt" 2>/dev/null || echo "(none)")
    [ "$got" = "$holds" ] || fail "--release, $name: dist/debian13/$version/a.txt holds $got, not $holds: $(cat "$work/release.log")"
    left=$(find "$clone/dist/debian13" -mindepth 1 -maxdepth 1 -name ".$version.*")
    [ -z "$left" ] || fail "--release, $name: left $left"
    echo "--release, $name: status $status, a.txt holds $got"
done
echo "debian13_test: passed"
