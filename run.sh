#!/usr/bin/env bash
# ./run.sh [edition]  installs what is missing, builds, and opens the window of an edition:
# senbaru (payment-in slip), miroha (default), dokari, tegiru, wanoke or izumaro.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
edition=${1:-miroha}
edition=${edition%_xe2}
case $edition in
    senbaru|miroha|dokari|tegiru|wanoke|izumaro) ;;
    *) echo "run.sh: unknown edition '$edition' (senbaru, miroha, dokari, tegiru, wanoke, izumaro)" >&2; exit 2 ;;
esac
exec "${OMBARO_BUILD_DIR:-build}/${edition}_xe2"
