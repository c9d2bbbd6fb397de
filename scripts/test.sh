#!/usr/bin/env bash
# Sets up, builds and runs every test.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
bmf_install_packages
bmf_build
cd "$BMF_BUILD"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
