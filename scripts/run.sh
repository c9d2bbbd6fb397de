#!/usr/bin/env bash
# Sets up, builds and opens the viewer on the bundled sample font.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
bmf_install_packages
bmf_build
exec "$BMF_BUILD/app/bmf_zarn" "$BMF_ROOT/fonts/sample.bmf" "$@"
