/*
 * Exports the cash bookings of a date range into three semicolon-separated files, one per source
 * table. schritte fixes each file's name, table and column order, and the header line follows that
 * order. Each value is formatted by KassenexportWert, and each whole line is encoded by ansi,
 * which collects replaced characters into the result. KassenDatenExportieren runs its permission
 * and input checks first, then the steps in order. It stops at the first file that cannot be
 * opened or committed, and finally logs the export.
 */
#include "reports/Kassenexport.h"
#include "common/Schreibrecht.h"
#include "booking/ErfassungenSpeicher.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "common/Dateirechte.h"
#include "reports/ExportProtokoll.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"

#include <QDir>
#include <QSaveFile>
#include <QStringEncoder>

namespace kivo {

namespace {

// Columns shared by all three tables. The values handed to the row visitor are matched to these
// names by position.
const QStringList kErster = {QStringLiteral("ID"), QStringLiteral("BuchungsID"), QStringLiteral("Belegdatum"), QStringLiteral("Hauptbuchung"),
                             QStringLiteral("TSName"), QStringLiteral("Konto"), QStringLiteral("GKonto"), QStringLiteral("Buchungstext"),
                             QStringLiteral("Betrag"), QStringLiteral("Buchungsseite"), QStringLiteral("Steuer"), QStringLiteral("Belegnummer")};
const QStringList kAufteilung = {QStringLiteral("NichtAufteilungskonto"), QStringLiteral("AufteilungsSeite")};
const QStringList kAenderung = {QStringLiteral("ErstelltAm"), QStringLiteral("ErstelltVon"), QStringLiteral("LetzteAenderung"),
                                QStringLiteral("AenderungVon")};

struct Schritt {
    const char* datei;
    const char* tabelle;
    QStringList spalten;
};

// The position in this list is the step number: index 0 fills e.zeilen[0] and is reported to the
// progress callback as step 1.
QList<Schritt> schritte()
{
    return {{"kasse.csv", "Erfassungen", kErster + kAufteilung + kAenderung + QStringList{QStringLiteral("Erfassungskennzeichen"),
                                                                                            QStringLiteral("AnzahlAenderungen")}},
            {"kasse_geloescht.csv", "Erfassungen_geloescht", kErster + kAufteilung + kAenderung + QStringList{QStringLiteral("Loeschdatum")}},
            {"kasse_verlauf.csv", "Erfassungen_Verlauf", kErster + kAenderung}};
}

// The header spells the first column "_ID" and "Aufteilungsseite" in its own case.
QString kopfzeile(const QStringList& spalten)
{
    // For example, ID;…;AufteilungsSeite becomes _ID;…;Aufteilungsseite. The history table has no
    // AufteilungsSeite column, so only its first name changes.
    QStringList kopf = spalten;
    kopf[0] = QStringLiteral("_ID");
    const int i = kopf.indexOf(QStringLiteral("AufteilungsSeite"));
    if (i >= 0)
        kopf[i] = QStringLiteral("Aufteilungsseite");
    return kopf.join(QLatin1Char(';'));
}

bool gequotet(const QString& spalte)
{
    static const QStringList k = {QStringLiteral("TSName"), QStringLiteral("Buchungstext"), QStringLiteral("Belegnummer"),
                                  QStringLiteral("ErstelltVon"), QStringLiteral("AenderungVon")};
    return k.contains(spalte);
}

// Uses fifteen significant digits and a decimal comma: 12.5 becomes "12,5" and 1234.0 becomes
// "1234".
QString zahl(double d) { return QString::number(d, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')); }

// Text in Windows-1252; what it cannot hold is replaced by "?" and noted.
QByteArray ansi(const QString& text, QStringList& ersetzt)
{
    QStringEncoder kodierer("windows-1252", QStringConverter::Flag::Stateless);
    QByteArray roh;
    roh.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text[i].unicode() < 0x80) {   // ASCII is the same in Windows-1252
            roh += char(text[i].unicode());
            continue;
        }
        // A surrogate pair is encoded as one character. A high surrogate at the end of the text
        // goes alone.
        const int laenge = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString zeichen = text.mid(i, laenge);
        i += laenge - 1;
        QByteArray b = kodierer.encode(zeichen);
        // Either the error flag or a bare "?" counts as a failed character. The encoder is rebuilt
        // so that an error state does not carry over to the next character.
        if (kodierer.hasError() || (b == "?" && zeichen != QStringLiteral("?"))) {
            kodierer = QStringEncoder("windows-1252", QStringConverter::Flag::Stateless);
            if (!ersetzt.contains(zeichen))
                ersetzt << zeichen;
            b = "?";
        }
        roh += b;
    }
    return roh;
}

// One data line's value as the files write it.
QString KassenexportWert(const QString& spalte, const QVariant& wert)
{
    // Missing values stay empty, except that the quoted text columns still get an empty pair of
    // quotes.
    if (!wert.isValid() || wert.isNull())
        return gequotet(spalte) ? QStringLiteral("\"\"") : QString();
    if (spalte == QStringLiteral("Belegdatum") || spalte == QStringLiteral("ErstelltAm") || spalte == QStringLiteral("LetzteAenderung")
        || spalte == QStringLiteral("Loeschdatum")) {
        const QDateTime t = storage::ZeitpunktAusText(wert.toString());
        if (!t.isValid())
            return wert.toString();
        // A value at midnight prints as a date only; any other time prints with seconds. Text that
        // does not parse is written as it stands.
        return t.time() == QTime(0, 0) ? t.toString(QStringLiteral("dd.MM.yyyy")) : t.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    if (spalte == QStringLiteral("Hauptbuchung"))
        return wert.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    if (gequotet(spalte))
        return QLatin1Char('"') + wert.toString() + QLatin1Char('"');   // written unchanged, quotes inside included
    // Only doubles get the decimal comma. Integers and other types use their plain text.
    if (wert.typeId() == QMetaType::Double)
        return zahl(wert.toDouble());
    return wert.toString();
}

} // namespace

KassenexportErgebnis KassenDatenExportieren(const ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const QString& ziel,
                                           const QDate& von, const QDate& bis, const ExportFortschritt& fortschritt)
{
    KassenexportErgebnis e;
    // The checks run in this order. Each one stops the export with ok false, before anything is
    // written or logged.
    if (!AenderungErlaubt(status, dialoge))
        return e;
    if (status.UserStatus == 2) {
        dialoge.warnung(QStringLiteral("Nur ein Admin-Benutzer darf Kassendaten exportieren!"));
        return e;
    }
    if (bis < von) {
        dialoge.fehler(QStringLiteral("Das Enddatum darf nicht kleiner als der Beginn sein!"));
        return e;
    }
    if (!OrdnerAnlegen(ziel)) {
        dialoge.fehler(QStringLiteral("Zielverzeichnis konnte nicht erstellt werden!"));
        return e;
    }
    ErfassungenSpeicher speicher(dm.Daten());
    const QList<Schritt> liste = schritte();
    bool alle = true;
    for (int s = 0; s < liste.size(); ++s) {
        const Schritt& schritt = liste[s];
        const QString tabelle = QString::fromLatin1(schritt.tabelle);
        QSaveFile datei(QDir(ziel).filePath(QString::fromLatin1(schritt.datei)));
        if (!datei.open(QIODevice::WriteOnly)) {
            dialoge.fehler(QStringLiteral("Zieldatei konnte nicht erstellt werden!"));
            alle = false;
            break;
        }
        datei.setPermissions(DateirechteImOrdner(ziel));
        datei.write(ansi(kopfzeile(schritt.spalten), e.ersetzt) + "\r\n");
        // Fetched first only to give the progress callback its total.
        const qint64 anzahl = speicher.rohzeilenAnzahl(tabelle, 1, von, bis);
        qint64 position = 0;
        speicher.rohzeilenDurchgehen(tabelle, schritt.spalten, 1, von, bis, [&](const QVariantList& werte) {
            QStringList felder;
            for (int i = 0; i < werte.size(); ++i)
                felder << KassenexportWert(schritt.spalten[i], werte[i]);
            datei.write(ansi(felder.join(QLatin1Char(';')), e.ersetzt) + "\r\n");
            ++position;
            if (fortschritt)
                fortschritt(s + 1, position, anzahl);
        });
        // The count is stored before commit, so a step whose commit fails still reports its lines.
        e.zeilen[s] = int(position);
        // Commit moves the temporary file into place. Breaking here leaves the later files
        // unwritten and their counts at zero.
        if (!datei.commit()) {
            dialoge.fehler(QStringLiteral("Zieldatei konnte nicht erstellt werden!"));
            alle = false;
            break;
        }
        e.dateien << datei.fileName();
    }
    // Recorded even when a step failed: the files of the earlier steps exist.
    ExportProtokollSpeicher(dm.Log()).kassenexportEintragen(QDateTime::currentDateTime(), status.MNr, status.BenutzerName, von, bis);
    e.ok = alle;
    return e;
}

} // namespace kivo
