#!/usr/bin/env bash
# ./test.sh  installs what is missing, builds, and runs every test through ctest (headless).
# ./test.sh --fast          the same without the tests labelled slow (everyday work).
# ./test.sh --fuzz SECONDS  builds the fuzz targets with clang in build-fuzz/ and runs each for
#                           SECONDS from its seed corpus (tests/fuzz/run.sh).
# ./test.sh --fuzz-long SECONDS TARGET  the same for one target (e.g. csv_reader) over a long
#                           run; the inputs it finds stay in build-fuzz/fuzz-corpus/TARGET/ and
#                           the next run starts from them.
# ./test.sh --package       builds the Debian package, installs it here, uses it as an ordinary
#                           user, removes it and runs lintian (tests/package/run.sh).
# Further arguments go to ctest (./test.sh -R test_export, ./test.sh -L ui).
set -euo pipefail
cd "$(dirname "$0")"
if [[ ${1:-} == --fuzz ]]; then
    scripts/setup.sh --fuzz
    exec tests/fuzz/run.sh "${2:-60}"
fi
if [[ ${1:-} == --package ]]; then
    exec tests/package/run.sh
fi
if [[ ${1:-} == --fuzz-long ]]; then
    seconds=${2:?usage: ./test.sh --fuzz-long SECONDS TARGET}
    target=${3:?usage: ./test.sh --fuzz-long SECONDS TARGET}
    if [[ ! -d tests/fuzz/corpus/$target ]]; then
        echo "test.sh: no fuzz target $target (one of: $(ls tests/fuzz/corpus | tr '\n' ' '))" >&2
        exit 2
    fi
    scripts/setup.sh --fuzz
    exec tests/fuzz/run.sh "$seconds" "$target"
fi
filter=()
if [[ ${1:-} == --fast ]]; then
    filter=(-LE slow)
    shift
fi
scripts/setup.sh --tests
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${OMBARO_BUILD_DIR:-build}" --output-on-failure --parallel "$(nproc)" "${filter[@]}" "$@"
