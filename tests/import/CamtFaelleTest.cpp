#include "import/CamtLeser.h"
#include "import/CamtTeilung.h"
#include "TestHilfen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

using namespace kivo;

namespace {

QByteArray fall(const char* name)
{
    QFile f(QStringLiteral(KIVO_TESTDATEN "/camt/faelle/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// CdtDbtInd gives the direction of a reversal too: a returned direct debit
// (CRDT with RvslInd) is a receipt naming the creditor that collected it, a
// reversed credit a payment; the statement then balances.
TEST(CamtFaelle, StornoNachBuchungsrichtung)
{
    QString fehler;
    const Mt940Datei d = CamtLesen(fall("storno_richtung.xml"), &fehler);
    ASSERT_TRUE(fehler.isEmpty()) << fehler.toStdString();
    ASSERT_EQ(d.umsaetze.size(), 2);
    EXPECT_EQ(d.umsaetze[0].kennzeichen, QStringLiteral("RD"));
    EXPECT_TRUE(d.umsaetze[0].einnahme());
    EXPECT_EQ(d.umsaetze[0].feld(32), QStringLiteral("Stadtwerke Kassel"));
    EXPECT_EQ(d.umsaetze[0].feld(31), QStringLiteral("DE02520503530001234567"));
    EXPECT_EQ(d.umsaetze[1].kennzeichen, QStringLiteral("RC"));
    EXPECT_TRUE(d.umsaetze[1].ausgabe());
    EXPECT_EQ(d.umsaetze[1].feld(32), QStringLiteral("Fehlüberweisung Schmidt"));
    EXPECT_EQ(d.umsaetze[1].saldo, Cent(10500));
    EXPECT_TRUE(SaldoHinweise(d).isEmpty());
}

// A file that cannot be read right is refused whole with a German message
// naming the line and what is wrong; nothing of it is kept.
TEST(CamtFaelle, UnlesbaresGanzAbgelehnt)
{
    const struct {
        const char* datei;
        const char* text;
    } faelle[] = {
        {"betrag_zu_gross.xml", "Zeile 5 nicht lesbar: der Betrag \"9999999999999999.99\""},
        {"summe_zu_gross.xml", "Zeile 5 nicht lesbar: die Summe der Umsätze übersteigt den größten Betrag"},
        {"abgeschnitten.xml", "unvollständig: sie endet in Zeile 6"},
        {"waehrung_usd.xml", "Währung \"USD\""},
    };
    for (const auto& f : faelle) {
        QString fehler;
        const Mt940Datei d = CamtLesen(fall(f.datei), &fehler);
        EXPECT_TRUE(d.umsaetze.isEmpty()) << f.datei;
        EXPECT_TRUE(d.schlusssalden.isEmpty()) << f.datei;
        EXPECT_TRUE(fehler.contains(QString::fromUtf8(f.text))) << f.datei << ": " << fehler.toStdString();
        EXPECT_FALSE(fehler.contains(QLatin1String("Premature"))) << f.datei;
    }
    // Deeper nesting than a statement has is refused at once, however deep it goes.
    const QByteArray tief = "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\"><BkToCstmrStmt><Stmt>"
        + QByteArray("<Ntry>").repeated(200000);
    QString fehler;
    EXPECT_TRUE(CamtLesen(tief, &fehler).umsaetze.isEmpty());
    EXPECT_TRUE(fehler.contains(QStringLiteral("tiefer verschachtelt"))) << fehler.toStdString();
}

// A batch line takes name, IBAN and BIC from the same transaction (the first
// that names the party), not the name of one and the account of another.
TEST(CamtFaelle, SammlerParteiAusEinerTransaktion)
{
    const Mt940Datei d = CamtLesen(fall("sammler_parteien.xml"));
    ASSERT_EQ(d.umsaetze.size(), 1);
    EXPECT_EQ(d.umsaetze[0].feld(32), QStringLiteral("Erste Zahlerin"));
    EXPECT_EQ(d.umsaetze[0].feld(31), QStringLiteral("DE89370400440532013000"));
    EXPECT_EQ(d.umsaetze[0].feld(30), QStringLiteral("COBADEFFXXX"));
}

// An account given as Othr/Id keeps its number; the owner's organisation id
// (Ownr/Id/OrgId/Othr/Id, Dbtr/Pty/Id/OrgId/Othr/Id) is no account.
TEST(CamtFaelle, KontoAlsOthrId)
{
    const Mt940Datei d = CamtLesen(fall("konto_othr.xml"));
    ASSERT_EQ(d.umsaetze.size(), 1);
    EXPECT_EQ(d.umsaetze[0].kontonummer, QStringLiteral("0012071953"));
    EXPECT_EQ(d.umsaetze[0].feld(31), QStringLiteral("4711000"));
    EXPECT_EQ(d.umsaetze[0].feld(32), QStringLiteral("Kunde"));
}

// Comments are left out before the XML reader sees them (a comment of any
// length costs one pass), the text around one joined, a CDATA section or
// processing instruction holding "<!--" kept as it is; a fault is named by
// its line in the file as written.
TEST(CamtFaelle, KommentareUndZeilen)
{
    QByteArray xml = fall("kommentare.xml");
    QString fehler;
    EXPECT_TRUE(CamtLesen(xml, &fehler).umsaetze.isEmpty());
    EXPECT_TRUE(fehler.contains(QStringLiteral("in Zeile 11 nicht lesbar: der Betrag \"12,50\""))) << fehler.toStdString();
    xml.replace("12,50", "2.50");
    fehler.clear();
    // Fed byte by byte, so that every comment and markup start is cut, the
    // reader sees the same document as fed at once.
    const auto text = [&](qsizetype stueck) {
        QXmlStreamReader r;
        XmlZufuhr z;
        QString alles;
        for (qsizetype i = 0; i < xml.size(); i += stueck) {
            z.geben(r, QByteArrayView(xml).sliced(i, qMin(stueck, xml.size() - i)));
            while (!r.atEnd() && r.readNext() != QXmlStreamReader::Invalid)
                if (r.isCharacters() || r.isStartElement() || r.isProcessingInstruction())
                    alles += r.isStartElement() ? QLatin1Char('<') + r.name().toString() + QLatin1Char('>') : r.text().toString();
        }
        z.schliessen(r);
        while (!r.atEnd() && r.readNext() != QXmlStreamReader::Invalid)
            alles += r.text().toString();
        EXPECT_EQ(r.error(), QXmlStreamReader::NoError) << stueck;
        EXPECT_EQ(z.zeileImOriginal(r.lineNumber()), 13) << stueck;
        return alles;
    };
    EXPECT_EQ(text(1), text(xml.size()));
    EXPECT_FALSE(text(1).contains(QStringLiteral("auskommentiert")));
    // And from an archive, read as it is unpacked.
    for (const bool stueckweise : {false, true}) {
        Mt940Datei d;
        if (stueckweise) {
            const QString pfad = QDir::temp().filePath(QStringLiteral("kivo-kommentare-%1.zip").arg(QCoreApplication::applicationPid()));
            int code = 0;
            zip_t* za = zip_open(QFile::encodeName(pfad).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
            ASSERT_NE(za, nullptr);
            zip_file_add(za, "k.xml", zip_source_buffer(za, xml.constData(), zip_uint64_t(xml.size()), 0), 0);
            ASSERT_EQ(zip_close(za), 0);
            d = CamtZipLesen(pfad, &fehler);
            QFile::remove(pfad);
        } else {
            d = CamtLesen(xml, &fehler);
        }
        ASSERT_TRUE(fehler.isEmpty()) << fehler.toStdString();
        ASSERT_EQ(d.umsaetze.size(), 2);
        EXPECT_EQ(d.umsaetze[0].betrag, Cent(1250));
        EXPECT_EQ(d.umsaetze[0].feld(32), QStringLiteral("Müller & Söhne"));
        EXPECT_EQ(d.umsaetze[0].feld(20), QStringLiteral("Rechnung <4711> <!-- bleibt -->"));
        EXPECT_EQ(d.umsaetze[1].saldo, Cent(1000));
    }
}

// Hostile sizes are refused early, and many lines cost no more than once each.
TEST(CamtFaelle, FeindlicheGroessen)
{
    const QByteArray kopf = "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\"><BkToCstmrStmt><Stmt>\n";
    const QByteArray ende = "</Stmt></BkToCstmrStmt></Document>\n";
    QString fehler;
    // A text longer than any field (as a ZIP bomb of one text would be).
    EXPECT_TRUE(CamtLesen(kopf + "<Ntry><AddtlNtryInf>" + QByteArray(3 * 1024 * 1024, 'x') + "</AddtlNtryInf></Ntry>" + ende, &fehler).umsaetze.isEmpty());
    EXPECT_TRUE(fehler.contains(QStringLiteral("länger als 1024 KB"))) << fehler.toStdString();

    // An archive is counted by the bytes it really unpacks.
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("gross.zip"));
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(pfad).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(za, nullptr);
    const QByteArray gross = kopf + QByteArray("<Ntry><Amt Ccy=\"EUR\">1.00</Amt><CdtDbtInd>CRDT</CdtDbtInd></Ntry>\n").repeated(40000) + ende;
    zip_file_add(za, "a.xml", zip_source_buffer(za, gross.constData(), zip_uint64_t(gross.size()), 0), 0);
    ASSERT_EQ(zip_close(za), 0);
    EXPECT_EQ(CamtZipLesen(pfad, &fehler).umsaetze.size(), 40000);
    EXPECT_TRUE(CamtZipLesen(pfad, &fehler, 1024 * 1024).umsaetze.isEmpty());
    EXPECT_TRUE(fehler.contains(QStringLiteral("entpackt sich zu mehr als 1 MB"))) << fehler.toStdString();

    // 40,000 purpose lines: nine lines and the rest joined in the tenth.
    QByteArray zweck;
    for (int i = 0; i < 40000; ++i)
        zweck += "<Ustrd>Z" + QByteArray::number(i) + "</Ustrd>";
    const Mt940Datei d = CamtLesen(kopf + "<Ntry><Amt Ccy=\"EUR\">1.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><NtryDtls><TxDtls><RmtInf>" + zweck
                                   + "</RmtInf></TxDtls></NtryDtls></Ntry>" + ende, &fehler);
    ASSERT_EQ(d.umsaetze.size(), 1);
    EXPECT_EQ(d.umsaetze[0].feld(28), QStringLiteral("Z8"));
    EXPECT_TRUE(d.umsaetze[0].feld(29).startsWith(QStringLiteral("Z9 Z10 Z11 "))) << d.umsaetze[0].feld(29).left(40).toStdString();
}
