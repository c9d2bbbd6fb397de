#!/usr/bin/env bash
# Checks the trees that `cmake --install` writes, with the tools a desktop and Debian use on
# each kind of file. The build installs in two components, one for each Debian package:
# DESTDIR/bmf-tool holds the command line's (component tool), DESTDIR/bmf-zarn the window's
# (component window) and DESTDIR/both the whole install, as when both packages are installed.
#   check_install.sh install DESTDIR BUILD_DIR CMAKE   installs the build into those three trees
#   check_install.sh files DESTDIR VERSION FONT.bmf MODULE
#                                                      what each package holds (MODULE: the WOFF2
#                                                      module's path below usr/); bmf-tool works alone
#   check_install.sh KIND DESTDIR VERSION              checks one kind of file: desktop, mime,
#                                                      metainfo, man or icons
#   check_install.sh libraries DESTDIR                 the installed bmf-tool loads no Qt and no
#                                                      display library, nor zlib, libspng,
#                                                      FreeType or WOFF2 before a command needs them
#   check_install.sh docs DESTDIR VERSION "TOOL_DOC..." each package's documents; the README's
#                                                      links land in the package that holds them
#   check_install.sh mime-magic DESTDIR FONT.bmf       checks that GLib knows FONT under any name
# Exits 77 (a skip for CTest) with a message when the tool a check needs is missing.
set -uo pipefail

kind=$1 destdir=$(realpath -m "$2")
tool=bmf-tool window=bmf-zarn
# The window's package holds the desktop's files; the checks of those read its tree.
usr=$destdir/$window/usr
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

need() {
    for need_tool in "$@"; do
        command -v "$need_tool" >/dev/null && continue
        echo "SKIP: $need_tool is not installed, so this check cannot run (scripts/setup.sh installs it)"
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

# tree_files TREE: every file and link under TREE, as paths relative to it, sorted.
tree_files() { (cd "$1" && find . ! -type d | sort); }

# wanted_files PACKAGE TREE FILE...: each FILE (relative to TREE/usr) is there and not empty.
wanted_files() {
    local package=$1 tree=$2 file
    shift 2
    for file in "$@"; do
        [ -s "$tree/usr/$file" ] || fail "$package: $file is not installed (or empty)"
    done
}

# only_in PACKAGE TREE PATTERN...: nothing in TREE beyond the places PATTERN names (find
# -path patterns relative to TREE): no headers, libraries or tests, nothing of the other package.
only_in() {
    local package=$1 tree=$2 pattern stray
    shift 2
    local filters=()
    for pattern in "$@"; do filters+=(! -path "$pattern"); done
    stray=$(cd "$tree" && find . ! -type d "${filters[@]}")
    [ -z "$stray" ] || fail "$package: files installed outside its places:"$'\n'"$stray"
}

check_files() {
    local version=$1 font=$2 module=$3 id
    id=$(app_id)
    [[ $id =~ ^[a-z][a-z0-9]*(\.[a-z0-9_]+){2,}$ ]] || fail "application id '$id' is not in lower-case reverse-DNS form"
    wanted_files "$tool" "$destdir/$tool" bin/bmf-tool share/man/man1/bmf-tool.1.gz \
        "share/doc/$tool/copyright" "share/doc/$tool/changelog.gz" \
        "share/doc/$tool/docs/format.md" "share/doc/$tool/docs/text-format.md" "share/doc/$tool/docs/interchange.md" \
        "share/doc/$tool/docs/architecture.md"
    wanted_files "$tool" "$destdir/$tool" "$module"
    only_in "$tool" "$destdir/$tool" ./usr/bin/bmf-tool "./usr/$module" \
        ./usr/share/man/man1/bmf-tool.1.gz "./usr/share/doc/$tool/*"
    wanted_files "$window" "$destdir/$window" bin/bmf_zarn \
        "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" "share/mime/packages/$window.xml" \
        "share/icons/hicolor/scalable/apps/$id.svg" "share/icons/hicolor/48x48/apps/$id.png" \
        "share/icons/hicolor/256x256/apps/$id.png" share/man/man1/bmf_zarn.1.gz \
        "share/doc/$window/README.md" "share/doc/$window/copyright" "share/doc/$window/changelog.gz"
    only_in "$window" "$destdir/$window" ./usr/bin/bmf_zarn "./usr/share/applications/*" "./usr/share/metainfo/*" \
        "./usr/share/mime/packages/*" "./usr/share/icons/hicolor/*" ./usr/share/man/man1/bmf_zarn.1.gz \
        "./usr/share/doc/$window/*"
    for program in "$tool/bmf-tool" "$window/bmf_zarn"; do
        [ -x "$destdir/${program%%/*}/usr/bin/${program#*/}" ] || fail "bin/${program#*/} is not executable"
    done
    # The two packages together are the whole install, and no file is in both.
    local inBoth whole
    inBoth=$(comm -12 <(tree_files "$destdir/$tool") <(tree_files "$destdir/$window"))
    [ -z "$inBoth" ] || fail "files in both packages:"$'\n'"$inBoth"
    whole=$(comm -3 <(tree_files "$destdir/both") <(sort -u <(tree_files "$destdir/$tool") <(tree_files "$destdir/$window")))
    [ -z "$whole" ] || fail "the install and its two packages differ (the install's files first, unindented):"$'\n'"$whole"
    check_tool_alone "$version" "$font"
}

# The tool's tree on its own is a working bmf-tool: its version, a font to its text form and
# back to the same bytes, and a preview (written with libspng) read back as a sheet.
check_tool_alone() {
    local version=$1 font=$2 program=$destdir/$tool/usr/bin/bmf-tool shown work
    shown=$("$program" --version 2>&1)
    [ "$shown" = "bmf-tool $version" ] || fail "installed bmf-tool --version printed '$shown', not 'bmf-tool $version'"
    work=$(mktemp -d)
    if ! "$program" convert "$font" "$work/font.txt" >/dev/null || ! "$program" convert "$work/font.txt" "$work/font.bmf" >/dev/null; then
        fail "the installed bmf-tool could not convert $font to its text form and back"
    elif ! cmp -s "$font" "$work/font.bmf"; then
        fail "the installed bmf-tool's text form of $font did not convert back to the same bytes"
    fi
    if ! "$program" render "$font" -o "$work/preview.png" >/dev/null ||
        ! "$program" convert "$work/preview.png" "$work/preview.bmf" --cell 8x8 >/dev/null; then
        fail "the installed bmf-tool did not write a preview and read it back as a sheet"
    fi
    # The WOFF2 module is found beside the installed program, wherever a .ttf can be written.
    if "$program" convert "$font" "$work/font.ttf" >/dev/null 2>&1 &&
        ! "$program" convert "$font" "$work/font.woff2" >/dev/null; then
        fail "the installed bmf-tool writes .ttf but not .woff2: its WOFF2 module was not found"
    fi
    rm -rf "$work"
}

# bmf-tool runs where there is no display: no Qt, X11, Wayland or OpenGL library among those
# it loads.
check_libraries() {
    need ldd
    local program=$destdir/$tool/usr/bin/bmf-tool libraries
    if ! libraries=$(ldd "$program" 2>&1); then
        fail "ldd $program failed:"$'\n'"$libraries"
        return
    fi
    echo "$libraries"
    local unwanted
    unwanted=$(grep -E 'lib(Qt|X[A-Za-z0-9]*\.so|xcb|wayland|GL(X|dispatch)?\.so|EGL|OpenGL|xkb)' <<<"$libraries")
    [ -z "$unwanted" ] || fail "bmf-tool loads libraries of a toolkit or a display:"$'\n'"$unwanted"
    grep -q 'not found' <<<"$libraries" && fail "bmf-tool needs libraries that are missing:"$'\n'"$libraries"
    # Nor, at its start, the ones that only some commands need and load then.
    unwanted=$(grep -E 'lib(z|spng|freetype|png16|woff2[a-z]*|brotli[a-z]*)\.so' <<<"$libraries")
    [ -z "$unwanted" ] || fail "bmf-tool loads at its start what it should load when needed (lazy_library.h):"$'\n'"$unwanted"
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
    local package_file=$usr/share/mime/packages/$window.xml work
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
    cp "$usr/share/mime/packages/$window.xml" "$work/mime/packages/"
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
    for page in "$window/bmf_zarn" "$tool/bmf-tool"; do
        local file=$destdir/${page%%/*}/usr/share/man/man1/${page#*/}.1.gz
        page=${page#*/}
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

# Each package's documents folder has the copyright and the changelog of the one source
# package, bmf-zarn; the README's links work when both are installed, each landing in the
# package that holds the document: TOOL_DOCS (names under docs/) in the tool's, the rest in
# the window's.
check_docs() {
    local version=$1 toolDocs=${2//;/ } package
    need gzip realpath
    for package in "$tool" "$window"; do
        local docs=$destdir/$package/usr/share/doc/$package head
        silent gzip -t "$docs/changelog.gz"
        head=$(gzip -dc "$docs/changelog.gz" | head -n 1)
        [[ $head == "$window ($version) "* ]] || fail "$package: the changelog's newest entry is '$head', not version $version"
        grep -q '^Copyright: ' "$docs/copyright" || fail "$package: the copyright file names no copyright"
    done
    local docs=$destdir/both/usr/share/doc/$window
    [ -s "$docs/README.md" ] || { fail "README.md is not installed"; return; }
    # Each page's links, [text](PATH) or ![text](PATH), and every docs/NAME.md or docs/NAME.png
    # the README names; addresses on the web and anchors within a page are left alone.
    local page target
    while IFS= read -r page; do
        while IFS= read -r target; do
            target=${target%%#*}
            [ -z "$target" ] && continue
            [[ $target == *://* || $target == mailto:* ]] && continue
            check_doc_target "$page" "$(dirname "$page")/$target" "$toolDocs"
        done < <({
            grep -oE '\]\([^) ]+' "$page" | cut -c3-
            [ "$page" = "$docs/README.md" ] && grep -oE 'docs/[A-Za-z0-9_.-]+\.(md|png)' "$page"
        } | sort -u)
    done < <(find "$destdir/both/usr/share/doc" -name '*.md')
}

# check_doc_target PAGE TARGET TOOL_DOCS: the document PAGE links or names as TARGET is
# installed, and is a file of the package that should hold it.
check_doc_target() {
    local page=${1#"$destdir/both/usr/share/doc/"} target=$2 toolDocs=$3 resolved name owner
    if [ ! -e "$target" ]; then
        fail "$page links ${target#"$destdir/both/usr/share/doc/"}, which is not installed"
        return
    fi
    resolved=$(realpath "$target")
    name=$(basename "$resolved")
    owner=$window
    [[ " $toolDocs " == *" $name "* ]] && owner=$tool
    local inPackage=$destdir/$owner/${resolved#"$destdir/both/"}
    [[ ${resolved#"$destdir/both/"} == usr/share/doc/$owner/* ]] && [ -f "$inPackage" ] && [ ! -L "$inPackage" ] ||
        fail "$page links $name, which is ${resolved#"$destdir/both/"} and not a file of the package $owner"
}

case $kind in
    install)
        rm -rf "$destdir"
        DESTDIR=$destdir/$tool "$4" --install "$3" --prefix /usr --component tool >/dev/null || exit 1
        DESTDIR=$destdir/$window "$4" --install "$3" --prefix /usr --component window >/dev/null || exit 1
        DESTDIR=$destdir/both "$4" --install "$3" --prefix /usr >/dev/null || exit 1
        ;;
    files) check_files "$3" "$4" "$5" ;;
    libraries) check_libraries ;;
    desktop) check_desktop ;;
    mime) check_mime ;;
    mime-magic) check_mime_magic "$@" ;;
    metainfo) check_metainfo "$3" ;;
    man) check_man "$3" ;;
    icons) check_icons ;;
    docs) check_docs "$3" "$4" ;;
    *) echo "unknown check '$kind'" >&2; exit 2 ;;
esac
[ "$failures" -eq 0 ]
