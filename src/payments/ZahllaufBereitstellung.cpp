/*
 * Makes a run's payment files appear only together with its committed collector. ZVLaufNotiz
 * writes the note as JSON to a side file and then renames it, so a note is either whole or absent;
 * its destructor deletes the note unless bestaetigt was called. ZVDateienEinsetzen moves the
 * temporary files to their final names under a folder lock, setting any existing file aside first.
 * ZVAbgebrocheneLaeufeAufraeumen reads the notes of dead processes and uses laufGespeichert to
 * decide between finishing the move and deleting the temporary files. It then sweeps stale
 * temporary files.
 */
#include "payments/ZahllaufBereitstellung.h"

#include "booking/BereicheSpeicher.h"
#include "booking/ZahlungslaufSpeicher.h"
#include "common/Abbruchpunkt.h"
#include "common/ProgrammStatus.h"
#include "common/VerwaisteDateien.h"
#include "payments/ZahllaufAusfuehren.h"
#include "storage/DataModule.h"
#include "storage/Pfade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSet>
#include <QUuid>

namespace kivo {

namespace {

const QRegularExpression& notizMuster()
{
    // Group k is the writer's process mark, which KennungVerwaist checks. It is followed by the 32
    // hex digits of the UUID that schreiben puts in the name.
    static const QRegularExpression m(QStringLiteral("^\\.zahllauf-(?<k>.+)-[0-9a-f]{32}\\.offen$"));
    return m;
}

QByteArray alsJson(const ZVBereitstellung& b)
{
    QJsonArray dateien;
    for (const auto& [tmp, ziel] : b.dateien)
        dateien.append(QJsonObject{{QStringLiteral("tmp"), tmp}, {QStringLiteral("ziel"), ziel}});
    // The keys "sammler", "erstelltAm" and "dateien" (tmp/ziel pairs) are the same keys that
    // ausJson reads back.
    return QJsonDocument(QJsonObject{{QStringLiteral("sammler"), b.sammlerID},
                                     {QStringLiteral("erstelltAm"), b.erstelltAm},
                                     {QStringLiteral("dateien"), dateien}})
        .toJson();
}

bool ausJson(const QByteArray& text, ZVBereitstellung& b)
{
    const QJsonObject o = QJsonDocument::fromJson(text).object();
    // Text that is not a JSON object, or an object without "sammler", is rejected. A missing
    // "dateien" array gives an empty file list, and the note is still accepted.
    if (!o.contains(QStringLiteral("sammler")))
        return false;
    b.sammlerID = o.value(QStringLiteral("sammler")).toInt();
    b.erstelltAm = o.value(QStringLiteral("erstelltAm")).toString();
    for (const QJsonValue& v : o.value(QStringLiteral("dateien")).toArray())
        b.dateien.append({v[QStringLiteral("tmp")].toString(), v[QStringLiteral("ziel")].toString()});
    return true;
}

// The run of the note is committed: its collector is there with the same creation time.
bool laufGespeichert(storage::TDataModule1& dm, const ZVBereitstellung& b)
{
    SammlerKopf k;
    // The ID and the creation time must both match, in the same ISODateWithMs text that
    // ZahlungsdateiErstellen stored. The result is false when no collector has that ID.
    return ZahlungslaufSpeicher(dm.Daten()).sammlerKopf(b.sammlerID, k) && k.ErstelltAm.toString(Qt::ISODateWithMs) == b.erstelltAm;
}

QString freierAlterName(const QString& ziel, const QString& mnr)
{
    // The name is built from the existing file's modification time. If that name is taken, the
    // loop tries "_1", "_2" and so on until it finds a free one.
    const QString alt = ZVAlterDateiname(ziel, mnr, QFileInfo(ziel).lastModified());
    QString name = alt;
    // Two files of one second (two workstations): the later one gets a number.
    for (int i = 1; QFileInfo::exists(name); ++i)
        name = alt + QStringLiteral("_%1").arg(i);
    return name;
}

} // namespace

ZVLaufNotiz::~ZVLaufNotiz()
{
    // After entfernen, m_datei is empty, so calling it again removes nothing.
    if (!m_bestaetigt)
        entfernen();
}

bool ZVLaufNotiz::schreiben(const QString& betriebVerzeichnis, const ZVBereitstellung& b)
{
    // The process mark lets cleanup tell whether the writer is still alive, and the fresh UUID
    // keeps two runs from sharing a note.
    const QString name = QStringLiteral(".zahllauf-%1-%2.offen").arg(TempKennung(), QUuid::createUuid().toString(QUuid::Id128));
    const QString datei = QDir(betriebVerzeichnis).filePath(name);
    const QString tmp = datei + QStringLiteral(".tmp-") + TempKennung();
    QFile f(tmp);
    // On any write failure the partial side file is removed, and the function returns false with
    // m_datei unset.
    if (!f.open(QIODevice::WriteOnly) || f.write(alsJson(b)) < 0 || !f.flush()) {
        f.close();
        QFile::remove(tmp);
        return false;
    }
    f.close();
    // Only after this rename does the note carry a name that notizMuster matches.
    if (!QFile::rename(tmp, datei)) {
        QFile::remove(tmp);
        return false;
    }
    m_datei = datei;
    return true;
}

void ZVLaufNotiz::entfernen()
{
    if (!m_datei.isEmpty())
        QFile::remove(m_datei);
    m_datei.clear();
}

bool ZVDateienEinsetzen(const QList<QPair<QString, QString>>& dateien, const QString& mnr, QString& fehler)
{
    for (const auto& [tmp, ziel] : dateien) {
        // A temporary file that is already gone is skipped, so a retry after a partial move
        // carries on with the remaining files.
        if (!QFileInfo::exists(tmp))
            continue;
        // The lock sits in the target folder, so it separates runs from different workstations. It
        // counts as stale after 30 s, and tryLock waits up to 30 s. The QLockFile is released at
        // the end of each iteration.
        QLockFile sperre(QFileInfo(ziel).absolutePath() + QStringLiteral("/.zahllauf.lock"));
        sperre.setStaleLockTime(30000);
        if (!sperre.tryLock(30000)) {
            fehler = QStringLiteral("Das Verzeichnis %1 ist durch einen anderen Zahllauf gesperrt.").arg(QFileInfo(ziel).absolutePath());
            return false;
        }
        // A failure stops the loop, and the files moved before it stay where they are.
        if (QFileInfo::exists(ziel) && !QFile::rename(ziel, freierAlterName(ziel, mnr))) {
            fehler = QStringLiteral("Die vorhandene Datei %1 konnte nicht umbenannt werden.").arg(ziel);
            return false;
        }
        if (!QFile::rename(tmp, ziel)) {
            fehler = QStringLiteral("Die Datei %1 konnte nicht unter ihrem Namen %2 abgelegt werden.").arg(tmp, ziel);
            return false;
        }
        Abbruchpunkt("zahllauf-nach-erster-datei");
    }
    return true;
}

QStringList ZVVerwaisteTempDateienEntfernen(const QString& verzeichnis)
{
    static const QRegularExpression m(QStringLiteral("^\\.(sepa|dtaus)-(?<k>.+)-[0-9a-f]{32}\\.tmp$"));
    return VerwaisteEntfernen(verzeichnis, m);
}

QStringList ZVAbgebrocheneLaeufeAufraeumen(const ProgrammStatus& status, storage::TDataModule1& dm)
{
    QStringList meldungen;
    const QString betrieb = storage::BetriebVerzeichnis(status.KivoVerzeichnis, status.Bereich, status.MNr);
    QSet<QString> ordner;
    const QDir dir(betrieb);
    for (const QFileInfo& fi : dir.entryInfoList({QStringLiteral(".zahllauf-*")}, QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch m = notizMuster().match(fi.fileName());
        // Only notes whose writing process is reported gone are handled. Notes of live runs and
        // notes that cannot be read stay untouched.
        if (!m.hasMatch() || !KennungVerwaist(m.captured(QStringLiteral("k"))))
            continue;
        QFile f(fi.absoluteFilePath());
        ZVBereitstellung b;
        if (!f.open(QIODevice::ReadOnly) || !ausJson(f.readAll(), b))
            continue;
        f.close();
        // The target folders are collected before the decision, so their temporary files are swept
        // whichever way the note is settled.
        for (const auto& d : b.dateien)
            ordner.insert(QFileInfo(d.second).absolutePath());
        bool gespeichert = false;
        try {
            gespeichert = laufGespeichert(dm, b);
        } catch (const std::exception&) {
            continue;   // the file cannot be read now: the note waits for the next start
        }
        if (gespeichert) {
            QString fehler;
            if (!ZVDateienEinsetzen(b.dateien, status.MNr, fehler)) {
                meldungen << QStringLiteral("Die Zahlungsdatei(en) des abgebrochenen Zahllaufs (Sammler %1) konnten nicht bereitgestellt werden: %2")
                                 .arg(b.sammlerID)
                                 .arg(fehler);
                // The note is kept, so the move is tried again at the next start.
                continue;
            }
            QStringList ziele;
            for (const auto& d : b.dateien)
                ziele << d.second;
            meldungen << QStringLiteral("Der abgebrochene Zahllauf (Sammler %1) war gespeichert; seine Zahlungsdatei(en) wurden bereitgestellt: %2")
                             .arg(b.sammlerID)
                             .arg(ziele.join(QStringLiteral(", ")));
        } else {
            // The run was never committed, so only the temporary files exist; the items stay open.
            for (const auto& d : b.dateien)
                QFile::remove(d.first);
            meldungen << QStringLiteral("Ein abgebrochener Zahllauf war nicht gespeichert; seine unvollständigen Zahlungsdateien wurden entfernt. "
                                        "Die Posten sind weiterhin offen.");
        }
        // The note is deleted only after its run has been settled one way or the other.
        QFile::remove(fi.absoluteFilePath());
    }
    VerwaisteEntfernen(betrieb, TempMusterFuerEndung(QStringLiteral("offen")));
    // The temporary files of runs killed before their note was written.
    try {
        for (const BereichsZeile& z : BereicheSpeicher(dm.Daten()).bereiche(BereicheSpeicher::Auswahl::Aktiv))
            if (z.Bereichsart == 2) {
                // For areas of Bereichsart 2, both the configured folder and the hosted "zb_<ID>"
                // folder are swept. These are the two places zieleBestimmen can pick.
                if (!z.ZVVerzeichnis.trimmed().isEmpty())
                    ordner.insert(z.ZVVerzeichnis.trimmed());
                ordner.insert(betrieb + QStringLiteral("/zb_%1").arg(z.BereichID));
            }
    } catch (const std::exception&) {
        // Without the bank areas only the folders of the notes are swept.
    }
    for (const QString& o : ordner)
        ZVVerwaisteTempDateienEntfernen(o);
    return meldungen;
}

} // namespace kivo
