#!/usr/bin/env bash
# Command-line timings: the sign-in of "kivo-cli bereiche" (every database
# file opened once; goal 0.3 s) and "kivo-cli erfassungen" over a month of
# 10,000 and of 1,000,000 bookings (rows streamed: the peak memory must not
# follow the row count). Medians of five runs; uses a temporary data root.
set -euo pipefail
cd "$(dirname "$0")/.."
CLI=build/src/kivo-cli
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
ANMELDUNG=(--root "$ROOT" --bereich b1 --mnr 50240 --benutzer "Anna Korn")

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
zeit() {  # seconds of one run, the command's input on stdin
  local t0 t1; t0=$(date +%s.%N); "$@" >/dev/null; t1=$(date +%s.%N); awk "BEGIN { print $t1 - $t0 }"
}
$CLI init --root "$ROOT" >/dev/null
echo geheim | $CLI setup --root "$ROOT" --bereich b1 --mnr 50240 --firma "Zeitmessung" --beginn 01.2026 \
  --benutzer "Anna Korn" --kuerzel AK --beispieldaten ja >/dev/null

for i in 1 2 3 4 5; do echo geheim | zeit $CLI bereiche "${ANMELDUNG[@]}"; done | median | xargs printf "bereiche: %.3f s\n"

bisher=0
for n in 10000 1000000; do
  build/bench/bench_zeilen "$ROOT" b1 50240 $((n - bisher)) build/src
  bisher=$n
  for i in 1 2 3; do echo geheim | zeit $CLI erfassungen "${ANMELDUNG[@]}" --erfassungsbereich 3 --monat 03.2026; done \
    | median | xargs printf "erfassungen, %d Buchungen: %.2f s" "$n"
  echo geheim | /usr/bin/time -f "%M" $CLI erfassungen "${ANMELDUNG[@]}" --erfassungsbereich 3 --monat 03.2026 2>&1 >/dev/null \
    | tail -1 | xargs -I{} echo ", höchstens {} KiB Speicher"
done
