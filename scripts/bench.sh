#!/usr/bin/env bash
# Benchmark of the registry program on a large registry (1,000,000 records over ten years,
# 100,000 in the shown year), on SQLite and on PostgreSQL, each beside the bare engine.
#  - builds the benchmark in Release into build-bench/ (or $BENCH_BUILD_DIR);
#  - generates the data once into /tmp/ravaru-bench (or $RAVARU_BENCH_CACHE): an SQLite data
#    folder and CSV files of the same rows; a change of the generator or of the schema
#    generates them again;
#  - starts a throw-away PostgreSQL server on loopback (port $RAVARU_BENCH_PG_PORT, 55490 by
#    default), loads the CSV files into a new store there, runs the benchmark on both
#    backends, prints the table, and stops the server.
# Extra arguments go to the benchmark (for example --quick for a short smoke run).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD_DIR:-$root/build-bench}
cache=${RAVARU_BENCH_CACHE:-/tmp/ravaru-bench}
port=${RAVARU_BENCH_PG_PORT:-55490}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRAVARU_WERROR=ON >/dev/null
ninja -C "$build" ravaru_bench ravaru_bench_generate

export QT_QPA_PLATFORM=offscreen
if locale -a 2>/dev/null | grep -qi '^hu_HU.utf8$'; then
  export LC_ALL=hu_HU.UTF-8 LANG=hu_HU.UTF-8
fi

stamp=$(cat "$root"/bench/registry_data.* "$root"/bench/sqlite_store_load.* "$root"/data/schema.* | sha1sum | cut -c1-16)
if [ "$(cat "$cache/stamp" 2>/dev/null)" != "$stamp" ]; then
  echo "Generating the registry data into $cache …"
  rm -rf "$cache"
  mkdir -p "$cache"
  SECONDS=0
  "$build/bench/ravaru_bench_generate" --sqlite "$cache/sqlite" --csv "$cache/csv"
  echo "Generation took ${SECONDS} s"
  echo "$stamp" >"$cache/stamp"
fi

pgdir=$(mktemp -d /tmp/ravaru-bench-pg.XXXXXX)
trap '"$root/scripts/pg_server.sh" stop "$pgdir"' EXIT
server=$("$root/scripts/pg_server.sh" start "$pgdir" "$port")
psql -X -q -d "$server" -c "CREATE DATABASE ravaru_bench"
address=${server%/*}/ravaru_bench
"$build/bench/ravaru_bench_generate" --postgres "$address" --csv "$cache/csv"

"$build/bench/ravaru_bench" --sqlite "$cache/sqlite" --postgres "$address" "$@"
