#!/usr/bin/env bash
# The month file of a company with 250,000 bookings against what its
# compression alone costs, in the same run: a plain copy of the same rows
# into an unencrypted SQLite file (the engine's own export) plus Info-ZIP
# "zip -9 -P" of that file. Goal: at most 1.2 times. Medians of three runs;
# the program's time includes its sign-in.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/zeitmessung.sh
DATEN="$ROOT/daten/b1/50240/daten.mdb"
betriebMitBuchungen 250000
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
