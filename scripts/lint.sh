#!/usr/bin/env bash
# The house rules, each step failing on its first finding: the layout of every tracked C++
# file (.clang-format), clang-tidy's checks on the core libraries (.clang-tidy), and the
# core and bmf-tool built by a second compiler, clang, with warnings as errors and their
# tests run (in build-clang, without the window). Run by test.sh; BMF_LINT_JOBS sets how
# many processes each step runs at once (default: one a core).
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
bmf_install_packages
jobs=${BMF_LINT_JOBS:-$(nproc)}
clang_build=${BMF_CLANG_BUILD:-$BMF_ROOT/build-clang}
core=(model files images formats render decoders)
cd "$BMF_ROOT"

echo "== format"
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run -Werror

echo "== tidy"
# The build's compile_commands.json gives each file its flags.
bmf_build >/dev/null
core_sources=()
for dir in "${core[@]}"; do core_sources+=("$dir/*.cpp"); done
git ls-files -z -- "${core_sources[@]}" |
    xargs -0 -n 1 -P "$jobs" clang-tidy-14 -p "$BMF_BUILD" --quiet \
        2> >(grep -Ev '^[0-9]+ (warning|error)s? (and [0-9]+ errors? )?generated\.$' >&2)

echo "== clang"
# Unoptimised, without debug information and with the assertions on: on two cores this
# builds in 40% of the optimised build's time, for a few seconds more of tests.
cmake -S "$BMF_ROOT" -B "$clang_build" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DBMF_BUILD_GUI=OFF -DBMF_WERROR=ON -DBMF_BUILD_BENCH=OFF >/dev/null
cmake --build "$clang_build" -j"$jobs"
(cd "$clang_build" && ctest --output-on-failure -j"$jobs")
