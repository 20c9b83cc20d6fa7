/*
 * Tests the actions on saved bookings. Deletion first builds a deletion list and a display record,
 * then archives the rows and removes their open items. RechnungBezahlt decides from open-item rows
 * whether an invoice counts as paid. Moving shifts receipt dates into another month and keeps the
 * old state in the history table. A remark deletion adds a history state. Every booking is created
 * through the fixture's speichern. The last test injects a write failure and checks that deleting
 * or moving leaves the tables as they were.
 */
#include "booking/Aenderungsprotokoll.h"
#include "booking/Erfassungsinfo.h"
#include "booking/Loeschen.h"
#include "booking/Speichern.h"
#include "booking/Verschieben.h"
#include "BuchungsFixture.h"
#include "storage/Abfrage.h"
#include "storage/DbFehler.h"

#include <QFile>

using namespace kivo;


// Deleting, moving, remarks and history of saved bookings.
class ListenaktionenTest : public test::BuchungsFixture {
protected:
    // Handed to every AktuelleBuchungSpeichern call in speichern.
    test::KeineRueckfragen rueck;
    void SetUp() override
    {
        BuchungsFixture::SetUp();
        // OPOS on makes saved invoice bookings write open items. Ignoring the cash shortfall keeps
        // the balance check from asking anything during saving.
        status.Optionen.OPOS = true;
        status.Optionen.KassenminusbestandIgnorieren = true;
    }
    // Saves an invoice booking (supplier in area 3, customer in area 4) and returns its number.
    int speichern(int bereich, const QDate& datum, int konto, int gkonto, const QString& seite, const QString& nummer,
                  Ansicht ansicht = Ansicht::Erfassungen, double aufteilung = 0.0)
    {
        tBuchung b;
        tBuchungsListenEintrag z;
        z.BuchungsbereichID = bereich;
        z.BelegDatum = datum;
        z.Konto = konto;
        z.GKonto = gkonto;
        z.Betrag = 119.0_eur;
        z.Buchungsseite = seite;
        z.Steuer = QStringLiteral("9");
        z.Buchungstext = QStringLiteral("Mehl");
        z.Rechungsnummer = nummer;
        b.BuchungsListe << z;
        // A positive aufteilung appends a copy of the first line carrying that amount. With 19.0,
        // for example, the booking has a 119,00 line and a 19,00 line. Zero keeps it to one line.
        if (aufteilung > 0.0) {
            z.Betrag = Betrag::ausDouble(aufteilung);
            b.BuchungsListe << z;
        }
        // EXPECT_TRUE lets the helper go on after a failed save, so the caller still gets
        // b.BuchungsID.
        EXPECT_TRUE(AktuelleBuchungSpeichern(kontext(bereich, ansicht), b, {}, rueck));
        return b.BuchungsID;
    }
};

TEST_F(ListenaktionenTest, KundenrechnungWirdMitBegruendungArchiviert)
{
    // The split of 19,00 gives two Erfassungen rows but, as asserted next, only one open item.
    const int id = speichern(4, QDate(2026, 3, 10), 4400, 20200, QStringLiteral("E"), QStringLiteral("A-1"), Ansicht::Erfassungen, 19.0);
    ASSERT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM OffenePosten")), 1);
    // The second field of ListenAuswahl marks a main row. In LoeschenWirdVerweigert, a selection
    // with false is refused without a message.
    EXPECT_EQ(LoeschListeErmitteln(kontext(4), {{id, true}}), QList<int>{id});
    const LoeschAnzeige anzeige = LoeschAnzeigeLesen(kontext(4), id);
    ASSERT_TRUE(anzeige.gefunden);
    EXPECT_TRUE(anzeige.Begruendungspflicht);
    EXPECT_EQ(anzeige.Belegdatum, QDate(2026, 3, 10));
    // The display shows the main line's 119,00, not the sum with the 19,00 split line.
    EXPECT_EQ(anzeige.Betrag, 119.0_eur);
    EXPECT_FALSE(LoeschAnzeigeLesen(kontext(4), id + 100).gefunden);

    const QDateTime zeit(QDate(2026, 3, 12), QTime(9, 30));
    // The return value is the number of deleted bookings. Both rows and the open item go, and the
    // archive receives one row per deleted line carrying the given reason and time.
    EXPECT_EQ(ErfassungenLoeschen(kontext(4), {id}, QStringLiteral("Doppelt erfasst"), zeit), 1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen")), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM OffenePosten")), 0);
    storage::Abfrage a(dm->Daten(), QStringLiteral("SELECT Bemerkung, Loeschdatum, Betrag FROM Erfassungen_geloescht ORDER BY ID"));
    int zeilen = 0;
    while (a.naechste()) {
        ++zeilen;
        EXPECT_EQ(a.text(0), QStringLiteral("Doppelt erfasst"));
        EXPECT_EQ(a.zeitpunkt(1), zeit);
    }
    EXPECT_EQ(zeilen, 2);   // main row and split row
    // The change log must record the open-item deletion with the receipt date, both accounts, the
    // text, the invoice number and the amount in German number format.
    QFile log(AenderungsprotokollDatei(status));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString inhalt = QString::fromLatin1(log.readAll());
    EXPECT_TRUE(inhalt.contains(QStringLiteral(";1;Löschen von OP-Einträgen durch Löschen von Erfassung: 10.03.2026 / 4400 / 20200 / Mehl / A-1 / 119,00"))) << inhalt.toStdString();
}

TEST_F(ListenaktionenTest, LoeschenWirdVerweigert)
{
    const int id = speichern(3, QDate(2026, 3, 10), 5400, 94000, QStringLiteral("A"), QStringLiteral("R1"));
    const int zweite = speichern(3, QDate(2026, 3, 11), 5400, 94000, QStringLiteral("A"), QStringLiteral("R2"));
    struct Fall {
        const char* name;
        QList<ListenAuswahl> auswahl;
        std::function<void()> vorbereiten;
        QString meldung;
    };
    // In each case LoeschListeErmitteln must return an empty list. The shown message texts, joined
    // with '|', must equal meldung, so an empty meldung means the refusal shows no message.
    const QList<Fall> faelle = {
        {"nur lesen", {{id, true}}, [&] { status.NurLesen = true; }, QStringLiteral("Sie haben hierfür keine Berechtigung!")},
        {"zwei Erfassungen", {{id, true}, {zweite, true}}, [] {}, QString()},
        {"Aufteilungszeile", {{id, false}}, [] {}, QString()},
        {"abgeschlossen", {{id, true}}, [&] { dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Abschluss (Monat, Jahr) VALUES (3, 2026)")); },
         QStringLiteral("Der Monat 3/2026 ist bereits abgeschlossen!\nSie können daher keine Erfassungen in diesem Monat löschen.")},
        {"bezahlt", {{id, true}}, [&] {
             // A row with another booking id but the same account and invoice number, paying -119,
             // makes R1 count as paid.
             dm->Daten().ausfuehren(QStringLiteral("INSERT INTO OffenePosten (BuchungsID, Konto, Rechnungsnummer, RechBetrag, ZahlBetrag) "
                                                   "VALUES (?, 94000, 'R1', 0, -119)"), {zweite + 50});
         },
         QStringLiteral("Diese Rechnung kann nicht mehr bearbeitet oder gelöscht werden, da sie schon teilweise oder ganz bezahlt wurde!")},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Read-only mode, closed months and open items above zweite are reset per case. The
        // payment row's id zweite + 50 is therefore removed before the next case.
        status.NurLesen = false;
        dm->Daten().ausfuehren(QStringLiteral("DELETE FROM Abschluss"));
        dm->Daten().ausfuehren(QStringLiteral("DELETE FROM OffenePosten WHERE BuchungsID > ?"), {zweite});
        dialoge.leeren();
        f.vorbereiten();
        EXPECT_TRUE(LoeschListeErmitteln(kontext(3), f.auswahl).isEmpty());
        EXPECT_EQ(dialoge.texte().join(QLatin1Char('|')), f.meldung);
    }
    // In a recurring template view neither the month nor payments matter.
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Abschluss (Monat, Jahr) VALUES (3, 2026)"));
    const int vorlage = speichern(3, QDate(2026, 3, 10), 5400, 94000, QStringLiteral("A"), QStringLiteral("R1"), Ansicht::DauerVorlagen);
    // Here the month closed above and the open item of the first booking do not block the
    // template's deletion.
    EXPECT_EQ(LoeschListeErmitteln(kontext(-2, Ansicht::DauerVorlagen), {{vorlage, true}}), QList<int>{vorlage});
}

TEST_F(ListenaktionenTest, RechnungBezahltNachKontoart)
{
    const int lieferant = speichern(3, QDate(2026, 3, 10), 5400, 94000, QStringLiteral("A"), QStringLiteral("R1"));
    const int kunde = speichern(4, QDate(2026, 3, 10), 4400, 20200, QStringLiteral("E"), QStringLiteral("A-1"));
    const int ohneNummer = speichern(3, QDate(2026, 3, 10), 5400, 94000, QStringLiteral("A"), QString());
    struct Fall {
        int buchungsID;
        int konto;
        const char* nummer;
        double rech;
        double zahl;
        bool bezahlt;
    };
    const Fall faelle[] = {
        {lieferant, 94000, "R1", 0.0, 0.0, false},     // nothing against it
        {lieferant, 94000, "R1", -10.0, 0.0, true},    // credit note on a supplier invoice
        {lieferant, 94000, "R1", 10.0, 0.0, false},    // a further supplier invoice does not pay it
        {lieferant, 94000, "R1", 0.0, -50.0, true},    // part payment
        {kunde, 20200, "A-1", 10.0, 0.0, true},        // credit on a customer invoice
        {kunde, 20200, "A-1", -10.0, 0.0, false},
        {ohneNummer, 94000, "", 0.0, -50.0, false},    // no invoice number: never paid
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.nummer);
        // Each case replaces the single extra open-item row, id 999, marked Geloescht -1. Only its
        // account, invoice number and amounts vary against the saved bookings.
        dm->Daten().ausfuehren(QStringLiteral("DELETE FROM OffenePosten WHERE BuchungsID=999"));
        dm->Daten().ausfuehren(QStringLiteral("INSERT INTO OffenePosten (BuchungsID, Konto, Rechnungsnummer, RechBetrag, ZahlBetrag, Geloescht) "
                                              "VALUES (999, ?, ?, ?, ?, -1)"), {f.konto, QString::fromLatin1(f.nummer), f.rech, f.zahl});
        EXPECT_EQ(RechnungBezahlt(*dm, dialoge, f.buchungsID, false), f.bezahlt);
    }
    // RechnungBezahlt is called with false, and no case may show a message.
    EXPECT_TRUE(dialoge.texte().isEmpty());
}

TEST_F(ListenaktionenTest, VorlageWirdNichtArchiviertUndLaesstOffenePostenStehen)
{
    const int gebucht = speichern(3, QDate(2026, 3, 10), 5400, 94000, QStringLiteral("A"), QStringLiteral("R1"));
    const int vorlage = speichern(3, QDate(2026, 3, 10), 5400, 94000, QStringLiteral("A"), QStringLiteral("R9"), Ansicht::DauerVorlagen);
    ASSERT_EQ(vorlage, gebucht);   // separate numbering: the same number as the booked entry
    // An empty reason is enough in the template view, and nothing is archived.
    EXPECT_EQ(ErfassungenLoeschen(kontext(-2, Ansicht::DauerVorlagen), {vorlage}, QString()), 1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Dauer")), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_geloescht")), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen")), 1);
    // The booked entry with the same number, and its open item, are untouched by the template
    // deletion.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM OffenePosten WHERE BuchungsID=?"), {gebucht}), 1);
}

TEST_F(ListenaktionenTest, VerschiebenInDenNaechstenMonat)
{
    status.ArbeitsMonat = 1;
    const int id = speichern(3, QDate(2026, 1, 31), 5400, 94000, QStringLiteral("A"), QStringLiteral("R1"), Ansicht::Erfassungen, 19.0);
    // The first move is declined with "Nein" and returns false without changing dates. The second
    // is confirmed with "Ja".
    dialoge.antworten({Antwort::Nein, Antwort::Ja});
    EXPECT_FALSE(ErfassungenVerschieben(kontext(), {id}, {2, 2026}));
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE Belegdatum=?"), {QDate(2026, 1, 31)}), 2);
    EXPECT_TRUE(ErfassungenVerschieben(kontext(), {id}, {2, 2026}));
    EXPECT_EQ(dialoge.fragen().last(),
              QStringLiteral("Sind Sie sicher, dass Sie die markierten Erfassungen in den Monat 2/2026 verschieben möchten?"));
    // 31.01. has no counterpart in February, so both the main and the split row land on
    // 28.02.2026.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE Belegdatum=?"), {QDate(2026, 2, 28)}), 2);
    // The date is tax-relevant: the earlier state stays in the history.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Verlauf WHERE Belegdatum=?"), {QDate(2026, 1, 31)}), 2);
    EXPECT_EQ(zahl(QStringLiteral("SELECT AnzahlAenderungen FROM Erfassungen WHERE ID=?"), {id}), 1);
    // In the leap year 2028 the same clamping gives 29.02.
    EXPECT_EQ(DatumImMonat(QDate(2028, 1, 31), {2, 2028}), QDate(2028, 2, 29));

    dialoge.leeren();
    // Closing January, the working month, makes the move refuse with a message before any
    // confirmation question.
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Abschluss (Monat, Jahr) VALUES (1, 2026)"));
    EXPECT_FALSE(ErfassungenVerschieben(kontext(), {id}, {3, 2026}));
    EXPECT_EQ(dialoge.texte(), QStringList{QStringLiteral("Der aktuelle Erfassungsmonat ist bereits abgeschlossen!")});
    status.ArbeitsMonat = 2;
    dialoge.leeren();
    EXPECT_FALSE(ErfassungenVerschieben(kontext(), {}, {3, 2026}));
    EXPECT_EQ(dialoge.texte(), QStringList{QStringLiteral("Wählen Sie bitte die zu verschiebene Erfassung aus!")});

    // Months from the start date's to the end date's month are listed, and the closed January 2026
    // is left out. A range inside January alone yields nothing.
    const QList<Monat> monate = OffeneZielMonate(*dm, QDate(2025, 11, 15), QDate(2026, 3, 2));
    EXPECT_EQ(monate, (QList<Monat>{{11, 2025}, {12, 2025}, {2, 2026}, {3, 2026}}));
    EXPECT_TRUE(OffeneZielMonate(*dm, QDate(2026, 1, 1), QDate(2026, 1, 20)).isEmpty());
}

TEST_F(ListenaktionenTest, VerlaufInfoUndBemerkung)
{
    const int id = speichern(3, QDate(2026, 3, 10), 5400, 94000, QStringLiteral("A"), QStringLiteral("R1"));
    // The remark is set directly in the table, without a history state.
    dm->Daten().ausfuehren(QStringLiteral("UPDATE Erfassungen SET Bemerkung='Rückfrage Steuerbüro'"));
    // An id without rows gives an empty text rather than a partial one.
    const QString info = ErfassungsInfoText(*dm, QStringLiteral("Erfassungen"), id);
    EXPECT_TRUE(info.startsWith(QStringLiteral("Erfassungsinfo:\n\nerfasst am "))) << info.toStdString();
    EXPECT_TRUE(info.endsWith(QStringLiteral("\nerfasst von User \"AK\"\nArt der Erfassung: manuell"))) << info.toStdString();
    EXPECT_TRUE(ErfassungsInfoText(*dm, QStringLiteral("Erfassungen"), id + 1).isEmpty());

    // The new abbreviation is recorded as the author of the remark deletion, as the second history
    // line shows.
    status.Kuerzel = QStringLiteral("BM");
    ASSERT_TRUE(BemerkungLoeschen(kontext(), id));
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE Bemerkung=''")), 1);

    const QList<VerlaufStand> verlauf = ErfassungsVerlaufLesen(*dm, id);
    // The original entry by AK still carries the remark. The state after the deletion, by BM, has
    // an empty remark.
    ASSERT_EQ(verlauf.size(), 2);
    EXPECT_TRUE(verlauf[0].Aenderungszeile.endsWith(QStringLiteral(" durch AK: Ursprungserfassung - Erfassungsart: manuell")))
        << verlauf[0].Aenderungszeile.toStdString();
    EXPECT_EQ(verlauf[0].Zeilen.first().Bemerkung, QStringLiteral("Rückfrage Steuerbüro"));
    EXPECT_TRUE(verlauf[1].Aenderungszeile.endsWith(QStringLiteral(" durch BM"))) << verlauf[1].Aenderungszeile.toStdString();
    EXPECT_EQ(verlauf[1].Zeilen.first().Bemerkung, QString());

    status.NurLesen = true;
    EXPECT_FALSE(BemerkungLoeschen(kontext(), id));
    EXPECT_EQ(dialoge.texte().last(), QStringLiteral("Sie haben hierfür keine Berechtigung!"));
}

TEST_F(ListenaktionenTest, FehlerBeimLoeschenOderVerschiebenHinterlaesstNichts)
{
    const int id = speichern(3, QDate(2026, 3, 10), 5400, 94000, QStringLiteral("A"), QStringLiteral("R1"), Ansicht::Erfassungen, 19.0);
    // Archive copy written, deleting the rows fails: the booking stays whole and unarchived.
    dm->Daten().setzeSchreibfehlerNach(1);
    EXPECT_THROW(ErfassungenLoeschen(kontext(3), {id}, QStringLiteral("weg")), storage::DbFehler);
    dm->Daten().setzeSchreibfehlerNach(-1);
    // Both rows, the open item and an empty archive show the deletion was undone completely.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen")), 2);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM OffenePosten")), 1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_geloescht")), 0);

    // History written, the first row moved, the second fails: all keep their date, no history left behind.
    dialoge.antworten({Antwort::Ja});
    dm->Daten().setzeSchreibfehlerNach(3);
    EXPECT_THROW(ErfassungenVerschieben(kontext(), {id}, {4, 2026}), storage::DbFehler);
    dm->Daten().setzeSchreibfehlerNach(-1);
    // Both rows keep the old date, and no history row survives the failed move.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE Belegdatum=?"), {QDate(2026, 3, 10)}), 2);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Verlauf")), 0);
}
