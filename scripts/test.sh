#!/usr/bin/env bash
# Builds and runs every test: the database tests once on SQLite and once on a
# throw-away PostgreSQL server that this script starts on loopback and removes again.
# Extra arguments go to ctest (for example -L sqlite, -R translator).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/build.sh" ${CMAKE_ARGS:-}
pgdir=$(mktemp -d /tmp/ravaru-pg.XXXXXX)
port=${RAVARU_PG_PORT:-55432}
trap '"$root/scripts/pg_server.sh" stop "$pgdir"' EXIT
export RAVARU_TEST_PG=$("$root/scripts/pg_server.sh" start "$pgdir" "$port")
cd "$build"
ctest --output-on-failure -j2 "$@"
