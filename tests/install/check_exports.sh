#!/usr/bin/env bash
# A program exports no function of a library it loads only on use: such a function is a
# stand-in of ours, and once exported, every other library in the process (Qt, fontconfig)
# would call ours instead of the real one.
#   check_exports.sh PROGRAM...
# The functions of each library are read from the library itself where it is installed,
# and its prefixes are checked besides, so a library missing here is still covered.
set -uo pipefail

if ! command -v nm >/dev/null; then
    echo "SKIP: nm is not installed"
    exit 77
fi

# The libraries loaded on use, by the names the dynamic linker knows them by.
libraries=(libfreetype.so.6 libspng.so.0 libz.so.1 libwoff2enc.so libwoff2dec.so libwoff2common.so)
# Their functions' prefixes: FreeType's, libspng's, the WOFF2 library's (C++, in namespace
# woff2) and the C wrapper of it.
prefixes='^(FT_|spng_|_ZN5woff2|woff2_|BrotliEncoder|BrotliDecoder)'

# What the dynamic linker and the C library put into every program, whatever it links.
ordinary='^(_edata|_end|__bss_start|_init|_fini|_IO_stdin_used)$'

library_functions=$(mktemp)
trap 'rm -f "$library_functions"' EXIT
for library in "${libraries[@]}"; do
    path=$(ldconfig -p 2>/dev/null | awk -v name="$library" '$1 == name { print $NF; exit }')
    [ -n "$path" ] || continue
    nm -D --defined-only "$path" | awk '{ sub(/@.*/, "", $3); print $3 }' >>"$library_functions"
done
sort -u -o "$library_functions" "$library_functions"

status=0
for program in "$@"; do
    exported=$(nm -D --defined-only "$program" | awk '{ sub(/@.*/, "", $3); print $3 }' | sort -u |
        grep -Ev "$ordinary")
    found=$( (comm -12 <(printf '%s\n' "$exported") "$library_functions"
              printf '%s\n' "$exported" | grep -E "$prefixes") | sort -u)
    if [ -n "$found" ]; then
        echo "FAIL: $(basename "$program") exports functions of libraries it loads on use:"
        printf '  %s\n' $found
        status=1
    else
        echo "ok: $(basename "$program") exports none of them"
    fi
done
exit $status
