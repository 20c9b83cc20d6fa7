// The transfer log and the firm's branches from the command line.
#include "CliHilfen.h"
#include "storage/Datenbank.h"

#include <QDateTime>

#include <gtest/gtest.h>

TEST_F(CliTest, VersandprotokollUndNiederlassungen)
{
    const QString root = pfad(QStringLiteral("kivo"));
    ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
    const QStringList anna = anmeldungFuer(root);
    // Yesterday keeps the row inside the last year and gives a fixed time of day for the expected
    // text.
    const QDateTime gestern(QDate::currentDate().addDays(-1), QTime(10, 30, 0));
    {
        auto log = storage::Datenbank::oeffnen(root + QStringLiteral("/zhk_log.mdb"), test::kPasswort);
        const QString insert = QStringLiteral("INSERT INTO OnlineVersandInfo (Versandart, Datum, MNr, Username, EMailAdresse, Passwort, Dateiname, Status) "
                                              "VALUES (?, ?, ?, 'Anna', ?, 0, ?, ?)");
        // This is the one row expected in the output: company 50240, dated yesterday, status OK.
        log->ausfuehren(insert, {QStringLiteral("FTP-Upload"), gestern, QStringLiteral("50240"), QStringLiteral("kanzlei@example.de"),
                                 QStringLiteral("kivo-online-daten.mdb"), QStringLiteral("OK")});
        // Another company's row and a row older than a year stay out, as in the viewer.
        log->ausfuehren(insert, {QStringLiteral("FTP-Upload"), gestern, QStringLiteral("77777"), QString(), QStringLiteral("x.mdb"), QStringLiteral("OK")});
        log->ausfuehren(insert, {QStringLiteral("E-Mail"), gestern.addDays(-400), QStringLiteral("50240"), QString(), QStringLiteral("alt.mdb"),
                                 QStringLiteral("Fehler")});
    }
    // The output is a header line plus one line per listed row. Two lines therefore mean only the
    // first row passed both the company filter and the age filter.
    Lauf l = kivoCli(QStringList{QStringLiteral("versandprotokoll")} + anna, "geheim\n");
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    const QStringList zeilen = l.aus.trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(zeilen.size(), 2) << l.aus.toStdString();
    // Fields appear in the order type, date as dd.MM.yyyy HH:mm:ss, user, mail address, status and
    // file name, separated by semicolons.
    EXPECT_EQ(zeilen[1], QStringLiteral("FTP-Upload;%1;Anna;kanzlei@example.de;OK;kivo-online-daten.mdb")
                             .arg(gestern.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))));

    // Creates a branch named Musterstadt with marker ZNL. The listing shows it as number 1, with
    // empty fields between the marker and the place.
    l = kivoCli(QStringList{QStringLiteral("niederlassung"), QStringLiteral("--neu"), QStringLiteral("Musterstadt"), QStringLiteral("--kennzeichen"),
                            QStringLiteral("ZNL"), QStringLiteral("--ort"), QStringLiteral("Musterstadt")} + anna,
                "geheim\n");
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_TRUE(l.aus.contains(QStringLiteral("1;ZNL;Musterstadt;;;Musterstadt;"))) << l.aus.toStdString();
    l = kivoCli(QStringList{QStringLiteral("niederlassung"), QStringLiteral("--ort"), QStringLiteral("X")} + anna, "geheim\n");
    // --ort without --neu is a usage error: exit code 2, with a message naming the missing option.
    EXPECT_EQ(l.rc, 2);
    EXPECT_TRUE(l.err.contains(QStringLiteral("--neu"))) << l.err.toStdString();
}
