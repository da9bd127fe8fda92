#!/usr/bin/env bash
# check_completion.sh COMPLETION DORALIX_CLI
# Drives the bash completion of doralix-cli as bash does (COMP_WORDS split at
# blanks and colons, COMP_CWORD) and checks chosen completions, then that it
# offers every option, command and sub-command that doralix-cli --help lists.
set -uo pipefail
. "$(dirname "$0")/support/help_entries.sh"
completion=$1 cli=$2
. "$completion"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/site" "$scratch/config/TELVO"
touch "$scratch/card.txt"
printf '[General]\nLanguage=1\n\n[SerialPorts]\nCOM7=/dev/pts/3\nCOM12=/dev/ttyUSB0\n' >"$scratch/config/TELVO/QX440Utility.conf"
export XDG_CONFIG_HOME=$scratch/config

# complete WORD... : the completions of the last word, one per line, sorted.
complete_words()
{
    COMP_WORDS=(doralix-cli "$@")
    COMP_CWORD=$#
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _doralix_cli
    printf '%s\n' "${COMPREPLY[@]}" | sort
}

# expect "WORDS" "EXPECTED": the completions are exactly EXPECTED (blank-separated).
expect()
{
    local got want
    read -ra words <<<"$1"
    [[ $1 == *" " || -z $1 ]] && words+=("")
    got=$(complete_words "${words[@]}" | xargs)
    want=$(tr ' ' '\n' <<<"$2" | sort | xargs)
    [[ $got == "$want" ]] || fail "doralix-cli $1<TAB>: expected \"$want\", got \"$got\""
}

expect "--tcp 127.0.0.1 : 5001 ca" "cards"
expect "--udp h : 1 : 0 --id 7 clock " "get sync"
expect "--tcp h cards " "read write delete-all diff sync delete id-bits enrol"
expect "--tcp h restore $scratch/site --" "--cards --force --no-verify --no-snapshot"
expect "--tcp h backup $scratch/" "$scratch/config $scratch/site"
expect "--tcp h backup $scratch/site --cards $scratch/ca" "$scratch/card.txt"
expect "--tcp h cards write $scratch/ca" "$scratch/card.txt"
expect "--tcp h cards id-bits " "24 32"
expect "--serial COM1" "COM12"
expect "search serial --port a" "all"
expect "search tcp 127.0.0.1-9 --port " ""
expect "--tcp h identify " ""

# Every entry of --help: global options, and each command form's command,
# sub-command and options.
entries=0
while IFS= read -r entry; do
    entries=$((entries + 1))
    read -ra form <<<"$entry"
    if [[ ${form[0]} == -* ]]; then
        for option in $(grep -oE -- '--[a-z][a-z-]*' <<<"$entry"); do
            complete_words "$option" | grep -qxF -- "$option" || fail "global option $option is not completed"
        done
        continue
    fi
    verb=${form[0]}
    complete_words "$verb" | grep -qxF -- "$verb" || fail "command $verb is not completed"
    words=(--tcp h "$verb")
    if [[ ${form[1]:-} =~ ^[a-z][a-z0-9|-]*$ ]]; then
        for sub in ${form[1]//|/ }; do
            complete_words --tcp h "$verb" "$sub" | grep -qxF -- "$sub" || fail "\"$verb $sub\" is not completed"
        done
        words+=("${form[1]}")
    fi
    for option in $(grep -oE -- '--[a-z][a-z-]*' <<<"$entry"); do
        complete_words "${words[@]}" "$option" | grep -qxF -- "$option" \
            || fail "option $option of \"${words[*]:2}\" is not completed"
    done
done < <(help_entries "$cli")
((entries > 0)) || fail "$cli --help lists no entries"

((failures == 0)) && echo "the completion offers what doralix-cli --help lists"
((failures == 0))
