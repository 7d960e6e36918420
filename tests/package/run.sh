#!/usr/bin/env bash
# tests/package/run.sh (./test.sh --package): builds the Debian package, installs it with
# apt-get into this machine, works the installed program as an ordinary user (--check, a
# one-slip --pdf, the read-only program folder), removes the package again and checks that the
# user's data stayed, and runs lintian on it (no error allowed). Needs root or sudo.
#   tests/package/run.sh [DEB]   tests the package DEB (made by ./package.sh) instead of building one
set -euo pipefail
cd "$(dirname "$0")/../.."
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
apt() { DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=300 "$@"; }
fail() { echo "package test: $*" >&2; exit 1; }

deb=${1:-}
[[ -n $deb ]] || deb=$(./package.sh | tail -1)
[[ -f $deb ]] || fail "no package $deb"
deb=$(realpath "$deb")
version=$(sed -n 's/^project(ombaro VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[[ $(basename "$deb") == ombaro_${version}_$(dpkg --print-architecture).deb ]] || fail "package named $deb, version $version"
echo "package: $(basename "$deb") ($(du -h "$deb" | cut -f1))"

command -v lintian >/dev/null || apt install -y -qq --no-install-recommends lintian >/dev/null
command -v pdfinfo >/dev/null || apt install -y -qq --no-install-recommends poppler-utils >/dev/null
echo "lintian:"
lintian --fail-on error --tag-display-limit 0 "$deb" | sed 's/^/  /' || fail "lintian found errors"

user=ombaro-package-test
id "$user" >/dev/null 2>&1 || $sudo useradd --create-home --shell /bin/bash "$user"
home=$(getent passwd "$user" | cut -d: -f6)
as_user() { $sudo runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"; }
cleanup() {
    apt purge -y -qq ombaro >/dev/null 2>&1 || true
    $sudo userdel --remove "$user" >/dev/null 2>&1 || true
}
trap cleanup EXIT

apt install -y -qq --no-install-recommends "$deb" >/dev/null
marker=$(mktemp)
[[ $(command -v miroha_xe2) == /usr/bin/miroha_xe2 ]] || fail "miroha_xe2 is not on the PATH"
for name in senbaru miroha dokari tegiru wanoke izumaro; do
    [[ -x /usr/bin/${name}_xe2 ]] || fail "/usr/bin/${name}_xe2 missing"
    [[ -f /usr/share/applications/ombaro-$name.desktop ]] || fail "no menu entry for $name"
    [[ -f /usr/share/icons/hicolor/48x48/apps/ombaro-$name.png ]] || fail "no icon for $name"
done
[[ -f /usr/share/applications/ombaro-kanpuro.desktop && -x /usr/lib/ombaro/kanpuro ]] || fail "no CSV import tool"

# The ordinary user: the program folder is root's and read-only to them.
check=$(as_user miroha_xe2 --check) || fail "--check failed: $check"
echo "$check" | sed 's/^/  /'
grep -q "$home/.local/share/ombaro/miroha_xe2" <<<"$check" || fail "--check names no folder in the user's home"
sample=$(mktemp -d)
chmod 755 "$sample"
head -2 tools/help/sample/recipients.csv >"$sample/one.csv"
chmod 644 "$sample/one.csv"
as_user miroha_xe2 --import "$sample/one.csv" --map 名前1,名前2,郵便番号,都道府県,市区町村,番地,ビル・マンション,電話番号,品名1 \
    || fail "--import failed"
as_user miroha_xe2 --pdf "$home/one.pdf" --ids 1 || fail "--pdf failed"
pages=$(pdfinfo "$home/one.pdf" | sed -n 's/^Pages: *//p')
[[ $pages == 1 ]] || fail "the PDF has $pages pages"
# Nothing of the user's ever lands in the program folder.
[[ -z $(find /usr/lib/ombaro -newer "$marker" -print -quit) ]] || fail "the program wrote into its folder"

# Removing the package keeps every user's data.
apt remove -y -qq ombaro >/dev/null
[[ ! -e /usr/lib/ombaro/senbaru_xe2 && ! -e /usr/bin/miroha_xe2 ]] || fail "remove left the program"
[[ -s $home/.local/share/ombaro/database/addressXe2.db3 && -s $home/.local/share/ombaro/miroha_xe2/style/miroha.sle ]] \
    || fail "remove took the user's data"
rm -rf "$sample" "$marker"
echo "package test: installed, used as $user, removed; the user's data stayed"
