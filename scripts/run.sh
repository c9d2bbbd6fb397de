#!/usr/bin/env bash
# Sets up, builds and opens the viewer on the bundled sample font.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
bmf_install_packages
bmf_build
if [ ! -x "$BMF_BUILD/app/bmf_zarn" ]; then
    echo "Built the font core and the renderer; the viewer window is still to come."
    exit 0
fi
exec "$BMF_BUILD/app/bmf_zarn" "$BMF_ROOT/fonts/sample.bmf" "$@"
