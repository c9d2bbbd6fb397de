#!/usr/bin/env bash
# Makes the two Debian packages from the build in build/ (building first only what is out of
# date) and checks them: lintian on each (any error fails, warnings and the rest are shown),
# what each holds and depends on, and, as root on a machine that has neither installed, that
# they install: bmf-tool alone, then bmf-zarn beside it, then both over a bmf-zarn from before
# the split, removing them again each time.
# The packages are build/bmf-tool_VERSION_ARCH.deb (the command line) and
# build/bmf-zarn_VERSION_ARCH.deb (the window, which depends on it); install them with
#   apt-get install ./build/bmf-tool_*.deb ./build/bmf-zarn_*.deb
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
bmf_install_packages "${BMF_PACKAGES[@]}" "${BMF_PACKAGING_PACKAGES[@]}"
bmf_build

cd "$BMF_BUILD"
rm -f bmf-tool_*.deb bmf-zarn_*.deb
if ! log=$(cpack -G DEB 2>&1); then
    printf '%s\n' "$log" >&2
    exit 1
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' CMakeCache.txt)
toolDeb=$(echo bmf-tool_*.deb) windowDeb=$(echo bmf-zarn_*.deb)
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

for deb in "$toolDeb" "$windowDeb"; do
    [ -f "$deb" ] || { echo "FAIL: cpack made no $deb" >&2; exit 1; }
    echo "package: $BMF_BUILD/$deb"
    # lintian warns when run as root, as CI does; that says nothing about the package.
    lintian --fail-on error --display-info "$deb" 2> >(grep -v 'running with root privileges' >&2)
    echo "lintian: no errors in $deb"
done

# field DEB NAME: one field of a package's control file.
field() { dpkg-deb -f "$1" "$2"; }
# The tool takes over /usr/bin/bmf-tool and its files from the one package of before 1.1.0.
for relation in Replaces Breaks; do
    [[ ", $(field "$toolDeb" "$relation"), " == *", bmf-zarn (<< 1.1.0), "* ]] ||
        fail "$toolDeb: $relation is '$(field "$toolDeb" "$relation")', without bmf-zarn (<< 1.1.0)"
done
# The command line runs without a display: it depends on no toolkit or display package.
toolDepends=$(field "$toolDeb" Depends)
if grep -qE '(^|, )(libqt|qt6|libx11|libxcb|libwayland|libgl1|libglx|libegl|libopengl|libxkb)' <<<"$toolDepends"; then
    fail "$toolDeb depends on a toolkit or display package: $toolDepends"
fi
# The libraries bmf-tool loads only when a command needs them are named by hand.
for library in zlib1g libspng0 libfreetype6 libwoff1; do
    [[ ", $toolDepends" == *", $library ("* ]] || fail "$toolDeb: Depends lacks $library, which bmf-tool loads: $toolDepends"
done
[[ ", $(field "$windowDeb" Depends), " == *", bmf-tool (= $version), "* ]] ||
    fail "$windowDeb: Depends is '$(field "$windowDeb" Depends)', without bmf-tool (= $version)"
# contents DEB: the files and links a package holds, without the folders.
contents() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ { print $6 }' | sort; }
inBoth=$(comm -12 <(contents "$toolDeb") <(contents "$windowDeb"))
[ -z "$inBoth" ] || fail "files in both packages:"$'\n'"$inBoth"
contents "$toolDeb" | grep -qx ./usr/bin/bmf-tool || fail "$toolDeb holds no usr/bin/bmf-tool"
contents "$windowDeb" | grep -qx ./usr/bin/bmf_zarn || fail "$windowDeb holds no usr/bin/bmf_zarn"
[ "$failures" -eq 0 ] || exit 1
echo "packages: fields and contents as they should be"

# ---- Installing them: only as root, and only where neither is installed already ----------
if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
    echo "install check: skipped, it needs root and apt-get"
    exit 0
fi
if dpkg -s bmf-tool >/dev/null 2>&1 || dpkg -s bmf-zarn >/dev/null 2>&1; then
    echo "install check: skipped, bmf-tool or bmf-zarn is installed on this machine and stays as it is"
    exit 0
fi

scratch=$(mktemp -d)
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -q "$@" >"$scratch/apt.log" 2>&1 ||
    { cat "$scratch/apt.log" >&2; fail "apt-get $* failed"; return 1; }; }
remove_both() { apt_get purge bmf-tool bmf-zarn || true; }
trap 'remove_both; rm -rf "$scratch"' EXIT
owner() { dpkg-query -S "$1" 2>/dev/null | cut -d: -f1; }

# The installed bmf-tool works: its version, the sample font to its text form and back, and
# a preview (written with libspng) read back as a sheet.
check_tool() {
    local shown
    shown=$(/usr/bin/bmf-tool --version 2>&1) || true
    [ "$shown" = "bmf-tool $version" ] || fail "$1: bmf-tool --version printed '$shown'"
    /usr/bin/bmf-tool convert "$BMF_ROOT/fonts/sample.bmf" "$scratch/sample.txt" >/dev/null &&
        /usr/bin/bmf-tool convert "$scratch/sample.txt" "$scratch/sample.bmf" >/dev/null &&
        cmp -s "$BMF_ROOT/fonts/sample.bmf" "$scratch/sample.bmf" ||
        fail "$1: bmf-tool did not convert the sample font to its text form and back"
    /usr/bin/bmf-tool render "$BMF_ROOT/fonts/sample.bmf" -o "$scratch/preview.png" >/dev/null &&
        /usr/bin/bmf-tool convert "$scratch/preview.png" "$scratch/preview.bmf" --cell 8x8 >/dev/null ||
        fail "$1: bmf-tool did not write a preview and read it back as a sheet"
    if /usr/bin/bmf-tool convert "$BMF_ROOT/fonts/sample.bmf" "$scratch/sample.ttf" >/dev/null 2>&1 &&
        ! /usr/bin/bmf-tool convert "$BMF_ROOT/fonts/sample.bmf" "$scratch/sample.woff2" >/dev/null; then
        fail "$1: bmf-tool writes .ttf but not .woff2: its WOFF2 module was not found"
    fi
    [ "$(owner /usr/bin/bmf-tool)" = bmf-tool ] || fail "$1: /usr/bin/bmf-tool belongs to '$(owner /usr/bin/bmf-tool)'"
}

if apt_get install "./$toolDeb"; then
    check_tool "bmf-tool alone"
    if dpkg -s bmf-zarn >/dev/null 2>&1; then fail "installing bmf-tool alone installed bmf-zarn too"; fi
fi
if apt_get install "./$windowDeb"; then
    [ -x /usr/bin/bmf_zarn ] && [ "$(owner /usr/bin/bmf_zarn)" = bmf-zarn ] || fail "bmf-zarn installed no /usr/bin/bmf_zarn"
    check_tool "bmf-zarn beside bmf-tool"
fi
remove_both

# Before 1.1.0 one package, bmf-zarn, held both programs; a stand-in with the files that move
# must give way to the two packages in one upgrade.
old=$scratch/old
mkdir -p "$old/DEBIAN" "$old/usr/bin" "$old/usr/share/man/man1" "$old/usr/share/doc/bmf-zarn/docs"
printf '#!/bin/sh\necho "bmf-tool 1.0.0"\n' >"$old/usr/bin/bmf-tool"
printf '#!/bin/sh\n' >"$old/usr/bin/bmf_zarn"
chmod 755 "$old/usr/bin/bmf-tool" "$old/usr/bin/bmf_zarn"
gzip -9nc <<<'.TH BMF-TOOL 1' >"$old/usr/share/man/man1/bmf-tool.1.gz"
echo "the byte layout" >"$old/usr/share/doc/bmf-zarn/docs/format.md"
printf 'Package: bmf-zarn\nVersion: 1.0.0\nArchitecture: all\nMaintainer: %s\nDescription: %s\n' \
    "$(field "$windowDeb" Maintainer)" "stand-in for bmf-zarn 1.0.0" >"$old/DEBIAN/control"
dpkg-deb --root-owner-group -b "$old" "$scratch/bmf-zarn_1.0.0_all.deb" >/dev/null
if apt_get install "$scratch/bmf-zarn_1.0.0_all.deb" && apt_get install "./$toolDeb" "./$windowDeb"; then
    [ "$(dpkg-query -W -f='${Version}' bmf-zarn)" = "$version" ] ||
        fail "the upgrade left bmf-zarn at $(dpkg-query -W -f='${Version}' bmf-zarn)"
    check_tool "the upgrade from one package"
    [ "$(owner /usr/share/man/man1/bmf-tool.1.gz)" = bmf-tool ] ||
        fail "the upgrade left bmf-tool.1.gz to '$(owner /usr/share/man/man1/bmf-tool.1.gz)'"
fi
[ "$failures" -eq 0 ] || exit 1
echo "install check: bmf-tool alone, bmf-zarn beside it and the upgrade from one package all install and work"
