# Sourced by the script tests. help_entries PROGRAM prints the first column of
# every entry of PROGRAM's --help after its usage lines (an option, a command
# form), one per line:
# an indented line's text up to the first run of two blanks. Description
# lines, indented further, are not entries.
help_entries()
{
    "$1" --help | sed '1,/^$/d' | sed -nE 's/^ {1,10}([^ ].*)$/\1/p' | sed -E 's/  .*//'
}
