// A month as a user lives it, through the command-line program (the same
// functions the program's commands call) on the sample company: bookings in
// every area kind, a bank statement with learning entries and automatic
// posting (a supplier's direct debit among them), a supplier payment run paid
// through its collector booking, the closing with its month file, the DATEV
// and GoBD exports, the chain, a backup and a restore. It checks what a
// bookkeeper checks: the clearing account is 0,00, the batch per account
// gives the program's balances, the chain is intact, and the restored data
// equal the backed-up data row for row.
#include "cli/CliHilfen.h"
#include "booking/Seitenregel.h"
#include "storage/Abfrage.h"
#include "storage/Datenbank.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringDecoder>

namespace {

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
                const char* rechnr = "")
    {
        QStringList a{QStringLiteral("buchen"), QStringLiteral("--erfassungsbereich"), QString::fromLatin1(bereich), QStringLiteral("--datum"), datum,
                      QStringLiteral("--konto"), QString::fromLatin1(konto), QStringLiteral("--gkonto"), QString::fromLatin1(gkonto),
                      QStringLiteral("--betrag"), QString::fromLatin1(betrag), QStringLiteral("--seite"), QString::fromLatin1(seite),
                      QStringLiteral("--steuer"), QString::fromLatin1(steuer), QStringLiteral("--text"), QStringLiteral("Monat"),
                      QStringLiteral("--fragen"), QStringLiteral("ja")};
        if (*rechnr)
            a << QStringLiteral("--rechnr") << QString::fromLatin1(rechnr) << QStringLiteral("--bankeinzug") << QStringLiteral("nein");
        ok(a);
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
    ASSERT_NO_FATAL_FAILURE(buchen("2", tag(20), "1800", "6300", "12,50", "A", "0"));

    // The closing with its month file (the months before are closed first, empty).
    for (QDate m(2026, 1, 1); m < erster; m = m.addMonths(1))
        ok({QStringLiteral("abschluss"), QStringLiteral("--monat"), m.toString(QStringLiteral("MM.yyyy")), QStringLiteral("--fragen"),
            QStringLiteral("ja")});
    ok({QStringLiteral("abschluss"), QStringLiteral("--monat"), monat(), QStringLiteral("--fragen"), QStringLiteral("ja")});
    const QString monatsdatei = pfad(QStringLiteral("monat.mdb"));
    ok({QStringLiteral("monatsdatei"), QStringLiteral("--monat"), monat(), QStringLiteral("--datei"), monatsdatei});
    EXPECT_TRUE(QFile::exists(monatsdatei));

    // The supplier payment run (invoice less credit note), paid through its collector booking, booked in
    // the bank area as the collector booking of the import pool books it.
    // A customer's payment settling its invoice with discount is not in this month: the command-line
    // program leaves settling open items to the program's window.
    ASSERT_NO_FATAL_FAILURE(ok({QStringLiteral("zahllauf"), QStringLiteral("--art"), QStringLiteral("lieferanten"), QStringLiteral("--ausfuehren"),
                                QStringLiteral("ja"), QStringLiteral("--verzeichnis"), pfad(QStringLiteral("zv")), QStringLiteral("--fragen"),
                                QStringLiteral("ja")}));
    int verrechnung = 0;
    {
        const auto db = daten();
        verrechnung = db->einzelwert(QStringLiteral("SELECT MIN(Konto) FROM Erfassungen WHERE BuchungsBereich=99 AND Hauptbuchung<>0")).toInt();
        EXPECT_EQ(qRound64(db->einzelwert(QStringLiteral("SELECT ROUND(SUM(RechBetrag) - SUM(ZahlBetrag), 2) FROM OffenePosten WHERE Konto=94000"))
                               .toDouble()
                           * 100),
                  0);
    }
    ASSERT_GT(verrechnung, 0);
    const QString zahlbetrag = QStringLiteral("400,00");
    ASSERT_NO_FATAL_FAILURE(buchen("2", QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")), "1800", QString::number(verrechnung).toLatin1().constData(), zahlbetrag.toLatin1().constData(), "A", "0"));

    const QDate heute = QDate::currentDate();
    QHash<int, qint64> s = salden(erster, heute);
    EXPECT_EQ(s.value(verrechnung), 0) << "Verrechnungskonto " << verrechnung;
    EXPECT_EQ(s.value(94000), 0);              // the supplier is paid: no open item, no balance
    EXPECT_EQ(s.value(20300), 23800);          // the customer owes the invoice, its open item
    // (the open items keep a customer's receivable negative)
    EXPECT_EQ(qRound64(daten()->einzelwert(QStringLiteral("SELECT ROUND(SUM(RechBetrag) - SUM(ZahlBetrag), 2) FROM OffenePosten "
                                                          "WHERE Konto=20300 AND Geloescht=0")).toDouble() * 100),
              -s.value(20300));
    EXPECT_EQ(s.value(1800), 9520 - 1999 - 1250 - 40000);
    EXPECT_EQ(salden(erster, letzter).value(94000), -40000);   // at the month's end the supplier was still owed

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
