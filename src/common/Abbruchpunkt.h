#pragma once

namespace kivo {

// Crash tests: when the environment variable KIVO_ABBRUCHPUNKT names this
// point, the process kills itself here with SIGKILL, as a power cut or
// "kill -9" would, so that the next start can be checked for what it finds.
// Points: "zahllauf-vor-commit", "zahllauf-nach-commit", "zahllauf-nach-erster-datei"
// (payment run, after its first file got its name), "ruecksicherung-beiseite"
// (after the live folder was set aside), "ruecksicherung-eingesetzt" (after
// the restored folder took its place, before the set-aside one is removed),
// "abschluss-geschrieben" (the closing committed, no month file yet),
// "monatsdatei-klartext" (the unencrypted copy written) and
// "monatsdatei-packen" (the copy prepared, before the archive is written).
void Abbruchpunkt(const char* name);

} // namespace kivo
