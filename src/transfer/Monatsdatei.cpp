#include "transfer/Monatsdatei.h"
#include "common/Abbruchpunkt.h"
#include "backup/ZipDatei.h"
#include "booking/BereicheSpeicher.h"
#include "booking/ErfassungenSpeicher.h"
#include "booking/KontosummenSpeicher.h"
#include "common/DateiKopie.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "common/Texte.h"
#include "storage/DataModule.h"
#include "storage/Datenbank.h"
#include "storage/DbFehler.h"
#include "storage/Klartextkopie.h"
#include "storage/Pfade.h"
#include "transfer/Monatsabschluss.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QTemporaryDir>


namespace kivo {

namespace {

// Working folders of a build: private to the user (0700), one per run, each
// holding the run's lock and the unencrypted copy (0600) while it is made.
const QString kArbeitPrefix = QStringLiteral(".monatsdatei-");
const QString kLaufSperre = QStringLiteral("lauf.sperre");
// What the program before per-run working folders left beside the month files.
const QStringList kAlteArbeitsdateien = {QStringLiteral("kivo-online-daten.mdb"), QStringLiteral("kivo-online-daten.mdb.tmp"),
                                         QStringLiteral("kivo-online-daten.mdb-journal")};
// A lock older than this counts as left behind also when its owner ran on
// another computer (on this one a dead owner is seen at once).
constexpr int kSperreVeraltetMs = 15 * 60 * 1000;
// A working folder without its lock is left alone this long: its run may be
// about to take the lock.
constexpr qint64 kOhneSperreSekunden = 60;

// The lock that lets one build of a month file run at a time.
QString bauSperre(const QString& datei)
{
    const QFileInfo f(datei);
    return f.absoluteDir().filePath(QLatin1Char('.') + f.fileName() + QStringLiteral(".sperre"));
}

// The copy of the company file, cut to the fiscal year and completed with
// the account master data of the archive, compacted.
void KopieVorbereiten(const ProgrammStatus& status, storage::TDataModule1& dm, const QString& kopie, const QDate& von, const QDate& bis)
{
    storage::KlartextKopieSchreiben(dm.Daten(), kopie);
    Abbruchpunkt("monatsdatei-klartext");
    auto db = storage::Datenbank::oeffnen(kopie, QString(), storage::Datenbank::Modus::NurOeffnen, false);
    const QDate ab = GeschaeftsjahrBeginn(von, status.Firma.Wirtschaftsbeginn);
    const QDate vor = bis.addDays(1);
    {
        storage::Transaktion t(*db);
        ErfassungenSpeicher(*db).ausserhalbLoeschen(ab, vor);
        BereicheSpeicher(*db).saldenAusserhalbLoeschen(ab, vor);
        // The daily sums are derived from the bookings: made again from the
        // rows that stay, so the file agrees with itself.
        KontosummenSpeicher(*db).neuAufbauen();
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

// The build itself, under the month file's lock (waiting up to wartenMs for
// another build of the same file).
bool erstellen(const ProgrammStatus& status, storage::TDataModule1& dm, const QString& datei, const QDate& von, const QDate& bis, int wartenMs,
               QString& fehler)
{
    const QDir verzeichnis = QFileInfo(datei).absoluteDir();
    if (!QDir().mkpath(verzeichnis.path())) {
        fehler = QStringLiteral("Das Verzeichnis \"%1\" kann nicht angelegt werden.").arg(verzeichnis.path());
        return false;
    }
    QLockFile sperre(bauSperre(datei));
    sperre.setStaleLockTime(kSperreVeraltetMs);
    if (!sperre.tryLock(wartenMs)) {
        fehler = sperre.error() == QLockFile::LockFailedError
                     ? QStringLiteral("Die Monatsdatei \"%1\" wird gerade an einem anderen Arbeitsplatz erstellt.").arg(datei)
                     : QStringLiteral("Die Sperrdatei \"%1\" kann nicht angelegt werden.").arg(bauSperre(datei));
        return false;
    }
    // Under the lock no other build of this file runs: an archive half written
    // under a temporary name is what a killed build left.
    for (const QFileInfo& rest : verzeichnis.entryInfoList({QFileInfo(datei).fileName() + QStringLiteral(".tmp-*")}, QDir::Files | QDir::Hidden))
        QFile::remove(rest.absoluteFilePath());
    // QTemporaryDir makes the folder with mode 0700 under a name of its own.
    QTemporaryDir arbeit(verzeichnis.filePath(kArbeitPrefix + QStringLiteral("XXXXXX")));
    if (!arbeit.isValid()) {
        fehler = QStringLiteral("Im Verzeichnis \"%1\" kann kein Arbeitsverzeichnis angelegt werden.").arg(verzeichnis.path());
        return false;
    }
    // The folder is new and ours: the lock only tells sign-in that its run lives.
    // The folder goes with the copy on every way out (QTemporaryDir), the lock first.
    QLockFile lauf(arbeit.filePath(kLaufSperre));
    lauf.setStaleLockTime(kSperreVeraltetMs);
    lauf.tryLock(0);
    const QString kopie = arbeit.filePath(QLatin1String(kMonatsdatenEintrag));
    try {
        KopieVorbereiten(status, dm, kopie, von, bis);
    } catch (const storage::DbFehler& e) {
        fehler = e.details().isEmpty() ? e.meldung() : e.meldung() + QStringLiteral(" (") + e.details() + QLatin1Char(')');
        // The engine's "disk is full" in the user's words, its text on a details
        // line; the export of the copy reports it as a plain error with that text.
        if ((e.code() & 0xff) == 13 || e.details().contains(QStringLiteral("disk is full")))
            fehler = QStringLiteral("Auf dem Datenträger von \"%1\" ist nicht genug Platz frei, um die Monatsdatei zu erstellen. Schaffen Sie "
                                    "Platz und erstellen Sie die Monatsdatei erneut.\nDetails: %2")
                         .arg(QDir::toNativeSeparators(verzeichnis.path()), e.details().isEmpty() ? e.meldung() : e.details());
        return false;
    }
    QFile::setPermissions(kopie, QFile::ReadOwner | QFile::WriteOwner);
    Abbruchpunkt("monatsdatei-packen");
    return ZipMitKennwortSchreiben(datei, {{QLatin1String(kMonatsdatenEintrag), kopie}}, dm.Passwort(), fehler);
}

// Whether the month file of a closed month has to be built again: it is
// missing, or older than the closing (its build did not finish).
bool fehltOderVeraltet(const QString& datei, const QDateTime& abgeschlossenAm)
{
    const QFileInfo f(datei);
    if (!f.exists())
        return true;
    return abgeschlossenAm.isValid() && f.lastModified().toSecsSinceEpoch() < abgeschlossenAm.toSecsSinceEpoch();
}

} // namespace

bool MonatsdatenErstellen(const ProgrammStatus& status, storage::TDataModule1& dm, const QString& datei, const QDate& von, const QDate& bis,
                          QString& fehler)
{
    // A build at another workstation takes seconds to minutes; this one waits for it.
    return erstellen(status, dm, datei, von, bis, 10 * 60 * 1000, fehler);
}

int ArbeitsresteEntfernen(const QString& abschlussVerzeichnis)
{
    const QDir dir(abschlussVerzeichnis);
    if (!dir.exists())
        return 0;
    int entfernt = 0;
    for (const QString& alt : kAlteArbeitsdateien)
        if (QFile::exists(dir.filePath(alt)) && QFile::remove(dir.filePath(alt)))
            ++entfernt;
    const QDateTime jetzt = QDateTime::currentDateTime();
    for (const QFileInfo& f : dir.entryInfoList({kArbeitPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString sperrdatei = QDir(f.absoluteFilePath()).filePath(kLaufSperre);
        if (!QFileInfo::exists(sperrdatei)) {
            if (f.lastModified().secsTo(jetzt) < kOhneSperreSekunden)
                continue;
        } else {
            QLockFile lauf(sperrdatei);
            lauf.setStaleLockTime(kSperreVeraltetMs);
            // Taken only when its run is gone (or the lock was left long ago).
            if (!lauf.tryLock(0))
                continue;
            lauf.unlock();
        }
        if (QDir(f.absoluteFilePath()).removeRecursively())
            ++entfernt;
    }
    return entfernt;
}

void MonatsdateienNachholen(const ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge)
{
    try {
        const QString abschluss = MitTrenner(storage::BetriebVerzeichnis(status.KivoVerzeichnis, status.Bereich, status.MNr))
                                  + QStringLiteral("Abschluss");
        ArbeitsresteEntfernen(abschluss);
        // Newest first: the newest closed month of each fiscal year is what its file holds.
        QSet<QString> gesehen;
        for (const AbschlussZeile& z : BereicheSpeicher(dm.Daten()).abschluesse()) {
            const QString datei = MonatsdateiPfad(status, z.Monat, z.Jahr);
            if (gesehen.contains(datei))
                continue;
            gesehen.insert(datei);
            if (!fehltOderVeraltet(datei, z.ErstelltAm))
                continue;
            const QDate von(z.Jahr, z.Monat, 1);
            QString fehler;
            // A build running elsewhere is left to finish (no waiting here);
            // one that finished meanwhile is not made again.
            if (!erstellen(status, dm, datei, von, von.addMonths(1).addDays(-1), 0, fehler)) {
                if (fehltOderVeraltet(datei, z.ErstelltAm) && !fehler.contains(QStringLiteral("an einem anderen Arbeitsplatz")))
                    dialoge.warnung(QStringLiteral("Die Monatsdatei für den Monat %1/%2 fehlt und konnte nicht erstellt werden!\n%3")
                                        .arg(z.Monat).arg(z.Jahr).arg(fehler));
            }
        }
    } catch (const storage::DbFehler& e) {
        dialoge.warnung(QStringLiteral("Die Monatsdateien konnten nicht geprüft werden: ") + e.meldung());
    }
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
        && dialoge.frageJaNein(QStringLiteral("Die Datei \"%1\" ist bereits vorhanden!\nMöchten Sie die Datei überschreiben?").arg(ziel),
                               MeldungsArt::Bestaetigung, Antwort::Nein)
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
