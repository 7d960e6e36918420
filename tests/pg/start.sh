#!/usr/bin/env bash
# A PostgreSQL server of its own for the tests: a fresh cluster in DIR/data, reachable only on
# the Unix socket DIR/socket/.s.PGSQL.5432 (no TCP port, so runs side by side never collide),
# password authentication (scram-sha-256) for every connection. Its superuser ombaro_test gets a
# random password made for this run, kept in DIR/pgpass (mode 0600), so the connection
#   host=DIR/socket port=5432 dbname=postgres user=ombaro_test passfile=DIR/pgpass
# (what the tests get as OMBARO_TEST_PG) holds no password itself.
#   tests/pg/start.sh DIR [SOCKET_DIR]   SOCKET_DIR replaces DIR/socket (a socket path has a
#                                        length limit of about 100 bytes)
# The server refuses to run as root: as root, it runs as the user "nobody", which owns DIR.
# Needs PostgreSQL 15's programs (the Debian package postgresql-15; OMBARO_PG_BIN names another
# folder). Without them the script fails, naming what is missing.
set -euo pipefail
dir=$(realpath -m "$1")
socket=$(realpath -m "${2:-$dir/socket}")
bin=${OMBARO_PG_BIN:-/usr/lib/postgresql/15/bin}
here=$(cd "$(dirname "$0")" && pwd)

for program in initdb pg_ctl; do
    if [[ ! -x $bin/$program ]]; then
        echo "start.sh: $bin/$program is missing (install the Debian package postgresql; scripts/setup.sh --tests does)" >&2
        exit 1
    fi
done

# A server left running by an earlier run that never reached its cleanup.
"$here/stop.sh" "$dir" >/dev/null 2>&1 || true
rm -rf "$dir/data" "$socket" "$dir/server.log"
mkdir -p "$dir" "$socket"

as_owner=()
if [[ $(id -u) -eq 0 ]]; then
    chown nobody: "$dir" "$socket"
    as_owner=(runuser -u nobody --)
    # The server's user must reach the folder through every parent.
    if ! "${as_owner[@]}" test -x "$dir"; then
        echo "start.sh: the user nobody cannot reach $dir (a parent folder is closed to others)" >&2
        exit 1
    fi
fi
chmod 0700 "$dir" "$socket"

password=$(head -c 32 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 24)
pwfile=$dir/initdb-password
(umask 077 && printf '%s\n' "$password" >"$pwfile")
[[ $(id -u) -eq 0 ]] && chown nobody: "$pwfile"
if ! "${as_owner[@]}" "$bin/initdb" -D "$dir/data" -U ombaro_test --pwfile="$pwfile" -A scram-sha-256 \
        -E UTF8 --locale=C.UTF-8 --no-sync >"$dir/initdb.log" 2>&1; then
    rm -f "$pwfile"
    cat "$dir/initdb.log" >&2
    exit 1
fi
rm -f "$pwfile"

# Quoted for postgresql.conf: a single quote doubled.
quoted_socket=${socket//\'/\'\'}
cat >>"$dir/data/postgresql.conf" <<CONF
listen_addresses = ''
port = 5432
unix_socket_directories = '$quoted_socket'
unix_socket_permissions = 0777
fsync = off
synchronous_commit = off
full_page_writes = off
max_connections = 60
CONF

# The socket folder must be open to the tests' user when that is not the server's.
chmod 0755 "$dir" "$socket"
if ! "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start >/dev/null; then
    cat "$dir/server.log" >&2
    exit 1
fi

# The clients' password file: the tests' user (root in CI) owns it, readable by nobody else.
(umask 077 && printf '*:*:*:ombaro_test:%s\n' "$password" >"$dir/pgpass.new")
mv "$dir/pgpass.new" "$dir/pgpass"
echo "host=$socket port=5432 dbname=postgres user=ombaro_test passfile=$dir/pgpass"
