#!/usr/bin/env bash
# Builds and starts the registry program. On a first start it writes the settings file
# with two data folders, each an SQLite store created complete.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
exec "${BUILD_DIR:-$root/build}/app/Ravaru" "$@"
