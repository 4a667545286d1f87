#!/usr/bin/env bash
# The Bash completion and the manual page of veltrim-cli against the program
# itself: completion offers what a table of command lines expects, and every
# command and option that `veltrim-cli --help` and `veltrim-cli COMMAND --help`
# name is offered by the completion and described in the command's section of
# the manual page, which man renders without warnings.
# Usage: completion_and_manual_test.sh PATH-TO-veltrim-cli SOURCE-FOLDER
set -uo pipefail
cli=$(realpath "$1") && [[ -x $cli ]] || { echo "no program at $1" >&2; exit 1; }
source_dir=$(realpath "$2")
completion=$source_dir/packaging/bash-completion/veltrim-cli
manual=$source_dir/packaging/man/veltrim-cli.1.in
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion || { echo "bash-completion is not installed" >&2; exit 1; }
# shellcheck disable=SC1090
source "$completion"

# What Tab offers at the end of LINE, sorted, on one line.  Words are split
# as Bash splits them for completion: at blanks, and around '='.
offered() {
    local line=$1
    COMP_LINE=$line
    COMP_POINT=${#line}
    read -ra COMP_WORDS <<<"${line//=/ = }"
    [[ $line == *' ' || $line == *= ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _veltrim_cli veltrim-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' '
}

# --- completion by a table of command lines, in a folder of known files.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir kiwi && touch key.txt letter.ct letter.txt
while IFS='|' read -r line want; do
    got=$(offered "$line")
    [[ $got == "$want" ]] || fail "completing '$line' offered '$got', not '$want'"
done <<'TABLE'
veltrim-cli en|encrypt
veltrim-cli --|--help --version
veltrim-cli keygen --|--digits --explain --help --key-file --seed
veltrim-cli keygen --digits |
veltrim-cli keygen --digits 8 |
veltrim-cli keygen --seed 5 --key-file k|key.txt kiwi
veltrim-cli encrypt -|--explain --help --key --records -e -n -o
veltrim-cli encrypt --explain --records |
veltrim-cli encrypt -e |
veltrim-cli encrypt -e 13 -n 667 l|letter.ct letter.txt
veltrim-cli encrypt --key=k|key.txt kiwi
veltrim-cli decrypt --key key.txt -o letter.t|letter.txt
veltrim-cli decrypt -|--explain --help --key --records -d -n -o
veltrim-cli calc 12 |% + - / x
veltrim-cli calc 12 - |
veltrim-cli calc 12 + @k|@key.txt @kiwi
veltrim-cli calc -|--help --threads
TABLE

# --- every command and option of the help texts, in the completion and the
# manual page.  A help text lists options on lines of two blanks, the options
# with their values ("  --seed S", "  -e E, -n N") and two blanks or more
# before the description; the general help lists commands likewise.
rendered=$(LC_ALL=C.UTF-8 MANWIDTH=200 man --warnings -E UTF-8 -l "$manual" 2>"$work/man-warnings")
[[ -s $work/man-warnings ]] && fail "man warns about $manual: $(cat "$work/man-warnings")"

help_options() {
    "$cli" "$@" --help | sed -nE 's/^  (-[^ ].*)/\1/p' | sed -E 's/  .*//' |
        grep -oE '(^|, )--?[a-z][a-z-]*' | sed 's/^, //' | sort -u | paste -sd ' '
}
# The text of the manual page's subsection for COMMAND, up to the next heading.
manual_section() {
    awk -v heading="^   $1( |$)" '$0 ~ heading { on = 1; next } on && /^ {0,3}[^ ]/ { exit } on' <<<"$rendered"
}

commands=$("$cli" --help | sed -nE '/^Commands:/,/^$/s/^  ([a-z][a-z-]*) .*/\1/p' | sort | paste -sd ' ')
[[ -n $commands ]] || fail "no commands read from 'veltrim-cli --help'"
[[ $(offered "veltrim-cli ") == "$commands" ]] ||
    fail "the completion offers the commands '$(offered "veltrim-cli ")', the help names '$commands'"
for command in $commands; do
    want=$(printf '%s\n' $(help_options "$command") --help | sort -u | paste -sd ' ')
    got=$(offered "veltrim-cli $command -")
    [[ $got == "$want" ]] || fail "the completion offers '$got' to $command, its help names '$want'"
    section=$(manual_section "$command")
    [[ -n $section ]] || { fail "the manual page has no section for $command"; continue; }
    for option in $(help_options "$command"); do
        grep -qE -- "(^|[ ,(])$option([ ,=]|$)" <<<"$section" || fail "the manual page's $command section lacks $option"
    done
done
for option in $(help_options); do
    grep -qE -- "(^|[ ,(])$option([ ,=]|$)" <<<"$rendered" || fail "the manual page lacks $option"
done

if ((failures > 0)); then
    echo "$failures failures" >&2
    exit 1
fi
echo "completion and manual page agree with the help texts"
