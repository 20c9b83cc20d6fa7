#include "backup/Ruecksicherung.h"
#include "storage/Datenbank.h"
#include "storage/DbFehler.h"
#include "storage/Pfade.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <sodium.h>
#include <sys/stat.h>
#include "backup/ZipLesen.h"

namespace kivo {

namespace {

QString normiert(QString name) { return name.replace(QLatin1Char('\\'), QLatin1Char('/')); }

// A name that stays inside the folder it is unpacked into.
bool sichererName(const QString& name)
{
    const QString n = normiert(name);
    if (n.isEmpty() || n.startsWith(QLatin1Char('/')) || (n.size() > 1 && n[1] == QLatin1Char(':')))
        return false;
    for (const QString& teil : n.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (teil == QStringLiteral(".."))
            return false;
    return true;
}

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
    if (!kopierenRekursiv(entpackt, live) || !QFileInfo(live).isDir()) {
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
    zip_t* za = ArchivZumLesen(datei, passwort);
    if (!za) {
        fehler = QStringLiteral("Sicherungsdatei wahrscheinlich beschädigt (Fehlercode: #3).");
        return false;
    }
    const zip_int64_t anzahl = zip_get_num_entries(za, 0);
    const QDir ziel(ordner);
    const QString zielKanonisch = QFileInfo(ordner).absoluteFilePath() + QLatin1Char('/');
    // Every name and the total size are checked before the first byte is written.
    qint64 summe = 0;
    for (zip_int64_t i = 0; i < anzahl; ++i) {
        zip_stat_t st;
        zip_uint8_t system = 0;
        zip_uint32_t attribute = 0;
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0 || zip_file_get_external_attributes(za, zip_uint64_t(i), 0, &system, &attribute) != 0) {
            fehler = QStringLiteral("Sicherungsdatei wahrscheinlich beschädigt (Fehlercode: #4).");
            zip_discard(za);
            return false;
        }
        const QString name = QString::fromUtf8(st.name);
        const bool link = system == ZIP_OPSYS_UNIX && ((attribute >> 16) & S_IFMT) == S_IFLNK;
        const QString pfad = QDir::cleanPath(ziel.absoluteFilePath(normiert(name)));
        if (!sichererName(name) || link || !(pfad + QLatin1Char('/')).startsWith(zielKanonisch)) {
            fehler = QStringLiteral("Ungültige Sicherungdatei. (Eintrag \"%1\" zeigt aus dem Zielverzeichnis heraus.)").arg(name);
            zip_discard(za);
            return false;
        }
        summe += qint64(st.size);
    }
    const QStorageInfo platz(ordner);
    if (platz.isValid() && summe > platz.bytesAvailable()) {
        fehler = QStringLiteral("Für das Entpacken der Sicherung fehlen %1 MB freier Speicherplatz.").arg((summe - platz.bytesAvailable()) / (1024 * 1024) + 1);
        zip_discard(za);
        return false;
    }
    for (zip_int64_t i = 0; i < anzahl; ++i) {
        const QString name = normiert(QString::fromUtf8(zip_get_name(za, zip_uint64_t(i), 0)));
        if (fortschritt)
            fortschritt(QStringLiteral("Die Sicherung wird entpackt"), QFileInfo(name).fileName(), int(90 * i / qMax<zip_int64_t>(1, anzahl)));
        const QString pfad = ziel.absoluteFilePath(name);
        if (name.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(pfad);
            continue;
        }
        QDir().mkpath(QFileInfo(pfad).absolutePath());
        QFile aus(pfad);
        const bool ok = aus.open(QIODevice::WriteOnly)
            && EintragLesen(za, zip_uint64_t(i), [&aus](const char* daten, qint64 laenge) { return aus.write(daten, laenge) == laenge; });
        if (!ok) {
            fehler = QStringLiteral("Sicherungsdatei wahrscheinlich beschädigt (Fehlercode: #5). %1").arg(name);
            zip_discard(za);
            return false;
        }
    }
    zip_discard(za);
    return true;
}

bool DatenbankenUnversehrt(const QString& ordner, const QString& passwort, QString& fehler)
{
    QDirIterator it(ordner, {QStringLiteral("*.mdb")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        try {
            auto db = storage::Datenbank::oeffnen(pfad, passwort, storage::Datenbank::Modus::NurOeffnen);
            const QString ergebnis = db->einzelwert(QStringLiteral("PRAGMA integrity_check")).toString();
            if (ergebnis != QStringLiteral("ok")) {
                fehler = QStringLiteral("Die Datenbank %1 der Sicherung ist beschädigt.").arg(QDir(ordner).relativeFilePath(pfad));
                return false;
            }
        } catch (const storage::DbFehler& f) {
            fehler = QStringLiteral("Die Datenbank %1 der Sicherung lässt sich nicht öffnen: %2").arg(QDir(ordner).relativeFilePath(pfad), f.meldung());
            return false;
        }
    }
    return true;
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
    if (fortschritt)
        fortschritt(QStringLiteral("Die Daten werden zurückgeladen"), QString(), 95);
    const bool ok = komplett ? ersetzen(storage::BereichVerzeichnis(root, bereich), entpacktBereich,
                                        QStringLiteral("Das Betriebsbereichsverzeichnis konnte nicht zurückgeladen werden!"), fehler)
                             : ersetzen(storage::BetriebVerzeichnis(root, bereich, mnr), QDir(entpacktBereich).filePath(mnr),
                                        QStringLiteral("Das Betriebsverzeichnis konnte nicht zurückgeladen werden!"), fehler);
    return ende(ok);
}

bool ServicecodeNoetig(const QDate& sicherungsDatum, const QDate& heute) { return sicherungsDatum.daysTo(heute) > 30; }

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
