#!/usr/bin/env bash
# Backup and restore of an area with three companies and 300,000 bookings in
# all, against Info-ZIP on the same data in the same run: the backup against
# "zip -9 -r -P" of the area folder (goal: at most 0.3 times), the restore
# against "unzip -P" of the same archive (goal: at most 1.2 times).
# Medians of three runs; the program's times include its sign-in.
set -euo pipefail
cd "$(dirname "$0")/.."
CLI=$PWD/build/src/kivo-cli
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
ANMELDUNG=(--root "$ROOT" --bereich b1 --mnr 50240 --benutzer "Anna Korn")
PASSWORT=$(awk -F= '/^Datenbankkennwort/ {print $2}' build/src/zhk.KIVO_Online.ini 2>/dev/null || true)
PASSWORT=${PASSWORT:-velktor2861}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
zeit() { local t0 t1; t0=$(date +%s.%N); "$@" >/dev/null 2>&1; t1=$(date +%s.%N); awk "BEGIN { print $t1 - $t0 }"; }

$CLI init --root "$ROOT" >/dev/null
echo geheim | $CLI setup --root "$ROOT" --bereich b1 --mnr 50240 --firma "Zeitmessung" --beginn 01.2026 \
  --benutzer "Anna Korn" --kuerzel AK --beispieldaten ja >/dev/null
build/bench/bench_zeilen "$ROOT" b1 50240 100000 build/src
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
