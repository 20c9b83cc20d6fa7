/*
 * Runs the options dialog's FTP test and records it as a log of TestZeile lines; each step is
 * added as Laeuft, then marked Fertig or Fehler. zeile appends a line and markieren rewrites the
 * last one. Both hand the whole log to aktualisiert after every change, so the dialog can redraw
 * step by step. The steps run in order: settings, connect, create and enter "/ftp/<mnr>", upload
 * the test file, disconnect, verdict.
 */
#include "transfer/Verbindungstest.h"
#include "transfer/FtpKlient.h"
#include "common/Texte.h"

#include <QFileInfo>

namespace kivo {

bool VerbindungTesten(FtpKlient& klient, const tEndpunkte& endpunkte, const TFTPUebertragung& optionen,
                      const QString& mnr, const QString& testDatei, QList<TestZeile>& protokoll,
                      const std::function<void(const QList<TestZeile>&)>& aktualisiert)
{
    using Z = TestZeile::Zustand;
    auto zeile = [&](const QString& text, Z zustand) {
        protokoll << TestZeile{text, zustand};
        if (aktualisiert)
            aktualisiert(protokoll);
    };
    auto markieren = [&](Z zustand) {
        // Guards against an empty log, although the first zeile call always precedes this.
        if (!protokoll.isEmpty())
            protokoll.last().zustand = zustand;
        if (aktualisiert)
            aktualisiert(protokoll);
    };

    // The caller's log is cleared first, so a repeated test starts from an empty list.
    protokoll.clear();
    bool erfolgreich = false;
    zeile(QStringLiteral("Einstellungen werden gesetzt"), Z::Fertig);
    FtpVerbindungEinrichten(klient, endpunkte, optionen, 10000);
    zeile(QStringLiteral("Verbindung zum Server wird hergestellt"), Z::Laeuft);
    if (klient.verbinden()) {
        markieren(Z::Fertig);
        zeile(QStringLiteral("Wechseln ins Zielverzeichnis"), Z::Laeuft);
        const QString ziel = QStringLiteral("/ftp/") + mnr;
        klient.verzeichnisAnlegen(QStringLiteral("/ftp"));
        klient.verzeichnisAnlegen(ziel);
        klient.verzeichnisWechseln(ziel);
        // The folder the client reports after the change must equal ziel once both pass through
        // GrossSchreiben; a failed create or change shows up here.
        if (GrossSchreiben(klient.aktuellesVerzeichnis()) == GrossSchreiben(ziel)) {
            markieren(Z::Fertig);
            zeile(QStringLiteral("Testdatei wird übertragen"), Z::Laeuft);
            if (klient.hochladen(testDatei, QFileInfo(testDatei).fileName())) {
                markieren(Z::Fertig);
                erfolgreich = true;
            }
        }
    }
    if (!erfolgreich) {
        // The step that was running when the test stopped turns into Fehler.
        markieren(Z::Fehler);
        // The reason in the user's words; the library's text stays on its details line.
        for (const QString& teil : klient.letzterFehler().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            zeile(teil, Z::Fehler);
    }
    // Logged and performed even when the connection never came up.
    zeile(QStringLiteral("Verbindung wird getrennt"), Z::Fertig);
    klient.trennen();
    // An empty Leer line separates the steps from the verdict.
    zeile(QString(), Z::Leer);
    if (erfolgreich)
        zeile(QStringLiteral("Die Testdatei wurde fehlerfrei übertragen"), Z::Fertig);
    else
        zeile(QStringLiteral("Es sind Fehler beim Testen der Verbindung aufgetreten"), Z::Fehler);
    return erfolgreich;
}

} // namespace kivo
