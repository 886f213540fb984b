#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ (or $FUZZ_BUILD_DIR) and runs each
# for a bounded time (seconds per target: $RAVARU_FUZZ_SECONDS, 60 by default; or the first
# argument) on its corpus in tests/fuzz/corpus/<target>. New inputs go to a scratch folder,
# not into the repository; a crashing input is written to build-fuzz/artifacts/ and the script
# fails. Put such an input into the target's corpus folder: the ordinary test run replays every
# corpus input (ctest -L fuzz).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-${RAVARU_FUZZ_SECONDS:-60}}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache} CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRAVARU_FUZZ=ON -DRAVARU_WERROR=ON >/dev/null
# The Paradox reader's target is built and replayed by ctest but not run here: it has found a
# double free inside pxlib on a damaged header that is not yet fenced off.
targets="fuzz_ini_reader fuzz_sql_translation fuzz_search_conditions fuzz_export_writers"
build_only="fuzz_paradox_reader"
# shellcheck disable=SC2086
ninja -C "$build" $targets $build_only
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$build/artifacts"
scratch=$(mktemp -d /tmp/ravaru-fuzz.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
failed=0
for target in $targets; do
  # A Paradox table is a 2 KB header and data blocks of 2 KB or more, with its memo file after it.
  max_len=4096
  [ "$target" = fuzz_paradox_reader ] && max_len=16384
  mkdir -p "$scratch/$target"
  echo "== $target: $seconds s"
  if ! "$build/tests/fuzz/$target" "$scratch/$target" "$root/tests/fuzz/corpus/$target" \
      -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$target-" 2>"$scratch/$target.log"; then
    failed=1
    tail -n 60 "$scratch/$target.log"
  fi
  grep -E '^stat::(number_of_executed_units|new_units_added|peak_rss_mb)' "$scratch/$target.log" || true
done
exit $failed
