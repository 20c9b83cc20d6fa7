# Shared by the timing scripts (sourced): the command-line program, a
# scratch data root removed on exit, the sign-in options, the database
# password, and the median of several timings.
CLI=$PWD/build/src/kivo-cli
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
ANMELDUNG=(--root "$ROOT" --bereich b1 --mnr 50240 --benutzer "Anna Korn")
PASSWORT=$(awk -F= '/^Datenbankkennwort/ {print $2}' build/src/zhk.KIVO_Online.ini 2>/dev/null || true)
PASSWORT=${PASSWORT:-velktor2861}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# Seconds of one run of the command, its output dropped.
zeit() { local t0 t1; t0=$(date +%s.%N); "$@" >/dev/null 2>&1; t1=$(date +%s.%N); awk "BEGIN { print $t1 - $t0 }"; }

# A company with sample data and the given number of extra bookings (March 2026).
betriebMitBuchungen() {
  $CLI init --root "$ROOT" >/dev/null
  echo geheim | $CLI setup --root "$ROOT" --bereich b1 --mnr 50240 --firma "Zeitmessung" --beginn 01.2026 \
    --benutzer "Anna Korn" --kuerzel AK --beispieldaten ja >/dev/null
  build/bench/bench_zeilen "$ROOT" b1 50240 "$1" build/src
}
