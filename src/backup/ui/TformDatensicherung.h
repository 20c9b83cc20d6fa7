#pragma once
#include <QString>

class QWidget;

namespace kivo {
struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// The backup with its progress window (step as caption, the file being
// packed, overall percentage); true when the file was written.
bool SicherungMitFortschritt(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const QString& datei, bool ueberschreiben,
                             bool erfolgsmeldung, QWidget* eltern);
// The restore with the same progress window, closed before the caller says how it went.
bool RuecksicherungMitFortschritt(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, bool darfRuecksichern, const QString& datei,
                                  bool komplett, QWidget* eltern);

} // namespace kivo
