#include "backup/ArchivSchreiber.h"
#include "common/VerwaisteDateien.h"
#include "backup/Parallel.h"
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
#include <optional>
#include <unistd.h>
#include <vector>

namespace kivo {

namespace {

bool istDatenbank(const QString& pfad) { return pfad.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive); }

// Rollback journals belong to a write in progress elsewhere; the copied
// database is consistent without them, and restored they would only be undone.
// The usage-lock companions say who has a file open now: nothing to keep.
bool gehoertInsArchiv(const QString& pfad)
{
    return !pfad.endsWith(QStringLiteral("-journal"), Qt::CaseInsensitive) && !pfad.endsWith(QStringLiteral(".benutzt"), Qt::CaseInsensitive)
        && !IstEigeneArbeitsdatei(pfad);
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

// The directory as the archive library reads it against what was written.
bool kopfStimmt(zip_t* za, zip_uint64_t i, const QHash<QByteArray, ZipKopf>& koepfe)
{
    zip_stat_t st;
    if (zip_stat_index(za, i, ZIP_FL_ENC_RAW, &st) != 0)
        return false;
    const auto k = koepfe.constFind(QByteArray(st.name));
    return k != koepfe.constEnd() && st.size == k->groesse && st.comp_size == k->gepackt && st.crc == k->crc && st.comp_method == k->methode
        && st.encryption_method == ZIP_EM_TRAD_PKWARE;
}

// Every entry of the written archive read through to its end as a restore
// reads it: directory against what was written, then decrypted with the
// password, inflated, size and CRC of the whole plain content checked.
// Large entries two at a time, their ciphers side by side.
bool geschriebenPruefen(const QString& datei, const QList<ZipKopf>& liste, size_t anzahl, const QByteArray& zipPasswort, QString& fehler)
{
    QHash<QByteArray, ZipKopf> koepfe;
    for (const ZipKopf& k : liste)
        koepfe.insert(k.name, k);
    ArchivJeFaden archive(datei, QString());
    zip_t* erster = archive.fuer(0);
    const bool vollstaendig = erster && zip_get_num_entries(erster, 0) == zip_int64_t(anzahl) && koepfe.size() == qsizetype(anzahl);
    if (!vollstaendig) {
        fehler = QStringLiteral("Die Sicherungsdatei ist beschädigt.");
        return false;
    }
    std::vector<zip_uint64_t> reihe(anzahl);
    for (size_t i = 0; i < anzahl; ++i)
        reihe[i] = zip_uint64_t(i);
    std::vector<uint64_t> groessen(anzahl);
    for (size_t i = 0; i < anzahl; ++i) {
        zip_stat_t st;
        groessen[i] = zip_stat_index(erster, zip_uint64_t(i), 0, &st) == 0 ? st.comp_size : 0;
    }
    std::sort(reihe.begin(), reihe.end(), [&](zip_uint64_t a, zip_uint64_t b) { return groessen[a] > groessen[b]; });
    const std::vector<ParallelPaar> plan = PaareBilden(anzahl, [&](size_t i) { return groessen[reihe[i]] >= (1u << 20); });
    const auto egal = [](const char*, qint64) { return true; };
    std::mutex sperre;
    QString befund = QStringLiteral("Die Sicherungsdatei ist beschädigt.");
    const bool ok = ParallelAbarbeiten(int(plan.size()), [&](int i, int faden) {
        zip_t* za = archive.fuer(faden);
        const zip_uint64_t a = reihe[plan[size_t(i)].a];
        const std::optional<zip_uint64_t> b = plan[size_t(i)].b ? std::optional<zip_uint64_t>(reihe[*plan[size_t(i)].b]) : std::nullopt;
        if (za && kopfStimmt(za, a, koepfe) && (!b || kopfStimmt(za, *b, koepfe))
            && (b ? EintraegeLesen(za, a, egal, *b, egal, zipPasswort) : EintragLesen(za, a, egal, zipPasswort)))
            return true;
        std::lock_guard<std::mutex> g(sperre);
        if (za)
            befund = QStringLiteral("Die Sicherungsdatei ist beschädigt (Eintrag %1%2).")
                         .arg(QString::fromUtf8(zip_get_name(za, a, 0)), b ? QStringLiteral(" oder ") + QString::fromUtf8(zip_get_name(za, *b, 0)) : QString());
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
bool eintraegeSchreiben(ArchivSchreiber& archiv, const std::vector<SicherungsAuftrag>& liste, const QString& passwort, const SicherungsFortschritt& fortschritt,
                        QString& fehler)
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
            const bool geschafft = x.b ? SicherungsEintraegeSchreiben(archiv, liste[x.a], liste[*x.b], zipPasswort, passwort, geschrieben, f)
                                       : SicherungsEintragSchreiben(archiv, liste[x.a], zipPasswort, passwort, geschrieben, f);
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

bool IstEigeneArbeitsdatei(const QString& pfad)
{
    const QFileInfo info(pfad);
    const QString name = info.fileName();
    // Files written under a temporary name and renamed when complete ("<name>.tmp-<process>", hidden ".<kind>-<id>.tmp").
    if (name.contains(QStringLiteral(".tmp-"), Qt::CaseInsensitive) || (name.startsWith(QLatin1Char('.')) && name.endsWith(QStringLiteral(".tmp"))))
        return true;
    // A month file's build: its private working folder (".monatsdatei-*", holding the
    // unencrypted copy), the build's lock (".<file>.sperre"), and the fixed working copy
    // older versions left in the company's "Abschluss" folder.
    if (pfad.contains(QStringLiteral("/.monatsdatei-")) || (name.startsWith(QLatin1Char('.')) && name.endsWith(QStringLiteral(".sperre"))))
        return true;
    return info.dir().dirName().compare(QStringLiteral("Abschluss"), Qt::CaseInsensitive) == 0
        && name.startsWith(QStringLiteral("kivo-online-daten"), Qt::CaseInsensitive);
}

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
    if (!eintraegeSchreiben(archiv, liste, passwort, fortschritt, f) || !archiv.verzeichnisSchreiben()) {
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
    const bool geprueft = geschriebenPruefen(tempArchiv, archiv.eintraege(), liste.size(), ZipPasswort(passwort), fehler);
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
