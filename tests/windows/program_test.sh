#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program as built, in the build tree beside its SDL2.dll.
# shellcheck source=scripts/lib/windows.sh
. "$(dirname "$0")/../../scripts/lib/windows.sh"
: "${QUILLIMORE_EXE:?}"

start_wine
check_program "$QUILLIMORE_EXE"
