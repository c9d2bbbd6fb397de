#!/usr/bin/env bash
# Checks the tree that `cmake --install` writes, with the tools a desktop and Debian use on
# each kind of file.
#   check_install.sh install DESTDIR BUILD_DIR CMAKE   installs the build under DESTDIR/usr
#   check_install.sh KIND DESTDIR VERSION              checks one kind of file: files, desktop,
#                                                      mime, metainfo, man, icons or docs
#   check_install.sh mime-magic DESTDIR FONT.bmf       checks that GLib knows FONT under any name
# Exits 77 (a skip for CTest) with a message when the tool a check needs is missing.
set -uo pipefail

kind=$1 destdir=$2
usr=$destdir/usr
package=bmf-zarn
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

need() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null && continue
        echo "SKIP: $tool is not installed, so this check cannot run (scripts/setup.sh installs it)"
        exit 77
    done
}

# Runs a command that must succeed and print nothing at all, warnings and hints included.
silent() {
    local output
    if ! output=$("$@" 2>&1) || [ -n "$output" ]; then
        fail "$* said:"$'\n'"$output"
    fi
}

# Runs a command that must succeed without a word on standard error; its output is dropped.
no_warnings() {
    local output
    if ! output=$("$@" 2>&1 >/dev/null) || [ -n "$output" ]; then
        fail "$* said:"$'\n'"$output"
    fi
}

# The application id: the name of the one desktop entry.
app_id() {
    local entries=("$usr"/share/applications/*.desktop)
    if [ ${#entries[@]} -ne 1 ] || [ ! -f "${entries[0]}" ]; then
        echo "FAIL: expected one desktop entry in share/applications, found: ${entries[*]}" >&2
        exit 1
    fi
    basename "${entries[0]}" .desktop
}

check_files() {
    local version=$1 id
    id=$(app_id)
    [[ $id =~ ^[a-z][a-z0-9]*(\.[a-z0-9_]+){2,}$ ]] || fail "application id '$id' is not in lower-case reverse-DNS form"
    local wanted=(
        bin/bmf_zarn bin/bmf-tool
        "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" "share/mime/packages/$package.xml"
        "share/icons/hicolor/scalable/apps/$id.svg" "share/icons/hicolor/48x48/apps/$id.png"
        "share/icons/hicolor/256x256/apps/$id.png"
        share/man/man1/bmf_zarn.1.gz share/man/man1/bmf-tool.1.gz
        "share/doc/$package/README.md" "share/doc/$package/copyright" "share/doc/$package/changelog.gz"
    )
    for file in "${wanted[@]}"; do
        [ -s "$usr/$file" ] || fail "$file is not installed (or empty)"
    done
    for program in bmf_zarn bmf-tool; do
        [ -x "$usr/bin/$program" ] || fail "bin/$program is not executable"
    done
    # Nothing beyond the programs and the places a desktop looks in: no headers, libraries or tests.
    local stray
    stray=$(cd "$destdir" && find . -type f ! -path ./usr/bin/bmf_zarn ! -path ./usr/bin/bmf-tool \
        ! -path "./usr/share/applications/*" ! -path "./usr/share/metainfo/*" ! -path "./usr/share/mime/packages/*" \
        ! -path "./usr/share/icons/hicolor/*" ! -path "./usr/share/man/man1/*" ! -path "./usr/share/doc/$package/*")
    [ -z "$stray" ] || fail "files installed outside the expected places:"$'\n'"$stray"
    local shown
    shown=$("$usr/bin/bmf-tool" --version 2>&1)
    [ "$shown" = "bmf-tool $version" ] || fail "installed bmf-tool --version printed '$shown', not 'bmf-tool $version'"
}

check_desktop() {
    need desktop-file-validate
    local id entry
    id=$(app_id)
    entry=$usr/share/applications/$id.desktop
    silent desktop-file-validate "$entry"
    key() { sed -n "s/^$1=//p" "$entry"; }
    [ "$(key Exec)" = "bmf_zarn %f" ] || fail "Exec= is '$(key Exec)', not 'bmf_zarn %f'"
    [[ ";$(key MimeType)" == *";font/x-bmf;"* ]] || fail "MimeType= '$(key MimeType)' lacks font/x-bmf"
    [ "$(key Icon)" = "$id" ] || fail "Icon= is '$(key Icon)', not the application id $id"
    [ -n "$(key Categories)" ] || fail "no Categories="
}

check_mime() {
    need update-mime-database xmllint
    local package_file=$usr/share/mime/packages/$package.xml work
    silent xmllint --noout "$package_file"
    work=$(mktemp -d)
    trap 'rm -rf "$work"' RETURN
    mkdir -p "$work/mime/packages"
    cp "$package_file" "$work/mime/packages/"
    # Its own folder in XDG_DATA_DIRS, or the tool warns that nothing would find it.
    XDG_DATA_DIRS=$work silent update-mime-database "$work/mime"
    grep -qx '50:font/x-bmf:\*\.bmf' "$work/mime/globs2" || fail "no *.bmf glob for font/x-bmf in globs2"
    grep -qx 'font/x-bmf' "$work/mime/types" || fail "font/x-bmf is not in the types list"
    grep -q 'BMF bitmap font' "$work/mime/font/x-bmf.xml" || fail "font/x-bmf has no comment 'BMF bitmap font'"
    # The magic bytes as update-mime-database compiled them: offset 0, length 4, E1 E6 D5 1A.
    od -An -tx1 "$work/mime/magic" | tr -d ' \n' | grep -q '3e303d0004e1e6d51a' ||
        fail "the magic file has no rule for E1 E6 D5 1A at offset 0"
}

# A font is known by its name and, under any other name, by its first four bytes.
check_mime_magic() {
    local font=$3
    need update-mime-database gio
    local work
    work=$(mktemp -d)
    trap 'rm -rf "$work"' RETURN
    mkdir -p "$work/mime/packages" "$work/home"
    cp "$usr/share/mime/packages/$package.xml" "$work/mime/packages/"
    XDG_DATA_DIRS=$work update-mime-database "$work/mime" 2>/dev/null
    cp "$font" "$work/sample.bmf"
    cp "$font" "$work/renamed-font"
    # Not fonts: text under a name with .bmf inside, and a file whose fourth byte differs.
    printf 'not a font' >"$work/notes.bmf.txt"
    printf '\xe1\xe6\xd5\x1b\x11\x00\x00\x00' >"$work/near-miss"
    local name is type
    for name in sample.bmf:yes renamed-font:yes notes.bmf.txt:no near-miss:no; do
        is=${name#*:} name=${name%%:*}
        type=$(XDG_DATA_HOME=$work/home XDG_DATA_DIRS=$work:/usr/share \
            gio info -a standard::content-type "$work/$name" | sed -n 's/^ *standard::content-type: //p')
        if [ "$is" = yes ] && [ "$type" != font/x-bmf ]; then fail "gio calls $name '$type', not font/x-bmf"; fi
        if [ "$is" = no ] && [ "$type" = font/x-bmf ]; then fail "gio calls $name font/x-bmf, which it is not"; fi
    done
}

check_metainfo() {
    local version=$1
    need appstreamcli
    local id file
    id=$(app_id)
    file=$usr/share/metainfo/$id.metainfo.xml
    # Errors and warnings fail, pedantic hints pass; validate-tree reads the tree as a software
    # centre does, the component together with its desktop entry and icon.
    local output
    if ! output=$(appstreamcli validate --no-net --pedantic "$file" 2>&1) || grep -qE '^[EW]:' <<<"$output"; then
        fail "appstreamcli validate said:"$'\n'"$output"
    fi
    if ! output=$(appstreamcli validate-tree --no-net "$usr" 2>&1) || grep -qE '^ *[EW]:' <<<"$output"; then
        fail "appstreamcli validate-tree said:"$'\n'"$output"
    fi
    grep -q "<id>$id</id>" "$file" || fail "the component id is not $id"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$file" || fail "no launchable $id.desktop"
    grep -qE "<release version=\"$version\" date=\"[0-9]{4}-[0-9]{2}-[0-9]{2}\"" "$file" ||
        fail "no release $version with a date"
    grep -q '<mediatype>font/x-bmf</mediatype>' "$file" || fail "font/x-bmf is not among the provided media types"
}

check_man() {
    local version=$1
    need man groff gzip
    local page
    for page in bmf_zarn bmf-tool; do
        local file=$usr/share/man/man1/$page.1.gz
        silent gzip -t "$file"
        # As Debian's lintian renders pages: every warning counts.
        LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 no_warnings man --warnings -E UTF-8 -l -Tutf8 -Z "$file"
        local source
        source=$(gzip -dc "$file")
        silent groff -ww -z -man <<<"$source"
        grep -q "^\.TH .* \"bmf_zarn $version\"" <<<"$source" || fail "$page.1's header does not name version $version"
    done
}

check_icons() {
    need xmllint
    local id icons
    id=$(app_id)
    icons=$usr/share/icons/hicolor
    silent xmllint --noout "$icons/scalable/apps/$id.svg"
    [ "$(xmllint --xpath 'local-name(/*)' "$icons/scalable/apps/$id.svg")" = svg ] || fail "$id.svg is not an SVG"
    local size header
    for size in 48 256; do
        # A PNG starts with its 8-byte signature and the IHDR chunk: width and height at 16..23.
        header=$(od -An -tx1 -N24 "$icons/${size}x${size}/apps/$id.png" | tr -d ' \n')
        local hex
        hex=$(printf '%08x%08x' "$size" "$size")
        [ "${header:0:16}" = 89504e470d0a1a0a ] || fail "${size}x${size}/apps/$id.png is not a PNG"
        [ "${header:32:16}" = "$hex" ] || fail "${size}x${size}/apps/$id.png is not $size x $size"
    done
}

check_docs() {
    local version=$1 docs=$usr/share/doc/$package
    need gzip
    silent gzip -t "$docs/changelog.gz"
    local head
    head=$(gzip -dc "$docs/changelog.gz" | head -n 1)
    [[ $head == "$package ($version) "* ]] || fail "the changelog's newest entry is '$head', not version $version"
    grep -q '^Copyright: ' "$docs/copyright" || fail "the copyright file names no copyright"
    check_doc_links "$docs"
}

# Every document the installed README and the documents beside it link, [text](PATH) or
# ![text](PATH), and every docs/NAME.md or docs/NAME.png the README names, is installed
# where the link points. Addresses on the web and anchors within a page are left alone.
check_doc_links() {
    local docs=$1 page target
    [ -s "$docs/README.md" ] || { fail "README.md is not installed"; return; }
    while IFS= read -r page; do
        while IFS= read -r target; do
            target=${target%%#*}
            [ -z "$target" ] && continue
            [[ $target == *://* || $target == mailto:* ]] && continue
            [ -e "$(dirname "$page")/$target" ] ||
                fail "${page#"$docs"/} links $target, which is not installed in share/doc/$package"
        done < <(grep -oE '\]\([^) ]+' "$page" | cut -c3-)
    done < <(find "$docs" -name '*.md')
    while IFS= read -r target; do
        [ -e "$docs/$target" ] || fail "README.md names $target, which is not installed in share/doc/$package"
    done < <(grep -oE 'docs/[A-Za-z0-9_.-]+\.(md|png)' "$docs/README.md" | sort -u)
}

case $kind in
    install)
        rm -rf "$destdir"
        DESTDIR=$destdir "$4" --install "$3" --prefix /usr >/dev/null || exit 1
        ;;
    files) check_files "$3" ;;
    desktop) check_desktop ;;
    mime) check_mime ;;
    mime-magic) check_mime_magic "$@" ;;
    metainfo) check_metainfo "$3" ;;
    man) check_man "$3" ;;
    icons) check_icons ;;
    docs) check_docs "$3" ;;
    *) echo "unknown check '$kind'" >&2; exit 2 ;;
esac
[ "$failures" -eq 0 ]
