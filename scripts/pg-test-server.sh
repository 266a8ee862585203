# A private PostgreSQL server for the tests of the team archive. Sourced by scripts/test.
# zep_pg_start: initdb into a fresh temporary folder, the socket in that folder, a free port on
# 127.0.0.1 only; exports ZEP_TEST_PG (a libpq URI of a database the tests may use freely) and
# ZEP_TEST_PG_ADMIN (the same server as its superuser). zep_pg_stop: stops it and removes the folder.
# The server refuses to run as root, so it runs as the postgres system user (made when missing).

zep_pg_bin() {
  local dir
  for dir in /usr/lib/postgresql/*/bin; do
    [ -x "$dir/initdb" ] && { echo "$dir"; return 0; }
  done
  return 1
}

zep_pg_as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

zep_pg_free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'
}

zep_pg_start() {
  local bin
  bin=$(zep_pg_bin) || { echo "PostgreSQL server programs not found (package postgresql)" >&2; return 1; }
  if [ "$(id -u)" -eq 0 ] && ! id postgres >/dev/null 2>&1; then
    useradd --system --home-dir /var/lib/postgresql --shell /usr/sbin/nologin postgres
  fi
  ZEP_PG_DIR=$(mktemp -d /tmp/zep-pg.XXXXXX)
  chmod 700 "$ZEP_PG_DIR"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$ZEP_PG_DIR"
  local port
  port=$(zep_pg_free_port)
  zep_pg_as_owner "$bin/initdb" -D "$ZEP_PG_DIR/data" -U zepadmin --auth=trust -E UTF8 --locale=C.UTF-8 >"$ZEP_PG_DIR/initdb.log" 2>&1 ||
    { cat "$ZEP_PG_DIR/initdb.log" >&2; return 1; }
  zep_pg_as_owner "$bin/pg_ctl" -D "$ZEP_PG_DIR/data" -l "$ZEP_PG_DIR/server.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$ZEP_PG_DIR -c fsync=off -c max_connections=50" \
    start >/dev/null || { cat "$ZEP_PG_DIR/server.log" >&2; return 1; }
  ZEP_PG_BINDIR=$bin
  export ZEP_PG_DIR ZEP_PG_BINDIR
  "$bin/psql" -X -q -h 127.0.0.1 -p "$port" -U zepadmin -d postgres -v ON_ERROR_STOP=1 \
    -c "CREATE ROLE zeptest LOGIN" -c "CREATE DATABASE zeptest OWNER zeptest" >/dev/null || return 1
  export ZEP_TEST_PG="postgresql://zeptest@127.0.0.1:$port/zeptest?sslmode=disable"
  export ZEP_TEST_PG_ADMIN="postgresql://zepadmin@127.0.0.1:$port/postgres?sslmode=disable"
  echo "test PostgreSQL server on 127.0.0.1:$port" >&2
}

zep_pg_stop() {
  [ -n "${ZEP_PG_DIR:-}" ] && [ -d "$ZEP_PG_DIR" ] || return 0
  zep_pg_as_owner "$ZEP_PG_BINDIR/pg_ctl" -D "$ZEP_PG_DIR/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$ZEP_PG_DIR"
  unset ZEP_PG_DIR ZEP_TEST_PG ZEP_TEST_PG_ADMIN
}
