#include "backup/PkwareChiffre.h"
#include "backup/ZipLesen.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <zlib.h>

namespace kivo {

namespace {

using Schreiben = std::function<bool(const char* daten, qint64 laenge)>;

// The library does not hold an entry to the size its headers declare: a
// few bytes of deflate data may unpack to gigabytes. Nothing beyond the
// declared size is handed on, and an entry that ends short fails as well.
bool mitBibliothekLesen(zip_t* za, zip_uint64_t index, const Schreiben& schreiben)
{
    zip_stat_t st;
    if (zip_stat_index(za, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return false;
    zip_file_t* zf = zip_fopen_index(za, index, 0);
    if (!zf)
        return false;
    QByteArray puffer(1 << 16, Qt::Uninitialized);
    bool ok = true;
    zip_uint64_t gelesen = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(zf, puffer.data(), zip_uint64_t(puffer.size()));
        if (n > 0)
            gelesen += zip_uint64_t(n);
        if (n < 0 || gelesen > st.size || (n > 0 && !schreiben(puffer.constData(), n)))
            ok = false;
        if (n <= 0 || !ok)
            break;
    }
    return zip_fclose(zf) == 0 && ok && gelesen == st.size;
}

// The check byte is the CRC's high byte, or the time's when the writer did
// not know the CRC in advance (sizes after the data).
bool pruefbyteStimmt(uint8_t pruefbyte, const zip_stat_t& st)
{
    if (pruefbyte == uint8_t(st.crc >> 24))
        return true;
    struct tm t {};
    const time_t zeit = st.mtime;
    if (!localtime_r(&zeit, &t))
        return false;
    const unsigned dosZeit = unsigned((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
    return pruefbyte == uint8_t(dosZeit >> 8);
}

// Decrypts the raw bytes of an entry, inflates them when deflated, checks
// CRC and size and hands the plain data on.
class Entschluesseler {
public:
    Entschluesseler(const QByteArray& passwort, const zip_stat_t& st, const Schreiben& schreiben)
        : m_chiffre(passwort), m_st(st), m_schreiben(schreiben), m_crc(crc32(0, nullptr, 0))
    {
        if (m_st.comp_method == ZIP_CM_DEFLATE) {
            m_inflate = inflateInit2(&m_z, -MAX_WBITS) == Z_OK;
            m_aus.reset(new uint8_t[AusLaenge]);
        }
    }
    ~Entschluesseler()
    {
        if (m_inflate)
            inflateEnd(&m_z);
    }

    bool weiter(uint8_t* daten, size_t laenge)
    {
        bool ok = true;
        const size_t kopf = kopfAbnehmen(daten, laenge, ok);
        if (!ok)
            return false;
        m_chiffre.entschluesseln(daten + kopf, laenge - kopf);
        return klarVerarbeiten(daten + kopf, laenge - kopf);
    }

    // Takes the cipher's head from the front of a raw piece and returns how
    // many bytes it took; ok false when the check byte shows a wrong password.
    size_t kopfAbnehmen(const uint8_t* daten, size_t laenge, bool& ok)
    {
        size_t genommen = 0;
        while (m_kopfFehlt > 0 && genommen < laenge) {
            m_kopf[PkwareChiffre::KopfLaenge - m_kopfFehlt--] = daten[genommen++];
            if (m_kopfFehlt == 0 && !pruefbyteStimmt(m_chiffre.kopfEntschluesseln(m_kopf), m_st))
                ok = false;
        }
        return genommen;
    }

    PkwareChiffre& chiffre() { return m_chiffre; }

    // Decrypted bytes: inflated when deflated, counted, handed on.
    bool klarVerarbeiten(uint8_t* daten, size_t laenge)
    {
        if (laenge == 0)
            return true;
        return m_st.comp_method == ZIP_CM_STORE ? klar(daten, laenge) : inflatieren(daten, laenge);
    }

    bool ende() const
    {
        return m_kopfFehlt == 0 && m_groesse == m_st.size && uint32_t(m_crc) == m_st.crc
            && (m_st.comp_method == ZIP_CM_STORE || m_inflateEnde || leerOhneDeflateDaten());
    }

private:
    static constexpr size_t AusLaenge = 1 << 18;

    bool klar(const uint8_t* daten, size_t laenge)
    {
        m_crc = crc32(m_crc, daten, uInt(laenge));
        m_groesse += laenge;
        return m_groesse <= m_st.size && m_schreiben(reinterpret_cast<const char*>(daten), qint64(laenge));
    }

    // Earlier backups labelled an empty file deflated without giving it any
    // deflate data: declared empty and nothing after the cipher's head, it
    // is the empty file it was, so those backups restore.
    bool leerOhneDeflateDaten() const { return m_st.size == 0 && m_st.crc == 0 && m_st.comp_size == PkwareChiffre::KopfLaenge && !m_deflateDaten; }

    bool inflatieren(uint8_t* daten, size_t laenge)
    {
        m_deflateDaten = true;
        if (!m_inflate || m_inflateEnde)
            return false;
        m_z.next_in = daten;
        m_z.avail_in = uInt(laenge);
        while (m_z.avail_in > 0 && !m_inflateEnde) {
            m_z.next_out = m_aus.get();
            m_z.avail_out = uInt(AusLaenge);
            const int r = inflate(&m_z, Z_NO_FLUSH);
            if (r != Z_OK && r != Z_STREAM_END)
                return false;
            m_inflateEnde = r == Z_STREAM_END;
            if (!klar(m_aus.get(), AusLaenge - m_z.avail_out))
                return false;
        }
        return true;
    }

    PkwareChiffre m_chiffre;
    const zip_stat_t& m_st;
    const Schreiben& m_schreiben;
    uLong m_crc;
    uint64_t m_groesse = 0;
    uint8_t m_kopf[PkwareChiffre::KopfLaenge] = {};
    int m_kopfFehlt = PkwareChiffre::KopfLaenge;
    z_stream m_z{};
    bool m_inflate = false;
    bool m_inflateEnde = false;
    bool m_deflateDaten = false;
    std::unique_ptr<uint8_t[]> m_aus;
};

constexpr zip_uint64_t RohStueck = 1 << 20;

// An entry's raw bytes, piece by piece: exactly the stored length, since at
// its end the library would compare the plain CRC with the raw bytes of a
// stored entry and report an error.
class RohStrom {
public:
    RohStrom(zip_t* za, zip_uint64_t index) : m_puffer(new uint8_t[RohStueck])
    {
        zip_stat_t st;
        if (zip_stat_index(za, index, 0, &st) == 0 && (st.valid & ZIP_STAT_COMP_SIZE)) {
            m_rest = st.comp_size;
            m_datei = zip_fopen_index(za, index, ZIP_FL_ENCRYPTED);
        }
    }
    ~RohStrom() { schliessen(); }
    RohStrom(const RohStrom&) = delete;
    RohStrom& operator=(const RohStrom&) = delete;

    bool offen() const { return m_datei != nullptr; }
    bool aktiv() const { return m_rest > 0; }
    // The next piece into puffer(); false on a read error.
    bool lesen()
    {
        const zip_int64_t n = zip_fread(m_datei, m_puffer.get(), std::min(m_rest, RohStueck));
        m_laenge = n > 0 ? size_t(n) : 0;
        m_rest -= m_laenge;
        return n > 0;
    }
    uint8_t* puffer() { return m_puffer.get(); }
    size_t laenge() const { return m_laenge; }
    bool schliessen()
    {
        const bool ok = !m_datei || zip_fclose(m_datei) == 0;
        m_datei = nullptr;
        return ok;
    }

private:
    zip_file_t* m_datei = nullptr;
    zip_uint64_t m_rest = 0;
    std::unique_ptr<uint8_t[]> m_puffer;
    size_t m_laenge = 0;
};

bool schnellLesbar(zip_t* za, zip_uint64_t index, const QByteArray& zipPasswort, zip_stat_t& st)
{
    const zip_uint64_t noetig = ZIP_STAT_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_MTIME;
    return !zipPasswort.isEmpty() && zip_stat_index(za, index, 0, &st) == 0 && (st.valid & noetig) == noetig
        && st.encryption_method == ZIP_EM_TRAD_PKWARE && (st.comp_method == ZIP_CM_STORE || st.comp_method == ZIP_CM_DEFLATE);
}

} // namespace

bool EintraegeLesen(zip_t* za, zip_uint64_t a, const Schreiben& schreibenA, zip_uint64_t b, const Schreiben& schreibenB, const QByteArray& zipPasswort)
{
    zip_stat_t stA, stB;
    if (!schnellLesbar(za, a, zipPasswort, stA) || !schnellLesbar(za, b, zipPasswort, stB))
        return EintragLesen(za, a, schreibenA, zipPasswort) && EintragLesen(za, b, schreibenB, zipPasswort);
    Entschluesseler eA(zipPasswort, stA, schreibenA), eB(zipPasswort, stB, schreibenB);
    RohStrom rA(za, a), rB(za, b);
    if (!rA.offen() || !rB.offen())
        return false;
    struct Seite {
        RohStrom& roh;
        Entschluesseler& e;
        uint8_t* daten = nullptr;
        size_t laenge = 0;
    };
    Seite seiten[2] = {{rA, eA}, {rB, eB}};
    while (rA.aktiv() || rB.aktiv()) {
        for (Seite& s : seiten) {
            s.daten = nullptr;
            s.laenge = 0;
            if (!s.roh.aktiv())
                continue;
            bool ok = s.roh.lesen();
            const size_t kopf = ok ? s.e.kopfAbnehmen(s.roh.puffer(), s.roh.laenge(), ok) : 0;
            if (!ok)
                return false;
            s.daten = s.roh.puffer() + kopf;
            s.laenge = s.roh.laenge() - kopf;
        }
        const size_t gemeinsam = std::min(seiten[0].laenge, seiten[1].laenge);
        PkwareChiffre::paarweiseEntschluesseln(eA.chiffre(), seiten[0].daten, eB.chiffre(), seiten[1].daten, gemeinsam);
        for (Seite& s : seiten) {
            if (s.laenge > gemeinsam)
                s.e.chiffre().entschluesseln(s.daten + gemeinsam, s.laenge - gemeinsam);
            if (!s.e.klarVerarbeiten(s.daten, s.laenge))
                return false;
        }
    }
    return rA.schliessen() && rB.schliessen() && eA.ende() && eB.ende();
}

bool EintragRohLesen(zip_t* za, zip_uint64_t index, const std::function<bool(uint8_t* daten, size_t laenge)>& weiter)
{
    RohStrom roh(za, index);
    bool ok = roh.offen();
    while (ok && roh.aktiv())
        ok = roh.lesen() && weiter(roh.puffer(), roh.laenge());
    return roh.schliessen() && ok;
}

bool EintragLesen(zip_t* za, zip_uint64_t index, const Schreiben& schreiben, const QByteArray& zipPasswort)
{
    zip_stat_t st;
    if (!schnellLesbar(za, index, zipPasswort, st))
        return mitBibliothekLesen(za, index, schreiben);
    Entschluesseler e(zipPasswort, st, schreiben);
    return EintragRohLesen(za, index, [&e](uint8_t* daten, size_t laenge) { return e.weiter(daten, laenge); }) && e.ende();
}

} // namespace kivo
