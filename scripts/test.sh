#!/usr/bin/env bash
# Sets up, builds and runs every test: the unit, window and install tests, the house rules
# (format, clang-tidy, a second compiler), the Debian package of the same build with
# lintian's check, then the checks that need builds of their own (benchmark smoke run,
# sanitizers, fuzzing) where present.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
bmf_install_packages "${BMF_PACKAGES[@]}" "${BMF_TEST_PACKAGES[@]}" "${BMF_PACKAGING_PACKAGES[@]}"
if [ "${BMF_BROWSER:-0}" = 1 ]; then
    bmf_install_packages "${BMF_BROWSER_PACKAGES[@]}"
fi
bmf_build
(cd "$BMF_BUILD" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")
for step in lint package bench-smoke sanitize fuzz; do
    if [ -x "$BMF_ROOT/scripts/$step.sh" ]; then
        echo "== $step"
        "$BMF_ROOT/scripts/$step.sh"
    fi
done
