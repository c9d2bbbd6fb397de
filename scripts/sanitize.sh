#!/usr/bin/env bash
# A second build of everything, with AddressSanitizer and UndefinedBehaviorSanitizer, in
# build-asan, and the whole test suite under it, window tests included. The first report
# of a bad read or write, undefined behaviour or a leak ends the test that made it.
set -euo pipefail

BMF_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${BMF_ASAN_BUILD:-$BMF_ROOT/build-asan}

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# No leak suppressions: Qt, fontconfig and the rest free what they hold at exit here. Should a
# system library ever leak on its own, suppress it by that library's name, never our code.
export QT_QPA_PLATFORM=offscreen

# -O1 keeps the build quick and the stacks readable; the sanitizers need no more.
cmake -S "$BMF_ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
      -DBMF_SANITIZE=ON -DBMF_BUILD_GUI=ON -DBMF_BUILD_TESTS=ON -DBMF_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
(cd "$BUILD" && ctest --output-on-failure -j"$(nproc)")
