#!/usr/bin/env bash
# Makes the Debian package from the build in build/ (building first only what is out of
# date) and checks it with lintian: any error fails, warnings and the rest are shown.
# The package is build/bmf-zarn_VERSION_ARCH.deb; install it with
#   apt-get install ./build/bmf-zarn_*.deb
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
bmf_install_packages "${BMF_PACKAGES[@]}" "${BMF_PACKAGING_PACKAGES[@]}"
bmf_build

cd "$BMF_BUILD"
rm -f bmf-zarn_*.deb
if ! log=$(cpack -G DEB 2>&1); then
    printf '%s\n' "$log" >&2
    exit 1
fi
deb=(bmf-zarn_*.deb)
echo "package: $BMF_BUILD/${deb[0]}"
# lintian warns when run as root, as CI does; that says nothing about the package.
lintian --fail-on error --display-info "${deb[0]}" 2> >(grep -v 'running with root privileges' >&2)
echo "lintian: no errors"
