# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# lintian.sh: lintian on one of the program's Debian packages, as strict as it
# goes, for every architecture's package.
#   lintian_findings SOURCE_DIR DEB
# Prints what lintian found and returns 1, or prints nothing and returns 0.
# lintian only ever warns about being run as root, which is not a finding.
# The package's one override (data/packaging/lintian-overrides) lets off the
# "misspelt words" lintian finds in the program's machine code; shown here,
# each must be a word that is nowhere in the program's own source, else it is
# a real misspelling in the program's text. While the code holds no such
# word, lintian reports the override unused, which is all it may add.
lintian_findings() {
    local source_dir=$1 deb=$2 out word scratch
    # lintian leaves files in the temporary folder, and its spelling library
    # a folder in the configuration one: both go into a folder of its own.
    scratch=$(mktemp -d)
    out=$(TMPDIR=$scratch XDG_CONFIG_HOME=$scratch/config XDG_CACHE_HOME=$scratch/cache \
        lintian --pedantic --display-info --display-experimental --show-overrides "$deb" 2>&1 |
        grep -v '^running with root privileges is not recommended!$' | grep -v '^N: ' || true)
    rm -rf "$scratch"
    while read -r word; do
        if grep -rqwF -- "$word" "$source_dir/sdl" "$source_dir/ants"; then
            echo "lintian: '$word', let off as machine code, is in the program's text: $out"
            return 1
        fi
    done < <(sed -n 's|^O: quillimore: spelling-error-in-binary \([^ ]*\) [^ ]* \[usr/bin/quillimore\]$|\1|p' <<<"$out")
    out=$(grep -vE '^O: quillimore: spelling-error-in-binary [^ ]+ [^ ]+ \[usr/bin/quillimore\]$' <<<"$out" |
        grep -vE '^I: quillimore: unused-override spelling-error-in-binary \* \[usr/bin/quillimore\] \[usr/share/lintian/overrides/quillimore:[0-9]+\]$' ||
        true)
    [ -z "$out" ] || { echo "lintian: $out"; return 1; }
}
