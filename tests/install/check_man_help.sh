#!/usr/bin/env bash
# Keeps a manual page in step with its program's --help (docs/man/README.md says how).
#   check_man_help.sh tool BMF_TOOL bmf-tool.1
#     Every command in `bmf-tool --help` has its subsection under COMMANDS; every option of
#     `bmf-tool --help` is an item under OPTIONS; every option of `bmf-tool COMMAND --help` is
#     an item in the command's subsection, or under OPTIONS when bmf-tool itself takes it too.
#     The other way round, the page documents no command or option that the help lacks.
#   check_man_help.sh window BMF_ZARN bmf_zarn.1
#     Every option of `bmf_zarn --help` is an item under OPTIONS; skipped while the window
#     prints no help.
set -uo pipefail

mode=$1 program=$2 page=$3
failures=0
fail() {
    echo "FAIL: $(basename "$page"): $*" >&2
    failures=$((failures + 1))
}

command -v groff >/dev/null || { echo "SKIP: groff is not installed, so the page cannot be read"; exit 77; }
[ -f "$page" ] || { echo "FAIL: no manual page $page" >&2; exit 1; }

# The page as plain text, so wide that no paragraph breaks or hyphenates: section headings
# start in column 0, subsection headings in column 3, item tags in column 7.
rendered=$(groff -man -Tascii -P-cbou -rLL=2000n "$page" 2>/dev/null)

# section NAME: the lines of a section, without its heading.
section() { awk -v name="$1" '/^[^ ]/ { inside = ($0 == name); next } inside' <<<"$rendered"; }
# subsection NAME: the lines of the subsection under COMMANDS whose heading starts with NAME.
subsection() {
    section COMMANDS | awk -v name="$1" '
        match($0, /[^ ]/) && RSTART <= 4 { inside = ($1 == name); next }
        inside'
}
# The options that the item tags in a part of the page name, one a line: a tag such as
# "-o, --output OUT.png" names -o and --output.
item_options() {
    awk '/^       -/ {
        for (i = 1; i <= NF; i++) {
            word = $i
            more = sub(/,$/, "", word)
            if (word !~ /^-/) break
            print word
            if (!more) break
        }
    }' | sort -u
}

# The options a --help text lists, one name a line: "-h", "--help", "--json", ...
help_options() {
    sed -n '/^Options:/,/^$/p' | grep -E '^  +-' | sed -E 's/^ +//; s/  .*$//; s/ <[^>]*>//g' |
        tr ',' '\n' | sed 's/^ *//' | grep -E '^-' | sort -u
}

# has_item LINES OPTION: whether one of the item tags in LINES names OPTION.
has_item() { item_options <<<"$1" | grep -qxF -- "$2"; }

help_of() {
    local text
    if ! text=$("$program" "$@" --help 2>&1); then
        echo "FAIL: $(basename "$program") $* --help failed:"$'\n'"$text" >&2
        exit 1
    fi
    printf '%s\n' "$text"
}

check_tool() {
    local toolHelp options commands
    toolHelp=$(help_of)
    options=$(section OPTIONS)
    local toolOptions
    toolOptions=$(help_options <<<"$toolHelp")
    for option in $toolOptions; do
        has_item "$options" "$option" || fail "option $option (bmf-tool --help) is not an item under OPTIONS"
    done
    for option in $(item_options <<<"$options"); do
        grep -qxF -- "$option" <<<"$toolOptions" || fail "OPTIONS documents $option, which bmf-tool --help does not list"
    done

    commands=$(sed -n '/^Commands:/,/^$/p' <<<"$toolHelp" | sed -nE 's/^  ([a-z][a-z0-9-]*)( .*)?$/\1/p')
    [ -n "$commands" ] || fail "bmf-tool --help lists no commands"
    for command in $commands; do
        local text commandOptions
        text=$(subsection "$command")
        if [ -z "$text" ]; then
            fail "command $command (bmf-tool --help) has no subsection under COMMANDS"
            continue
        fi
        commandOptions=$(help_of "$command" | help_options)
        for option in $commandOptions; do
            has_item "$text" "$option" && continue
            grep -qxF -- "$option" <<<"$toolOptions" && has_item "$options" "$option" && continue
            fail "option $option (bmf-tool $command --help) is not an item in the subsection of $command"
        done
        for option in $(item_options <<<"$text"); do
            grep -qxF -- "$option" <<<"$commandOptions" ||
                fail "the subsection of $command documents $option, which bmf-tool $command --help does not list"
        done
    done
    local heading
    while read -r heading; do
        grep -qxF -- "$heading" <<<"$commands" || fail "COMMANDS has a subsection '$heading', which bmf-tool --help does not list"
    done < <(section COMMANDS | sed -nE 's/^   ([^ ]+).*/\1/p')
}

# Tries the window's --help without a display first; a help that needs Qt first gets the
# offscreen platform and a few seconds, since a window without --help would open and wait.
window_help() {
    local text
    text=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --help 2>/dev/null) &&
        grep -q '^Options:' <<<"$text" && { printf '%s\n' "$text"; return; }
    text=$(QT_QPA_PLATFORM=offscreen timeout 5 "$program" --help 2>/dev/null) &&
        grep -q '^Options:' <<<"$text" && printf '%s\n' "$text"
}

check_window() {
    local text options
    text=$(window_help)
    if [ -z "$text" ]; then
        echo "SKIP: $(basename "$program") --help prints no options yet, so there is nothing to compare"
        exit 77
    fi
    options=$(section OPTIONS)
    for option in $(help_options <<<"$text"); do
        has_item "$options" "$option" || fail "option $option ($(basename "$program") --help) is not an item under OPTIONS"
    done
}

case $mode in
    tool) check_tool ;;
    window) check_window ;;
    *) echo "unknown mode '$mode'" >&2; exit 2 ;;
esac
if [ "$failures" -ne 0 ]; then
    echo "Update the manual page's source in docs/man/ (see docs/man/README.md there)." >&2
    exit 1
fi
