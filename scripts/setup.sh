#!/usr/bin/env bash
# Installs the Debian packages the build needs (when run as root and any is missing),
# then configures and builds the project in build/. Sourced by run.sh, test.sh and package.sh.
set -euo pipefail

BMF_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BMF_BUILD=${BMF_BUILD:-$BMF_ROOT/build}
# fonts-liberation2: the window tests' and benchmarks' second font set (tests/app/fonts/).
BMF_PACKAGES=(cmake make g++ pkg-config qt6-base-dev libgl-dev zlib1g-dev libspng-dev libfreetype-dev
              libwoff-dev libbrotli-dev fonts-dejavu-core fonts-liberation2
              libgtest-dev libgmock-dev libbenchmark-dev
              clang-14 libclang-rt-14-dev clang-format-14 clang-tidy-14)
# What the tests check the written and read fonts against, each test skipped with a message
# when its package is missing: the browsers' sanitizer (ots-sanitize) and WOFF2's own
# decompressor; X11, OpenType-bitmap, Windows, console and Unifont fonts with the tools that
# read them (FreeType reads PCF, OTB and FON; kbd's psfxtable; Unifont's hex2bdf).
BMF_TEST_PACKAGES=(opentype-sanitizer woff2 xfonts-terminus xfonts-75dpi fonts-terminus-otb fonts-wine
                   console-setup-linux unifont unifont-bin kbd)
# The browser that tests/browser draws .woff2 fonts with: optional and large, so only when
# asked (BMF_BROWSER=1 ./scripts/test.sh); without it that check is not registered.
BMF_BROWSER_PACKAGES=(chromium)
# The programs bmf_bench_tool compares bmf-tool with (bdftopcf, pcf2bdf, ImageMagick's
# convert, Pillow): optional, since each pair whose program is missing is left out.
# BMF_BENCH_PEERS=1 ./scripts/bench-smoke.sh installs them.
BMF_BENCH_PEER_PACKAGES=(xfonts-utils pcf2bdf imagemagick python3-pil)
# What the Debian packages and the checks of the installed files need (test.sh, package.sh).
BMF_PACKAGING_PACKAGES=(dpkg-dev file gzip lintian desktop-file-utils appstream shared-mime-info libglib2.0-bin
                        libxml2-utils man-db groff-base)

# bmf_install_packages [PACKAGE...]: the packages given, or BMF_PACKAGES.
bmf_install_packages() {
    local missing=() wanted=("$@")
    [ ${#wanted[@]} -gt 0 ] || wanted=("${BMF_PACKAGES[@]}")
    for package in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing Debian packages: ${missing[*]}" >&2
        echo "Install them with: sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Warnings fail the build; compile_commands.json is for clang-tidy (lint.sh).
bmf_build() {
    cmake -S "$BMF_ROOT" -B "$BMF_BUILD" -DBMF_BUILD_BENCH=ON -DBMF_WERROR=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "$@" \
          >/dev/null
    cmake --build "$BMF_BUILD" -j"$(nproc)"
}
