/*
 * Tests the low-level ZIP layer of the backup. ArchivSchreiber reserves regions at offsets and
 * places local headers, data and descriptors in them; the SicherungsEintrag functions fill those
 * regions with encrypted entries; ZipLesen and ZipSicherEntpacken read the result back. Each
 * archive is also checked from outside, with Python's zipfile, Info-ZIP's zip and unzip, and the
 * archive library, so the format must hold for readers other than the program itself. The
 * temporary folder of TempVerzeichnisTest holds every source file, archive and unpack target.
 */
#include "backup/ArchivSchreiber.h"
#include "backup/SicherungsEintrag.h"
#include "backup/Sicherungsarchiv.h"
#include "backup/ZipDatei.h"
#include "backup/ZipLesen.h"
#include "TestHilfen.h"

#include <QFile>
#include <QProcess>

using namespace kivo;

namespace {

// Returns an empty array when the file cannot be opened, so a missing unpacked file fails the
// comparison instead of aborting the test.
QByteArray lesen(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class ZipArchivTest : public test::TempVerzeichnisTest {};

// Sizes and offsets beyond 4 GiB go into Zip64 fields that other readers
// understand: an entry claiming 5 GiB (its region left sparse) and a real
// one lying behind it, which still decrypts.
TEST_F(ZipArchivTest, Zip64NurWoEineGroesseEsBraucht)
{
    const QString archivPfad = pfad(QStringLiteral("gross.zip"));
    const QString klein = schreiben(QStringLiteral("klein.txt"), QByteArray("Kontoauszug;1,00\n").repeated(50));
    {
        ArchivSchreiber archiv(archivPfad);
        ASSERT_TRUE(archiv.offen());
        ZipKopf riese;
        riese.name = "b1/riese.mdb";
        // 5ULL << 30 is 5368709120 bytes, which is beyond 4 GiB and so needs the Zip64 size
        // fields.
        riese.groesse = 5ULL << 30;
        riese.gepackt = riese.groesse + 12;
        riese.datenBeschreibung = true;
        const QByteArray lokal = ZipLokalerKopf(riese);
        const QByteArray danach = ZipDatenbeschreibung(riese);
        // The reservation covers the header, the whole claimed data and the descriptor. Only the
        // header and the descriptor are written, so the 5 GiB between them stay a hole in the
        // file.
        riese.offset = archiv.reservieren(uint64_t(lokal.size()) + riese.gepackt + uint64_t(danach.size()));
        ASSERT_TRUE(archiv.schreiben(riese.offset, lokal.constData(), size_t(lokal.size())));
        // The descriptor goes right after the claimed data, at offset + header length + gepackt.
        ASSERT_TRUE(archiv.schreiben(riese.offset + uint64_t(lokal.size()) + riese.gepackt, danach.constData(), size_t(danach.size())));
        archiv.eintragFertig(riese);
        std::atomic<qint64> fortschritt{0};
        QString fehler;
        // The small entry is written after the reserved region, so its local header lies past 5
        // GiB.
        ASSERT_TRUE(SicherungsEintragSchreiben(archiv, {QStringLiteral("b1/klein.txt"), klein, false, 0}, ZipPasswort(QStringLiteral("Geheim1")),
                                               QString(), fortschritt, fehler))
            << fehler.toStdString();
        ASSERT_TRUE(archiv.abschliessen());
    }
    const QString aus = test::PythonAusfuehren(QStringLiteral("import sys, zipfile\n"
                                              "z = zipfile.ZipFile(sys.argv[1])\n"
                                              "for i in z.infolist(): print(i.filename, i.file_size, i.header_offset > 2**32, i.compress_type)\n"
                                              "print(z.read('b1/klein.txt', pwd=b'Geheim1') == open(sys.argv[2], 'rb').read())\n"),
                               {archivPfad, klein});
    // 850 is 50 repetitions of the 17-byte line. True means klein.txt's header offset lies past
    // 2^32 because it follows riese. Method 8 is deflate and method 0 is stored. riese sits at
    // offset 0, hence False.
    EXPECT_EQ(aus, QStringLiteral("b1/klein.txt 850 True 8\nb1/riese.mdb 5368709120 False 0\nTrue\n"));
    // The archive library finds local headers and directory consistent.
    zip_t* za = ArchivZumLesen(archivPfad, QStringLiteral("Geheim1"));
    ASSERT_NE(za, nullptr);
    QByteArray gelesen;
    // The callback gets the entry in chunks and appends each one; returning true lets the reading
    // go on.
    EXPECT_TRUE(EintragLesen(za, zip_uint64_t(zip_name_locate(za, "b1/klein.txt", 0)), [&](const char* d, qint64 n) {
        gelesen.append(d, n);
        return true;
    }, ZipPasswort(QStringLiteral("Geheim1"))));
    // Closes the read-only handle without writing anything back.
    zip_discard(za);
    EXPECT_EQ(gelesen, lesen(klein));
}

// Entries written elsewhere decrypt as well: Info-ZIP's (check byte from the
// time, data descriptor) and the archive library's. A wrong password or a
// changed byte is refused, never unpacked as garbage.
TEST_F(ZipArchivTest, FremdeArchiveUndFehler)
{
    const QByteArray inhalt = QByteArray("Buchungstag;Betrag;Text\r\n01.03.2026;-12,50;Miete\r\n").repeated(3000);
    schreiben(QStringLiteral("quelle/b1/a.csv"), inhalt);
    schreiben(QStringLiteral("quelle/b1/b.bin"), QByteArray(70000, '\x5a'));
    QProcess zip;
    zip.setWorkingDirectory(pfad(QStringLiteral("quelle")));
    // Run in the quelle folder so that the entry names start with b1/; -P gives Info-ZIP's own
    // password encryption.
    zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-P"), QStringLiteral("pw"), pfad(QStringLiteral("info.zip")), QStringLiteral("b1")});
    ASSERT_TRUE(zip.waitForFinished());
    QString fehler;
    // The library archive holds only a.csv, so b.bin is checked from info.zip alone.
    ASSERT_TRUE(ZipMitKennwortSchreiben(pfad(QStringLiteral("lib.zip")), {{QStringLiteral("b1/a.csv"), pfad(QStringLiteral("quelle/b1/a.csv"))}},
                                        QStringLiteral("pw"), fehler))
        << fehler.toStdString();
    for (const QString& name : {QStringLiteral("info.zip"), QStringLiteral("lib.zip")}) {
        const QString ziel = pfad(QStringLiteral("aus-") + name);
        EXPECT_EQ(ZipSicherEntpacken(pfad(name), QStringLiteral("pw"), ziel).fehler, EntpackFehler::Keiner) << name.toStdString();
        EXPECT_EQ(lesen(ziel + QStringLiteral("/b1/a.csv")), inhalt) << name.toStdString();
        // With a wrong password both archives must end in the Schreiben error kind, not in success
        // and not in an unpacked file of garbage.
        EXPECT_EQ(ZipSicherEntpacken(pfad(name), QStringLiteral("falsch"), pfad(QStringLiteral("falsch-") + name)).fehler, EntpackFehler::Schreiben);
    }
    EXPECT_EQ(lesen(pfad(QStringLiteral("aus-info.zip/b1/b.bin"))), QByteArray(70000, '\x5a'));

    QByteArray kaputt = lesen(pfad(QStringLiteral("info.zip")));
    // The first occurrence of the name is in a.csv's local header; 400 bytes further on, one bit
    // is flipped.
    const qsizetype stelle = kaputt.indexOf("b1/a.csv") + 400;
    kaputt[stelle] = char(kaputt[stelle] ^ 0x01);
    QFile f(pfad(QStringLiteral("kaputt.zip")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kaputt);
    f.close();
    // The check and the unpacking must both refuse the changed archive.
    EXPECT_FALSE(SicherungsarchivPruefen(pfad(QStringLiteral("kaputt.zip")), QStringLiteral("pw"), fehler));
    EXPECT_NE(ZipSicherEntpacken(pfad(QStringLiteral("kaputt.zip")), QStringLiteral("pw"), pfad(QStringLiteral("aus-kaputt"))).fehler, EntpackFehler::Keiner);
}

// Two large entries are encrypted side by side when written and decrypted
// side by side when unpacked; lengths that differ leave one going on alone.
// Info-ZIP reads what was written, and the unpacked files are the originals.
TEST_F(ZipArchivTest, ZweiGrosseEintraegeNebeneinander)
{
    // The lengths differ, so b ends first and a is encrypted on alone for its last 350000 bytes.
    QByteArray a(1'600'000, Qt::Uninitialized), b(1'250'000, Qt::Uninitialized);
    // The bytes are computed from the index, so the content is not uniform.
    for (qsizetype i = 0; i < a.size(); ++i)
        a[i] = char((i * 2654435761u) >> 13);
    for (qsizetype i = 0; i < b.size(); ++i)
        b[i] = char((i * 40503u) >> 7);
    const QString pfadA = schreiben(QStringLiteral("quelle/b1/a.mdb"), a);
    const QString pfadB = schreiben(QStringLiteral("quelle/b1/b.mdb"), b);
    const QString archivPfad = pfad(QStringLiteral("paar.zip"));
    {
        ArchivSchreiber archiv(archivPfad);
        std::atomic<qint64> fortschritt{0};
        QString fehler;
        ASSERT_TRUE(SicherungsEintraegeSchreiben(archiv, {QStringLiteral("b1/a.mdb"), pfadA, false, a.size()},
                                                 {QStringLiteral("b1/b.mdb"), pfadB, false, b.size()}, ZipPasswort(QStringLiteral("pw")), QString(),
                                                 fortschritt, fehler))
            << fehler.toStdString();
        ASSERT_TRUE(archiv.abschliessen());
        // Progress counts source bytes: 1600000 + 1250000 = 2850000.
        EXPECT_EQ(fortschritt.load(), a.size() + b.size());
    }
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-t"), QStringLiteral("-P"), QStringLiteral("pw"), archivPfad});
    ASSERT_TRUE(unzip.waitForFinished());
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();
    const QString ziel = pfad(QStringLiteral("aus"));
    ASSERT_EQ(ZipSicherEntpacken(archivPfad, QStringLiteral("pw"), ziel).fehler, EntpackFehler::Keiner);
    EXPECT_EQ(lesen(ziel + QStringLiteral("/b1/a.mdb")), a);
    EXPECT_EQ(lesen(ziel + QStringLiteral("/b1/b.mdb")), b);
}
