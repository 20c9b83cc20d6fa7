// The collection date of direct debits at the command line: the run and the
// single payment file refuse a date before the next TARGET2 business day.
#include "cli/CliHilfen.h"
#include "payments/Target2Kalender.h"

namespace {

// Fixture for one test that gives today's date as the collection date to both a customer
// direct-debit run and a single direct-debit file built from a one-line CSV. Both calls must end
// with code 1 and carry the message naming the earliest allowed date, which is computed with the
// same TARGET2 calendar function. The payment file must not be created.
class EinzugsdatumCliTest : public CliTest {};

TEST_F(EinzugsdatumCliTest, VorDemNaechstenGeschaeftstagAbgelehnt)
{
    const QString root = pfad(QStringLiteral("kivo"));
    ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
    const QStringList anmeldung = anmeldungFuer(root);
    // The expected text is built from the same calendar function, so the check holds on weekends
    // and holidays as well as on ordinary days.
    const QDate frueheste = NaechsterGeschaeftstag(QDate::currentDate());
    const QString meldung = QStringLiteral("Das Einzugsdatum einer Lastschrift muss mindestens einen Bankgeschäftstag nach heute liegen (frühestens %1)!")
                                .arg(frueheste.toString(QStringLiteral("dd.MM.yyyy")));
    // Today always lies before the next business day after today, so both calls must be refused.
    const QString heute = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    // A direct-debit run needs the creditor ID first.
    ASSERT_EQ(kivoCli(QStringList{QStringLiteral("firmendaten"), QStringLiteral("--glaeubiger-id"), QStringLiteral("DE98ZZZ09999999999")} + anmeldung,
                      "geheim\n").rc, 0);
    // One direct debit with sequence FRST under a mandate. The heading row names each column of
    // the data line.
    const QString csv = schreiben(QStringLiteral("einzug.csv"), "Name;IBAN;BIC;Betrag;Verwendungszweck;Mandatsreferenz;Unterschrift;Sequenz\n"
                                                                "Café am Markt;DE02120300000000202051;BYLADEM1001;19,99;Abo;CAFE-1;01.01.2025;FRST\n");
    const QStringList aufrufe[] = {
        {QStringLiteral("zahllauf"), QStringLiteral("--art"), QStringLiteral("kunden"), QStringLiteral("--ausfuehren"), QStringLiteral("ja"),
         QStringLiteral("--ausfuehrung"), heute, QStringLiteral("--verzeichnis"), pfad(QStringLiteral("zv"))},
        {QStringLiteral("zahlungsdatei"), QStringLiteral("--art"), QStringLiteral("lastschrift"), QStringLiteral("--auftraege"), csv,
         QStringLiteral("--datei"), pfad(QStringLiteral("einzug.xml")), QStringLiteral("--iban"), QStringLiteral("DE89370400440532013000"),
         QStringLiteral("--bic"), QStringLiteral("COBADEFFXXX"), QStringLiteral("--glaeubiger-id"), QStringLiteral("DE98ZZZ09999999999"),
         QStringLiteral("--ausfuehrung"), heute},
    };
    for (const QStringList& aufruf : aufrufe) {
        // SCOPED_TRACE labels any failure with the command name, since both calls share the same
        // checks.
        SCOPED_TRACE(aufruf.first().toStdString());
        const Lauf l = kivoCli(aufruf + anmeldung, "geheim\n");
        EXPECT_EQ(l.rc, 1) << l.aus.toStdString();
        EXPECT_TRUE(l.err.contains(meldung)) << l.err.toStdString();
    }
    // A refused call must not leave a file behind at the target path.
    EXPECT_FALSE(QFile::exists(pfad(QStringLiteral("einzug.xml"))));
}

} // namespace
