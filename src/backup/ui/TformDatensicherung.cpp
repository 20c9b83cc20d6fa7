/*
 * Runs the backup and the restore inside a progress window of 100 steps. Each progress report from
 * SicherungErstellen or RuecksicherungStarten (step, file name, percentage) is passed straight to
 * the window's schritt. The window exists only as long as the work itself runs.
 */
#include "backup/ui/TformDatensicherung.h"
#include "backup/Datensicherung.h"
#include "common/Dialoge.h"

#include "common/ui/Fortschrittsfenster.h"

namespace kivo {

bool SicherungMitFortschritt(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const QString& datei, bool ueberschreiben,
                             bool erfolgsmeldung, QWidget* eltern)
{
    // The question before replacing a file and every message come without
    // the window; the success message only once it is closed.
    bool ok = false;
    {
        Fortschrittsfenster fenster(eltern, QStringLiteral("Sicherung wird gestartet"), 100);
        // The callback holds the window by reference, so it is valid only while this inner block
        // runs.
        ok = SicherungErstellen(status, dm, dialoge, datei, ueberschreiben, false,
                                [&fenster](const QString& schritt, const QString& name, int prozent) { fenster.schritt(schritt, name, prozent); });
    }
    // Reached only after the inner block has ended, so the window is already gone when the success
    // message appears.
    if (ok && erfolgsmeldung)
        dialoge.meldungsFenster(QStringLiteral("Datensicherung"), QStringLiteral("Datensicherung erfolgreich erstellt!"));
    return ok;
}

bool RuecksicherungMitFortschritt(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, bool darfRuecksichern, const QString& datei,
                                  bool komplett, QWidget* eltern)
{
    // This window lives until the return, so it closes as this function ends, before the caller
    // reacts to the result.
    Fortschrittsfenster fenster(eltern, QStringLiteral("Die Rücksicherung wird vorbereitet"), 100);
    return RuecksicherungStarten(status, dm, dialoge, darfRuecksichern, datei, komplett,
                                 [&fenster](const QString& schritt, const QString& name, int prozent) { fenster.schritt(schritt, name, prozent); });
}

} // namespace kivo
