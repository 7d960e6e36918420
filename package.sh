#!/usr/bin/env bash
# ./package.sh  installs what is missing, builds into build/ and makes the Debian package
# ombaro_<version>_<arch>.deb here (CPack): the program under /usr/lib/ombaro, the six program
# names in /usr/bin, a menu entry per edition. Install it with `apt-get install ./ombaro_*.deb`.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
build=${OMBARO_BUILD_DIR:-build}
# dpkg-shlibdeps (dpkg-dev) finds the libraries the package depends on.
if ! command -v dpkg-shlibdeps >/dev/null; then
    sudo=""
    [[ $(id -u) -eq 0 ]] || sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends dpkg-dev >/dev/null
fi
rm -f "$build"/package/ombaro_*.deb
(cd "$build" && cpack -G DEB --config CPackConfig.cmake >/dev/null)
deb=$(ls "$build"/package/ombaro_*.deb)
cp "$deb" .
echo "$(basename "$deb")"
