#!/usr/bin/env bash
# check_man_page.sh PROGRAM PAGE [INCLUDE...]
# Fails when the manual page PAGE was not made from the PROGRAM built now
# (older than it or than one of its include files), shows another version
# than PROGRAM --version, or lacks an entry (option, command form) that
# PROGRAM --help lists.
set -uo pipefail
. "$(dirname "$0")/support/help_entries.sh"
program=$1 page=$2
shift 2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[[ -s $page ]] || { echo "FAIL: no manual page $page"; exit 1; }
for source in "$program" "$@"; do
    [[ $page -nt $source ]] || fail "$page is older than $source"
done

version=$("$program" --version | head -n 1)
title=$(grep -m 1 '^\.TH ' "$page")
[[ $title == *"\"$version\""* ]] || fail "the page's title line ($title) does not name the version \"$version\""

# The page's text with the font changes and escapes taken out.
text=$(sed -e 's/\\f[BIRP]//g' -e 's/\\-/-/g' -e 's/\\&//g' -e 's/\\e/\\/g' "$page")
entries=0
while IFS= read -r entry; do
    entries=$((entries + 1))
    grep -qF -- "$entry" <<<"$text" || fail "the page lacks \"$entry\" of $program --help"
done < <(help_entries "$program")
((entries > 0)) || fail "$program --help lists no entries"

((failures == 0)) && echo "$page: in step with $program ($entries entries, $version)"
((failures == 0))
