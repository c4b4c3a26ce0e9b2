# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# errexit.sh: a test that set -e ends at a command outside its own checks
# (a tool that failed without a word, say) names that command as it ends:
# its file, line and status. Sourced by the tests' libraries, after set -e.
set -E
# shellcheck disable=SC2154  # set in the trap itself
trap 'errexit_status=$?; [[ $- != *e* ]] ||
    echo "FAIL: ${BASH_SOURCE[0]##*/} line $LINENO: $BASH_COMMAND (status $errexit_status)" >&2' ERR
