#!/usr/bin/env bash
# Backup and restore of an area with three companies and 300,000 bookings in
# all, against Info-ZIP on the same data in the same run: the backup against
# "zip -9 -r -P" of the area folder (goal: at most 0.3 times), the restore
# against "unzip -P" of the same archive (goal: at most 1.2 times).
# Medians of three runs; the program's times include its sign-in.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/zeitmessung.sh
betriebMitBuchungen 100000
# Two more companies of the same size: copies of the first.
cp -a "$ROOT/daten/b1/50240" "$ROOT/daten/b1/50241"
cp -a "$ROOT/daten/b1/50240" "$ROOT/daten/b1/50242"
du -sh "$ROOT/daten/b1"

sichern() { echo geheim | $CLI sicherung "${ANMELDUNG[@]}" --datei "$ROOT/s.dasi" --fragen ja; }
referenzZip() { rm -f "$ROOT/ref.zip"; (cd "$ROOT/daten" && zip -q -9 -r -P "$PASSWORT" "$ROOT/ref.zip" b1); }
zurueck() { echo geheim | $CLI ruecksicherung "${ANMELDUNG[@]}" --datei "$ROOT/s.dasi" --umfang bereich --fragen ja; }
referenzUnzip() { rm -rf "$ROOT/entpackt"; unzip -q -o -P "$PASSWORT" -d "$ROOT/entpackt" "$ROOT/s.dasi"; }

s=(); z=(); r=(); u=()
for i in 1 2 3; do
  s+=("$(zeit sichern)"); z+=("$(zeit referenzZip)")
  r+=("$(zeit zurueck)"); u+=("$(zeit referenzUnzip)")
done
S=$(printf "%s\n" "${s[@]}" | median); Z=$(printf "%s\n" "${z[@]}" | median)
R=$(printf "%s\n" "${r[@]}" | median); U=$(printf "%s\n" "${u[@]}" | median)
printf "Sicherung %.2f s, zip -9 -r -P %.2f s: %.2f x (Ziel <= 0,3)\n" "$S" "$Z" "$(awk "BEGIN {print $S / $Z}")"
printf "Rücksicherung %.2f s, unzip -P %.2f s: %.2f x (Ziel <= 1,2)\n" "$R" "$U" "$(awk "BEGIN {print $R / $U}")"
