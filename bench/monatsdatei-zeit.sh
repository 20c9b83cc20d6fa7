#!/usr/bin/env bash
# The month file of a company with 250,000 bookings against what its
# compression alone costs, in the same run: a plain copy of the same rows
# into an unencrypted SQLite file (the engine's own export) plus Info-ZIP
# "zip -9 -P" of that file. Goal: at most 1.2 times. Medians of three runs;
# the program's time includes its sign-in.
set -euo pipefail
cd "$(dirname "$0")/.."
CLI=$PWD/build/src/kivo-cli
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
ANMELDUNG=(--root "$ROOT" --bereich b1 --mnr 50240 --benutzer "Anna Korn")
PASSWORT=$(awk -F= '/^Datenbankkennwort/ {print $2}' build/src/zhk.KIVO_Online.ini 2>/dev/null || true)
PASSWORT=${PASSWORT:-velktor2861}
DATEN="$ROOT/daten/b1/50240/daten.mdb"

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
zeit() { local t0 t1; t0=$(date +%s.%N); "$@" >/dev/null 2>&1; t1=$(date +%s.%N); awk "BEGIN { print $t1 - $t0 }"; }

$CLI init --root "$ROOT" >/dev/null
echo geheim | $CLI setup --root "$ROOT" --bereich b1 --mnr 50240 --firma "Zeitmessung" --beginn 01.2026 \
  --benutzer "Anna Korn" --kuerzel AK --beispieldaten ja >/dev/null
build/bench/bench_zeilen "$ROOT" b1 50240 250000 build/src
# March 2026 (where the rows lie) counts as closed.
sqlcipher "$DATEN" "PRAGMA key='$PASSWORT'; INSERT INTO Abschluss (Monat, Jahr, ErstelltVon, Uebertragen) VALUES (3, 2026, 'Zeit', 0);" >/dev/null
ls -la "$DATEN"

programm() { echo geheim | $CLI monatsdatei "${ANMELDUNG[@]}" --monat 03.2026; }
referenz() {
  rm -f "$ROOT/klar.db" "$ROOT/ref.zip"
  sqlcipher "$DATEN" "PRAGMA key='$PASSWORT'; ATTACH DATABASE '$ROOT/klar.db' AS klar KEY ''; SELECT sqlcipher_export('klar');" >/dev/null
  (cd "$ROOT" && zip -q -9 -P "$PASSWORT" ref.zip klar.db)
}

p=(); r=()
for i in 1 2 3; do
  p+=("$(zeit programm)"); r+=("$(zeit referenz)")
done
P=$(printf "%s\n" "${p[@]}" | median); R=$(printf "%s\n" "${r[@]}" | median)
ls -la "$ROOT/daten/b1/50240/Abschluss/" "$ROOT/ref.zip" | awk '{print $5, $9}'
printf "Monatsdatei %.2f s, Kopie + zip -9 -P %.2f s: %.2f x (Ziel <= 1,2)\n" "$P" "$R" "$(awk "BEGIN {print $P / $R}")"
