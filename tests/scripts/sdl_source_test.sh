#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/lib/sdl_source.sh turns the machine's apt sources into deb-src entries,
# both formats, in every locale: each case is an apt folder and the entries
# it gives, read under C, en_US, and the Turkish and Azeri locales, whose
# upper-case I is not i's.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=scripts/lib/sdl_source.sh
. "$source_dir/scripts/lib/sdl_source.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=scripts/lib/needs.sh
. "$(dirname "$0")/../../scripts/lib/needs.sh"
needs locale:en_US.UTF-8:locales-all locale:tr_TR.UTF-8:locales-all locale:az_AZ.UTF-8:locales-all

# Each case: a name, a file in sources.list.d and its lines (\n between
# them), the entries wanted.
cases=(
    "deb822, two suites|debian.sources|Types: deb\nURIs: http://deb.example.org/debian\nSuites: bookworm bookworm-updates\nComponents: main contrib\nSigned-By: /usr/share/keyrings/k.gpg|deb-src [signed-by=/usr/share/keyrings/k.gpg] http://deb.example.org/debian bookworm main contrib\ndeb-src [signed-by=/usr/share/keyrings/k.gpg] http://deb.example.org/debian bookworm-updates main contrib"
    "deb822, field names in capitals, two stanzas|two.sources|TYPES: deb deb-src\nURIS: http://a.example.org/d\nSUITES: stable\nCOMPONENTS: main\n\n# a comment\nTypes: deb\nURIs: http://b.example.org/d\nSuites: stable\nComponents: main|deb-src http://a.example.org/d stable main\ndeb-src http://b.example.org/d stable main"
    "deb822, disabled|off.sources|Types: deb\nURIs: http://deb.example.org/debian\nSuites: bookworm\nComponents: main\nEnabled: NO|"
    "deb822, sources only|src.sources|Types: deb-src\nURIs: http://deb.example.org/debian\nSuites: bookworm\nComponents: main|"
    "one-line|extra.list|# deb http://commented.example.org/ x main\ndeb [arch=amd64] http://deb.example.org/debian bookworm main|deb-src [arch=amd64] http://deb.example.org/debian bookworm main"
)
n=0
for case in "${cases[@]}"; do
    IFS='|' read -r name file lines wanted <<<"$case"
    n=$((n + 1))
    etc=$work/etc$n
    mkdir -p "$etc/sources.list.d"
    printf '%b\n' "$lines" >"$etc/sources.list.d/$file"
    for locale in C en_US.UTF-8 tr_TR.UTF-8 az_AZ.UTF-8; do
        got=$(LC_ALL=$locale source_entries "$etc")
        [ "$got" = "$(printf '%b' "$wanted")" ] || fail "$name, $locale: got
$got"
    done
done
echo "sources read: ${#cases[@]} cases, each in 4 locales"
