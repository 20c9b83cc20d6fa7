#include "backup/Ruecksicherung.h"
#include "storage/Nutzungssperre.h"
#include "storage/Pfade.h"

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

QString normiert(QString name) { return name.replace(QLatin1Char('\\'), QLatin1Char('/')); }

bool kopierenRekursiv(const QString& quelle, const QString& ziel)
{
    if (!QDir().mkpath(ziel))
        return false;
    QDirIterator it(quelle, QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const QDir basis(quelle);
    while (it.hasNext()) {
        const QString pfad = it.next();
        const QString zielPfad = QDir(ziel).filePath(basis.relativeFilePath(pfad));
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(zielPfad))
                return false;
        } else if (!QFile::copy(pfad, zielPfad)) {
            return false;
        }
    }
    return true;
}

// Sets the live directory aside, copies the unpacked one in, removes the aside one.
bool ersetzen(const QString& live, const QString& entpackt, const QString& zuVielText, QString& fehler)
{
    const QString beiseite = live + QStringLiteral("_TEMP");
    QDir(beiseite).removeRecursively();
    if (QFileInfo::exists(live) && !QDir().rename(live, beiseite)) {
        fehler = QStringLiteral("Das Betriebsbereichsverzeichnis ist noch im Zugriff!\rÜberprüfen Sie bitte, ob alle Benutzer das KIVO-Online geschlossen haben.");
        return false;
    }
    // The unpacked folder lies in the installation's temporary folder: moved
    // into place when it is on the same disk, else copied.
    const bool verschoben = QDir().rename(entpackt, live);
    if ((!verschoben && !kopierenRekursiv(entpackt, live)) || !QFileInfo(live).isDir()) {
        fehler = zuVielText;
        QDir(live).removeRecursively();
        QDir().rename(beiseite, live);
        return false;
    }
    QDir(beiseite).removeRecursively();
    return true;
}

} // namespace

bool SicherungPasstZu(const QStringList& eintraege, const QString& bereich, const QString& mnr)
{
    bool bereichsDb = false, datenDb = false;
    for (const QString& e : eintraege) {
        const QString n = normiert(e);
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
    const EntpackErgebnis e = ZipSicherEntpacken(datei, passwort, ordner, [&](const QString& name, int prozent) {
        if (fortschritt)
            fortschritt(QStringLiteral("Die Sicherung wird entpackt"), name, prozent);
    });
    switch (e.fehler) {
    case EntpackFehler::Keiner: return true;
    case EntpackFehler::Unlesbar: fehler = QStringLiteral("Sicherungsdatei wahrscheinlich beschädigt (Fehlercode: #3)."); break;
    case EntpackFehler::Verzeichnis: fehler = QStringLiteral("Sicherungsdatei wahrscheinlich beschädigt (Fehlercode: #4)."); break;
    case EntpackFehler::UngueltigerName:
        fehler = QStringLiteral("Ungültige Sicherungdatei. (Eintrag \"%1\" zeigt aus dem Zielverzeichnis heraus.)").arg(e.eintrag);
        break;
    case EntpackFehler::KeinPlatz:
        fehler = QStringLiteral("Für das Entpacken der Sicherung fehlen %1 MB freier Speicherplatz.").arg(e.fehlendeBytes / (1024 * 1024) + 1);
        break;
    case EntpackFehler::Schreiben: fehler = QStringLiteral("Sicherungsdatei wahrscheinlich beschädigt (Fehlercode: #5). %1").arg(e.eintrag); break;
    }
    return false;
}

bool DatenbankenUnversehrt(const QString& ordner, const QString& passwort, QString& fehler, const QString& hilfsprogramm)
{
    QStringList pfade;
    QDirIterator it(ordner, {QStringLiteral("*.mdb")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        pfade << it.next();
    // Largest first, side by side, each in a process of its own.
    std::sort(pfade.begin(), pfade.end(), [](const QString& a, const QString& b) { return QFileInfo(a).size() > QFileInfo(b).size(); });
    std::mutex sperre;
    QString erster;
    const bool ok = ParallelAbarbeiten(int(pfade.size()), [&](int i, int) {
        const QString& pfad = pfade[i];
        const DatenbankBefund b = DatenbankPruefenGetrennt(pfad, passwort, hilfsprogramm);
        if (b.art == DatenbankBefund::InOrdnung)
            return true;
        const QString name = QDir(ordner).relativeFilePath(pfad);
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
    const QString scratch = storage::TempVerzeichnis(root, mnr);
    QDir(scratch).removeRecursively();
    if (QFileInfo::exists(scratch)) {
        fehler = QStringLiteral("Fehler beim Löschen des temporären Verzeichnisses.");
        return false;
    }
    if (!QDir().mkpath(scratch)) {
        fehler = QStringLiteral("Fehler beim Erstellen des temporären Verzeichnisses.");
        return false;
    }
    auto ende = [&](bool ok) {
        QDir(scratch).removeRecursively();
        return ok;
    };
    const QStringList eintraege = SicherungsarchivEintraege(datei, fehler);
    if (eintraege.isEmpty() || !SicherungPasstZu(eintraege, bereich, mnr)) {
        fehler = QStringLiteral("Ungültige Sicherungdatei.");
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
    std::vector<std::unique_ptr<storage::Nutzungssperre>> sperren;
    QDirIterator dateien(live, {QStringLiteral("*.mdb")}, QDir::Files, QDirIterator::Subdirectories);
    while (dateien.hasNext()) {
        sperren.push_back(std::make_unique<storage::Nutzungssperre>());
        if (!sperren.back()->setzen(dateien.next(), storage::Nutzungssperre::Art::Exklusiv)) {
            fehler = QStringLiteral("Die Daten werden noch an einem anderen Arbeitsplatz verwendet (%1). Alle Benutzer müssen abgemeldet sein, "
                                    "bevor Daten zurückgeladen werden.")
                         .arg(QDir(live).relativeFilePath(dateien.filePath()));
            return ende(false);
        }
    }
    if (fortschritt)
        fortschritt(QStringLiteral("Die Daten werden zurückgeladen"), QString(), 95);
    const bool ok = komplett ? ersetzen(storage::BereichVerzeichnis(root, bereich), entpacktBereich,
                                        QStringLiteral("Das Betriebsbereichsverzeichnis konnte nicht zurückgeladen werden!"), fehler)
                             : ersetzen(storage::BetriebVerzeichnis(root, bereich, mnr), QDir(entpacktBereich).filePath(mnr),
                                        QStringLiteral("Das Betriebsverzeichnis konnte nicht zurückgeladen werden!"), fehler);
    return ende(ok);
}

bool ServicecodeNoetig(const QDate& sicherungsDatum, const QDate& heute) { return sicherungsDatum.daysTo(heute) > 30; }

QString KeinServicecodeText()
{
    return QStringLiteral("Für diese Installation ist kein Servicecode eingerichtet. Eine Datensicherung, die älter als 30 Tage ist, "
                          "kann erst zurückgeladen werden, wenn der Administrator in der Startdatei zhk.KIVO_Online.ini im Abschnitt [System] "
                          "den Schlüssel ServiceGeheimnis einträgt (siehe README); die Hotline nennt dann mit demselben Geheimnis den Code des Tages.");
}

QString Servicecode(const QByteArray& geheimnis, const QDate& tag)
{
    if (geheimnis.isEmpty() || sodium_init() < 0)
        return QString();
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    const QByteArray text = tag.toString(Qt::ISODate).toLatin1();
    crypto_auth_hmacsha256_state st;
    crypto_auth_hmacsha256_init(&st, reinterpret_cast<const unsigned char*>(geheimnis.constData()), size_t(geheimnis.size()));
    crypto_auth_hmacsha256_update(&st, reinterpret_cast<const unsigned char*>(text.constData()), quint64(text.size()));
    crypto_auth_hmacsha256_final(&st, mac);
    const quint32 zahl = (quint32(mac[0] & 0x7f) << 24) | (quint32(mac[1]) << 16) | (quint32(mac[2]) << 8) | quint32(mac[3]);
    return QStringLiteral("%1").arg(zahl % 1000000, 6, 10, QLatin1Char('0'));
}

} // namespace kivo
