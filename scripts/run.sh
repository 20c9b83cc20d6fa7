#!/usr/bin/env bash
# Installs what is missing, builds and starts the program on the data
# directory kivo-daten/ inside the checkout (set up on first start).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Only the programs: the tests are built by the test command.
KIVO_NUR_PROGRAMME=1 bash scripts/build.sh
daten="$(pwd)/kivo-daten"
mkdir -p "$daten"
start=build/src/zhk.KIVO_Online.ini
if [ ! -f "$start" ]; then
  printf '[System]\r\nKIVO-Verzeichnis=%s\r\n' "$daten" > "$start"
fi
exec build/src/zhk.KIVO_Online "$@"
