#!/usr/bin/env bash
# Installs the Debian packages that the build, the program and the tests use,
# and generates the Hungarian locale that the locale-dependent rules are tested under.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  build-essential cmake ninja-build pkg-config clang-format ccache \
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins libqt6sql6-sqlite libqt6sql6-psql \
  libsqlite3-dev libpq-dev libicu-dev libzip-dev libzint-dev libsodium-dev zbar-tools pxlib-dev \
  clang libclang-rt-14-dev \
  postgresql fonts-liberation2 fonts-dejavu-core locales xdg-utils \
  cups cups-client cups-filters printer-driver-cups-pdf \
  xvfb xauth x11-utils poppler-utils unzip p7zip-full sqlite3 python3-xlrd tidy \
  libxlsxwriter-dev python3-openpyxl libreoffice-calc-nogui chromium \
  dpkg-dev desktop-file-utils appstream >/dev/null
if ! locale -a 2>/dev/null | grep -qi '^hu_HU.utf8$'; then
  $SUDO sed -i 's/^# *hu_HU.UTF-8 UTF-8/hu_HU.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^hu_HU.UTF-8 UTF-8' /etc/locale.gen || echo 'hu_HU.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
