// An entry never unpacks to more than its headers declare, whatever its
// method and whether it is encrypted: a small archive whose entry claimed
// 1,000 bytes used to write a gigabyte and report success.
#include "backup/PkwareChiffre.h"
#include "backup/ZipAufbau.h"
#include "backup/ZipDatei.h"
#include "backup/ZipLesen.h"
#include "backup/Sicherungsarchiv.h"
#include "TestHilfen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zlib.h>

using namespace kivo;

namespace {

constexpr qint64 Behauptet = 1000;
constexpr qint64 Tatsaechlich = 32LL << 20;

QByteArray rohDeflate(const QByteArray& klar)
{
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray aus(qsizetype(deflateBound(&z, uLong(klar.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(klar.constData()));
    z.avail_in = uInt(klar.size());
    z.next_out = reinterpret_cast<Bytef*>(aus.data());
    z.avail_out = uInt(aus.size());
    deflate(&z, Z_FINISH);
    aus.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    return aus;
}

// One entry "b1/bombe.csv" whose headers claim Behauptet bytes while its data hold Tatsaechlich.
void bombeSchreiben(const QString& datei, uint16_t methode, bool verschluesselt)
{
    const QByteArray klar(qsizetype(Tatsaechlich), 'A');
    QByteArray daten = methode == 8 ? rohDeflate(klar) : klar;
    ZipKopf k;
    k.name = "b1/bombe.csv";
    k.methode = methode;
    k.verschluesselt = verschluesselt;
    k.crc = uint32_t(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(klar.constData()), uInt(klar.size())));
    k.groesse = uint64_t(Behauptet);
    DosZeitSetzen(k, QDateTime(QDate(2026, 3, 1), QTime(12, 0)));
    if (verschluesselt) {
        PkwareChiffre c(ZipPasswort(test::kPasswort));
        uint8_t kopf[PkwareChiffre::KopfLaenge];
        c.kopfVerschluesseln(kopf, k.pruefbyte());
        c.verschluesseln(reinterpret_cast<uint8_t*>(daten.data()), size_t(daten.size()));
        daten.prepend(reinterpret_cast<const char*>(kopf), PkwareChiffre::KopfLaenge);
    }
    k.gepackt = uint64_t(daten.size());
    QByteArray zip = ZipLokalerKopf(k) + daten;
    zip += ZipZentralverzeichnis({k}, uint64_t(zip.size()));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(zip);
}

} // namespace

class EntpackGrenze : public test::TempVerzeichnisTest {};

TEST_F(EntpackGrenze, NieMehrAlsDieAngegebeneGroesse)
{
    struct Fall {
        const char* name;
        uint16_t methode;
        bool verschluesselt;
    };
    for (const Fall& f : {Fall{"deflate-offen", 8, false}, Fall{"deflate-verschluesselt", 8, true}, Fall{"gespeichert-offen", 0, false},
                         Fall{"gespeichert-verschluesselt", 0, true}}) {
        SCOPED_TRACE(f.name);
        const QString archiv = pfad(QString::fromLatin1(f.name) + QStringLiteral(".zip"));
        bombeSchreiben(archiv, f.methode, f.verschluesselt);
        ASSERT_LT(QFileInfo(archiv).size(), f.methode == 8 ? (1 << 20) : Tatsaechlich + 4096);

        // The helper every ZIP reader of the program goes through (also the import of packages and camt archives).
        // An archive the library already refuses as inconsistent is just as good.
        if (zip_t* za = ArchivZumLesen(archiv, test::kPasswort)) {
            qint64 geliefert = 0;
            EXPECT_FALSE(EintragLesen(za, 0, [&](const char*, qint64 n) { geliefert += n; return true; }, ZipPasswort(test::kPasswort)));
            EXPECT_LE(geliefert, Behauptet);
            zip_discard(za);
        }

        const QString ziel = pfad(QString::fromLatin1(f.name));
        const EntpackErgebnis e = ZipSicherEntpacken(archiv, test::kPasswort, ziel);
        EXPECT_NE(e.fehler, EntpackFehler::Keiner);
        EXPECT_LE(QFileInfo(ziel + QStringLiteral("/b1/bombe.csv")).size(), Behauptet);
    }
}

// Backups written before empty files were stored carry them as deflated
// entries without deflate data, which made every such backup unrestorable.
// Declared empty with nothing after the cipher's head, they unpack as the
// empty files they were; a non-empty entry without data still fails.
TEST_F(EntpackGrenze, FruehereLeereDeflateEintraege)
{
    auto archivMit = [&](const QString& name, uint64_t groesse) {
        ZipKopf k;
        k.name = "b1/leer.csv";
        k.methode = 8;
        k.groesse = groesse;
        k.crc = groesse == 0 ? 0 : 0x12345678u;
        k.gepackt = PkwareChiffre::KopfLaenge;
        DosZeitSetzen(k, QDateTime(QDate(2026, 3, 1), QTime(12, 0)));
        PkwareChiffre c(ZipPasswort(test::kPasswort));
        uint8_t kopf[PkwareChiffre::KopfLaenge];
        c.kopfVerschluesseln(kopf, k.pruefbyte());
        QByteArray zip = ZipLokalerKopf(k) + QByteArray(reinterpret_cast<const char*>(kopf), PkwareChiffre::KopfLaenge);
        zip += ZipZentralverzeichnis({k}, uint64_t(zip.size()));
        QFile f(pfad(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(zip);
        return pfad(name);
    };
    const QString ziel = pfad(QStringLiteral("aus"));
    EXPECT_EQ(ZipSicherEntpacken(archivMit(QStringLiteral("alt.zip"), 0), test::kPasswort, ziel).fehler, EntpackFehler::Keiner);
    EXPECT_TRUE(QFileInfo(ziel + QStringLiteral("/b1/leer.csv")).isFile());
    EXPECT_EQ(QFileInfo(ziel + QStringLiteral("/b1/leer.csv")).size(), 0);
    EXPECT_NE(ZipSicherEntpacken(archivMit(QStringLiteral("falsch.zip"), 10), test::kPasswort, pfad(QStringLiteral("aus2"))).fehler,
              EntpackFehler::Keiner);
}
