/*
 * Restores a backup archive over a live area or a single company directory, and recovers restores
 * that were cut off. DatensicherungZurueckLaden first finishes earlier interrupted restores, then
 * unpacks into a scratch folder of its own. It checks that the archive fits the area and company,
 * that every unpacked database passes the check in separate processes, and takes exclusive locks
 * on every live database before it calls ersetzen. ersetzen moves the live directory aside and the
 * unpacked one in, writing a state file before each step, so RuecksicherungenAbschliessen can
 * later finish or roll back through abschliessen. The service code helpers gate restores of old
 * backups.
 */
#include "backup/Ruecksicherung.h"
#include "common/Dateirechte.h"
#include "storage/Nutzungssperre.h"
#include "storage/Pfade.h"
#include "common/Abbruchpunkt.h"
#include "common/Texte.h"
#include "common/VerwaisteDateien.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <vector>

#include <algorithm>
#include <mutex>

#include <sodium.h>
#include "backup/Datenbankpruefung.h"
#include "backup/Parallel.h"
#include "backup/ZipDatei.h"

namespace kivo {

namespace {

// Backslashes become slashes, so entry names compare alike whichever separator the archive used.
QString normiert(QString name) { return name.replace(QLatin1Char('\\'), QLatin1Char('/')); }

bool kopierenRekursiv(const QString& quelle, const QString& ziel)
{
    // The target is created first, so even an empty source yields a directory.
    if (!OrdnerAnlegen(ziel))
        return false;
    // Hidden and system files are included, and directories are listed too, so empty ones are
    // recreated.
    QDirIterator it(quelle, QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const QDir basis(quelle);
    while (it.hasNext()) {
        const QString pfad = it.next();
        // Each entry keeps its path relative to the source, placed under the target.
        const QString zielPfad = QDir(ziel).filePath(basis.relativeFilePath(pfad));
        if (it.fileInfo().isDir()) {
            if (!OrdnerAnlegen(zielPfad))
                return false;
        } else if (!QFile::copy(pfad, zielPfad)) {
            // Copying stops at the first failure; what was already copied stays, and ersetzen
            // removes it.
            return false;
        }
    }
    return true;
}

// The state of a restore between its renames, beside the directory it
// replaces ("<live>.ruecksicherung"): "beiseite" from just before the live
// directory is set aside until the restored one is complete in its place,
// then "eingesetzt" until the set-aside one is removed. The next start reads
// it (RuecksicherungenAbschliessen).
QString zustandsDatei(const QString& live) { return QDir::cleanPath(live) + QStringLiteral(".ruecksicherung"); }

bool zustandSchreiben(const QString& live, const QString& phase)
{
    const QString datei = zustandsDatei(live);
    // The text goes to a temporary name first and is then renamed, so a reader never finds a
    // partly written state file.
    const QString tmp = datei + QStringLiteral(".tmp-") + TempKennung();
    QFile f(tmp);
    // For example: "phase=beiseite" and "prozess=" followed by this run's TempKennung, which
    // abschliessen later checks with KennungVerwaist.
    const QByteArray text = QStringLiteral("phase=%1\nprozess=%2\n").arg(phase, TempKennung()).toUtf8();
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.flush()) {
        QFile::remove(tmp);
        return false;
    }
    f.close();
    // The old file is removed first because QFile::rename does not overwrite an existing target.
    QFile::remove(datei);
    return QFile::rename(tmp, datei);
}

QString zustandWert(const QString& datei, const QString& schluessel)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // The first line starting with the key and "=" wins. A missing file or key gives an empty
    // string.
    for (const QByteArray& zeile : f.readAll().split('\n'))
        if (zeile.startsWith(schluessel.toUtf8() + '='))
            return QString::fromUtf8(zeile.mid(schluessel.size() + 1)).trimmed();
    return QString();
}

// Sets the live directory aside, copies the unpacked one in, removes the aside one.
bool ersetzen(const QString& live, const QString& entpackt, const QString& zuVielText, QString& fehler)
{
    // A leftover "_TEMP" directory is cleared first, so the rename below can take its name.
    const QString beiseite = live + QStringLiteral("_TEMP");
    QDir(beiseite).removeRecursively();
    // The state is written before the rename, so a crash right after it is still found at the next
    // start.
    if (!zustandSchreiben(live, QStringLiteral("beiseite"))) {
        fehler = QStringLiteral("Der Stand der Rücksicherung konnte nicht neben %1 festgehalten werden.").arg(live);
        return false;
    }
    // A missing live directory is allowed, since there is nothing to set aside. If the rename
    // fails, nothing has moved, so the state file is simply dropped.
    if (QFileInfo::exists(live) && !QDir().rename(live, beiseite)) {
        QFile::remove(zustandsDatei(live));
        fehler = QStringLiteral("Das Betriebsbereichsverzeichnis ist noch im Zugriff!\rÜberprüfen Sie bitte, ob alle Benutzer das KIVO-Online geschlossen haben.");
        return false;
    }
    Abbruchpunkt("ruecksicherung-beiseite");
    // The unpacked folder lies in the installation's temporary folder: moved
    // into place when it is on the same disk, else copied.
    const bool verschoben = QDir().rename(entpackt, live);
    // If moving and copying both failed, the result is not a directory, or the "eingesetzt" state
    // cannot be written, the step is undone: the partial live tree is removed, the set-aside one
    // is renamed back and the state file goes.
    if ((!verschoben && !kopierenRekursiv(entpackt, live)) || !QFileInfo(live).isDir() || !zustandSchreiben(live, QStringLiteral("eingesetzt"))) {
        fehler = zuVielText;
        QDir(live).removeRecursively();
        QDir().rename(beiseite, live);
        QFile::remove(zustandsDatei(live));
        return false;
    }
    Abbruchpunkt("ruecksicherung-eingesetzt");
    // The set-aside copy is removed before the state file. A crash in between leaves "eingesetzt",
    // and abschliessen then only finishes that removal.
    QDir(beiseite).removeRecursively();
    QFile::remove(zustandsDatei(live));
    return true;
}

// One interrupted restore: finished when the restored directory was complete, else the set-aside one is put back.
QString abschliessen(const QString& datei)
{
    // Cutting the suffix gives the live path: for example, ".../daten/B1.ruecksicherung" becomes
    // ".../daten/B1".
    const QString live = datei.chopped(QStringLiteral(".ruecksicherung").size());
    const QString beiseite = live + QStringLiteral("_TEMP");
    const QString name = QFileInfo(live).fileName();
    if (!KennungVerwaist(zustandWert(datei, QStringLiteral("prozess"))))
        return QString();   // still running, or at another workstation
    QString meldung;
    // "eingesetzt" with the live directory present means the restored tree is complete, so only
    // the set-aside copy is removed.
    if (zustandWert(datei, QStringLiteral("phase")) == QStringLiteral("eingesetzt") && QFileInfo(live).isDir()) {
        QDir(beiseite).removeRecursively();
        meldung = QStringLiteral("Die abgebrochene Datenrücksicherung von %1 wurde abgeschlossen: es gelten die zurückgeladenen Daten.").arg(name);
    } else if (QFileInfo(beiseite).isDir()) {
        if (QFileInfo::exists(live) && !QDir(live).removeRecursively())
            return QStringLiteral("Die abgebrochene Datenrücksicherung von %1 konnte nicht zurückgenommen werden: %2 lässt sich nicht entfernen.")
                .arg(name, live);
        // Both early returns keep the state file, so the next start tries the rollback again.
        if (!QDir().rename(beiseite, live))
            return QStringLiteral("Die abgebrochene Datenrücksicherung von %1 konnte nicht zurückgenommen werden: %2 lässt sich nicht umbenennen.")
                .arg(name, beiseite);
        meldung = QStringLiteral("Die abgebrochene Datenrücksicherung von %1 wurde zurückgenommen: es gelten wieder die Daten von vorher.").arg(name);
    }
    // The state file is also removed when neither directory case applies; the message is empty
    // then.
    QFile::remove(datei);
    return meldung;
}

const QRegularExpression& scratchMuster()
{
    // Matches scratch folders named "<name>.ruecksicherung-" followed by digits, optionally
    // followed by "@" and anything after it.
    static const QRegularExpression m(QStringLiteral("^.+\\.ruecksicherung-(?<k>\\d+(@.*)?)$"));
    return m;
}

} // namespace

bool SicherungPasstZu(const QStringList& eintraege, const QString& bereich, const QString& mnr)
{
    // Both an area database and the company's daten.mdb must be present for the archive to fit.
    bool bereichsDb = false, datenDb = false;
    for (const QString& e : eintraege) {
        const QString n = normiert(e);
        // For example, "B1/100/daten.mdb" splits into directory "B1/100" and file "daten.mdb"; all
        // comparisons ignore case.
        const QString verzeichnis = n.section(QLatin1Char('/'), 0, -2);
        const QString datei = n.section(QLatin1Char('/'), -1);
        if ((datei.compare(QStringLiteral("bereich.mdb"), Qt::CaseInsensitive) == 0 || datei.compare(QStringLiteral("archiv.mdb"), Qt::CaseInsensitive) == 0)
            && verzeichnis.compare(bereich, Qt::CaseInsensitive) == 0)
            bereichsDb = true;
        if (datei.compare(QStringLiteral("daten.mdb"), Qt::CaseInsensitive) == 0
            && verzeichnis.compare(bereich + QLatin1Char('/') + mnr, Qt::CaseInsensitive) == 0)
            datenDb = true;
    }
    return bereichsDb && datenDb;
}

bool SicherungEntpacken(const QString& datei, const QString& passwort, const QString& ordner, QString& fehler, const SicherungsFortschritt& fortschritt)
{
    // The archive's progress is passed on with a fixed heading, and is ignored when no callback is
    // given.
    const EntpackErgebnis e = ZipSicherEntpacken(datei, passwort, ordner, [&](const QString& name, int prozent) {
        if (fortschritt)
            fortschritt(QStringLiteral("Die Sicherung wird entpackt"), name, prozent);
    });
    switch (e.fehler) {
    case EntpackFehler::Keiner: return true;
    case EntpackFehler::Unlesbar: fehler = QStringLiteral("Sicherungsdatei wahrscheinlich beschädigt (Fehlercode: #3)."); break;
    case EntpackFehler::Verzeichnis: fehler = QStringLiteral("Sicherungsdatei wahrscheinlich beschädigt (Fehlercode: #4)."); break;
    case EntpackFehler::UngueltigerName:
        fehler = QStringLiteral("Ungültige Sicherungsdatei. (Eintrag \"%1\" zeigt aus dem Zielverzeichnis heraus.)").arg(e.eintrag);
        break;
    case EntpackFehler::KeinPlatz:
        // The count is rounded up: 1 missing byte shows as 1 MB, and exactly 3 MiB missing shows
        // as 4.
        fehler = QStringLiteral("Für das Entpacken der Sicherung fehlen %1 MB freier Speicherplatz.").arg(e.fehlendeBytes / (1024 * 1024) + 1);
        break;
    case EntpackFehler::Schreiben: fehler = QStringLiteral("Sicherungsdatei wahrscheinlich beschädigt (Fehlercode: #5). %1").arg(e.eintrag); break;
    }
    return false;
}

bool DatenbankenUnversehrt(const QString& ordner, const QString& passwort, QString& fehler, const QString& hilfsprogramm)
{
    QStringList pfade;
    // Unlike DatenbestandPruefen, hidden files are not included here.
    QDirIterator it(ordner, {QStringLiteral("*.mdb")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        pfade << it.next();
    // Largest first, side by side, each in a process of its own.
    std::sort(pfade.begin(), pfade.end(), [](const QString& a, const QString& b) { return QFileInfo(a).size() > QFileInfo(b).size(); });
    std::mutex sperre;
    QString erster;
    // The thread number is not needed, because each check runs in a process of its own.
    const bool ok = ParallelAbarbeiten(int(pfade.size()), [&](int i, int) {
        const QString& pfad = pfade[i];
        const DatenbankBefund b = DatenbankPruefenGetrennt(pfad, passwort, hilfsprogramm);
        if (b.art == DatenbankBefund::InOrdnung)
            return true;
        const QString name = QDir(ordner).relativeFilePath(pfad);
        // The mutex guards erster, so only the first failure found is reported. No new index
        // starts after a failure.
        std::lock_guard<std::mutex> g(sperre);
        if (erster.isEmpty())
            erster = b.art == DatenbankBefund::Beschaedigt ? QStringLiteral("Die Datenbank %1 der Sicherung ist beschädigt.").arg(name)
                                                           : QStringLiteral("Die Datenbank %1 der Sicherung lässt sich nicht öffnen: %2").arg(name, b.meldung);
        return false;
    });
    if (!ok)
        fehler = erster;
    return ok;
}

bool DatensicherungZurueckLaden(const QString& root, const QString& bereich, const QString& mnr, const QString& passwort, const QString& datei,
                                bool komplett, QString& fehler, const SicherungsFortschritt& fortschritt)
{
    // Earlier interrupted restores are settled before this one touches anything.
    RuecksicherungenAbschliessen(root);
    // A folder of this run's own: another restore's, or a killed one's, stays apart (and the latter is removed).
    const QString scratch = storage::TempVerzeichnis(root, mnr + QStringLiteral(".ruecksicherung-") + TempKennung());
    QDir(scratch).removeRecursively();
    // A leftover that cannot be removed ends the restore before anything is unpacked.
    if (QFileInfo::exists(scratch)) {
        fehler = QStringLiteral("Fehler beim Löschen des temporären Verzeichnisses.");
        return false;
    }
    if (!OrdnerAnlegen(scratch)) {
        fehler = QStringLiteral("Fehler beim Erstellen des temporären Verzeichnisses.");
        return false;
    }
    // Every exit after this point goes through ende, which removes the scratch folder.
    auto ende = [&](bool ok) {
        QDir(scratch).removeRecursively();
        return ok;
    };
    // Any message set by SicherungsarchivEintraege is replaced by the general one below.
    const QStringList eintraege = SicherungsarchivEintraege(datei, fehler);
    if (eintraege.isEmpty() || !SicherungPasstZu(eintraege, bereich, mnr)) {
        fehler = QStringLiteral("Ungültige Sicherungsdatei.");
        return ende(false);
    }
    if (!SicherungEntpacken(datei, passwort, scratch, fehler, fortschritt))
        return ende(false);
    const QString entpacktBereich = QDir(scratch).filePath(bereich);
    if (!QFileInfo(entpacktBereich).isDir()) {
        fehler = QStringLiteral("Entpacktes Verzeichnis nicht vorhanden!");
        return ende(false);
    }
    // The live data are touched only when every unpacked database is sound.
    if (!DatenbankenUnversehrt(komplett ? entpacktBereich : QDir(entpacktBereich).filePath(mnr), passwort, fehler))
        return ende(false);
    // No other workstation may have a file of it open, idle or not: it would
    // go on writing into the files set aside.
    const QString live = komplett ? storage::BereichVerzeichnis(root, bereich) : storage::BetriebVerzeichnis(root, bereich, mnr);
    // The locks are kept in this vector until the function returns, so they cover the replacement.
    std::vector<std::unique_ptr<storage::Nutzungssperre>> sperren;
    QDirIterator dateien(live, {QStringLiteral("*.mdb")}, QDir::Files, QDirIterator::Subdirectories);
    while (dateien.hasNext()) {
        sperren.push_back(std::make_unique<storage::Nutzungssperre>());
        if (!sperren.back()->setzen(dateien.next(), storage::Nutzungssperre::Art::Exklusiv)) {
            // The message names the first live database found in use, relative to the live
            // directory.
            fehler = QStringLiteral("Die Daten werden noch an einem anderen Arbeitsplatz verwendet (%1). Alle Benutzer müssen abgemeldet sein, "
                                    "bevor Daten zurückgeladen werden.")
                         .arg(QDir(live).relativeFilePath(dateien.filePath()));
            return ende(false);
        }
    }
    // Progress jumps to a fixed 95 percent for the replacement step.
    if (fortschritt)
        fortschritt(QStringLiteral("Die Daten werden zurückgeladen"), QString(), 95);
    // The live path and the unpacked path are chosen by the same komplett switch as the check
    // above.
    const bool ok = komplett ? ersetzen(storage::BereichVerzeichnis(root, bereich), entpacktBereich,
                                        QStringLiteral("Das Betriebsbereichsverzeichnis konnte nicht zurückgeladen werden!"), fehler)
                             : ersetzen(storage::BetriebVerzeichnis(root, bereich, mnr), QDir(entpacktBereich).filePath(mnr),
                                        QStringLiteral("Das Betriebsverzeichnis konnte nicht zurückgeladen werden!"), fehler);
    return ende(ok);
}

QStringList RuecksicherungenAbschliessen(const QString& root)
{
    QStringList meldungen;
    // State files are looked for in "daten" and in each directory directly below it.
    const QDir daten(MitTrenner(root) + QStringLiteral("daten"));
    QStringList dateien;
    for (const QString& n : daten.entryList({QStringLiteral("*.ruecksicherung")}, QDir::Files | QDir::Hidden))
        dateien << daten.filePath(n);
    // A state's own temporary file of a killed restore is dropped with the stale ones.
    VerwaisteEntfernen(daten.path(), TempMusterFuerEndung(QStringLiteral("ruecksicherung")));
    for (const QString& bereich : daten.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir b(daten.filePath(bereich));
        VerwaisteEntfernen(b.path(), TempMusterFuerEndung(QStringLiteral("ruecksicherung")));
        for (const QString& n : b.entryList({QStringLiteral("*.ruecksicherung")}, QDir::Files | QDir::Hidden))
            dateien << b.filePath(n);
    }
    for (const QString& d : dateien)
        if (const QString m = abschliessen(d); !m.isEmpty())
            meldungen << m;
    // Scratch folders of killed restores in TEMP are removed by their name pattern.
    VerwaisteEntfernen(MitTrenner(root) + QStringLiteral("TEMP"), scratchMuster());
    return meldungen;
}

// A backup older than 30 days needs the code: a backup from 1 March needs none on 31 March (30
// days), but does on 1 April (31 days).
bool ServicecodeNoetig(const QDate& sicherungsDatum, const QDate& heute) { return sicherungsDatum.daysTo(heute) > 30; }

QString KeinServicecodeText()
{
    return QStringLiteral("Für diese Installation ist kein Servicecode eingerichtet. Eine Datensicherung, die älter als 30 Tage ist, "
                          "kann erst zurückgeladen werden, wenn der Administrator in der Startdatei zhk.KIVO_Online.ini im Abschnitt [System] "
                          "den Schlüssel ServiceGeheimnis einträgt (siehe README); die Hotline nennt dann mit demselben Geheimnis den Code des Tages.");
}

QString Servicecode(const QByteArray& geheimnis, const QDate& tag)
{
    // An empty secret, or a failed library start, gives an empty code, which RuecksicherungStarten
    // treats as a refusal.
    if (geheimnis.isEmpty() || sodium_init() < 0)
        return QString();
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    // The day enters as ISO text, "yyyy-MM-dd", so the code changes every day.
    const QByteArray text = tag.toString(Qt::ISODate).toLatin1();
    crypto_auth_hmacsha256_state st;
    crypto_auth_hmacsha256_init(&st, reinterpret_cast<const unsigned char*>(geheimnis.constData()), size_t(geheimnis.size()));
    crypto_auth_hmacsha256_update(&st, reinterpret_cast<const unsigned char*>(text.constData()), quint64(text.size()));
    crypto_auth_hmacsha256_final(&st, mac);
    // The first four MAC bytes are read big-endian, with the top bit cleared, which keeps the
    // value within 31 bits.
    const quint32 zahl = (quint32(mac[0] & 0x7f) << 24) | (quint32(mac[1]) << 16) | (quint32(mac[2]) << 8) | quint32(mac[3]);
    // The remainder modulo one million is padded to six digits; for example, 42 becomes "000042".
    return QStringLiteral("%1").arg(zahl % 1000000, 6, 10, QLatin1Char('0'));
}

} // namespace kivo
