#!/usr/bin/env bash
# Installs every Debian package the build, the programs and the tests need,
# and fetches the database engine's source (cmake/sqlcipher-quelle.txt).
# Idempotent: packages already present are left alone, apt-get update runs
# once, a verified engine tarball is not fetched again.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake pkg-config git ccache
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev qt6-qpa-plugins qt6-svg-dev libgl-dev qt6-translations-l10n
  sqlcipher sqlite3 curl ca-certificates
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

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The engine's amalgamation: exactly the package and version named in the
# repository, taken only with the SHA-256 kept there; CMake compiles it.
source <(grep -E '^SQLCIPHER_[A-Z0-9]+=' cmake/sqlcipher-quelle.txt)
kurzname=${SQLCIPHER_PAKET##*/}
archiv=build/_deps/$kurzname-$SQLCIPHER_VERSION.tgz
quelle=build/_deps/sqlcipher-$SQLCIPHER_VERSION
pruefen() { [ -f "$1" ] && echo "$SQLCIPHER_SHA256  $1" | sha256sum --check --status; }
mkdir -p build/_deps
if ! pruefen "$archiv"; then
  rm -f "$archiv"
  neu=$(mktemp -d build/_deps/laden.XXXXXX)
  trap 'rm -rf "$neu"' EXIT
  registry=${npm_config_registry:-https://registry.npmjs.org}
  if command -v npm >/dev/null 2>&1; then
    (cd "$neu" && npm pack --silent "$SQLCIPHER_PAKET@$SQLCIPHER_VERSION" >/dev/null)
  else
    curl --fail --silent --show-error --location --retry 3 -o "$neu/paket.tgz" \
      "${registry%/}/$SQLCIPHER_PAKET/-/$kurzname-$SQLCIPHER_VERSION.tgz"
  fi
  geladen=$(ls "$neu"/*.tgz)
  if ! pruefen "$geladen"; then
    echo "$SQLCIPHER_PAKET@$SQLCIPHER_VERSION: SHA-256 $(sha256sum "$geladen" | cut -d' ' -f1), erwartet $SQLCIPHER_SHA256" >&2
    exit 1
  fi
  mv "$geladen" "$archiv"
  rm -rf "$quelle"
fi
if [ ! -f "$quelle/package/src/sqlite3.c" ]; then
  rm -rf "$quelle" && mkdir -p "$quelle"
  tar -xzf "$archiv" -C "$quelle" package/src package/LICENSE
fi
