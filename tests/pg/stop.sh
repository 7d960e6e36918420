#!/usr/bin/env bash
# Stops the test server tests/pg/start.sh DIR started and removes its cluster (the logs stay in
# DIR). Quiet success when there is none.
set -euo pipefail
dir=$(realpath -m "$1")
bin=${OMBARO_PG_BIN:-/usr/lib/postgresql/15/bin}
if [[ -f $dir/data/postmaster.pid ]]; then
    as_owner=()
    [[ $(id -u) -eq 0 ]] && as_owner=(runuser -u "$(stat -c %U "$dir/data")" --)
    "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate -w -t 30 stop >/dev/null || true
fi
rm -rf "$dir/data" "$dir/pgpass"
