#!/usr/bin/env bash
# Configures and builds into build/ (Release with debug info); with
# KIVO_NUR_PROGRAMME set only the programs, not the tests and benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
# ccache keeps unchanged units from being compiled again across builds and clones.
LAUNCHER=()
if command -v ccache >/dev/null 2>&1; then LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${LAUNCHER[@]}" >/dev/null
if [ -n "${KIVO_NUR_PROGRAMME:-}" ]; then
  # The programs alone, for starting them; the test command builds everything.
  cmake --build build -j "$(nproc)" --target zhk.KIVO_Online kivo-cli kivo-dbpruefung zhk_SysCheck
else
  cmake --build build -j "$(nproc)"
fi
