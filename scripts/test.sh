#!/usr/bin/env bash
# Builds and runs every test: the database tests once on SQLite and once on a
# throw-away PostgreSQL server that this script starts on loopback and removes again.
# Extra arguments go to ctest (for example -L sqlite, -R translator).
# With --sanitize the build goes to build-asan with AddressSanitizer and
# UndefinedBehaviorSanitizer, and the same tests run on it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
extra=()
if [ "${1:-}" = "--sanitize" ]; then
  shift
  export BUILD_DIR=${BUILD_DIR:-$root/build-asan} BUILD_TYPE=Debug
  extra=(-DRAVARU_SANITIZE=ON)
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
fi
build=${BUILD_DIR:-$root/build}
export BUILD_DIR=$build
"$root/scripts/build.sh" "${extra[@]}"
pgdir=$(mktemp -d /tmp/ravaru-pg.XXXXXX)
cupsdir=$(mktemp -d /tmp/ravaru-cups.XXXXXX)
port=${RAVARU_PG_PORT:-55432}
cupsport=${RAVARU_CUPS_PORT:-$((port + 1000))}
trap '"$root/scripts/pg_server.sh" stop "$pgdir"; "$root/scripts/cups_server.sh" stop "$cupsdir"; rmdir "$cupsdir" 2>/dev/null || true' EXIT
RAVARU_TEST_PG=$("$root/scripts/pg_server.sh" start "$pgdir" "$port")
export RAVARU_TEST_PG
# A private print server whose queue RavaruPDF writes each job as a PDF into the out folder
# (the printing test is skipped where CUPS is not installed).
if [ -x /usr/sbin/cupsd ]; then
  CUPS_SERVER=$("$root/scripts/cups_server.sh" start "$cupsdir" "$cupsport")
  export CUPS_SERVER RAVARU_TEST_CUPS_OUT=$cupsdir/out RAVARU_TEST_CUPS_QUEUE=RavaruPDF
fi
cd "$build"
ctest --output-on-failure -j2 "$@"
