// After an upload the user answers "Ja" to the clerk's notice on a computer
// without a mail program: the program says so and shows the mail to copy.
#include "transfer/AbschlussFixture.h"
#include "transfer/Testserver.h"
#include "transfer/ui/TfrmDatenaustausch.h"
#include "transfer/ui/TformMailOhneProgramm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

using namespace kivo;

// Uses the fixture as it is; the test starts its own FTPS server.
class BenachrichtigungOhneMailprogrammTest : public test::AbschlussFixture {};

TEST_F(BenachrichtigungOhneMailprogrammTest, AdresseUndTextZumKopieren)
{
    QString zertifikat, schluessel;
    ASSERT_TRUE(test::ZertifikatErzeugen(tmp.path(), zertifikat, schluessel));
    const QString ftp = pfad(QStringLiteral("ftp"));
    QDir().mkpath(ftp);
    test::Testserver ftpServer;
    // The server is started inline and its returned port goes straight into the host setting.
    status.Endpunkte.FirmenFtpHost = QStringLiteral("127.0.0.1:%1")
                                         .arg(ftpServer.starten(QStringLiteral("ftp_server.py"), {ftp, QStringLiteral("kanzlei"), QStringLiteral("s3cret"),
                                                                                                  QStringLiteral("--tls"), zertifikat, schluessel}));
    status.Endpunkte.FirmenFtpBenutzer = QStringLiteral("kanzlei");
    status.Endpunkte.FirmenFtpPasswort = QStringLiteral("s3cret");
    status.Endpunkte.FirmenFtpZertifikat = zertifikat;
    status.Firma.FDSachbearbeiterEMail = QStringLiteral("sb@kanzlei.de");
    status.Firma.Inhaber = QStringLiteral("Korn & Söhne");
    // Closes the first month so that there is a month file to upload; on failure the recorded
    // dialog texts explain why.
    ASSERT_TRUE(abschliessen(1, 2026)) << dialoge.texte().join(QLatin1Char('|')).toStdString();

    TfrmDatenaustausch frame(status, *dm, dialoge);
    frame.AbschluesseEintragen();
    QUrl angeboten;
    // Replaces the attempt to open the mailto link; returning false plays a computer without a
    // mail program, which is what leads to the copy window.
    frame.mailProgramm = [&](const QUrl& adresse) {
        angeboten = adresse;
        return false;   // no mail program took it
    };
    // Collects what the window showed; it is read inside the timer because the window is gone once
    // the trigger returns.
    struct Gezeigt {
        bool da = false;
        QString hinweis, an, betreff, text, kopiert;
    } gezeigt;
    // Progress windows come first; the timer waits for the mail window.
    QTimer warten;
    // Polls every 20 ms, since progress windows may be the active modal widget first.
    warten.setInterval(20);
    QObject::connect(&warten, &QTimer::timeout, [&] {
        auto* d = qobject_cast<TformMailOhneProgramm*>(QApplication::activeModalWidget());
        if (!d)
            return;
        // Stopped first so that later ticks cannot read or click a second time while the window is
        // being closed.
        warten.stop();
        gezeigt.da = true;
        gezeigt.hinweis = d->findChild<QLabel*>(QStringLiteral("laHinweis"))->text();
        gezeigt.an = d->findChild<QLineEdit*>(QStringLiteral("edAn"))->text();
        gezeigt.betreff = d->findChild<QLineEdit*>(QStringLiteral("edBetreff"))->text();
        gezeigt.text = d->findChild<QPlainTextEdit*>(QStringLiteral("memText"))->toPlainText();
        // The copy button fills the clipboard, which is read at once.
        d->findChild<QPushButton*>(QStringLiteral("btnKopieren"))->click();
        gezeigt.kopiert = QApplication::clipboard()->text();
        d->findChild<QPushButton*>(QStringLiteral("btnSchliessen"))->click();
    });
    warten.start();
    // Answers the question whether the clerk's notice should be sent.
    dialoge.antworten({Antwort::Ja});   // "Möchten Sie nun eine E-Mail-Benachrichtigung ... schicken?"
    // Upload, question and mail attempt run inside this call; their modal windows spin event
    // loops, in which the timer fires.
    frame.acDatenOnlineUebertragen->trigger();
    // Stops the poll in case the window never appeared.
    warten.stop();

    ASSERT_TRUE(dialoge.texte().contains(QStringLiteral("Die Monatsdatei wurde erfolgreich übertragen!")))
        << dialoge.texte().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(angeboten.scheme(), QStringLiteral("mailto"));
    ASSERT_TRUE(gezeigt.da) << "nothing visible after \"Ja\"";
    EXPECT_TRUE(gezeigt.hinweis.startsWith(QStringLiteral("Auf diesem Rechner ist kein E-Mail-Programm eingerichtet")));
    EXPECT_EQ(gezeigt.an, QStringLiteral("sb@kanzlei.de"));
    EXPECT_EQ(gezeigt.betreff, QStringLiteral("Monatsdaten 1/2026 50240 Korn & Söhne"));
    EXPECT_TRUE(gezeigt.text.contains(QStringLiteral("Die o. g. Monatsdaten wurden am "))) << gezeigt.text.toStdString();
    // The shown body is plain text, not the URL-encoded form used in the mailto link.
    EXPECT_FALSE(gezeigt.text.contains(QStringLiteral("%0A")));
    // The clipboard holds an "An:" line, a "Betreff:" line, a blank line and then the body.
    EXPECT_TRUE(gezeigt.kopiert.startsWith(QStringLiteral("An: sb@kanzlei.de\nBetreff: Monatsdaten 1/2026 50240 Korn & Söhne\n\n")))
        << gezeigt.kopiert.toStdString();
}
