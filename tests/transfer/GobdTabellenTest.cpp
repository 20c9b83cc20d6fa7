// What the tax audit's tables say about changes, deletions, open items and
// tax keys: filled from what the program knows, not left empty or doubled.
#include "AbschlussFixture.h"
#include "booking/ErfassungenSpeicher.h"
#include "booking/Loeschen.h"
#include "booking/OffenePostenSpeicher.h"
#include "booking/Pruefungen.h"
#include "transfer/GobdExport.h"

#include <QDir>
#include <QFile>

namespace kivo::test {

namespace {

// The fields of one exported line (texts in '"', '""' inside).
QStringList felder(const QString& zeile)
{
    // Splits one exported line at every ';' outside quotes. A quote toggles text mode, and inside
    // text a doubled quote becomes one quote. For example, "a;""b""";3 gives the fields a;"b" and
    // 3.
    QStringList f;
    QString wert;
    bool inText = false;
    for (int i = 0; i < zeile.size(); ++i) {
        const QChar c = zeile[i];
        // The doubled-quote rule applies only inside text. Outside text, two quotes just switch
        // text mode on and off again.
        if (inText && c == QLatin1Char('"') && i + 1 < zeile.size() && zeile[i + 1] == QLatin1Char('"'))
            wert += zeile[++i];
        else if (c == QLatin1Char('"'))
            inText = !inText;
        else if (!inText && c == QLatin1Char(';')) {
            f << wert;
            wert.clear();
        } else
            wert += c;
    }
    // The last field has no ';' after it and is added here, so n separators give n+1 fields and an
    // empty line gives one empty field.
    return f << wert;
}

} // namespace

class GobdTabellenTest : public AbschlussFixture {
protected:
    // The base SetUp must run first. The abbreviation set here is the user that the deletion row
    // in the changes table is expected to name.
    void SetUp() override
    {
        AbschlussFixture::SetUp();
        status.Kuerzel = QStringLiteral("CH");
        ziel = pfad(QStringLiteral("gobd"));
    }
    // If the file does not open, the failure is recorded and readAll gives nothing, so the caller
    // gets an empty list. Blank lines between CRLFs are dropped.
    QList<QStringList> tabelle(const QString& name)
    {
        QFile f(QDir(ziel).filePath(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        QList<QStringList> zeilen;
        for (const QString& z : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            zeilen << felder(z);
        return zeilen;
    }
    // The ASSERT inside this void helper only leaves the helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test.
    void exportieren()
    {
        GobdErgebnis e;
        ASSERT_TRUE(GobdExportieren(status, *dm, dialoge, 2026, ziel, e));
    }
    // Takes MAX(ID) as the new booking's ID, which holds only if the new row gets the largest ID.
    // The follow-up UPDATE sets the counter account and the creator.
    int buchung(const QDate& tag, int konto, int gkonto, double betrag)
    {
        buchen(1, konto, tag, betrag, "E");
        const int id = int(zahl(QStringLiteral("SELECT MAX(ID) FROM Erfassungen")));
        dm->Daten().ausfuehren(QStringLiteral("UPDATE Erfassungen SET GKonto=?, ErstelltVon='AK' WHERE ID=?"), {gkonto, id});
        return id;
    }
    // Every open-item row gets booking ID 1 and a document date of 15 January 2026. Only the
    // account, invoice number, amounts and remark vary.
    void op(int konto, const char* rechnung, double rech, double zahl, const char* bemerkung = "")
    {
        tOPZeile z;
        z.BuchungsID = 1;
        z.Konto = konto;
        z.Rechnungsnummer = QString::fromLatin1(rechnung);
        z.Belegdatum = QDate(2026, 1, 15);
        z.RechBetrag = Betrag::ausDouble(rech);
        z.ZahlBetrag = Betrag::ausDouble(zahl);
        z.Bemerkung = QString::fromLatin1(bemerkung);
        OffenePostenSpeicher(dm->Daten()).anlegen(z);
    }
    QString ziel;
};

// Columns 0, 1, 12 and 13 give the kind, the booking ID, the date and the user. Both lists are
// sorted, so the order of the export rows does not matter.
TEST_F(GobdTabellenTest, AenderungenNennenWannUndVonWem)
{
    const int geaendert = buchung(QDate(2026, 1, 5), 1600, 4400, 10.0);
    const int geloescht = buchung(QDate(2026, 1, 6), 1600, 4400, 20.0);
    ErfassungenSpeicher speicher(dm->Daten());
    // Two changes in a row: each stored state names the change that replaced it.
    speicher.standImVerlaufSichern(geaendert, QStringLiteral("BK"), QDateTime(QDate(2026, 1, 20), QTime(10, 0)));
    speicher.standImVerlaufSichern(geaendert, QStringLiteral("DM"), QDateTime(QDate(2026, 2, 3), QTime(11, 0)));
    const PruefKontext k{status, *dm, dialoge, Ansicht::Erfassungen, 1};
    // ErfassungenLoeschen returns how many bookings it deleted. The deletion row's date comes from
    // the timestamp passed here.
    ASSERT_EQ(ErfassungenLoeschen(k, {geloescht}, QStringLiteral("doppelt"), QDateTime(QDate(2026, 2, 10), QTime(8, 0))), 1);
    ASSERT_NO_FATAL_FAILURE(exportieren());
    QStringList gelesen;
    for (const QStringList& z : tabelle(QStringLiteral("Aenderungen.csv")))
        gelesen << QStringList{z[0], z[1], z[12], z[13]}.join(QLatin1Char('|'));
    std::sort(gelesen.begin(), gelesen.end());
    const QString a = QString::number(geaendert), l = QString::number(geloescht);
    QStringList erwartet{QStringLiteral("Aenderung|%1|20.01.2026|BK").arg(a), QStringLiteral("Aenderung|%1|03.02.2026|DM").arg(a),
                         QStringLiteral("Loeschung|%1|10.02.2026|CH").arg(l)};
    std::sort(erwartet.begin(), erwartet.end());
    EXPECT_EQ(gelesen, erwartet);
}

// R1 nets to zero, since 119.00 - 115.43 - 3.57 = 0, so all its rows are balanced ("ja"). R2 keeps
// 200.00 - 50.00 = 150.00 open ("nein").
TEST_F(GobdTabellenTest, OffenePostenAusgeglichenUndSkontoErkennbar)
{
    op(12000, "R1", 119.00, 0);
    op(12000, "R1", 0, 115.43);
    op(12000, "R1", -3.57, 0, "Skonto");
    op(12000, "R2", 200.00, 0);
    op(12000, "R2", -50.00, 0);   // a credit note on it
    ASSERT_NO_FATAL_FAILURE(exportieren());
    QStringList gelesen;
    for (const QStringList& z : tabelle(QStringLiteral("OffenePosten.csv")))
        gelesen << QStringList{z[3], z[5], z[6], z[8], z[9]}.join(QLatin1Char('|'));
    // The -3.57 row carries the remark "Skonto" and is classed as discount. The -50.00 row has no
    // remark and stays an invoice row.
    EXPECT_EQ(gelesen, (QStringList{QStringLiteral("R1|119,00|0,00|Rechnung|ja"), QStringLiteral("R1|0,00|115,43|Zahlung|ja"),
                                    QStringLiteral("R1|-3,57|0,00|Skonto|ja"), QStringLiteral("R2|200,00|0,00|Rechnung|nein"),
                                    QStringLiteral("R2|-50,00|0,00|Rechnung|nein")}));
}

// Key 777 is stored four times, for two tax kinds in each of two periods. The export must list it
// once per period, so two rows with dd.MM.yyyy dates.
TEST_F(GobdTabellenTest, SteuerschluesselJeZeitraumEinmal)
{
    // A key as the chart stores it: once per kind of tax and period.
    for (const char* art : {"USt", "EG"})
        for (const auto& [name, von, bis] : {std::tuple{"USt 16 %", QDate(2020, 7, 1), QDate(2020, 12, 31)},
                                             std::tuple{"USt 19 %", QDate(2021, 1, 1), QDate(2099, 12, 31)}})
            dm->Stamm().ausfuehren(QStringLiteral("INSERT INTO Steuerschluessel (Kontenplan, Steuerart, Steuer, Bezeichnung, GueltigVon, GueltigBis) "
                                                  "VALUES (?, ?, '777', ?, ?, ?)"),
                                   {status.Kontenplan, QString::fromLatin1(art), QString::fromLatin1(name), von, bis});
    ASSERT_NO_FATAL_FAILURE(exportieren());
    QList<QStringList> drei;
    // Only rows of key 777 are kept, so keys from the fixture's own chart do not affect the
    // comparison.
    for (const QStringList& z : tabelle(QStringLiteral("Steuerschluessel.csv")))
        if (z[0] == QStringLiteral("777"))
            drei << z;
    EXPECT_EQ(drei, (QList<QStringList>{{QStringLiteral("777"), QStringLiteral("USt 16 %"), QStringLiteral("01.07.2020"), QStringLiteral("31.12.2020")},
                                        {QStringLiteral("777"), QStringLiteral("USt 19 %"), QStringLiteral("01.01.2021"), QStringLiteral("31.12.2099")}}));
    // index.xml describes the validity columns.
    QFile index(QDir(ziel).filePath(QStringLiteral("index.xml")));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QByteArray xml = index.readAll();
    EXPECT_TRUE(xml.contains("<Name>GueltigVon</Name>"));
    EXPECT_TRUE(xml.contains("<Name>GueltigBis</Name>"));
}

} // namespace kivo::test
