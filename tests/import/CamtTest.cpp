/*
 * Tests reading of CAMT bank statements into an Mt940Datei. Real statement files are checked entry
 * by entry against values kept in matching .expected.json files. A hand-written version 08
 * statement checks batch entries, reversals, pending entries, a truncated copy and a ZIP archive
 * of several files. Large generated documents check that a split read gives the same entries,
 * statement numbers and running balances whatever the head, prefix, encoding or text between the
 * statements, and that a cut-off document is refused whole.
 */
#include "import/CamtLeser.h"
#include "import/CamtTeilung.h"
#include "import/CsvLeser.h"
#include "TestHilfen.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <zip.h>

using namespace kivo;

namespace {

// Reads a test file from the camt data directory, giving an empty array when it cannot be opened.
QByteArray lesen(const QString& name)
{
    QFile f(QStringLiteral(KIVO_TESTDATEN "/camt/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Expected amounts in the JSON are decimal strings with a point; they are turned into cents the
// same way the reader's amounts are compared, and -1 stands for a string PunktDezimalLesen
// rejects.
qint64 cent(const QString& betrag)
{
    Betrag b;
    return PunktDezimalLesen(betrag, b) ? b.cent() : -1;
}

} // namespace

// Real statements of both versions against the values read from them by
// hand: per entry amount, side, booking date, counterparty and the first
// purpose line; per file whether its balances add up.
TEST(Camt, EchteDateienWieErwartet)
{
    // Versions 02 and 08 of camt.053 and one camt.052 report, each paired with a
    // NAME.expected.json holding the values read by hand.
    for (const char* n : {"camt053.v2.minimal", "camt053.v2.multi.statement", "camt053.v2.five.decimals", "camt053.v8",
                          "camt053_v02_vrbank_rottal_inn", "camt053_v02_vrbank_debit_opening", "camt053_v08_ubs_ch", "camt052.v8"}) {
        const QString name = QString::fromLatin1(n);
        const QByteArray xml = lesen(name + QStringLiteral(".xml"));
        ASSERT_TRUE(IstCamt(xml)) << n;
        QString fehler;
        // Starts as Kontoauszug so that the check below only passes if CamtLesen sets
        // Umsatzbericht exactly for the files whose expected namespace names camt.052.
        CamtArt art = CamtArt::Kontoauszug;
        const Mt940Datei datei = CamtLesen(xml, &fehler, &art);
        const QJsonObject erwartet = QJsonDocument::fromJson(lesen(name + QStringLiteral(".expected.json"))).object();
        EXPECT_EQ(art == CamtArt::Umsatzbericht, erwartet.value(QStringLiteral("namespace")).toString().contains(QLatin1String("camt.052"))) << n;
        QJsonArray eintraege;
        bool stimmt = true;
        // A statement kept in another currency than euros (the account's, an
        // entry's, the opening or closing balance's) is refused, naming it.
        QString fremd;
        // Keeps only the first currency other than EUR; values that are not strings, such as a
        // missing key, are ignored.
        const auto waehrung = [&](const QJsonValue& w) {
            if (fremd.isEmpty() && w.isString() && w.toString() != QLatin1String("EUR"))
                fremd = w.toString();
        };
        for (const auto& s : erwartet.value(QStringLiteral("statements")).toArray()) {
            waehrung(s.toObject().value(QStringLiteral("account_currency")));
            // Only opening (OPBD), previous closing (PRCD) and closing booked (CLBD) balances
            // count, so another balance type in a foreign currency does not make the file expected
            // to be refused.
            for (const auto& b : s.toObject().value(QStringLiteral("balances")).toArray())
                if (QStringList{QStringLiteral("OPBD"), QStringLiteral("PRCD"), QStringLiteral("CLBD")}.contains(b.toObject().value(QStringLiteral("type")).toString()))
                    waehrung(b.toObject().value(QStringLiteral("currency")));
            // The entries of all statements are flattened in document order, matching
            // datei.umsaetze, which holds every statement's entries in one list.
            for (const auto& e : s.toObject().value(QStringLiteral("entries")).toArray()) {
                eintraege.append(e);
                waehrung(e.toObject().value(QStringLiteral("currency")));
            }
            // True only when every statement in the JSON says opening plus entries equals closing.
            stimmt = stimmt && s.toObject().value(QStringLiteral("opening_plus_entries_equals_closing")).toBool();
        }
        // One foreign currency anywhere refuses the whole file: no entries, and a message naming
        // that currency; the per-entry checks are skipped for it.
        if (!fremd.isEmpty()) {
            EXPECT_TRUE(datei.umsaetze.isEmpty()) << n;
            EXPECT_TRUE(fehler.contains(QStringLiteral("Währung \"%1\"").arg(fremd))) << n << fehler.toStdString();
            continue;
        }
        EXPECT_TRUE(fehler.isEmpty()) << n << fehler.toStdString();
        ASSERT_EQ(datei.umsaetze.size(), eintraege.size()) << n;
        for (int i = 0; i < eintraege.size(); ++i) {
            const QJsonObject e = eintraege[i].toObject();
            const Mt940Umsatz& u = datei.umsaetze[i];
            EXPECT_EQ(u.betrag.cent(), cent(e.value(QStringLiteral("amount")).toString())) << n << " #" << i;
            EXPECT_EQ(u.einnahme(), e.value(QStringLiteral("cdt_dbt")).toString() == QLatin1String("CRDT")) << n << " #" << i;
            // Booking dates may carry a time; left(10) keeps the YYYY-MM-DD part.
            EXPECT_EQ(u.buchungstag, QDate::fromString(e.value(QStringLiteral("booking_date")).toString().left(10), Qt::ISODate)) << n;
            EXPECT_EQ(u.feld(32), e.value(QStringLiteral("counterparty_name")).toString()) << n << " #" << i;
            const QJsonArray zweck = e.value(QStringLiteral("remittance_unstructured")).toArray();
            // Only the first unstructured purpose line is compared, trimmed, against feld(20); an
            // entry without one must give an empty field.
            EXPECT_EQ(u.feld(20), zweck.isEmpty() ? QString() : zweck[0].toString().trimmed()) << n << " #" << i;
        }
        // Statements with both balances that do not add up are named.
        if (stimmt) {
            // When some statement does not add up, nothing is asserted here; the two files below
            // must yield a hint.
            EXPECT_TRUE(SaldoHinweise(datei).isEmpty()) << n;
        }
    }
    // The VR bank file is read again for values the JSON does not hold: bank code and account
    // number, the counterparty IBAN in feld(31), the business case code and the running balance
    // 23.06 after the last entry.
    const Mt940Datei vr = CamtLesen(lesen(QStringLiteral("camt053_v02_vrbank_rottal_inn.xml")));
    EXPECT_EQ(vr.umsaetze[0].bankleitzahl, QStringLiteral("74061813"));
    EXPECT_EQ(vr.umsaetze[0].kontonummer, QStringLiteral("33626"));
    EXPECT_EQ(vr.umsaetze[0].feld(31), QStringLiteral("DE09300606010012345671"));
    EXPECT_EQ(vr.umsaetze[0].geschaeftsvorfall, QStringLiteral("020"));
    EXPECT_EQ(vr.umsaetze.last().saldo, Cent(2306));
    EXPECT_FALSE(SaldoHinweise(CamtLesen(lesen(QStringLiteral("camt053_v02_vrbank_debit_opening.xml")))).isEmpty());
    EXPECT_FALSE(SaldoHinweise(CamtLesen(lesen(QStringLiteral("camt053.v2.five.decimals.xml")))).isEmpty());
}

// Version 08 with a batch entry (one booked amount, two transactions) and a
// reversal: the batch is one pool line with both purposes, a reversal booked
// as a credit (a returned direct debit) is a receipt, and the balances
// agree; a pending entry is left out.
TEST(Camt, SammelbuchungUndStorno)
{
    // Balances trace as PRCD 100.00 + 50.00 batch + 15.00 reversal = CLBD 165.00; the pending
    // 99.00 debit must be left out for them to agree.
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<Document xmlns="urn:iso:std:iso:20022:tech:xsd:camt.053.001.08"><BkToCstmrStmt><GrpHdr><MsgId>1</MsgId><CreDtTm>2026-03-31T20:00:00</CreDtTm></GrpHdr>
<Stmt><Id>S1</Id><ElctrncSeqNb>12</ElctrncSeqNb><Acct><Id><IBAN>DE17370501980012071953</IBAN></Id></Acct>
<Bal><Tp><CdOrPrtry><Cd>PRCD</Cd></CdOrPrtry></Tp><Amt Ccy="EUR">100.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><Dt><Dt>2026-03-01</Dt></Dt></Bal>
<Bal><Tp><CdOrPrtry><Cd>CLBD</Cd></CdOrPrtry></Tp><Amt Ccy="EUR">165.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><Dt><Dt>2026-03-31</Dt></Dt></Bal>
<Ntry><Amt Ccy="EUR">50.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts><Cd>BOOK</Cd></Sts><BookgDt><Dt>2026-03-02</Dt></BookgDt><ValDt><Dt>2026-03-03</Dt></ValDt>
 <BkTxCd><Prtry><Cd>NMSC+166</Cd></Prtry></BkTxCd><AddtlNtryInf>SEPA Sammel-Gutschrift</AddtlNtryInf>
 <NtryDtls><Btch><NbOfTxs>2</NbOfTxs></Btch>
  <TxDtls><Amt Ccy="EUR">30.00</Amt><RltdPties><Dbtr><Pty><Nm>Müller GmbH</Nm></Pty></Dbtr><DbtrAcct><Id><IBAN>DE89370400440532013000</IBAN></Id></DbtrAcct></RltdPties>
   <RltdAgts><DbtrAgt><FinInstnId><BICFI>COBADEFFXXX</BICFI></FinInstnId></DbtrAgt></RltdAgts><RmtInf><Ustrd>Rechnung 4711</Ustrd></RmtInf></TxDtls>
  <TxDtls><Amt Ccy="EUR">20.00</Amt><RltdPties><Dbtr><Pty><Nm>Schäfer KG</Nm></Pty></Dbtr></RltdPties><RmtInf><Ustrd>Rechnung 4712</Ustrd></RmtInf></TxDtls>
 </NtryDtls></Ntry>
<Ntry><Amt Ccy="EUR">15.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><RvslInd>true</RvslInd><Sts><Cd>BOOK</Cd></Sts><BookgDt><Dt>2026-03-05</Dt></BookgDt>
 <NtryDtls><TxDtls><RltdPties><Dbtr><Pty><Nm>Meier</Nm></Pty></Dbtr></RltdPties><RmtInf><Ustrd>Rücklastschrift</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>
<Ntry><Amt Ccy="EUR">99.00</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts><Cd>PDNG</Cd></Sts><BookgDt><Dt>2026-03-06</Dt></BookgDt></Ntry>
</Stmt></BkToCstmrStmt></Document>)";
    const Mt940Datei d = CamtLesen(xml);
    ASSERT_EQ(d.umsaetze.size(), 2);
    const Mt940Umsatz& sammel = d.umsaetze[0];
    // The batch is one line of the booked 50.00, not two lines of 30.00 and 20.00.
    EXPECT_EQ(sammel.betrag, Cent(5000));
    EXPECT_TRUE(sammel.einnahme());
    EXPECT_EQ(sammel.valuta, QDate(2026, 3, 3));
    EXPECT_EQ(sammel.auszugsnummer, QStringLiteral("12"));
    EXPECT_EQ(sammel.feld(0), QStringLiteral("SEPA Sammel-Gutschrift"));
    // Name, IBAN and BIC all come from the first transaction; the second names a debtor but gives
    // no account or agent.
    EXPECT_EQ(sammel.feld(32), QStringLiteral("Müller GmbH"));
    EXPECT_EQ(sammel.feld(31), QStringLiteral("DE89370400440532013000"));
    EXPECT_EQ(sammel.feld(30), QStringLiteral("COBADEFFXXX"));
    EXPECT_EQ(sammel.verwendung(), (QStringList{QStringLiteral("Rechnung 4711"), QStringLiteral("Rechnung 4712")}));
    // The bank code is taken from the statement's own IBAN DE17370501980012071953, whose
    // characters after the check digits are 37050198.
    EXPECT_EQ(sammel.bankleitzahl, QStringLiteral("37050198"));
    const Mt940Umsatz& storno = d.umsaetze[1];
    // CRDT together with RvslInd gives the RD mark and a receipt.
    EXPECT_EQ(storno.kennzeichen, QStringLiteral("RD"));
    EXPECT_TRUE(storno.einnahme());
    EXPECT_EQ(storno.feld(32), QStringLiteral("Meier"));
    // Running balance 100.00 + 50.00 + 15.00 = 165.00 after the reversal.
    EXPECT_EQ(storno.saldo, Cent(16500));
    EXPECT_TRUE(SaldoHinweise(d).isEmpty());

    // The same statement cut short is refused whole, the fault named in German.
    QString fehler;
    // Cut just before the reversal entry, so the open Stmt, BkToCstmrStmt and Document tags are
    // never closed; the batch entry read before the cut is not kept either.
    const Mt940Datei kurz = CamtLesen(xml.left(xml.indexOf("<Ntry><Amt Ccy=\"EUR\">15.00")), &fehler);
    EXPECT_TRUE(fehler.contains(QStringLiteral("unvollständig"))) << fehler.toStdString();
    EXPECT_TRUE(kurz.umsaetze.isEmpty());
    // Nine bytes: two control bytes and "garbage"; the length is given because the data starts
    // with a zero byte.
    EXPECT_TRUE(CamtLesen(QByteArray("\x00\x01garbage", 9), &fehler).umsaetze.isEmpty());
    // An MT940 header is not taken for CAMT.
    EXPECT_FALSE(IstCamt(QByteArray(":20:STARTUMS\r\n")));

    // Several statements in one ZIP archive, read in name order.
    QTemporaryDir dir;
    const QString zipPfad = dir.filePath(QStringLiteral("auszuege.zip"));
    int code = 0;
    zip_t* za = zip_open(zipPfad.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(za, nullptr);
    const QByteArray zweiter = lesen(QStringLiteral("camt053_v02_vrbank_rottal_inn.xml"));
    // b.xml is added before a.xml; index 0 holding the 5000 batch from a.xml shows the archive is
    // read by name, not in the order entries were added.
    zip_file_add(za, "b.xml", zip_source_buffer(za, zweiter.constData(), zweiter.size(), 0), 0);
    zip_file_add(za, "a.xml", zip_source_buffer(za, xml.constData(), xml.size(), 0), 0);
    zip_file_add(za, "liesmich.txt", zip_source_buffer(za, "x", 1, 0), 0);
    ASSERT_EQ(zip_close(za), 0);
    const Mt940Datei alle = CamtZipLesen(zipPfad, &fehler);
    ASSERT_EQ(alle.umsaetze.size(), 6);
    EXPECT_EQ(alle.umsaetze[0].betrag, Cent(5000));
    EXPECT_EQ(alle.umsaetze[2].betrag, Cent(200));
}

namespace {

// A document of many statements of 20 entries each; entry i of the
// document is i cents, a credit when i is even. ns is a namespace prefix
// ("" or "c:"), mitte is put between the statements halfway through.
QByteArray vieleAuszuege(int auszuege, const QByteArray& kopf, const QByteArray& ns, const QByteArray& mitte)
{
    // With prefix "c:" the namespace is declared as xmlns:c, chopped(1) dropping the colon; with
    // no prefix it is the default namespace.
    QByteArray xml = kopf + "<" + ns + "Document xmlns" + (ns.isEmpty() ? "" : ":" + ns.chopped(1))
        + "=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\"><" + ns + "BkToCstmrStmt>\n";
    const auto tag = [&](const char* name, const QByteArray& inhalt) { return "<" + ns + name + ">" + inhalt + "</" + ns + name + ">"; };
    for (int a = 0; a < auszuege; ++a) {
        // The extra text goes before statement auszuege/2, for 300 statements before statement
        // 150, the middle of the document.
        if (a == auszuege / 2)
            xml += mitte;
        QByteArray eintraege;
        for (int e = 0; e < 20; ++e) {
            // i counts entries across the whole document, so amounts never repeat: i = 1234 gives
            // "12.34", and odd i are debits.
            const int i = a * 20 + e;
            eintraege += tag("Ntry", tag("Amt", QByteArray::number(i / 100) + "." + QByteArray::number(i % 100).rightJustified(2, '0'))
                                         + tag("CdtDbtInd", i % 2 ? "DBIT" : "CRDT") + tag("BookgDt", tag("Dt", "2026-03-02"))
                                         + tag("NtryDtls", tag("TxDtls", tag("RmtInf", tag("Ustrd", "Zahlung Nr. " + QByteArray::number(i)
                                                                                              + " an Bäckerei Müller, Straße 1"))))) + "\n";
        }
        // ElctrncSeqNb is a + 1, read back as auszugsnummer, so entry i belongs to statement i /
        // 20 + 1.
        xml += tag("Stmt", tag("ElctrncSeqNb", QByteArray::number(a + 1)) + tag("Acct", tag("Id", tag("IBAN", "DE89370400440532013000")))
                               + "\n" + eintraege) + "\n";
    }
    return xml + "</" + ns + "BkToCstmrStmt></" + ns + "Document>\n";
}

} // namespace

// A large document is read in two halves side by side. Whatever its head,
// prefix or the text between its statements, the result is the document's
// entries in order, each statement with its own running balance; a cut-off
// document is refused whole and names the fault.
TEST(Camt, GrosseDateiInZweiHaelften)
{
    // 300 statements of 20 entries give 6000 entries.
    const int auszuege = 300;
    // A comment of 4000 fake statements full of Stmt end and start tags; a split that looked for
    // end tags without knowing comments would cut inside it.
    QByteArray kommentar = "<!-- alte Fassung:\n";
    for (int i = 0; i < 4000; ++i)
        kommentar += "</Stmt><Stmt><Ntry><Amt>1.00</Amt><CdtDbtInd>CRDT</CdtDbtInd></Ntry></Stmt>\n";
    kommentar += "-->\n";
    const QByteArray utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const struct {
        const char* fall;
        QByteArray xml;
        bool geteilt;
    } faelle[] = {
        {"einfach", vieleAuszuege(auszuege, utf8, "", ""), true},
        {"mit Präfix und CRLF", vieleAuszuege(auszuege, "", "c:", "").replace("\n", "\r\n"), true},
        {"Endtags im Kommentar", vieleAuszuege(auszuege, utf8, "", kommentar), true},
        {"Latin-1", vieleAuszuege(auszuege, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n", "", "").replace("ä", "\xE4").replace("ü", "\xFC").replace("ß", "\xDF"),
         false},
    };
    for (const auto& f : faelle) {
        // Each document exceeds 1 MB, the limit passed to CamtTeilen, so whether it splits is
        // decided by its content.
        ASSERT_GT(f.xml.size(), 1024 * 1024) << f.fall;
        EXPECT_EQ(CamtTeilen(f.xml, 1024 * 1024).gueltig(), f.geteilt) << f.fall;
        QString fehler;
        const Mt940Datei d = CamtLesen(f.xml, &fehler);
        EXPECT_TRUE(fehler.isEmpty()) << f.fall << fehler.toStdString();
        ASSERT_EQ(d.umsaetze.size(), auszuege * 20) << f.fall;
        for (int i = 0; i < d.umsaetze.size(); ++i) {
            const Mt940Umsatz& u = d.umsaetze[i];
            ASSERT_EQ(u.betrag, Cent(i)) << f.fall << " #" << i;
            ASSERT_EQ(u.auszugsnummer.toInt(), i / 20 + 1) << f.fall << " #" << i;
            ASSERT_EQ(u.feld(20), QStringLiteral("Zahlung Nr. %1 an Bäckerei Müller, Straße 1").arg(i)) << f.fall;
        }
        // The running balance starts again with every statement: entries 20..39 give 20 - 21 + 22 - ... - 39.
        EXPECT_EQ(d.umsaetze[39].saldo, Cent(-10)) << f.fall;
        // The last statement, entries 5980 to 5999, is likewise ten pairs of +even, -odd, each -1
        // cent, so -10 again.
        EXPECT_EQ(d.umsaetze.last().saldo, Cent(-10)) << f.fall;

        // Cut at three quarters of the document, the read must fail as incomplete and keep no
        // entry of the part before the cut.
        const QByteArray kurz = f.xml.left(f.xml.size() * 3 / 4);
        const Mt940Datei teil = CamtLesen(kurz, &fehler);
        EXPECT_TRUE(fehler.contains(QStringLiteral("unvollständig"))) << f.fall;
        EXPECT_TRUE(teil.umsaetze.isEmpty()) << f.fall;
    }
}
