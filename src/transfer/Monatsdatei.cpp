#include "transfer/Monatsdatei.h"
#include "backup/ZipDatei.h"
#include "booking/BereicheSpeicher.h"
#include "booking/ErfassungenSpeicher.h"
#include "common/DateiKopie.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "storage/DataModule.h"
#include "storage/Datenbank.h"
#include "storage/DbFehler.h"
#include "storage/Klartextkopie.h"
#include "storage/Pfade.h"
#include "transfer/Monatsabschluss.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kivo {

namespace {

bool entfernt(const QString& datei)
{
    QFile::remove(datei);
    return !QFileInfo::exists(datei);
}

// The copy of the company file, cut to the fiscal year and completed with
// the account master data of the archive, compacted.
void KopieVorbereiten(const ProgrammStatus& status, storage::TDataModule1& dm, const QString& kopie, const QDate& von, const QDate& bis)
{
    storage::KlartextKopieSchreiben(dm.Daten(), kopie);
    auto db = storage::Datenbank::oeffnen(kopie, QString(), storage::Datenbank::Modus::NurOeffnen, false);
    const QDate ab = GeschaeftsjahrBeginn(von, status.Firma.Wirtschaftsbeginn);
    const QDate vor = bis.addDays(1);
    {
        storage::Transaktion t(*db);
        ErfassungenSpeicher(*db).ausserhalbLoeschen(ab, vor);
        BereicheSpeicher(*db).saldenAusserhalbLoeschen(ab, vor);
        t.bestaetigen();
    }
    const QString archiv = storage::ArchivDateiName(status.KivoVerzeichnis, status.Bereich, storage::KontenplanNormalisieren(status.Kontenplan));
    storage::TabellenUebernehmen(*db, archiv, dm.Passwort(),
                                 {QStringLiteral("Sachkonten"), QStringLiteral("Lieferanten"), QStringLiteral("Kunden")});
    // Removed rows leave free pages that still hold their data: rewrite the
    // file then, so the firm receives nothing outside the fiscal year.
    if (db->einzelwert(QStringLiteral("PRAGMA freelist_count")).toLongLong() > 0)
        db->skriptAusfuehren(QStringLiteral("VACUUM"));
}

} // namespace

bool MonatsdatenErstellen(const ProgrammStatus& status, storage::TDataModule1& dm, const QString& datei, const QDate& von, const QDate& bis,
                          QString& fehler)
{
    const QDir verzeichnis = QFileInfo(datei).absoluteDir();
    if (!QDir().mkpath(verzeichnis.path())) {
        fehler = QStringLiteral("Das Verzeichnis \"%1\" kann nicht angelegt werden.").arg(verzeichnis.path());
        return false;
    }
    const QString kopie = verzeichnis.filePath(QLatin1String(kMonatsdatenEintrag));
    for (const QString& alt : {kopie + QStringLiteral(".tmp"), kopie, kopie + QStringLiteral("-journal")}) {
        if (!entfernt(alt)) {
            fehler = QStringLiteral("Die Datei \"%1\" kann nicht entfernt werden.").arg(alt);
            return false;
        }
    }
    try {
        KopieVorbereiten(status, dm, kopie, von, bis);
    } catch (const storage::DbFehler& e) {
        fehler = e.details().isEmpty() ? e.meldung() : e.meldung() + QStringLiteral(" (") + e.details() + QLatin1Char(')');
        QFile::remove(kopie);
        return false;
    }
    QFile::setPermissions(kopie, QFile::ReadOwner | QFile::WriteOwner);
    const bool ok = ZipMitKennwortSchreiben(datei, {{QLatin1String(kMonatsdatenEintrag), kopie}}, dm.Passwort(), fehler);
    QFile::remove(kopie);
    return ok;
}

bool Datenexportieren(const ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const AbschlussEintrag* eintrag)
{
    if (!eintrag) {
        dialoge.fehler(QStringLiteral("Wählen Sie bitte einen Monat zum Exportieren aus!"));
        return false;
    }
    QString fehler;
    if (!MonatsdatenErstellen(status, dm, eintrag->AbschlussDateiname, eintrag->Von, eintrag->Bis, fehler)) {
        dialoge.fehler(QStringLiteral("Die Monatsdaten konnten für den Monat nicht korrekt erstellt werden!") + QLatin1Char('\n') + fehler);
        return false;
    }
    return true;
}

bool MonatsdateiKopieren(Dialoge& dialoge, const QString& monatsdatei, const QString& ziel)
{
    if (DieselbeDatei(monatsdatei, ziel)) {
        dialoge.fehler(KopieAufSichSelbstText(ziel));
        return false;
    }
    if (QFile::exists(ziel)
        && dialoge.frageJaNein(QStringLiteral("Die Datei \"%1\" ist bereit vorhanden!\nMöchten Sie die Datei überschreiben?").arg(ziel),
                               MeldungsArt::Bestaetigung)
               != Antwort::Ja)
        return false;
    QString fehler;
    if (!DateiKopieren(monatsdatei, ziel, fehler)) {
        dialoge.fehler(QStringLiteral("Es ist ein Fehler beim kopieren der Monatsdatei aufgetreten!\n") + fehler);
        return false;
    }
    dialoge.information(QStringLiteral("Die Monatsdatei wurde erfolgreich kopiert!"));
    return true;
}

} // namespace kivo
