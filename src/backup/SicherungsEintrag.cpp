#include "backup/SicherungsEintrag.h"
#include "backup/Datenbankpruefung.h"
#include "backup/PkwareChiffre.h"
#include "storage/Datenbank.h"
#include "storage/DbFehler.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace kivo {

namespace {

constexpr size_t Stueck = 1 << 20;
constexpr qint64 GrenzeDeflate = 64LL << 20;   // larger other files are stored, not held in memory

uint32_t crcLeer() { return uint32_t(crc32(0, nullptr, 0)); }

uint32_t crcWeiter(uint32_t crc, const uint8_t* daten, size_t laenge)
{
    while (laenge > 0) {
        const uInt n = uInt(std::min<size_t>(laenge, 1u << 30));
        crc = uint32_t(crc32(crc, daten, n));
        daten += n;
        laenge -= n;
    }
    return crc;
}

bool allesLesen(int fd, uint64_t offset, uint8_t* ziel, size_t laenge)
{
    while (laenge > 0) {
        const ssize_t n = ::pread(fd, ziel, laenge, off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        ziel += n;
        offset += uint64_t(n);
        laenge -= size_t(n);
    }
    return true;
}

QString lesefehler(const SicherungsAuftrag& a) { return QStringLiteral("Die Datei %1 konnte nicht gelesen werden.").arg(a.name); }

QString schreibfehler()
{
    return errno == ENOSPC ? QStringLiteral("Fehler beim Sichern der Daten. Das Laufwerk ist voll!")
                           : QStringLiteral("Fehler beim Sichern der Daten! (%1)").arg(QString::fromLocal8Bit(strerror(errno)));
}

// The file to read, open for the whole entry: closing another descriptor of
// a database would drop the read lock held on it.
class Quelle {
public:
    explicit Quelle(const QString& pfad) : m_fd(::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC))
    {
        struct stat st {};
        if (m_fd >= 0 && ::fstat(m_fd, &st) == 0)
            m_groesse = uint64_t(st.st_size);
        else
            schliessen();
    }
    ~Quelle() { schliessen(); }
    Quelle(const Quelle&) = delete;
    Quelle& operator=(const Quelle&) = delete;
    bool offen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    uint64_t groesse() const { return m_groesse; }

private:
    void schliessen()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    int m_fd = -1;
    uint64_t m_groesse = 0;
};

// Keeps other workstations from committing to a database while it lives: in
// rollback-journal mode a read transaction blocks every writer's commit.
class Lesesperre {
public:
    Lesesperre(const SicherungsAuftrag& a, const QString& passwort)
    {
        if (!a.datenbank)
            return;
        m_db = storage::Datenbank::oeffnen(a.pfad, passwort, storage::Datenbank::Modus::NurOeffnen);
        m_db->ausfuehren(QStringLiteral("BEGIN"));
        m_db->einzelwert(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    }
    // The engine's quick check of exactly the state that goes into the
    // archive, on this connection inside its read transaction (a connection
    // of its own would need a lock of its own, which a writer waiting to
    // commit refuses). It runs on a thread of its own beside the copy, which
    // reads the pages it read from the cache.
    void pruefungStarten()
    {
        if (m_db)
            m_pruefung = std::async(std::launch::async, [db = m_db.get()] { return SchnellpruefungBefund(*db); });
    }
    // Waits for the check; empty when sound. Throws DbFehler when the file is held elsewhere.
    QString befund() { return m_pruefung.valid() ? m_pruefung.get() : QString(); }
    ~Lesesperre()
    {
        // The helper reads under this transaction: it ends only after the check.
        if (m_pruefung.valid())
            m_pruefung.wait();
        try {
            if (m_db)
                m_db->ausfuehren(QStringLiteral("ROLLBACK"));
        } catch (const storage::DbFehler&) {
            // Closing the connection ends the read transaction as well.
        }
    }
    Lesesperre(const Lesesperre&) = delete;
    Lesesperre& operator=(const Lesesperre&) = delete;

private:
    std::unique_ptr<storage::Datenbank> m_db;
    std::future<QString> m_pruefung;
};

ZipKopf kopfFuer(const SicherungsAuftrag& a, uint16_t methode, uint32_t crc, uint64_t groesse, uint64_t gespeichert)
{
    ZipKopf k;
    k.name = a.name.toUtf8();
    k.methode = methode;
    k.crc = crc;
    k.groesse = groesse;
    k.gepackt = gespeichert + PkwareChiffre::KopfLaenge;
    DosZeitSetzen(k, QFileInfo(a.pfad).lastModified());
    return k;
}

// Reserves the entry's region, writes its local header and the cipher's
// head; returns where the data begin (0 on a write error).
uint64_t kopfSchreiben(ArchivSchreiber& archiv, ZipKopf& k, PkwareChiffre& chiffre)
{
    const QByteArray lokal = ZipLokalerKopf(k);
    k.offset = archiv.reservieren(uint64_t(lokal.size()) + k.gepackt + uint64_t(ZipDatenbeschreibungLaenge(k)));
    uint8_t kopf[PkwareChiffre::KopfLaenge];
    chiffre.kopfVerschluesseln(kopf, k.pruefbyte());
    const uint64_t daten = k.offset + uint64_t(lokal.size());
    const bool ok = archiv.schreiben(k.offset, lokal.constData(), size_t(lokal.size())) && archiv.schreiben(daten, kopf, sizeof kopf);
    return ok ? daten + PkwareChiffre::KopfLaenge : 0;
}

// A file stored as it is, in one pass: read, CRC taken, encrypted, written;
// CRC and sizes follow the data.
class GespeicherterStrom {
public:
    GespeicherterStrom(ArchivSchreiber& archiv, const SicherungsAuftrag& a, const QByteArray& zipPasswort)
        : m_archiv(archiv), m_auftrag(a), m_quelle(a.pfad), m_chiffre(zipPasswort), m_puffer(new uint8_t[Stueck])
    {
    }

    bool beginnen(QString& fehler)
    {
        if (!m_quelle.offen())
            return (fehler = lesefehler(m_auftrag), false);
        m_kopf = kopfFuer(m_auftrag, 0, 0, m_quelle.groesse(), m_quelle.groesse());
        m_kopf.datenBeschreibung = true;
        m_datenBeginn = kopfSchreiben(m_archiv, m_kopf, m_chiffre);
        return m_datenBeginn > 0 || (fehler = schreibfehler(), false);
    }

    bool aktiv() const { return m_pos < m_quelle.groesse(); }

    // The next plain piece into the buffer.
    bool lesen(QString& fehler)
    {
        m_n = size_t(std::min<uint64_t>(Stueck, m_quelle.groesse() - m_pos));
        if (!allesLesen(m_quelle.fd(), m_pos, m_puffer.get(), m_n))
            return (fehler = lesefehler(m_auftrag), false);
        m_crc = crcWeiter(m_crc, m_puffer.get(), m_n);
        return true;
    }

    uint8_t* daten() { return m_puffer.get(); }
    size_t laenge() const { return m_n; }
    PkwareChiffre& chiffre() { return m_chiffre; }

    // The encrypted piece into its place.
    bool schreiben(std::atomic<qint64>& fortschritt, QString& fehler)
    {
        if (!m_archiv.schreiben(m_datenBeginn + m_pos, m_puffer.get(), m_n))
            return (fehler = schreibfehler(), false);
        m_pos += m_n;
        fortschritt += qint64(m_n);
        return true;
    }

    bool abschliessen(QString& fehler)
    {
        m_kopf.crc = m_crc;
        const QByteArray beschreibung = ZipDatenbeschreibung(m_kopf);
        if (!m_archiv.schreiben(m_datenBeginn + m_quelle.groesse(), beschreibung.constData(), size_t(beschreibung.size())))
            return (fehler = schreibfehler(), false);
        m_archiv.eintragFertig(m_kopf);
        return true;
    }

private:
    ArchivSchreiber& m_archiv;
    const SicherungsAuftrag& m_auftrag;
    Quelle m_quelle;
    PkwareChiffre m_chiffre;
    std::unique_ptr<uint8_t[]> m_puffer;
    ZipKopf m_kopf;
    uint64_t m_datenBeginn = 0;
    uint64_t m_pos = 0;
    size_t m_n = 0;
    uint32_t m_crc = crcLeer();
};

// Writes the streams piece by piece; while two are left their pieces are
// encrypted side by side.
bool stroemeSchreiben(const std::vector<GespeicherterStrom*>& stroeme, std::atomic<qint64>& fortschritt, QString& fehler)
{
    for (GespeicherterStrom* s : stroeme)
        if (!s->beginnen(fehler))
            return false;
    for (;;) {
        std::vector<GespeicherterStrom*> aktiv;
        for (GespeicherterStrom* s : stroeme) {
            if (!s->aktiv())
                continue;
            if (!s->lesen(fehler))
                return false;
            aktiv.push_back(s);
        }
        if (aktiv.empty())
            break;
        size_t gemeinsam = 0;
        if (aktiv.size() == 2) {
            gemeinsam = std::min(aktiv[0]->laenge(), aktiv[1]->laenge());
            PkwareChiffre::paarweiseVerschluesseln(aktiv[0]->chiffre(), aktiv[0]->daten(), aktiv[1]->chiffre(), aktiv[1]->daten(), gemeinsam);
        }
        for (GespeicherterStrom* s : aktiv) {
            s->chiffre().verschluesseln(s->daten() + gemeinsam, s->laenge() - gemeinsam);
            if (!s->schreiben(fortschritt, fehler))
                return false;
        }
    }
    for (GespeicherterStrom* s : stroeme)
        if (!s->abschliessen(fehler))
            return false;
    return true;
}

// Raw deflate at level 9; empty when it would not make the file smaller.
QByteArray deflatieren(const QByteArray& klar)
{
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray aus(qsizetype(deflateBound(&z, uLong(klar.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(klar.constData()));
    z.avail_in = uInt(klar.size());
    z.next_out = reinterpret_cast<Bytef*>(aus.data());
    z.avail_out = uInt(aus.size());
    const int r = deflate(&z, Z_FINISH);
    const qsizetype laenge = qsizetype(z.total_out);
    deflateEnd(&z);
    if (r != Z_STREAM_END || laenge >= klar.size())
        return {};
    aus.truncate(laenge);
    return aus;
}

bool deflatiertSchreiben(ArchivSchreiber& archiv, const SicherungsAuftrag& a, const QByteArray& zipPasswort, std::atomic<qint64>& fortschritt,
                         QString& fehler)
{
    const Quelle quelle(a.pfad);
    QByteArray klar(qsizetype(quelle.groesse()), Qt::Uninitialized);
    if (!quelle.offen() || !allesLesen(quelle.fd(), 0, reinterpret_cast<uint8_t*>(klar.data()), size_t(quelle.groesse())))
        return (fehler = lesefehler(a), false);
    const uint32_t crc = crcWeiter(crcLeer(), reinterpret_cast<const uint8_t*>(klar.constData()), size_t(klar.size()));
    QByteArray daten = deflatieren(klar);
    // Stored when deflating does not make it smaller, an empty file always:
    // a deflated entry needs at least the deflate stream's end block.
    const uint16_t methode = daten.isEmpty() ? 0 : 8;
    if (methode == 0)
        daten = klar;
    ZipKopf k = kopfFuer(a, methode, crc, uint64_t(klar.size()), uint64_t(daten.size()));
    PkwareChiffre chiffre(zipPasswort);
    auto* p = reinterpret_cast<uint8_t*>(daten.data());
    const uint64_t beginn = kopfSchreiben(archiv, k, chiffre);
    chiffre.verschluesseln(p, size_t(daten.size()));
    if (beginn == 0 || !archiv.schreiben(beginn, p, size_t(daten.size())))
        return (fehler = schreibfehler(), false);
    fortschritt += qint64(klar.size());
    archiv.eintragFertig(k);
    return true;
}

// Only a lock held elsewhere is "someone is writing"; a file that is no
// database of this installation, a damaged one or a read error is named as such.
QString gesperrtText(const SicherungsAuftrag& a, const storage::DbFehler& f)
{
    if (DatenbankBelegt(f))
        return QStringLiteral("Die Datei %1 konnte nicht gesichert werden, weil ein anderer Arbeitsplatz gerade darin schreibt. "
                              "Bitte versuchen Sie es in einem Augenblick erneut.\n%2")
            .arg(a.name, f.meldung());
    return QStringLiteral("Die Datei %1 konnte nicht gesichert werden: %2").arg(a.name, f.meldung());
}

QString beschaedigtText(const SicherungsAuftrag& a, const QString& befund)
{
    return QStringLiteral("Die Datenbank %1 ist beschädigt und wurde nicht gesichert (%2). Die vorhandene Sicherungsdatei bleibt unverändert.")
        .arg(a.name, befund);
}

} // namespace

bool SicherungsWirdGespeichert(const SicherungsAuftrag& auftrag) { return auftrag.datenbank || auftrag.groesse > GrenzeDeflate; }

bool SicherungsEintragSchreiben(ArchivSchreiber& archiv, const SicherungsAuftrag& auftrag, const QByteArray& zipPasswort, const QString& dbPasswort,
                                std::atomic<qint64>& fortschritt, QString& fehler)
{
    try {
        Lesesperre sperre(auftrag, dbPasswort);
        sperre.pruefungStarten();
        bool ok = false;
        if (!SicherungsWirdGespeichert(auftrag)) {
            ok = deflatiertSchreiben(archiv, auftrag, zipPasswort, fortschritt, fehler);
        } else {
            GespeicherterStrom strom(archiv, auftrag, zipPasswort);
            ok = stroemeSchreiben({&strom}, fortschritt, fehler);
        }
        // The archive is a temporary file until every entry passed: a damaged
        // database found after its copy still fails the backup.
        const QString befund = sperre.befund();
        if (!befund.isEmpty())
            return (fehler = beschaedigtText(auftrag, befund), false);
        return ok;
    } catch (const storage::DbFehler& f) {
        fehler = gesperrtText(auftrag, f);
        return false;
    }
}

bool SicherungsEintraegeSchreiben(ArchivSchreiber& archiv, const SicherungsAuftrag& a, const SicherungsAuftrag& b, const QByteArray& zipPasswort,
                                  const QString& dbPasswort, std::atomic<qint64>& fortschritt, QString& fehler)
{
    const SicherungsAuftrag* aktuell = &a;
    try {
        Lesesperre sperreA(a, dbPasswort);
        sperreA.pruefungStarten();
        aktuell = &b;
        Lesesperre sperreB(b, dbPasswort);
        sperreB.pruefungStarten();
        GespeicherterStrom stromA(archiv, a, zipPasswort);
        GespeicherterStrom stromB(archiv, b, zipPasswort);
        const bool ok = stroemeSchreiben({&stromA, &stromB}, fortschritt, fehler);
        for (auto [sperre, auftrag] : {std::pair{&sperreA, &a}, std::pair{&sperreB, &b}}) {
            const QString befund = sperre->befund();
            if (!befund.isEmpty())
                return (fehler = beschaedigtText(*auftrag, befund), false);
        }
        return ok;
    } catch (const storage::DbFehler& f) {
        fehler = gesperrtText(*aktuell, f);
        return false;
    }
}

} // namespace kivo
