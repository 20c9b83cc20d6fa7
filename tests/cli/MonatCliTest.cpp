// A month as a user lives it, through the command-line program and, where
// only the program's windows go (settling open items, the pool's collector
// booking), through the functions those windows call, on the sample company:
// bookings in every area kind, bank statements with learning entries and
// automatic posting (a customer's payment settled with discount, a supplier's
// direct debit), a supplier payment run paid through a collector booking made
// from the import pool, the closing with its month file, the DATEV and GoBD
// exports, the chain, a backup and a restore. It checks what a bookkeeper
// checks: the clearing account is 0,00, every paid invoice's open item is
// settled and a personal account's balance equals its open items, the batch
// per account gives the program's balances, the chain is intact, and the
// restored data equal the backed-up data row for row.
#include "cli/CliHilfen.h"
#include "accounts/Firmendaten.h"
#include "accounts/Kontenbereiche.h"
#include "app/Optionen.h"
#include "booking/BereicheSpeicher.h"
#include "booking/Seitenregel.h"
#include "booking/Speichern.h"
#include "common/Kontenarten.h"
#include "common/Kontenbereichsgrenzen.h"
#include "common/ProgrammStatus.h"
#include "common/SkriptDialoge.h"
#include "import/ImportSpeicher.h"
#include "import/LernBetrieb.h"
#include "import/Sammlerbuchung.h"
#include "import/Verbuchung.h"
#include "payments/OPAusgleich.h"
#include "payments/Sammler.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"
#include "storage/Datenbank.h"
#include "storage/Pfade.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringDecoder>

namespace {

// The program on the same data, signed in as the command-line program signs
// in, answering its questions yes (as --fragen ja).
struct Programm {
    ProgrammStatus status;
    SkriptDialoge dialoge;
    std::unique_ptr<storage::TDataModule1> dm;

    Programm(const QString& root, const QDate& monat)
    {
        status.KivoVerzeichnis = root + QLatin1Char('/');
        status.DatenbankPasswort = test::kPasswort;
        status.Bereich = QStringLiteral("b1");
        status.MNr = QStringLiteral("50240");
        status.BenutzerID = 1;
        status.BenutzerName = QStringLiteral("Anna");
        status.Kuerzel = QStringLiteral("AK");
        dialoge.setzeErsatzAntwort(Antwort::Ja);
        dm = std::make_unique<storage::TDataModule1>(status, dialoge);
        dm->ADOConnection_StammVerbinden();
        dm->ADOConnection_BereichVerbinden(storage::BereichDateiName(status.KivoVerzeichnis, status.Bereich), test::kPasswort, true);
        dm->ADOConnection_DatenVerbinden(storage::DatenDateiName(status.KivoVerzeichnis, status.Bereich, status.MNr), test::kPasswort, true);
        FirmendatenLaden(status, *dm);
        dm->ADOConnection_ArchivVerbinden(storage::ArchivDateiName(status.KivoVerzeichnis, status.Bereich, status.Kontenplan), test::kPasswort,
                                          true);
        OptionenLaden(status, *dm);
        KontenbereicheLaden(status, dm->Stamm());
        status.ArbeitsMonat = monat.month();
        status.ArbeitsJahr = monat.year();
    }
    tBuchungsbereich bank()
    {
        BereichsZeile z;
        BereicheSpeicher(dm->Daten()).lesen(2, z);
        tBuchungsbereich b;
        b.BereichID = 2;
        b.Bereichsart = z.Bereichsart;
        b.Konto = z.Konto;
        b.Bezeichnung = z.Bezeichnung;
        return b;
    }
    int verrechnung() const { return KontenbereichGrenzen(status, Bereich::Verrechnungskonto).first; }
};

// The settlement window as the user works it when a bank booking names a
// customer or supplier: the item of the named invoice checked with the
// discount the window offers, the remainder 0, "Ausgleichen".
class Ausgleich : public SpeicherRueckfragen {
public:
    Ausgleich(Programm& p, QHash<int, QString> rechnungen) : m_p(p), m_rechnungen(std::move(rechnungen)) {}
    bool neuesKonto(int, int, const QString&) override { return false; }
    bool opAusgleich(int konto, const QDate&, Betrag betrag, tBuchung& buchung) override
    {
        OPFilter f;
        f.konto = konto;
        f.ausgleichsfenster = true;
        f.mitEinzug = !IstKundenkonto(konto);
        f.ohneEinzug = IstKundenkonto(konto);
        QList<OPAusgleichWahl> wahl;
        for (const OPPosten& p : OffenePostenVorschlagen(m_p.status, *m_p.dm, f, 1))
            if (p.Rechnungsnummer == m_rechnungen.value(konto))
                wahl.append({p, p.Zahlbetrag, p.SkontoBetragZiehen, p.SkontoSatzZiehen});
        if (wahl.size() != 1) {
            ADD_FAILURE() << "Konto " << konto << ": " << wahl.size() << " Posten " << m_rechnungen.value(konto).toStdString();
            return false;
        }
        const Betrag rest = OPRestzahlbetrag(betrag, wahl);
        if (OPAusgleichPruefen(konto, betrag, rest) != OPAusgleichPruefung::Ok) {
            ADD_FAILURE() << "Konto " << konto << ": Restzahlbetrag " << rest.cent();
            return false;
        }
        OPAusgleichAufbauen(m_p.status, *m_p.dm, buchung, konto, betrag, wahl, QString());
        ++ausgeglichen;
        return true;
    }
    int ausgeglichen = 0;

private:
    Programm& m_p;
    QHash<int, QString> m_rechnungen;
};

class MonatCliTest : public CliTest {
protected:
    void SetUp() override
    {
        root = pfad(QStringLiteral("kivo"));
        ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
        anmeldung = anmeldungFuer(root);
        // The month lived is the last one (a month is closed once it is over);
        // the payment run is made and booked today, in the current month.
        const QDate heute = QDate::currentDate();
        jetzt = QDate(heute.year(), heute.month(), 1);
        erster = jetzt.addMonths(-1);
        letzter = jetzt.addDays(-1);
    }
    Lauf cli(const QStringList& argumente) { return kivoCli(argumente + anmeldung, "geheim\n"); }
    void ok(const QStringList& argumente)
    {
        const Lauf l = cli(argumente);
        ASSERT_EQ(l.rc, 0) << argumente.join(QLatin1Char(' ')).toStdString() << ": " << l.err.toStdString() << l.aus.toStdString();
    }
    QString tag(int t) const { return QDate(erster.year(), erster.month(), t).toString(QStringLiteral("dd.MM.yyyy")); }
    QString monat() const { return erster.toString(QStringLiteral("MM.yyyy")); }
    void buchen(const char* bereich, const QString& datum, const char* konto, const char* gkonto, const char* betrag, const char* seite, const char* steuer,
                const char* rechnr = "", const QStringList& mehr = {})
    {
        QStringList a{QStringLiteral("buchen"), QStringLiteral("--erfassungsbereich"), QString::fromLatin1(bereich), QStringLiteral("--datum"), datum,
                      QStringLiteral("--konto"), QString::fromLatin1(konto), QStringLiteral("--gkonto"), QString::fromLatin1(gkonto),
                      QStringLiteral("--betrag"), QString::fromLatin1(betrag), QStringLiteral("--seite"), QString::fromLatin1(seite),
                      QStringLiteral("--steuer"), QString::fromLatin1(steuer), QStringLiteral("--text"), QStringLiteral("Monat"),
                      QStringLiteral("--fragen"), QStringLiteral("ja")};
        if (*rechnr)
            a << QStringLiteral("--rechnr") << QString::fromLatin1(rechnr);
        if (*rechnr && !mehr.contains(QStringLiteral("--bankeinzug")))
            a << QStringLiteral("--bankeinzug") << QStringLiteral("nein");
        ok(a + mehr);
    }
    // An MT940 statement of the bank account: its opening balance on the day
    // before the first line, then ":61:" and ":86:" per line.
    QString auszugSchreiben(const QString& name, int nummer, const QDate& tag, const char* anfang, const QStringList& zeilen)
    {
        QString text = QStringLiteral(":20:STARTUMS\r\n:25:DE17370501980012071953\r\n:28C:%1/001\r\n:60F:C%2EUR%3\r\n")
                           .arg(nummer, 5, 10, QLatin1Char('0'))
                           .arg(tag.addDays(-1).toString(QStringLiteral("yyMMdd")), QString::fromLatin1(anfang));
        for (const QString& z : zeilen)
            text += z.arg(tag.toString(QStringLiteral("yyMMdd")), tag.toString(QStringLiteral("MMdd")));
        return schreiben(name, (text + QStringLiteral("-\r\n")).toLatin1());
    }
    qint64 cent(const QString& sql) { return qRound64(daten()->einzelwert(sql).toDouble() * 100); }
    // What is open on a personal account: the sum of its open items (a customer's receivable negative).
    qint64 offen(int konto)
    {
        return cent(QStringLiteral("SELECT ROUND(SUM(RechBetrag) - SUM(ZahlBetrag), 2) FROM OffenePosten WHERE Konto=%1 AND Geloescht=0").arg(konto));
    }
    std::unique_ptr<storage::Datenbank> daten()
    {
        return storage::Datenbank::oeffnen(root + QStringLiteral("/daten/b1/50240/daten.mdb"), test::kPasswort);
    }
    // The program's balance of every account over a period: each row as its area reads the side.
    QHash<int, qint64> salden(const QDate& von, const QDate& bis)
    {
        QHash<int, qint64> s;
        const auto db = daten();
        storage::Abfrage a(*db, QStringLiteral("SELECT e.BuchungsBereich, b.Bereichsart, e.Buchungsseite, e.Betrag, e.Konto, e.GKonto "
                                               "FROM Erfassungen e LEFT JOIN Buchungsbereiche b ON b.BereichID = e.BuchungsBereich "
                                               "WHERE e.Belegdatum BETWEEN ? AND ? AND e.Konto<>e.GKonto"));
        a.bindenAlle({von, QDateTime(bis, QTime(23, 59, 59))});
        while (a.naechste()) {
            const qint64 cent = kivo::Betrag::ausDouble(a.zahl(3)).cent();
            const qint64 soll = kivo::KontoImSoll(int(a.ganzzahl(0)), int(a.ganzzahl(1, -1)), a.text(2)) ? cent : -cent;
            s[int(a.ganzzahl(4))] += soll;
            s[int(a.ganzzahl(5))] -= soll;
        }
        return s;
    }
    // Every table of the company file, row by row as text.
    QStringList inhalt()
    {
        const auto db = daten();
        QStringList zeilen;
        QStringList tabellen;
        storage::Abfrage t(*db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
        while (t.naechste())
            tabellen << t.text(0);
        for (const QString& name : tabellen) {
            storage::Abfrage a(*db, QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(storage::Datenbank::Bezeichner(name)));
            while (a.naechste()) {
                QStringList werte{name};
                for (int i = 0; i < a.spaltenAnzahl(); ++i)
                    werte << a.wert(i).toString();
                zeilen << werte.join(QLatin1Char('|'));
            }
        }
        return zeilen;
    }

    QString root;
    QStringList anmeldung;
    QDate erster, letzter, jetzt;
};

TEST_F(MonatCliTest, EinMonatVonDerBuchungBisZurRuecksicherung)
{
    ok({QStringLiteral("firmendaten"), QStringLiteral("--datev-berater"), QStringLiteral("1001")});
    ok({QStringLiteral("sepa-umstellung")});

    // Bookings in every area kind: cash, bank, goods in, customer invoices, costs.
    ASSERT_NO_FATAL_FAILURE(buchen("1", tag(2), "1600", "4400", "119,00", "E", "3"));
    ASSERT_NO_FATAL_FAILURE(buchen("3", tag(4), "5400", "94000", "500,00", "A", "9", "R-500"));
    ASSERT_NO_FATAL_FAILURE(buchen("3", tag(4), "5400", "94000", "100,00", "E", "9", "G-100"));
    ASSERT_NO_FATAL_FAILURE(buchen("4", tag(5), "4400", "20300", "238,00", "E", "3", "A-238"));
    // A customer invoice with 2 % discount within 10 days, and goods from the supplier who collects by direct debit.
    ASSERT_NO_FATAL_FAILURE(buchen("4", tag(6), "4400", "20300", "595,00", "E", "3", "A-595",
                                   {QStringLiteral("--skontosatz"), QStringLiteral("2"), QStringLiteral("--skontotage"), QStringLiteral("10"),
                                    QStringLiteral("--nettotage"), QStringLiteral("30")}));
    ASSERT_NO_FATAL_FAILURE(buchen("3", tag(3), "5300", "94001", "107,00", "A", "8", "L-107",
                                   {QStringLiteral("--bankeinzug"), QStringLiteral("ja"), QStringLiteral("--skontosatz"), QStringLiteral("2"),
                                    QStringLiteral("--skontotage"), QStringLiteral("8"), QStringLiteral("--nettotage"), QStringLiteral("14")}));

    // The bank statement: a customer's transfer and the supplier's direct debit, posted by learning entries.
    const QString auszug = schreiben(QStringLiteral("auszug.sta"),
                                     (QStringLiteral(":20:STARTUMS\r\n:25:DE17370501980012071953\r\n:28C:00003/001\r\n:60F:C%1EUR4830,55\r\n"
                                                     ":61:%2%3CR95,20NTRFNONREF\r\n:86:166?00GUTSCHRIFT?20Barverkauf?32WOCHENMARKT\r\n"
                                                     ":61:%2%3D19,99NDDTNONREF\r\n:86:105?00LASTSCHRIFT?20Telefon?32TELEKOM\r\n-\r\n")
                                          .arg(erster.addDays(-1).toString(QStringLiteral("yyMMdd")),
                                               erster.addDays(5).toString(QStringLiteral("yyMMdd")), erster.addDays(5).toString(QStringLiteral("MMdd"))))
                                         .toLatin1());
    ok({QStringLiteral("lernregeln"), QStringLiteral("--neu"), QStringLiteral("ja"), QStringLiteral("--suchfeld"), QStringLiteral("empfaenger"),
        QStringLiteral("--suchtext"), QStringLiteral("Wochenmarkt"), QStringLiteral("--konto"), QStringLiteral("4400"), QStringLiteral("--steuer"),
        QStringLiteral("3")});
    ok({QStringLiteral("lernregeln"), QStringLiteral("--neu"), QStringLiteral("ja"), QStringLiteral("--suchfeld"), QStringLiteral("empfaenger"),
        QStringLiteral("--suchtext"), QStringLiteral("Telekom"), QStringLiteral("--konto"), QStringLiteral("6805"), QStringLiteral("--steuer"),
        QStringLiteral("9")});
    ok({QStringLiteral("import"), QStringLiteral("--erfassungsbereich"), QStringLiteral("2"), QStringLiteral("--monat"), monat(),
        QStringLiteral("--datei"), auszug});
    const QStringList pool{QStringLiteral("importpool"), QStringLiteral("--erfassungsbereich"), QStringLiteral("2"), QStringLiteral("--monat"), monat()};
    Lauf l = cli(pool + QStringList{QStringLiteral("--verbuchen"), QStringLiteral("automatisch")});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_TRUE(l.aus.contains(QStringLiteral("2 Erfassungen verbucht, 0 im Import-Pool."))) << l.aus.toStdString() << l.err.toStdString();

    // The next statement: the customer pays the invoice less its discount, the supplier collects its
    // invoice less its discount. Learning entries name the partner; posting each line opens the
    // settlement, which rebuilds the booking over the clearing account with a discount line.
    for (const auto& [suchtext, konto] : {std::pair{"Cafe am Markt", "20300"}, std::pair{"Frischdienst", "94001"}})
        ok({QStringLiteral("lernregeln"), QStringLiteral("--neu"), QStringLiteral("ja"), QStringLiteral("--suchfeld"), QStringLiteral("empfaenger"),
            QStringLiteral("--suchtext"), QString::fromLatin1(suchtext), QStringLiteral("--konto"), QString::fromLatin1(konto)});
    ok({QStringLiteral("import"), QStringLiteral("--erfassungsbereich"), QStringLiteral("2"), QStringLiteral("--monat"), monat(),
        QStringLiteral("--datei"),
        auszugSchreiben(QStringLiteral("auszug2.sta"), 4, erster.addDays(8), "4905,76",
                        {QStringLiteral(":61:%1%2CR583,10NTRFNONREF\r\n:86:166?00GUTSCHRIFT?20A-595?32CAFE AM MARKT\r\n"),
                         QStringLiteral(":61:%1%2D104,86NDDTNONREF\r\n:86:105?00LASTSCHRIFT?20L-107?32FRISCHDIENST WEST KG\r\n")})});
    {
        Programm p(root, erster);
        EXPECT_EQ(LernEintraegeAnwenden(p.status, *p.dm, 2, erster.month(), erster.year()), 2);
        Ausgleich ausgleich(p, {{20300, QStringLiteral("A-595")}, {94001, QStringLiteral("L-107")}});
        const Verbuchungsstand v = PoolVerbuchen(p.status, *p.dm, p.dialoge, ausgleich, p.bank(), true, true);
        EXPECT_EQ(v.gebucht, 2) << v.grund.toStdString();
        // Nothing asked: the statement's opening balance is the account's.
        EXPECT_EQ(p.dialoge.texte(), QStringList()) << p.dialoge.texte().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(v.verbleibend, 0);
        EXPECT_EQ(ausgleich.ausgeglichen, 2);
    }
    // Both invoices are settled, each with its discount line.
    EXPECT_EQ(cent(QStringLiteral("SELECT ROUND(SUM(RechBetrag) - SUM(ZahlBetrag), 2) FROM OffenePosten WHERE Konto=20300 AND Rechnungsnummer='A-595'")), 0);
    EXPECT_EQ(cent(QStringLiteral("SELECT ROUND(SUM(RechBetrag) - SUM(ZahlBetrag), 2) FROM OffenePosten WHERE Konto=94001 AND Rechnungsnummer='L-107'")), 0);
    EXPECT_EQ(cent(QStringLiteral("SELECT SUM(Betrag) FROM Erfassungen WHERE Buchungstext='Skonto Konto: 20300 RechNr.: A-595'")), 1190);
    EXPECT_EQ(cent(QStringLiteral("SELECT SUM(Betrag) FROM Erfassungen WHERE Buchungstext='Skonto Konto: 94001 RechNr.: L-107'")), 214);
    ASSERT_NO_FATAL_FAILURE(buchen("2", tag(20), "1800", "6300", "12,50", "A", "0"));

    // The closing with its month file (the months before are closed first, empty).
    for (QDate m(2026, 1, 1); m < erster; m = m.addMonths(1))
        ok({QStringLiteral("abschluss"), QStringLiteral("--monat"), m.toString(QStringLiteral("MM.yyyy")), QStringLiteral("--fragen"),
            QStringLiteral("ja")});
    ok({QStringLiteral("abschluss"), QStringLiteral("--monat"), monat(), QStringLiteral("--fragen"), QStringLiteral("ja")});
    const QString monatsdatei = pfad(QStringLiteral("monat.mdb"));
    ok({QStringLiteral("monatsdatei"), QStringLiteral("--monat"), monat(), QStringLiteral("--datei"), monatsdatei});
    EXPECT_TRUE(QFile::exists(monatsdatei));

    // The supplier payment run (invoice less credit note), paid through its collector booking made from
    // the import pool: the statement line of the run's total is marked as the run's collector
    // ("Sammlerbuchung") and posted.
    ASSERT_NO_FATAL_FAILURE(ok({QStringLiteral("zahllauf"), QStringLiteral("--art"), QStringLiteral("lieferanten"), QStringLiteral("--ausfuehren"),
                                QStringLiteral("ja"), QStringLiteral("--verzeichnis"), pfad(QStringLiteral("zv")), QStringLiteral("--fragen"),
                                QStringLiteral("ja")}));
    int verrechnung = 0;
    {
        const auto db = daten();
        verrechnung = db->einzelwert(QStringLiteral("SELECT MIN(Konto) FROM Erfassungen WHERE BuchungsBereich=99 AND Hauptbuchung<>0")).toInt();
    }
    EXPECT_EQ(offen(94000), 0);
    ASSERT_GT(verrechnung, 0);
    // Until its collector is booked the run's payment stands on the clearing account.
    EXPECT_EQ(salden(jetzt, QDate::currentDate()).value(verrechnung), -40000);
    ok({QStringLiteral("import"), QStringLiteral("--erfassungsbereich"), QStringLiteral("2"), QStringLiteral("--monat"),
        jetzt.toString(QStringLiteral("MM.yyyy")), QStringLiteral("--datei"),
        auszugSchreiben(QStringLiteral("auszug3.sta"), 5, QDate::currentDate(), "5371,50",
                        {QStringLiteral(":61:%1%2D400,00NTRFNONREF\r\n:86:116?00SAMMEL-UEBERWEISUNG?20Zahllauf?32KORN\r\n")})});
    int sammler = 0;
    {
        Programm p(root, jetzt);
        ASSERT_EQ(p.verrechnung(), verrechnung);
        QList<int> ids;
        QList<SammlerZeileAuswahl> auswahl;
        storage::Abfrage a(p.dm->Daten(), QStringLiteral("SELECT ID, Belegdatum, Buchungsseite, Betrag FROM Erfassungen_Import "
                                                         "WHERE BuchungsBereich=2 AND Hauptbuchung<>0"));
        while (a.naechste()) {
            ids << int(a.ganzzahl(0));
            auswahl << SammlerZeileAuswahl{a.wert(1).toDate(), a.text(2), Betrag::ausDouble(a.zahl(3))};
        }
        ASSERT_EQ(ids.size(), 1);
        Betrag summe;
        ASSERT_EQ(SammlerSummePruefen(auswahl, summe), QString());
        // The collector window offers the unbooked collectors; the run's one takes the total.
        for (const SammlerZeile& z : SammlerLesen(*p.dm, true))
            if (SammlerWahlPruefen(&z, true, summe).isEmpty())
                sammler = z.ID;
        ASSERT_GT(sammler, 0) << summe.cent();
        ImportSpeicher(p.dm->Daten()).sammlerSetzen(ids, sammler, p.verrechnung());
        Ausgleich keiner(p, {});
        const Verbuchungsstand v = PoolVerbuchen(p.status, *p.dm, p.dialoge, keiner, p.bank(), true, true);
        EXPECT_EQ(v.gebucht, 1) << v.grund.toStdString();
        // Nothing asked: the statement's opening balance is the account's.
        EXPECT_EQ(p.dialoge.texte(), QStringList()) << p.dialoge.texte().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(keiner.ausgeglichen, 0);
        // Booked, the collector is no longer offered.
        for (const SammlerZeile& z : SammlerLesen(*p.dm, true))
            EXPECT_NE(z.ID, sammler);
    }
    {
        const auto db = daten();
        const int buchung = db->einzelwert(QStringLiteral("SELECT BuchungID FROM ZVBegleitschreiben WHERE ID=?"), {sammler}).toInt();
        EXPECT_GT(buchung, 0);
        EXPECT_EQ(db->einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE ID=? AND ZVAusdruckID=? AND BuchungsBereich=2 AND GKonto=?"),
                                 {buchung, sammler, verrechnung})
                      .toInt(),
                  1);
    }

    const QDate heute = QDate::currentDate();
    QHash<int, qint64> s = salden(erster, heute);
    EXPECT_EQ(s.value(verrechnung), 0) << "Verrechnungskonto " << verrechnung;
    EXPECT_EQ(s.value(94000), 0);              // the supplier is paid: no open item, no balance
    EXPECT_EQ(s.value(94001), 0);              // the direct debit paid the other one
    EXPECT_EQ(s.value(20300), 23800);          // the customer owes the unpaid invoice, its open item
    // (the open items keep a customer's receivable negative)
    for (const int konto : {20300, 94000, 94001})
        EXPECT_EQ(offen(konto), -s.value(konto)) << "Konto " << konto;
    EXPECT_EQ(s.value(1800), 9520 - 1999 + 58310 - 10486 - 1250 - 40000);
    EXPECT_EQ(salden(erster, letzter).value(94000), -40000);   // at the month's end the supplier was still owed
    EXPECT_EQ(salden(erster, letzter).value(verrechnung), 0);  // the month's settlements went through it and out

    // DATEV, the month and the current one (the payment run): per account, the batch's balance is the program's.
    for (const auto& [von, bis] : {std::pair{erster, letzter}, std::pair{jetzt, jetzt.addMonths(1).addDays(-1)}}) {
        const QString datev = pfad(QStringLiteral("datev") + von.toString(QStringLiteral("MM")));
        l = cli({QStringLiteral("datev-export"), QStringLiteral("--von"), von.toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("--bis"),
                 bis.toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("--ziel"), datev});
        ASSERT_EQ(l.rc, 0) << l.err.toStdString();
        if (von == erster)
            EXPECT_TRUE(l.aus.contains(QStringLiteral("Die Kette ist intakt."))) << l.aus.toStdString();
        QFile stapel(QDir(datev).filePath(QStringLiteral("EXTF_Buchungsstapel_%1_%2.csv")
                                              .arg(von.toString(QStringLiteral("yyyyMMdd")), bis.toString(QStringLiteral("yyyyMMdd")))));
        ASSERT_TRUE(stapel.open(QIODevice::ReadOnly));
        QStringDecoder cp1252("windows-1252");
        QHash<int, qint64> batch;
        for (const QString& z : QString(cp1252.decode(stapel.readAll())).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).mid(2)) {
            const QStringList w = z.split(QLatin1Char(';'));
            const qint64 cent = kivo::Betrag::ausEingabe(w[0], kivo::OhneKomma::Euro)->cent();
            const qint64 soll = w[1] == QStringLiteral("\"S\"") ? cent : -cent;
            batch[w[6].toInt()] += soll;
            batch[w[7].toInt()] -= soll;
        }
        const QHash<int, qint64> programm = salden(von, bis);
        EXPECT_FALSE(programm.isEmpty()) << von.toString(Qt::ISODate).toStdString();
        for (auto it = programm.cbegin(); it != programm.cend(); ++it)
            EXPECT_EQ(batch.value(it.key()), it.value()) << "Konto " << it.key() << " ab " << von.toString(Qt::ISODate).toStdString();
    }

    // GoBD and the chain.
    ok({QStringLiteral("gobd-export"), QStringLiteral("--jahr"), QString::number(erster.year()), QStringLiteral("--ziel"), pfad(QStringLiteral("gobd"))});
    l = cli({QStringLiteral("pruefe-kette"), QStringLiteral("--jahr"), QString::number(erster.year())});
    EXPECT_EQ(l.rc, 0) << l.aus.toStdString();
    EXPECT_TRUE(l.aus.contains(QStringLiteral("Die Kette ist intakt."))) << l.aus.toStdString();

    // A backup, a later booking, the restore: the data are the backed-up ones row for row.
    const QStringList gesichert = inhalt();
    const QString sicherung = pfad(QStringLiteral("monat.dasi"));
    ok({QStringLiteral("sicherung"), QStringLiteral("--datei"), sicherung});
    ASSERT_NO_FATAL_FAILURE(buchen("1", QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")), "1600", "4400", "10,70", "E", "3"));
    ok({QStringLiteral("ruecksicherung"), QStringLiteral("--datei"), sicherung, QStringLiteral("--umfang"), QStringLiteral("betrieb"),
        QStringLiteral("--fragen"), QStringLiteral("ja")});
    EXPECT_EQ(inhalt(), gesichert);
}

} // namespace
