#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# wine.sh: runs a Windows program under Wine in a fresh prefix of its own,
# removed afterwards; the status is the program's. CTest runs the Windows
# unit tests through it.
#   wine.sh PROGRAM [ARG ...]
set -euo pipefail
work=$(mktemp -d)
# shellcheck source=tests/windows/wine_env.sh
. "$(dirname "$0")/wine_env.sh"
wine_env "$work"
wine=$WINE
trap 'wine_stop; rm -rf "$work"' EXIT
"$wine" wineboot -i >/dev/null 2>&1
status=0
"$wine" "$@" || status=$?
exit "$status"
