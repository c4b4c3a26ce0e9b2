#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Each command's lists bring every program it runs, so that it works run
# alone on a fresh machine: for each command in scripts/, the programs it
# runs (read from shfmt's syntax tree of the script and of the files it
# sources, through the functions it calls: tests/scripts/programs.jq), each
# mapped to the Debian package that holds it here (dpkg -S), against what
# installing the lists it asks for (its own need_lists, run in a copy of the
# scripts where it stops there) brings into a minimal root: apt's answer,
# without recommends, from an empty package state, to those lists and the
# packages a minimal root holds (priority required, essential, apt).
# Unseen: what is run by a name held in a variable, or inside a string
# (bash -c, a trap, a root's hooks); packages from this machine's release.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=scripts/lib/needs.sh
. "$source_dir/scripts/lib/needs.sh"
needs shfmt:shfmt jq:jq apt-get:apt dpkg-query:dpkg
# What a list brings is read from apt's package lists, which apt-get update
# brings; the lines of a list index are named *_Packages (or .lz4 and the like).
need_path '/var/lib/apt/lists/*_Packages*' ||
    cannot_run "apt's package lists, /var/lib/apt/lists/*_Packages (apt-get update brings them)|apt"
# QUILLIMORE_COMMANDS_SOURCE checks another clone's scripts with this test.
scripts_dir=${QUILLIMORE_COMMANDS_SOURCE:-$source_dir}

# The arguments each command is asked its lists with: its widest use (with
# --test, what its tests run too). A command not named here is run bare.
declare -A arguments=([web]=--test [windows]=--test [cross]=--test [debian13]=--all)

# The commands: scripts/'s executable files (the *.sh files are sourced).
commands=()
for file in "$scripts_dir"/scripts/*; do
    [ -f "$file" ] && [ -x "$file" ] && [[ $file != *.sh ]] && commands+=("${file##*/}")
done
[ ${#commands[@]} -gt 5 ] || fail "found only ${#commands[@]} commands in $scripts_dir/scripts"

# The lists each asks for: run in a copy whose need_packages writes what it
# was given and ends the command there.
mkdir "$work/copy"
cp -R "$scripts_dir/scripts" "$scripts_dir/tests" "$work/copy/"
cat >>"$work/copy/scripts/lib/deps.sh" <<'EOF'
need_packages() { printf '%s\n' "$@" >"$QUILLIMORE_ASKED"; exit 0; }
EOF
declare -A asked=()
idle=()
for command in "${commands[@]}"; do
    # A command that asks for no list is not run: it would do its work.
    grep -Eq '^[^#]*\<need_(lists|packages)\>' "$scripts_dir/scripts/$command" || { asked[$command]=""; continue; }
    out=$work/asked-$command
    status=0
    words=()
    [ -z "${arguments[$command]:-}" ] || words=("${arguments[$command]}")
    (cd "$work" && QUILLIMORE_ASKED=$out timeout 20 "$work/copy/scripts/$command" "${words[@]}" \
        </dev/null >"$work/run-$command" 2>&1) || status=$?
    # A command with nothing to do on this system says so and ends before
    # its lists (scripts/debian13 on Debian 13): it runs nothing here.
    if [ "$status" -eq 0 ] && [ ! -f "$out" ] && grep -q "^$command: skipped: this system is " "$work/run-$command"; then
        echo "scripts/$command: not checked, it runs nothing here: $(grep -m 1 ": skipped: " "$work/run-$command")"
        idle+=("$command")
        continue
    fi
    if [ "$status" -ne 0 ] || [ ! -f "$out" ]; then
        fail "scripts/$command ${words[*]}: did not reach its need_lists (status $status): $(tail -n 3 "$work/run-$command")"
    fi
    asked[$command]=$(sort -u "$out" | tr '\n' ' ')
done
for command in ${idle[@]+"${idle[@]}"}; do
    for i in "${!commands[@]}"; do
        [ "${commands[$i]}" != "$command" ] || unset 'commands[i]'
    done
done
commands=("${commands[@]}")

# Every file the commands source, parsed once, in one table: FILE, then
# the parser's line (def, call, maybe, or source with the path made relative
# to the clone, or "-" for a file of the system's such as /etc/os-release).
# The commands cd to the clone's top; ?PATH is the literal end of a path
# with variables.
resolve_source() {  # FILE PATH
    local path=${2#\?} candidate
    [[ $2 != /* ]] || { echo -; return; }
    path=${path#/}
    # "$(dirname "$0")/../x.sh" is beside the file; "$dir/tests/x.sh" from
    # the clone's top.
    for candidate in "$path" "$(dirname "$1")/$path" "$(sed -E 's,^(\.\./)+,,' <<<"$path")"; do
        [ -f "$scripts_dir/$candidate" ] &&
            { realpath -m --relative-to="$scripts_dir" "$scripts_dir/$candidate"; return; }
    done
    fail "$1 sources $2, which is not in the clone"
}
queue=()
for command in "${commands[@]}"; do queue+=("scripts/$command"); done
declare -A parsed=()
: >"$work/table"
while [ ${#queue[@]} -gt 0 ]; do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    [ -z "${parsed[$file]:-}" ] || continue
    parsed[$file]=1
    shfmt --tojson <"$scripts_dir/$file" | jq -r -f "$source_dir/tests/scripts/programs.jq" >"$work/parsed" ||
        fail "cannot parse $file"
    while IFS=$'\t' read -r kind where what; do
        if [ "$kind" = source ]; then
            what=$(resolve_source "$file" "$what")
            [ "$what" = - ] || queue+=("$what")
        elif [ "$kind" = call ] && [[ $what == */* ]]; then
            # A command of scripts/ run by another asks for its own lists;
            # another script of the clone's is part of what runs it.
            what=${what#./}
            if [ -x "$scripts_dir/$what" ] && [[ " ${commands[*]} " == *" ${what#scripts/} "* ]] &&
                [ "$what" = "scripts/${what#scripts/}" ]; then
                kind="command"
            elif [ -f "$scripts_dir/$what" ] && head -n 1 "$scripts_dir/$what" | grep -Eq '^#!.*\<(ba)?sh\>'; then
                kind=run
                queue+=("$what")
            fi
        fi
        printf '%s\t%s\t%s\t%s\n' "$file" "$kind" "$where" "$what"
    done <"$work/parsed" >>"$work/table"
done

# The programs a command runs, with where it runs each first: from its top
# level, through the functions it calls (those of every file it sources,
# found by name) and the files sourced from what is reached, the names that
# are neither functions nor builtins ("maybe" names only where a program of
# that name is installed here, as a word after a prefix may be an argument).
{ compgen -b; compgen -k; } >"$work/builtins"
programs_of() {  # COMMAND; prints "PROGRAM WHERE" lines
    awk -F'\t' -v start="scripts/$1" '
        FILENAME != ARGV[ARGC - 1] { builtin[$0] = 1; next }
        $2 == "def" { defs[$1] = defs[$1] SUBSEP $3; next }
        $2 == "source" && $4 != "-" { sources[$1] = sources[$1] SUBSEP $4 }
        {
            # Each line under its node: a file'"'"'s top level or a function.
            node = $3 == "-" ? "top:" $1 : $3
            n = ++count[node]
            kind[node, n] = $2; name[node, n] = $4; file[node, n] = $1
        }
        # The files: FILE and every file sourced from those, and the
        # functions they define.
        function add_files(file,   q, i, j, m, list) {
            if (file in files) return
            files[file] = 1; queue[q = 1] = file
            for (i = 1; i <= q; i++) {
                m = split(sources[queue[i]], list, SUBSEP)
                for (j = 2; j <= m; j++) if (!(list[j] in files)) { files[list[j]] = 1; queue[++q] = list[j] }
                m = split(defs[queue[i]], list, SUBSEP)
                for (j = 2; j <= m; j++) function_[list[j]] = 1
            }
        }
        function where_(node, f) { return node ~ /^top:/ ? f : f ", " node "()" }
        END {
            add_files(start)
            # What is reached from the top level of the command.
            reached["top:" start] = 1; todo[1] = "top:" start; t = 1
            for (i = 1; i <= t; i++) {
                node = todo[i]
                for (n = 1; n <= count[node]; n++) {
                    f = file[node, n]
                    # A function of the same name in a file not sourced
                    # here is not this one.
                    if (node !~ /^top:/ && !(f in files)) continue
                    k = kind[node, n]; word = name[node, n]; next_node = ""
                    if (k == "source") next_node = "top:" word
                    else if (k == "run") { next_node = "top:" word; add_files(word) }
                    else if (k == "command") print k, word, where_(node, f)
                    else if (word in function_) next_node = word
                    else if (!(word in builtin) && word !~ /\// && !((k, word) in seen)) {
                        seen[k, word] = 1
                        print k, word, where_(node, f)
                    }
                    if (next_node != "" && !(next_node in reached)) { reached[next_node] = 1; todo[++t] = next_node }
                }
            }
        }' "$work/builtins" "$work/table"
}

# KIND PROGRAM WHERE lines, each command's in its file.
mkdir "$work/runs"
for command in "${commands[@]}"; do
    programs_of "$command" >"$work/runs/$command"
done
mapfile -t all_programs < <(cat "$work/runs/"* | awk '$1 != "command" { print $2 }' | LC_ALL=C sort -u)

# Each program's packages here: the owners of its file in the usual folders,
# and for an alternative, of every file it may point to.
paths=()
for program in "${all_programs[@]}"; do
    for folder in /usr/bin /bin /usr/sbin /sbin; do
        path=$folder/$program
        [ -e "$path" ] || continue
        paths+=("$path")
        link=$(readlink "$path" || true)
        case $link in
        /etc/alternatives/*)
            # What it points to here, and what it may point to elsewhere
            # (listed where it is an alternative of its own, not another's
            # follower, as wineserver is wine's).
            paths+=("$program=$(readlink "$link" || true)")
            while read -r target; do paths+=("$program=$target"); done \
                < <(update-alternatives --list "${link##*/}" 2>/dev/null || true) ;;
        esac
    done
done
declare -A owners=()
if [ ${#paths[@]} -gt 0 ]; then
    declare -A program_of=()
    queries=()
    for path in "${paths[@]}"; do
        if [[ $path == *=* ]]; then program_of[${path#*=}]=${path%%=*}; queries+=("${path#*=}")
        else program_of[$path]=${path##*/}; queries+=("$path")
        fi
    done
    while IFS= read -r line; do
        # "PACKAGE[:ARCH][, PACKAGE...]: PATH"; diversions are not owners.
        [[ $line == diversion* ]] && continue
        path=${line##*: }
        program=${program_of[$path]:-}
        [ -n "$program" ] || continue
        read -ra packages <<<"$(sed 's/: [^:]*$//; s/,/ /g; s/:[a-z0-9]*//g' <<<"$line")"
        for package in "${packages[@]}"; do owners[$program]+=" $package"; done
    done < <(LC_ALL=C dpkg -S "${queries[@]}" 2>/dev/null || true)
fi
# Those that stand for a command that may come from elsewhere.
for package in "${!PACKAGE_COMMAND[@]}"; do
    [ -n "${owners[${PACKAGE_COMMAND[$package]}]:-}" ] || owners[${PACKAGE_COMMAND[$package]}]=" $package"
done

# What a minimal root holds, and what each set of lists brings to it.
: >"$work/status"
apt_options=(-o Dir::State::status="$work/status" -o Dir::State::extended_states="$work/extended"
    -o Dir::Cache::pkgcache="$work/pkgcache" -o Dir::Cache::srcpkgcache="$work/srcpkgcache"
    -o APT::Install-Recommends=false -o Debug::NoLocking=true)
mapfile -t minimal < <(apt-cache "${apt_options[@]}" dumpavail |
    awk '/^Package:/ { name = $2 } /^(Priority: required|Essential: yes)$/ { print name }' | LC_ALL=C sort -u)
minimal+=(apt)
[ ${#minimal[@]} -gt 1 ] || fail "apt's package lists name no required or essential package: run apt-get update"
brings() {  # PACKAGE...; prints what installing them into a minimal root leaves there
    local error
    error=$(mktemp -p "$work")
    LC_ALL=C apt-get "${apt_options[@]}" -s -q install "${minimal[@]}" "$@" 2>"$error" |
        awk '$1 == "Inst" { print $2 }' || true
    ! grep -q '^E:' "$error" || { echo "apt-get -s install $*: $(cat "$error")" >&2; return 1; }
}
# A command that runs another of scripts/ has that one's lists too.
declare -A lists=()
for command in "${commands[@]}"; do
    lists[$command]=${asked[$command]}
    declare -A done_=([$command]=1)
    queue=("$command")
    while [ ${#queue[@]} -gt 0 ]; do
        while read -r kind other _; do
            [ "$kind" = command ] || continue
            [ -z "${done_[${other#scripts/}]:-}" ] || continue
            done_[${other#scripts/}]=1
            lists[$command]+=${asked[${other#scripts/}]}
            queue+=("${other#scripts/}")
        done <"$work/runs/${queue[0]}"
        queue=("${queue[@]:1}")
    done
    unset done_
done

brings >/dev/null  # apt's caches, made once
mkdir "$work/brings"
for command in "${commands[@]}"; do
    # shellcheck disable=SC2086  # one package a word
    brings ${lists[$command]} >"$work/brings/$command" &
done
for command in "${commands[@]}"; do wait -n || fail "apt could not say what a command's lists bring"; done

# Programs that a command may run without its lists bringing them, each
# where it runs it ("PROGRAM|FILE, FUNCTION()"), and why.
declare -A optional=(
    ["sudo|scripts/lib/deps.sh, need_packages()"]="run only where it is installed, for a user who is not root"
    ["gpg|scripts/release"]="signing only, with a key the signer's gpg holds; without gpg it says so"
    ["file|scripts/lib/root.sh, root_emulation()"]="a root of another architecture only; scripts/debian13 makes the machine's"
)

failures=0
for command in "${commands[@]}"; do
    declare -A brought=()
    while read -r package; do brought[$package]=1; done <"$work/brings/$command"
    while read -r kind program where; do
        [ "$kind" != command ] || continue
        [ -z "${optional[$program|$where]:-}" ] || continue
        # A word after a prefix is a program only where one of that name is.
        [ "$kind" = call ] || [ -n "${owners[$program]:-}" ] || command -v "$program" >/dev/null || continue
        found=
        for package in ${owners[$program]:-}; do
            [ -z "${brought[$package]:-}" ] || { found=1; break; }
        done
        [ -z "$found" ] || continue
        if [ -z "${owners[$program]:-}" ]; then
            echo "FAIL: scripts/$command runs $program ($where), which no Debian package installed here holds" >&2
        else
            # shellcheck disable=SC2086  # one package a word
            echo "FAIL: scripts/$command runs $program ($where), from the Debian package" \
                "$(printf '%s\n' ${owners[$program]} | LC_ALL=C sort -u | paste -sd ' '), which its lists do not bring" \
                "(it asks for: ${lists[$command]:-nothing})" >&2
        fi
        failures=$((failures + 1))
    done <"$work/runs/$command"
    unset brought
done
[ "$failures" -eq 0 ] ||
    fail "the lists in scripts/lib/deps.sh do not bring $failures of the programs the commands run: add each to its command's list"
echo "commands' lists: ${#commands[@]} commands, ${#all_programs[@]} programs, each brought by the lists its command asks for"
