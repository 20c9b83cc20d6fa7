#include "app/Navigation.h"
#include "booking/KontenSpeicher.h"
#include "booking/Pruefungen.h"
#include "cli/Ausgabe.h"
#include "cli/Befehle.h"
#include "cli/Sitzung.h"
#include "import/ImportSpeicher.h"
#include "import/Mt940Import.h"
#include "storage/DataModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kivo::cli {

namespace {

QString zeitraum(const QDate& von, const QDate& bis)
{
    return von.isValid() ? von.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('-') + bis.toString(QStringLiteral("dd.MM.yyyy"))
                         : QStringLiteral("-");
}

// The account number of the area's own bank connection (standard first), for the file's bank list.
QString eigenesKonto(Sitzung& s, int geldkonto)
{
    for (const tBankzeile& b : KontenSpeicher(s.dm->Archiv()).bankzeilenLesen(s.status.MNr, geldkonto)) {
        if (!b.Kontonummer.isEmpty())
            return b.Kontonummer;
        if (b.IBAN.size() == 22 && b.IBAN.startsWith(QLatin1String("DE")))
            return Mt940Konto(b.IBAN).second;
    }
    return QString();
}

} // namespace

int BefehlImport(const Argumente& a)
{
    const QDate monat = QDate::fromString(QStringLiteral("01.") + a.optionen.value(QStringLiteral("monat")), QStringLiteral("dd.MM.yyyy"));
    const QFileInfo quelle(QDir::current().absoluteFilePath(a.optionen.value(QStringLiteral("datei"))));
    if (!monat.isValid() || a.optionen.value(QStringLiteral("datei")).isEmpty()) {
        err() << QStringLiteral("Geben Sie --monat MM.JJJJ und --datei KONTOAUSZUG an.") << Qt::endl;
        return 2;
    }
    Sitzung s;
    if (!s.anmelden(a))
        return 1;
    const int id = a.optionen.value(QStringLiteral("erfassungsbereich")).toInt();
    tBuchungsbereich bereich;
    bool gefunden = false;
    for (const auto& b : BuchungsbereicheLaden(s.status, *s.dm))
        if (b.BereichID == id && id > 0 && (b.Bereichsart == 1 || b.Bereichsart == 2)) {
            bereich = b;
            gefunden = true;
        }
    if (!gefunden) {
        err() << QStringLiteral("Geben Sie mit --erfassungsbereich einen Kassen- oder Bankbereich an, für den Sie berechtigt sind.") << Qt::endl;
        return 2;
    }
    QFile datei(quelle.absoluteFilePath());
    if (!datei.open(QIODevice::ReadOnly)) {
        err() << QStringLiteral("Fehler beim Öffnen der Quelle!") << Qt::endl;
        return 1;
    }
    const Mt940Datei mt940 = Mt940Lesen(datei.readAll());
    const QList<Bankstatistik> banken = Mt940Analyse(mt940, monat.year(), monat.month(), eigenesKonto(s, bereich.Konto));
    if (banken.isEmpty()) {
        err() << QStringLiteral("In der Importdatei wurden keine Bankdaten für die hinterlegte\nBankverbindung gefunden.\n"
                                "Wählen Sie eine andere Importdatei aus oder überprüfen Sie die Bankverbindung!")
              << Qt::endl;
        return 1;
    }
    ImportSpeicher speicher(s.dm->Daten());
    const bool bereitsImportiert = speicher.dateiImportiert(quelle.fileName(), quelle.lastModified(), quelle.size(), monat.month(), monat.year());
    for (int i = 0; i < banken.size(); ++i) {
        const Bankstatistik& b = banken[i];
        aus() << QStringLiteral("%1. %2 / %3: Sätze %4, gesamter Bereich %5, importierbar %6 (%7), fehlerhaft %8, bereits importiert %9")
                     .arg(i + 1)
                     .arg(b.bankleitzahl, b.kontonummer)
                     .arg(b.gesamt)
                     .arg(zeitraum(b.von, b.bis))
                     .arg(b.importierbar)
                     .arg(zeitraum(b.importVon, b.importBis))
                     .arg(mt940.unlesbar)
                     .arg(bereitsImportiert ? QStringLiteral("ja") : QStringLiteral("nein"))
              << Qt::endl;
    }
    if (a.optionen.value(QStringLiteral("nur-analyse")) == QStringLiteral("ja"))
        return 0;
    int wahl = a.optionen.value(QStringLiteral("bankverbindung")).toInt() - 1;
    if (wahl < 0 && banken.size() == 1)
        wahl = 0;
    if (wahl < 0 || wahl >= banken.size()) {
        err() << QStringLiteral("Die Datei enthält mehrere Bankverbindungen; wählen Sie eine mit --bankverbindung N.") << Qt::endl;
        return 2;
    }
    if (MonatAbgeschlossen(*s.dm, monat.month(), monat.year())) {
        err() << QStringLiteral("Der Monat %1 ist abgeschlossen; es wird nichts importiert.").arg(monat.toString(QStringLiteral("MM/yyyy"))) << Qt::endl;
        return 1;
    }
    if (banken[wahl].importierbar == 0) {
        err() << QStringLiteral("Die Datei enthält für den Monat keine importierbaren Sätze.") << Qt::endl;
        return 1;
    }
    if (bereitsImportiert
        && s.dialoge.frageJaNein(QStringLiteral("Die Datei %1 wurde bereits importiert. Möchten Sie sie trotzdem noch einmal importieren?")
                                     .arg(quelle.fileName()),
                                 MeldungsArt::Bestaetigung)
            != Antwort::Ja)
        return 1;
    const int n = Mt940InPool(s.dm->Daten(), bereich.BereichID, bereich.Konto, mt940, banken[wahl], monat.year(), monat.month(),
                              a.optionen.value(QStringLiteral("text"), QStringLiteral("0")).toInt(), s.status.Kuerzel, quelle);
    aus() << QStringLiteral("%1 Sätze in den Import-Pool übernommen.").arg(n) << Qt::endl;
    return 0;
}

} // namespace kivo::cli
