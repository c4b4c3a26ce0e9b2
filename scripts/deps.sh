# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# deps.sh: installs the Debian packages that are missing, with apt-get when
# root or through sudo; where neither can, names them and stops.
#   need_packages PACKAGE...
need_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local apt=()
    if [ "$(id -u)" -eq 0 ]; then
        apt=(env DEBIAN_FRONTEND=noninteractive)
    elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
        apt=(sudo env DEBIAN_FRONTEND=noninteractive)
    elif ! command -v apt-get >/dev/null 2>&1; then
        echo "These packages are needed but this is not a Debian-like system: ${missing[*]}" >&2
        echo "Install their equivalents, then run this again." >&2
        exit 1
    else
        echo "These Debian packages are needed: ${missing[*]}" >&2
        echo "Install them as root (apt-get install ${missing[*]}), then run this again." >&2
        exit 1
    fi
    echo "Installing ${missing[*]}" >&2
    "${apt[@]}" apt-get update -q >/dev/null
    "${apt[@]}" apt-get install -y -q -o DPkg::Lock::Timeout=600 "${missing[@]}" >/dev/null
}

# What building the program takes.
# shellcheck disable=SC2034  # read by the scripts that source this file
BUILD_PACKAGES=(cmake make g++ pkg-config libsdl2-dev)

# What the test suite takes on top.
# shellcheck disable=SC2034  # read by the scripts that source this file
TEST_PACKAGES=(libgtest-dev libbenchmark-dev libx11-dev xvfb xauth x11-utils xdotool imagemagick
    valgrind desktop-file-utils dpkg-dev clang-format clang-tidy cppcheck git libxtst-dev strace
    shellcheck lintian rpm rpm2cpio cpio rpmlint appstream appstream-compose man-db)
# The Wayland tests: Weston with XWayland, and libdecor's title bar.
TEST_PACKAGES+=(weston xwayland libdecor-0-plugin-1-cairo)

# What the Windows build (scripts/windows) takes on top: the MinGW-w64 cross
# compiler, dpkg-source for SDL2's source package, GoogleTest's source, Wine,
# NSIS, and unzip for the tests.
# shellcheck disable=SC2034  # read by the scripts that source this file
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64 dpkg-dev googletest wine64 wine nsis unzip)

# What the mutation tests (scripts/mutate) take on top of the test suite.
# shellcheck disable=SC2034  # read by the scripts that source this file
MUTATE_PACKAGES=(python3)
