#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz, writes the seed corpus and runs
# each target for a bounded time. Fails on the first crash, leak or sanitizer report.
#   scripts/fuzz.sh [--seconds N]    (default 20 seconds per target)
# A target's findings are written to build-fuzz/findings/<target>/; the corpus grown on
# the way stays in build-fuzz/corpus-work/<target>/ for the next run.
set -euo pipefail

BMF_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${BMF_FUZZ_BUILD:-$BMF_ROOT/build-fuzz}
SECONDS_PER_TARGET=20
while [ $# -gt 0 ]; do
    case "$1" in
        --seconds) SECONDS_PER_TARGET=${2:?--seconds needs a number}; shift 2 ;;
        *) echo "usage: scripts/fuzz.sh [--seconds N]" >&2; exit 2 ;;
    esac
done

cmake -S "$BMF_ROOT" -B "$BUILD" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DBMF_BUILD_FUZZ=ON -DBMF_BUILD_GUI=OFF -DBMF_BUILD_TESTS=OFF -DBMF_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target make_seed_corpus fuzz_decode fuzz_roundtrip fuzz_render fuzz_text_form fuzz_bdf \
    fuzz_sheet fuzz_fnt fuzz_glyph_clip fuzz_psf fuzz_hex fuzz_sheet_layout

rm -rf "$BUILD/seeds"
"$BUILD/fuzz/make_seed_corpus" "$BUILD/seeds"

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# Each target runs on one core per job so that the total time stays SECONDS_PER_TARGET
# per target however many cores the machine has.
# run_target TARGET MAX_LEN SEED_FOLDER...: the first folder given to libFuzzer is where it
# keeps the inputs that found new paths; the seed folders are only read.
run_target() {
    local target=$1 maxLen=$2
    shift 2
    local work="$BUILD/corpus-work/$target" findings="$BUILD/findings/$target" log="$BUILD/$target.log"
    mkdir -p "$work" "$findings"
    if ! "$BUILD/fuzz/$target" "$work" "$@" -max_total_time="$SECONDS_PER_TARGET" -max_len="$maxLen" \
            -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 -artifact_prefix="$findings/" >"$log" 2>&1; then
        tail -n 60 "$log" >&2
        echo "fuzz: $target failed; the input is in $findings/" >&2
        return 1
    fi
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz: $target: ${runs:-?} executions in $SECONDS_PER_TARGET s, nothing found"
}

# Fonts up to 70000 bytes hold a full 255 x 255 glyph; render inputs stay small since every
# square of a large glyph at a large scale is a fill. The inputs that once broke something
# are replayed first.
run_target fuzz_decode 70000 "$BUILD/seeds/fonts" "$BMF_ROOT/tests/corrupt"
run_target fuzz_roundtrip 70000 "$BUILD/seeds/fonts" "$BMF_ROOT/tests/corrupt"
run_target fuzz_render 4096 "$BUILD/seeds/render"
# Texts: enough for a few dozen glyphs, or one large one in hex.
run_target fuzz_text_form 65536 "$BUILD/seeds/text"
run_target fuzz_bdf 65536 "$BUILD/seeds/bdf"
# PNG sheets up to a few hundred pixels a side; .fnt texts of a few hundred chars.
run_target fuzz_sheet 65536 "$BUILD/seeds/sheets"
run_target fuzz_fnt 65536 "$BUILD/seeds/fnt"
# Sheet layouts: a few dozen glyphs' lines of JSON.
run_target fuzz_sheet_layout 65536 "$BUILD/seeds/layouts"
# Clipboard data: a few glyphs, or one full 255 x 255 glyph.
run_target fuzz_glyph_clip 70000 "$BUILD/seeds/clip"
# Console fonts up to 512 glyphs of 16x16 with a table; hex texts of a few dozen glyphs.
run_target fuzz_psf 65536 "$BUILD/seeds/psf"
run_target fuzz_hex 65536 "$BUILD/seeds/hex"
