#!/usr/bin/env bash
# ./test.sh  installs what is missing, builds, and runs every test through ctest (headless).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${OMBARO_BUILD_DIR:-build}" --output-on-failure --parallel "$(nproc)" "$@"
