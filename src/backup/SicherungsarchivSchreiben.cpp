#include "backup/ArchivSchreiber.h"
#include "common/VerwaisteDateien.h"
#include "backup/Parallel.h"
#include "backup/PkwareChiffre.h"
#include "backup/Sicherungsarchiv.h"
#include "backup/SicherungsEintrag.h"
#include "backup/ZipLesen.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <future>
#include <mutex>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace kivo {

namespace {

bool istDatenbank(const QString& pfad) { return pfad.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive); }

// Rollback journals belong to a write in progress elsewhere; the copied
// database is consistent without them, and restored they would only be undone.
// The usage-lock companions say who has a file open now: nothing to keep.
bool gehoertInsArchiv(const QString& pfad)
{
    return !pfad.endsWith(QStringLiteral("-journal"), Qt::CaseInsensitive) && !pfad.endsWith(QStringLiteral(".benutzt"), Qt::CaseInsensitive);
}

// Largest first, so the threads finish at about the same time.
std::vector<SicherungsAuftrag> auftraege(const QString& quelle, const QDir& daten)
{
    std::vector<SicherungsAuftrag> liste;
    QDirIterator it(quelle, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        const QFileInfo info = it.fileInfo();
        if (gehoertInsArchiv(pfad) && !info.isSymLink())
            liste.push_back({daten.relativeFilePath(pfad), pfad, istDatenbank(pfad), info.size()});
    }
    std::sort(liste.begin(), liste.end(), [](const SicherungsAuftrag& a, const SicherungsAuftrag& b) {
        return a.groesse != b.groesse ? a.groesse > b.groesse : a.name < b.name;
    });
    return liste;
}

// Largest first; stored entries two at a time.
std::vector<ParallelPaar> aufgaben(const std::vector<SicherungsAuftrag>& liste)
{
    std::vector<ParallelPaar> ergebnis = PaareBilden(liste.size(), [&](size_t i) { return SicherungsWirdGespeichert(liste[i]); });
    std::stable_sort(ergebnis.begin(), ergebnis.end(), [&](const ParallelPaar& x, const ParallelPaar& y) { return liste[x.a].groesse > liste[y.a].groesse; });
    return ergebnis;
}

uint32_t crcVon(const QByteArray& b) { return uint32_t(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(b.constData()), uInt(b.size()))); }

// One entry of the written archive against what was written: the directory
// as the archive library reads it, the CRC of the stored bytes, and the first
// plain bytes decrypted again with the password.
bool eintragPruefen(zip_t* za, zip_uint64_t i, const QHash<QByteArray, ZipKopf>& koepfe, const QHash<QByteArray, SicherungsPruefwerte>& werte,
                    const QByteArray& zipPasswort)
{
    zip_stat_t st;
    if (zip_stat_index(za, i, ZIP_FL_ENC_RAW, &st) != 0)
        return false;
    const QByteArray name(st.name);
    if (!koepfe.contains(name))
        return false;
    const ZipKopf& k = koepfe[name];
    const SicherungsPruefwerte& w = werte[name];
    if (st.size != k.groesse || st.comp_size != k.gepackt || st.crc != k.crc || st.comp_method != k.methode
        || st.encryption_method != ZIP_EM_TRAD_PKWARE)
        return false;
    QByteArray anfang;
    const qsizetype anfangBytes = qsizetype(PkwareChiffre::KopfLaenge + w.anfangLaenge);
    uLong crc = crc32(0, nullptr, 0);
    const bool gelesen = EintragRohLesen(za, i, [&](uint8_t* daten, size_t laenge) {
        crc = crc32(crc, daten, uInt(laenge));
        if (anfang.size() < anfangBytes)
            anfang.append(reinterpret_cast<const char*>(daten), qMin<qsizetype>(qsizetype(laenge), anfangBytes - anfang.size()));
        return true;
    });
    if (!gelesen || uint32_t(crc) != w.crcGespeichert || anfang.size() != anfangBytes)
        return false;
    PkwareChiffre chiffre(zipPasswort);
    auto* p = reinterpret_cast<uint8_t*>(anfang.data());
    if (chiffre.kopfEntschluesseln(p) != k.pruefbyte())
        return false;
    chiffre.entschluesseln(p + PkwareChiffre::KopfLaenge, size_t(w.anfangLaenge));
    return crcVon(anfang.mid(PkwareChiffre::KopfLaenge)) == w.crcAnfang;
}

bool geschriebenPruefen(const QString& datei, const QList<ZipKopf>& liste, const std::vector<SicherungsAuftrag>& auftraege,
                        const std::vector<SicherungsPruefwerte>& werte, const QByteArray& zipPasswort, QString& fehler)
{
    QHash<QByteArray, ZipKopf> koepfe;
    for (const ZipKopf& k : liste)
        koepfe.insert(k.name, k);
    QHash<QByteArray, SicherungsPruefwerte> nachName;
    for (size_t i = 0; i < auftraege.size(); ++i)
        nachName.insert(auftraege[i].name.toUtf8(), werte[i]);
    ArchivJeFaden archive(datei, QString());
    zip_t* erster = archive.fuer(0);
    const bool vollstaendig = erster && zip_get_num_entries(erster, 0) == zip_int64_t(auftraege.size());
    std::mutex sperre;
    QString befund = QStringLiteral("Die Sicherungsdatei ist beschädigt.");
    const bool ok = vollstaendig && ParallelAbarbeiten(int(auftraege.size()), [&](int i, int faden) {
        zip_t* za = archive.fuer(faden);
        if (za && eintragPruefen(za, zip_uint64_t(i), koepfe, nachName, zipPasswort))
            return true;
        std::lock_guard<std::mutex> g(sperre);
        if (za)
            befund = QStringLiteral("Die Sicherungsdatei ist beschädigt (Eintrag %1).").arg(QString::fromUtf8(zip_get_name(za, zip_uint64_t(i), 0)));
        return false;
    });
    if (!ok)
        fehler = befund;
    return ok;
}

QString schreibfehlerText()
{
    return errno == ENOSPC ? QStringLiteral("Fehler beim Sichern der Daten. Das Laufwerk ist voll!")
                           : QStringLiteral("Fehler beim Sichern der Daten! (%1)").arg(QString::fromLocal8Bit(strerror(errno)));
}

// Every entry into the archive, on a few threads; progress from the calling thread.
bool eintraegeSchreiben(ArchivSchreiber& archiv, const std::vector<SicherungsAuftrag>& liste, std::vector<SicherungsPruefwerte>& werte,
                        const QString& passwort, const SicherungsFortschritt& fortschritt, QString& fehler)
{
    qint64 gesamt = 1;
    for (const auto& a : liste)
        gesamt += a.groesse;
    const QByteArray zipPasswort = ZipPasswort(passwort);
    const std::vector<ParallelPaar> plan = aufgaben(liste);
    std::atomic<qint64> geschrieben{0};
    std::mutex sperre;
    LaufenderName aktuell;
    return ParallelAbarbeiten(
        int(plan.size()),
        [&](int i, int) {
            const ParallelPaar& x = plan[size_t(i)];
            aktuell.setzen(QFileInfo(liste[x.a].name).fileName());
            QString f;
            const bool geschafft = x.b ? SicherungsEintraegeSchreiben(archiv, liste[x.a], werte[x.a], liste[*x.b], werte[*x.b], zipPasswort, passwort,
                                                                      geschrieben, f)
                                       : SicherungsEintragSchreiben(archiv, liste[x.a], zipPasswort, passwort, werte[x.a], geschrieben, f);
            if (geschafft)
                return true;
            std::lock_guard<std::mutex> g(sperre);
            if (fehler.isEmpty())
                fehler = f;
            return false;
        },
        [&] {
            if (fortschritt)
                fortschritt(QStringLiteral("Sicherung wird geschrieben"), aktuell.lesen(), int(90 * geschrieben / gesamt));
        });
}

} // namespace

bool SicherungsarchivSchreiben(const QString& root, const QString& bereich, const QString& passwort, const QString& ziel, QString& fehler,
                               const SicherungsFortschritt& fortschritt)
{
    const QDir daten(root + QStringLiteral("daten"));
    const QString quelle = daten.filePath(bereich);
    if (bereich.isEmpty() || !QFileInfo(quelle).isDir()) {
        fehler = QStringLiteral("Das Verzeichnis des Betriebsbereichs %1 gibt es nicht.").arg(bereich);
        return false;
    }
    auto melden = [&](const QString& schritt, int prozent) {
        if (fortschritt)
            fortschritt(schritt, QString(), prozent);
    };
    const std::vector<SicherungsAuftrag> liste = auftraege(quelle, daten);
    std::vector<SicherungsPruefwerte> werte(liste.size());
    // A killed backup's temporary archive (its process is gone) goes first.
    VerwaisteEntfernen(QFileInfo(ziel).absolutePath(), TempMusterFuerEndung(QFileInfo(ziel).suffix()));
    const QString tempArchiv = ziel + QStringLiteral(".tmp-") + TempKennung();
    ArchivSchreiber archiv(tempArchiv);
    if (!archiv.offen()) {
        fehler = QStringLiteral("Die Sicherungsdatei %1 konnte nicht angelegt werden.").arg(ziel);
        return false;
    }
    melden(QStringLiteral("Sicherung wird geschrieben"), 0);
    QString f;
    if (!eintraegeSchreiben(archiv, liste, werte, passwort, fortschritt, f) || !archiv.verzeichnisSchreiben()) {
        fehler = f.isEmpty() ? schreibfehlerText() : f;
        QFile::remove(tempArchiv);
        return false;
    }
    // The flush to the disk runs while the archive is read back.
    melden(QStringLiteral("Sicherung wird geprüft"), 92);
    auto aufPlatte = std::async(std::launch::async, [&archiv] {
        const bool ok = archiv.aufPlatteBringen();
        return std::make_pair(ok, ok ? QString() : schreibfehlerText());
    });
    const bool geprueft = geschriebenPruefen(tempArchiv, archiv.eintraege(), liste, werte, ZipPasswort(passwort), fehler);
    const auto [gesichert, syncFehler] = aufPlatte.get();
    if (!gesichert)
        fehler = syncFehler;
    if (!geprueft || !gesichert) {
        QFile::remove(tempArchiv);
        return false;
    }
    if (std::rename(QFile::encodeName(tempArchiv).constData(), QFile::encodeName(ziel).constData()) != 0) {
        fehler = QStringLiteral("Die Sicherungsdatei %1 konnte nicht gespeichert werden.").arg(ziel);
        QFile::remove(tempArchiv);
        return false;
    }
    melden(QStringLiteral("Sicherung erfolgreich beendet"), 100);
    return true;
}

} // namespace kivo
