# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# errexit.sh: a test that set -e ends at a command outside its own checks
# (a tool that failed without a word, say) names that command as it ends:
# its file, line and status. In a pipeline, bash gives only the last part as
# the command, so the failing part is named from the line itself, with the
# status of each part ("cat /nonexistent (status 1), in cat /nonexistent |
# wc -l >/dev/null (statuses 1 0)"), or, where the line cannot be split
# into as many parts, the whole pipeline by its last part and its statuses.
# Sourced by the tests' libraries, after set -e.
set -E

# errexit_parts LINE: the parts of the pipeline on LINE, one a line: split
# at each | outside quotes and $(...) (not ||); a ; & { } ( or ) before the
# first | starts the pipeline afresh, one after it ends it, as does a #.
errexit_parts() {
    local line=$1 part="" quote="" depth=0 piped="" c i
    local -a parts=()
    for ((i = 0; i < ${#line}; i++)); do
        c=${line:i:1}
        if [ -n "$quote" ]; then
            [ "$c" != "$quote" ] || quote=""
        elif [ "$c" = "'" ] || [ "$c" = '"' ]; then
            quote=$c
        elif [ "$c" = "$" ] && [ "${line:i+1:1}" = "(" ]; then
            depth=$((depth + 1))
            part+="\$("
            i=$((i + 1))
            continue
        elif [ "$depth" -gt 0 ]; then
            [ "$c" != ")" ] || depth=$((depth - 1))
        elif [ "$c" = "|" ] && [ "${line:i+1:1}" != "|" ] && [ "${line:i-1:1}" != "|" ]; then
            parts+=("$part")
            part=""
            piped=1
            [ "${line:i+1:1}" != "&" ] || i=$((i + 1))
            continue
        elif [[ "$c" == [\;\&\{\}\(\)] || ( "$c" == "#" && ( -z "$part" || "${line:i-1:1}" == [[:space:]] ) ) ]]; then
            [ -z "$piped" ] || break
            part=""
            continue
        fi
        part+=$c
    done
    parts+=("$part")
    printf '%s\n' "${parts[@]}"
}

# errexit_report STATUS PIPESTATUS LINENO COMMAND FILE: the FAIL line.
errexit_report() {
    local status=$1 line=$3 command=$4 file=${5##*/} text="" failed="" i
    local -a statuses parts=()
    read -r -a statuses <<<"$2"
    if [ "${#statuses[@]}" -le 1 ]; then
        echo "FAIL: $file line $line: $command (status $status)" >&2
        return 0
    fi
    [ ! -r "$5" ] || text=$(sed -n "${line}p" "$5" 2>/dev/null) || text=""
    while IFS= read -r i; do
        i=${i#"${i%%[![:space:]]*}"}
        parts+=("${i%"${i##*[![:space:]]}"}")
    done < <(errexit_parts "$text")
    if [ "${#parts[@]}" -ne "${#statuses[@]}" ]; then
        echo "FAIL: $file line $line: the pipeline ending in $command (statuses ${statuses[*]})" >&2
        return 0
    fi
    for i in "${!statuses[@]}"; do
        [ "${statuses[i]}" -eq 0 ] || failed+="${failed:+ and }${parts[i]} (status ${statuses[i]})"
    done
    text=${parts[0]}
    for i in "${parts[@]:1}"; do
        text+=" | $i"
    done
    echo "FAIL: $file line $line: $failed, in $text (statuses ${statuses[*]})" >&2
}

# The line is taken first: LINENO counts on through the trap's own lines.
# shellcheck disable=SC2154  # set in the trap itself
trap 'errexit_line=$LINENO errexit_status=$? errexit_pipe="${PIPESTATUS[*]}"; [[ $- != *e* ]] ||
    errexit_report "$errexit_status" "$errexit_pipe" "$errexit_line" "$BASH_COMMAND" "${BASH_SOURCE[0]}"' ERR
