#!/usr/bin/env bash
# Builds the benchmarks and runs each once, very briefly, so that they keep working. It
# checks that they run to the end without an error, never how fast: timings on a shared
# machine prove nothing. For the measured ratios see README.md, Performance.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
# The peer programs of bmf_bench_tool only when asked: its pairs must run without them too.
if [ "${BMF_BENCH_PEERS:-0}" = 1 ]; then
    bmf_install_packages "${BMF_BENCH_PEER_PACKAGES[@]}"
fi
bmf_build

bench_dir="$BMF_BUILD/bench"
"$bench_dir/bmf_bench" --benchmark_min_time=0.01
"$bench_dir/bmf_bench_cli" --benchmark_min_time=0.01
"$bench_dir/bmf_bench_import" --benchmark_min_time=0.01
"$bench_dir/bmf_bench_tool" --benchmark_min_time=0.01
if grep -q '^BMF_BUILD_GUI:BOOL=ON' "$BMF_BUILD/CMakeCache.txt"; then
    QT_QPA_PLATFORM=offscreen "$bench_dir/bmf_bench_gui" --benchmark_min_time=0.01
    "$bench_dir/bmf_bench_undo"
    # Once more with another font set (the window tests' second one), as on a machine
    # whose UI font differs: what the benchmarks paint and click must not depend on it.
    other_fonts="$BMF_ROOT/tests/app/fonts/liberation.conf"
    if [ -e /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf ]; then
        font_cache=$(mktemp -d)
        FONTCONFIG_FILE="$other_fonts" XDG_CACHE_HOME="$font_cache" QT_QPA_PLATFORM=offscreen \
            "$bench_dir/bmf_bench_gui" --benchmark_min_time=0.01
        rm -rf "$font_cache"
    else
        echo "fonts-liberation2 is not installed: the window benchmarks ran with the system's fonts only"
    fi
fi
