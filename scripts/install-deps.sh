#!/usr/bin/env bash
# Installs every Debian package the build, the programs and the tests need.
# Idempotent: packages already present are left alone, apt-get update runs once.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git ccache
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev qt6-qpa-plugins libqt6svg6-dev libgl-dev qt6-translations-l10n
  libsqlcipher-dev sqlcipher sqlite3
  libzip-dev zlib1g-dev libcurl4-openssl-dev libxml2-dev libxml2-utils libsodium-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core poppler-utils unzip zip p7zip-full time
  python3 python3-pyftpdlib python3-openssl python3-aiosmtpd openssl
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
