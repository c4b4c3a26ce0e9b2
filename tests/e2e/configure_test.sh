#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configure with and without GoogleTest: a plain configure (BUILD_TESTING not
# given, as Debian's debhelper runs it when the tests are not wanted) that
# finds no GoogleTest turns the tests off with one line and builds the
# program; asked for the tests (-DBUILD_TESTING=ON, or a preset that has
# them), it stops at the missing package; with GoogleTest the tests are on,
# the tooling's (label tooling, the scripts.* tests) among them unless
# -DQUILLIMORE_TOOLING_TESTS=OFF, as a distribution's build leaves them out.
# GoogleTest is hidden as CMake hides a package it is told not to find.
# Without X11's test libraries (libX11's headers, or XTest's), the tests are
# on all the same: a line names each helper that is not built and its
# package, the rest builds, and the end-to-end tests that run the helper
# are skipped, naming the package. X11 is hidden likewise, XTest by giving
# its paths empty.
set -euo pipefail
: "${SOURCE_DIR:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=scripts/lib/private_dirs.sh
. "$SOURCE_DIR/scripts/lib/private_dirs.sh"
private_dirs "$work"
# shellcheck source=scripts/lib/needs.sh
. "$SOURCE_DIR/scripts/lib/needs.sh"
needs cmake:cmake /usr/include/gtest/gtest.h:libgtest-dev
fail() { echo "FAIL: $*" >&2; exit 1; }

off_line="-- Tests off: GoogleTest not found (Debian package libgtest-dev); -DBUILD_TESTING=ON asks for them"
hidden=-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
# Each case: a name; configure's arguments; ok or stops; BUILD_TESTING in
# the cache afterwards (for a configure that went on); the tests labelled
# tooling, where the tests are on.
tooling="scripts.actionlint scripts.sdl_source scripts.commands scripts.web scripts.errexit scripts.root scripts.lock_wait.runtimes scripts.lock_wait.windows scripts.lock_wait.cross scripts.command_lists scripts.needs"
cases=(
    "no GoogleTest, a plain configure|$hidden|ok|OFF|"
    "no GoogleTest, the tests asked for|$hidden -DBUILD_TESTING=ON|stops||"
    "no GoogleTest, the dev preset|--preset dev $hidden|stops||"
    "GoogleTest, a plain configure||ok|ON|$tooling"
    "GoogleTest, the tooling's tests left out|-DQUILLIMORE_TOOLING_TESTS=OFF|ok|ON|"
)
n=0
for case in "${cases[@]}"; do
    IFS='|' read -r name arguments outcome testing wanted <<<"$case"
    n=$((n + 1))
    build=$work/build$n
    status=0
    # shellcheck disable=SC2086  # the case's arguments, one a word
    cmake -S "$SOURCE_DIR" -B "$build" $arguments >"$work/configure$n.log" 2>&1 || status=$?
    log=$(cat "$work/configure$n.log")
    lines=$(grep -c 'Tests off' <<<"$log" || true)
    if [ "$outcome" = stops ]; then
        [ "$status" -ne 0 ] || fail "$name: configure went on: $log"
        grep -q 'GTest' <<<"$log" || fail "$name: the error does not name GoogleTest: $log"
        [ "$lines" = 0 ] || fail "$name: the tests turned off instead: $log"
        echo "$name: configure stopped, naming GTest"
        continue
    fi
    [ "$status" -eq 0 ] || fail "$name: configure failed: $log"
    grep -qx "BUILD_TESTING:BOOL=$testing" "$build/CMakeCache.txt" ||
        fail "$name: $(grep '^BUILD_TESTING' "$build/CMakeCache.txt"), not $testing"
    if [ "$testing" = ON ]; then
        [ "$lines" = 0 ] || fail "$name: $log"
        listed=$(ctest --test-dir "$build" -N -L tooling | sed -n 's/^ *Test *#[0-9]*: //p' | tr '\n' ' ')
        [ "$listed" = "${wanted:+$wanted }" ] || fail "$name: the tests labelled tooling are \"$listed\", not \"$wanted\""
        scripts=$(ctest --test-dir "$build" -N -R '^scripts\.' | sed -n 's/^ *Test *#[0-9]*: //p' | tr '\n' ' ')
        [ "$scripts" = "$listed" ] || fail "$name: scripts.* tests \"$scripts\", labelled tooling \"$listed\""
        echo "$name: the tests on, ${wanted:-none} labelled tooling"
        continue
    fi
    if [ "$lines" != 1 ] || ! grep -qxF -- "$off_line" <<<"$log"; then
        fail "$name: not the one line \"$off_line\": $log"
    fi
    cmake --build "$build" -j 2 >"$work/build$n.log" 2>&1 || fail "$name: the build failed: $(tail -n 30 "$work/build$n.log")"
    [ -x "$build/quillimore" ] || fail "$name: no program built"
    echo "$name: one line, the tests off, the program built"
done

# Each case: a name; configure's arguments; the helpers not built; the
# helper that is, if any; a test that runs a missing one, and what its skip
# line names.
x11_cases=(
    "no XTest|-DX11_Xtst_LIB= -DX11_Xtst_INCLUDE_PATH=|flood_input|close_window|e2e.flood|flood_input (Debian package libxtst-dev)"
    "no X11|-DCMAKE_DISABLE_FIND_PACKAGE_X11=ON|close_window flood_input||e2e.close|close_window (Debian package libx11-dev)"
)
declare -A helper_package=([close_window]=libx11-dev [flood_input]=libxtst-dev)
for case in "${x11_cases[@]}"; do
    IFS='|' read -r name arguments missing built skipped wanted <<<"$case"
    n=$((n + 1))
    build=$work/build$n
    # shellcheck disable=SC2086  # the case's arguments, one a word
    cmake -S "$SOURCE_DIR" -B "$build" -DBUILD_TESTING=ON $arguments >"$work/configure$n.log" 2>&1 ||
        fail "$name: configure failed: $(cat "$work/configure$n.log")"
    log=$(cat "$work/configure$n.log")
    for helper in $missing; do
        grep -q "^-- Test helper $helper not built: .* (Debian package ${helper_package[$helper]}); the tests that run it are skipped\$" <<<"$log" ||
            fail "$name: no line for $helper: $log"
    done
    # What the tests' scripts run as they start, and the helper that can
    # still be built.
    cmake --build "$build" -j 2 --target ant_colours sdl_runtime ${built:+"$built"} >"$work/build$n.log" 2>&1 ||
        fail "$name: the build failed: $(tail -n 30 "$work/build$n.log")"
    for helper in $missing; do
        [ ! -e "$build/tests/$helper" ] || fail "$name: $helper was built"
    done
    [ -z "$built" ] || [ -x "$build/tests/$built" ] || fail "$name: $built was not built"
    out=$(env -u QUILLIMORE_NO_SKIP ctest --test-dir "$build" -R "^${skipped//./\\.}\$" 2>&1) ||
        fail "$name: $skipped failed: $out"
    grep -q "$skipped .*Skipped" <<<"$out" || fail "$name: $skipped was not skipped: $out"
    # It may name more, where this machine lacks more.
    grep '^SKIP: missing ' "$build/Testing/Temporary/LastTest.log" | grep -qF "$build/tests/$wanted" ||
        fail "$name: $skipped's line does not name $wanted: $(grep -m 3 SKIP "$build/Testing/Temporary/LastTest.log")"
    echo "$name: the tests on, a line for $missing, $skipped skipped, naming $wanted"
done
