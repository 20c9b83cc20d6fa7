/*
 * Builds DATEV self-booker media byte by byte in temporary directories and checks how
 * DatevSelfLeser reads them and how DatevSelfAnalyse turns them into staging rows. The helpers
 * write fixed-width records: 128-byte administration records, and a 90-byte data file header
 * followed by CRLF and the records. Datentraeger puts an EV01 and an ED00001 side by side. One
 * test reads a good medium field by field and converts it. The other reuses a single reader for
 * faulty media; sFehler is compared whole after each VerwaltungsdateiLesen, so each call replaces
 * the earlier messages.
 */
#include "import/DatevSelfImport.h"
#include "import/DatevSelfLeser.h"
#include "TestHilfen.h"

#include <QFile>
#include <QTemporaryDir>

using namespace kivo;

namespace {

// leftJustified with truncation pads with spaces and cuts longer text, so every field keeps its
// width; for example, feld("AB", 5) gives "AB   ".
QByteArray feld(QByteArray t, int breite) { return t.leftJustified(breite, ' ', true); }

// A 128-character administration record.
QByteArray verwaltungssatz(char art, int dateiNr, int anwendung, const char* mandant, const char* von, const char* bis, const char* passwort = "")
{
    QByteArray s;
    s += art;
    // File number 1 becomes "00001", the same five digits as in the data file names.
    s += QByteArray::number(dateiNr).rightJustified(5, '0');
    s += QByteArray::number(anwendung).rightJustified(2, '0');
    s += "  ";
    s += "1234567";
    s += feld(mandant, 5);
    s += QByteArray(10, ' ');
    s += feld(von, 6);
    s += feld(bis, 6);
    s += "   ";
    s += feld(passwort, 4);
    // The record is padded to 128 bytes; the fault test shows that a 127-byte header is refused
    // for its length.
    return feld(s, 128);
}

QByteArray datendateiKopf(const char* mandant, const char* passwort = "")
{
    // The period 011225 to 310126 is fixed here; dates without a year in the records are placed
    // inside it.
    QByteArray s = QByteArray(10, ' ') + "1234567" + feld(mandant, 5) + QByteArray(6, ' ') + "011225" + "310126" + "   " + feld(passwort, 4);
    return feld(s, 90) + "\r\n" + "x1y" + "x2y";
}

void schreiben(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    // An ASSERT in a void helper only leaves the helper, so the test goes on after a failed open.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

// A data medium of one booking file with two records, one skipped record
// and one of another application.
struct Datentraeger {
    QTemporaryDir dir;
    QString ev01;
    // mandantImKopf changes only the data file header, so any value other than "50240" disagrees
    // with the administration record; mitDatei false leaves out ED00001.
    Datentraeger(const char* mandantImKopf = "50240", bool mitDatei = true)
    {
        ev01 = dir.filePath(QStringLiteral("EV01"));
        // Header record: the adviser number 1234567, and "00001" is read as one data file.
        const QByteArray kopf = feld(QByteArray(6, ' ') + "1234567" + "Berater  " + " " + "00001", 128);
        // The reader passes the CRLF and the "*abgelegt" line, which counts as one skipped record.
        // The second record, for application 13 with no dates, is read but marked invalid.
        schreiben(ev01, kopf + verwaltungssatz('V', 1, 11, "50240", "011225", "310126") + "\r\n" + feld("*abgelegt", 128)
                            + verwaltungssatz('V', 2, 13, "50240", "", ""));
        // The asserts tie "+11900" to BetragPlus 11900 cents, "a4400" to the counter account,
        // "d3112" to the document date and "e1600" to the account.
        const QByteArray satz1 = QByteArray("+11900a4400\xBDRE-1\x1C" "d3112e1600\x1C\x1E" "B\x81ro y Material\x1C\xB3" "EUR\x1Cy");
        // "-1050" is a minus amount, "l19" the booking key, "a123456" a counter account too long
        // (giving 0), "d0501" a date and "e10000" the account.
        const QByteArray satz2 = QByteArray("-1050l19a123456d0501e10000\x1C\xB3" "EUR\x1Cy");
        if (mitDatei)
            schreiben(dir.filePath(QStringLiteral("ED00001")), datendateiKopf(mandantImKopf) + satz1 + "\r\n" + satz2);
    }
};

} // namespace

// The administration file and a booking data file: every field by the
// table's rules (a field ends at a later row's key, a text only at a
// separator, a "y" inside a record before its currency does not end it),
// amounts in cents with their sign, too long accounts 0, short dates in
// the data file's period.
TEST(DatevSelf, VerwaltungsdateiUndBuchungen)
{
    Datentraeger t;
    DatevSelfLeser l;
    ASSERT_TRUE(l.VerwaltungsdateiLesen(t.ev01)) << l.sFehler.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(l.Header.Beraternummer, QStringLiteral("1234567"));
    EXPECT_EQ(l.Header.AnzahlDatendateien, 1);
    EXPECT_EQ(l.UeberleseneVerwaltungssaetze, 1);
    ASSERT_EQ(l.Verwaltungssaetze.size(), 2);
    EXPECT_FALSE(l.Verwaltungssaetze[0].ungueltig);
    EXPECT_TRUE(l.Verwaltungssaetze[1].ungueltig);   // application 13: no dates, no data file
    EXPECT_EQ(l.Verwaltungssaetze[0].DatumVon, QDate(2025, 12, 1));
    // The file number is formatted to five digits inside EV01's directory.
    EXPECT_EQ(l.DatendateiName(7), t.dir.filePath(QStringLiteral("ED00007")));

    const QList<DatevSelfBuchung> b = l.BuchungenLesen(0);
    ASSERT_EQ(b.size(), 2);
    using namespace DatevFeld;
    EXPECT_EQ(b[0].Werte[BetragPlus].vWert.value<Betrag>(), Cent(11900));
    EXPECT_EQ(b[0].Werte[Gegenkonto].vWert.toInt(), 4400);
    EXPECT_EQ(b[0].Werte[Rechnungsnummer].sWert, QStringLiteral("RE-1"));
    // 31.12 has no year; in the period from December 2025 to January 2026 it falls in 2025, while
    // 05.01 below falls in 2026.
    EXPECT_EQ(b[0].Werte[Belegdatum].vWert.toDate(), QDate(2025, 12, 31));
    EXPECT_EQ(b[0].Werte[Konto].vWert.toInt(), 1600);
    EXPECT_EQ(b[0].Werte[Buchungstext].sWert, QStringLiteral("Büro y Material"));
    EXPECT_EQ(b[0].Werte[Waehrung].sWert, QStringLiteral("EUR"));
    EXPECT_EQ(b[1].Werte[BetragMinus].vWert.value<Betrag>(), Cent(-1050));
    EXPECT_EQ(b[1].Werte[Gegenkonto].vWert.toInt(), 0);
    EXPECT_EQ(b[1].Werte[Buchungsschluessel].sWert, QStringLiteral("19"));
    EXPECT_EQ(b[1].Werte[Belegdatum].vWert.toDate(), QDate(2026, 1, 5));
    // Without a period the record still splits; the counter account runs to the end of the record
    // because no later key follows.
    EXPECT_EQ(DatevSatzZerlegen("+12345a4711", QDate(), QDate()).Werte[Gegenkonto].vWert.toInt(), 4711);

    // Into staging rows: the customer account turns to the counter side with the amount.
    ImportKontext k;
    // Bookings dated before erfassungsbeginn are left out, as the later call shows.
    k.erfassungsbeginn = QDate(2025, 12, 1);
    const QList<StagingZeile> z = DatevSelfAnalyse(k, l);
    ASSERT_EQ(z.size(), 2);
    EXPECT_EQ(z[0].betrag, Cent(11900));
    EXPECT_EQ(z[0].konto, 1600);
    EXPECT_EQ(z[0].gkonto, 4400);
    // The minus booking of -1050 on account 10000 becomes +1050 with konto 0 and gkonto 10000.
    EXPECT_EQ(z[1].betrag, Cent(1050));
    EXPECT_EQ(z[1].konto, 0);
    EXPECT_EQ(z[1].gkonto, 10000);
    EXPECT_EQ(z[1].steuer, QStringLiteral("9"));
    // Starting on 1 January 2026 drops the booking of 31 December 2025, so one booking is left.
    k.erfassungsbeginn = QDate(2026, 1, 1);
    EXPECT_EQ(DatevSelfAnalyse(k, l).size(), 1);
    // Returns 0 when the medium's company matches the given number, otherwise the medium's own
    // number (50240).
    EXPECT_EQ(DatevSelfFremdeMandantennummer(l, 50240), 0);
    EXPECT_EQ(DatevSelfFremdeMandantennummer(l, 4711), 50240);
}

// Every fault of a data medium is collected with its message.
TEST(DatevSelf, Fehlermeldungen)
{
    QTemporaryDir dir;
    // The extension ".001" is carried over to the data file names, as checked below.
    const QString kurz = dir.filePath(QStringLiteral("EV01.001"));
    // 127 bytes, one short of a header record.
    schreiben(kurz, QByteArray(127, ' '));
    DatevSelfLeser l;
    EXPECT_FALSE(l.VerwaltungsdateiLesen(kurz));
    EXPECT_EQ(l.sFehler, QStringList{QStringLiteral("Datei-Header: Ungültige Satzlänge in Header der Verwaltungsdatei")});
    EXPECT_TRUE(l.Verwaltungssaetze.isEmpty());
    EXPECT_EQ(l.DatendateiName(7), dir.filePath(QStringLiteral("ED00007.001")));

    // A blank header gives no file count. The "X" record is unknown and counted as skipped. The
    // next record has file number 0, client "AB" and day 32. Reading goes on after each fault, so
    // every message is collected, down to the failed open of file #0.
    schreiben(kurz, QByteArray(128, ' ') + feld("Xunbekannt", 128) + verwaltungssatz('V', 0, 11, "AB", "320125", "310126"));
    EXPECT_FALSE(l.VerwaltungsdateiLesen(kurz));
    EXPECT_EQ(l.sFehler, (QStringList{QStringLiteral("Datei-Header: Ungültige Anzahl von Datendateien"),
                                      QStringLiteral("Verwaltungssatz #1: Verwaltungssatz ungültig"),
                                      QStringLiteral("Verwaltungssatz #2: Ungültige Dateinummer"),
                                      QStringLiteral("Verwaltungssatz #2: Ungültige Mandantennummer"),
                                      QStringLiteral("Verwaltungssatz #2: Ungültiges Datum (von)"),
                                      QStringLiteral("Verwaltungsdatei #0: Fehler beim Öffnen der Datei")}));
    EXPECT_EQ(l.UeberleseneVerwaltungssaetze, 1);

    // "50241" in the data file header differs from the "50240" of its administration record.
    Datentraeger fremd("50241");
    EXPECT_FALSE(l.VerwaltungsdateiLesen(fremd.ev01));
    EXPECT_EQ(l.sFehler, QStringList{QStringLiteral("Verwaltungsdatei #1: Mandantennummer unstimmig")});
    Datentraeger ohneDatei("50240", false);
    EXPECT_FALSE(l.VerwaltungsdateiLesen(ohneDatei.ev01));
    EXPECT_EQ(l.sFehler, QStringList{QStringLiteral("Verwaltungsdatei #1: Fehler beim Öffnen der Datei")});
    // After a failed read there are no bookings for record 0.
    EXPECT_TRUE(l.BuchungenLesen(0).isEmpty());
    EXPECT_FALSE(l.VerwaltungsdateiLesen(dir.filePath(QStringLiteral("fehlt"))));
    EXPECT_EQ(l.sFehler, QStringList{QStringLiteral("Datei \"fehlt\" kann nicht geöffnet werden!")});
}
