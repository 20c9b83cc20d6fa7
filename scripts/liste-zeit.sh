#!/usr/bin/env bash
# Times the entry page under Xvfb: opening a month of 10,000 and of 100,000
# bookings until the program is idle, the memory it takes, and F9 until idle.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh >/dev/null
# Qt wants a private runtime folder; a session started without one gets a temporary one.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d); export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
for n in 10000 100000; do
  xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_liste "$n"
  echo
done
