#!/usr/bin/env bash
# Builds the Debian package from the build in build/ (or $BUILD_DIR), checks what it declares and
# holds, unpacks it into an empty folder tree and starts both programs from there under a
# private X server for a few seconds: each must put up its first window and keep running.
#   bash scripts/package_check.sh [--no-build]   (DISPLAY_NUMBER picks the X display, default :99)
# --no-build packs the build as it stands (both programs built) instead of building it first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
display=":${DISPLAY_NUMBER:-99}"
if [ "${1:-}" != "--no-build" ]; then
  "$root/scripts/build.sh"
fi

work=$(mktemp -d /tmp/ravaru-package.XXXXXX)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/ravaru_*.deb)
echo "package: $(basename "$deb") ($(du -k "$deb" | cut -f1) kB)"

# Depends: the shared libraries found by dpkg-shlibdeps and the run-time plug-ins named by hand.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for need in libqt6core6 libqt6widgets6 libqt6sql6 libsqlite3-0 libzip4 libicu72 libqt6sql6-sqlite libqt6sql6-psql qt6-qpa-plugins; do
  grep -q "$need" <<<"$depends" || { echo "Depends lacks $need"; exit 1; }
done
# Every dependency can be met from the archive the machine uses.
apt-get install --simulate -qq "$deb" >/dev/null

# The files land where a desktop looks for them, and the maintainer scripts are there.
tree=$work/root
dpkg-deb -x "$deb" "$tree"
dpkg-deb -e "$deb" "$work/control"
for f in usr/bin/Ravaru usr/bin/Karbantarto usr/lib/ravaru/ravaru_hungarian.so usr/share/ravaru/help/index.html \
  usr/share/applications/hu.ravaru.Ravaru.desktop usr/share/applications/hu.ravaru.Karbantarto.desktop \
  usr/share/icons/hicolor/scalable/apps/hu.ravaru.Ravaru.svg \
  usr/share/icons/hicolor/scalable/apps/hu.ravaru.Karbantarto.svg \
  usr/share/metainfo/hu.ravaru.Ravaru.metainfo.xml usr/share/metainfo/hu.ravaru.Karbantarto.metainfo.xml; do
  compgen -G "$tree/$f" >/dev/null || { echo "missing from the package: /$f"; exit 1; }
done
[ -x "$work/control/postinst" ] || { echo "missing postinst"; exit 1; }
desktop-file-validate "$tree"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$tree"/usr/share/metainfo/*.metainfo.xml >/dev/null

# Both programs start from the unpacked tree on a machine in the C locale, with a settings
# folder of their own.
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done

start_program() { # program, window title
  local program=$1 title=$2 pid shown=""
  mkdir -p "$work/common-$program"
  env -i PATH=/usr/bin:/bin HOME="$work" DISPLAY="$display" LANG=C LC_ALL=C \
    RAVARU_COMMON_DIR="$work/common-$program" "$tree/usr/bin/$program" >"$work/$program.log" 2>&1 &
  pid=$!
  for _ in $(seq 100); do
    if xwininfo -display "$display" -root -tree 2>/dev/null | grep -qF "\"$title"; then
      shown=yes
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  sleep 1
  if [ -z "$shown" ] || ! kill -0 "$pid" 2>/dev/null; then
    echo "$program did not start:"
    cat "$work/$program.log"
    exit 1
  fi
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$program started: \"$title\""
}
start_program Ravaru "Ruvavo program adatbázis választás"
start_program Karbantarto "Ruvavo program adatbázis karbantartás"
echo "package check passed"
