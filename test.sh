#!/usr/bin/env bash
# ./test.sh  installs what is missing, builds, and runs every test through ctest (headless).
# ./test.sh --fuzz SECONDS  builds the fuzz targets with clang in build-fuzz/ and runs each for
#                           SECONDS from its seed corpus (tests/fuzz/run.sh).
set -euo pipefail
cd "$(dirname "$0")"
if [[ ${1:-} == --fuzz ]]; then
    scripts/setup.sh --fuzz
    exec tests/fuzz/run.sh "${2:-60}"
fi
scripts/setup.sh --tests
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${OMBARO_BUILD_DIR:-build}" --output-on-failure --parallel "$(nproc)" "$@"
