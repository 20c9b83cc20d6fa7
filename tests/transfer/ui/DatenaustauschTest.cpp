/*
 * Drives the data exchange screen and its dialogs (closing question, dispatch form, FTP options)
 * the way a user would: yes/no questions are answered from the dialog recorder's scripted answers,
 * and timers act inside modal windows. imDialog polls for a modal window of a given type and runs
 * one step in it; steps can be nested to reach a window that opens from the first one. Hooks on
 * the frame, speicherDialog and ordnerDialog, take the place of file pickers. Tests that need a
 * network start local Python FTP and SMTP servers and point the status endpoints at them.
 */
#include "transfer/AbschlussFixture.h"
#include "transfer/Testserver.h"
#include "transfer/Versandprotokoll.h"
#include "transfer/ui/TFormDateiVersand.h"
#include "transfer/ui/TfrmDatenaustausch.h"
#include "transfer/ui/TformFTPOptionen.h"
#include "transfer/ui/TformMonatsabschlussFrage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using namespace kivo;

namespace {

// Runs f on the next modal dialog of type T once it is shown (other
// windows may come first: progress windows, other dialogs).
template <typename T>
void imDialog(std::function<void(T*)> f)
{
    // On the heap so the poll outlives this call, which returns at once; the lambda holds the
    // timer and f by value for the same reason.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, f] {
        if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stopped before f runs, so that f acts once even when it opens further modal windows
            // whose event loops keep delivering ticks.
            timer->stop();
            // Deletion waits for the event loop, so the lambda that is running is not destroyed
            // under itself.
            timer->deleteLater();
            f(d);
        }
    });
    timer->start();
}

} // namespace

// Uses the fixture as it is; each test builds its own frame or forms.
class DatenaustauschTest : public test::AbschlussFixture {};

// The screen closes the next month through the question with the address,
// builds the month file, lists the month and copies its file elsewhere.
TEST_F(DatenaustauschTest, AbschliessenUndKopieren)
{
    TfrmDatenaustausch frame(status, *dm, dialoge);
    frame.AbschluesseEintragen();
    // The action names the next month still to close.
    EXPECT_EQ(frame.acMonatAbschliessen->text(), QStringLiteral("Monat 1/2026 abschließen!"));
    ASSERT_TRUE(frame.acMonatAbschliessen->isEnabled());

    // A wrong address keeps the question open; a good one closes the month and is stored.
    dialoge.antworten({Antwort::Nein});   // "jetzt online übertragen?"
    // A zero timer runs in the question window's modal loop; ASSERT_NE inside the lambda only
    // leaves the lambda.
    QTimer::singleShot(0, [] {
        auto* frage = qobject_cast<TformMonatsabschlussFrage*>(QApplication::activeModalWidget());
        ASSERT_NE(frage, nullptr);
        frage->edEMail->setText(QStringLiteral("falsch@adresse"));
        frage->btnJa->click();
        // An invalid address leaves the window open and records the warning checked below.
        EXPECT_TRUE(frage->isVisible());
        frage->edEMail->setText(QStringLiteral("neu@korn.de"));
        frage->btnJa->click();
    });
    frame.acMonatAbschliessen->trigger();
    EXPECT_TRUE(dialoge.texte().contains(QStringLiteral("Geben Sie eine korrekte E-Mail-Adresse ein!")));
    // The accepted address is stored in the firm's data.
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT eMail FROM Firmendaten")).toString(), QStringLiteral("neu@korn.de"));
    ASSERT_EQ(frame.lvAbschlussListe->topLevelItemCount(), 1);
    // Column 2 holds the month's name.
    EXPECT_EQ(frame.lvAbschlussListe->topLevelItem(0)->text(2), QStringLiteral("Januar"));
    EXPECT_EQ(frame.acMonatAbschliessen->text(), QStringLiteral("Monat 2/2026 abschließen!"));
    EXPECT_TRUE(QFile::exists(MonatsdateiPfad(status, 1, 2026)));

    const QString ziel = pfad(QStringLiteral("kopie.mdaten"));
    // The hook stands in for the save dialog; it checks that the suggested name is the month
    // file's own name.
    frame.speicherDialog = [&](const QString& vorschlag) {
        EXPECT_EQ(vorschlag, QStringLiteral("50240_2026.mdaten"));
        return ziel;
    };
    frame.acDatenKopieren->trigger();
    EXPECT_EQ(dialoge.texte().last(), QStringLiteral("Die Monatsdatei wurde erfolgreich kopiert!"));
    EXPECT_TRUE(QFile::exists(ziel));
    // A second copy onto the existing target asks whether to overwrite; the Nein declines, and the
    // question begins with the target path.
    dialoge.antworten({Antwort::Nein});   // overwrite?
    frame.acDatenKopieren->trigger();
    EXPECT_TRUE(dialoge.fragen().last().startsWith(QStringLiteral("Die Datei \"") + ziel));
}

// The dispatch form: cancelling logs two "Abbruch" rows; a 5-character
// password is refused, 6 are taken and the file goes out as "<name>.zip".
TEST_F(DatenaustauschTest, DateiVersand)
{
    const QString datei = schreiben(QStringLiteral("zv/sepa.xml"), "<Document/>");
    {
        // Scoped so the first form is gone before the second is built.
        TFormDateiVersand form(status, *dm, dialoge);
        imDialog<TFormDateiVersand>([](TFormDateiVersand* f) { f->btnAbbrechen->click(); });
        EXPECT_FALSE(form.Execute(QStringLiteral("Versand der Zahlungsdatei"), QStringLiteral("a@b.de"), datei, QString(), QString(),
                                  QStringLiteral("Zahlungsdatei"), true));
    }
    QList<VersandEintrag> log = VersandLogLaden(status, *dm);
    // One cancel writes two "Abbruch" rows.
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].Status, QStringLiteral("Abbruch"));
    EXPECT_EQ(log[1].Status, QStringLiteral("Abbruch"));

    const QString post = pfad(QStringLiteral("post"));
    QDir().mkpath(post);
    test::Testserver smtp;
    // The SMTP script stores mails it receives in the post folder, and the first one is read back
    // as 1.eml below.
    status.Endpunkte.MailRelayHost = QStringLiteral("127.0.0.1:%1").arg(smtp.starten(QStringLiteral("smtp_server.py"), {post}));
    status.Endpunkte.MailAbsender = QStringLiteral("kivo@kanzlei.de");
    TFormDateiVersand form(status, *dm, dialoge);
    imDialog<TFormDateiVersand>([](TFormDateiVersand* f) {
        f->chkSchuetzen->setChecked(true);
        // Five digits are refused and the form stays visible; six are taken on the second click.
        f->edPasswort1->setText(QStringLiteral("12345"));
        f->edPasswort2->setText(QStringLiteral("12345"));
        f->btnSenden->click();
        EXPECT_TRUE(f->isVisible());
        f->edPasswort1->setText(QStringLiteral("123456"));
        f->edPasswort2->setText(QStringLiteral("123456"));
        f->btnSenden->click();
    });
    EXPECT_TRUE(form.Execute(QStringLiteral("Versand der Zahlungsdatei"), QStringLiteral("kunde@firma.de"), datei, QString(), QString(),
                             QStringLiteral("Zahlungsdatei"), true));
    EXPECT_TRUE(dialoge.texte().contains(QStringLiteral("Vergeben Sie ein Passwort mit mindestens 6 Stellen!")));
    EXPECT_EQ(dialoge.texte().last(), QStringLiteral("Die Zahlungsdatei wurde an die E-Mail-Adresse \"kunde@firma.de\" gesendet!"));
    // The archive is written next to the source, which stays.
    EXPECT_TRUE(QFile::exists(datei + QStringLiteral(".zip")));
    EXPECT_TRUE(QFile::exists(datei));
    QFile mail(post + QStringLiteral("/1.eml"));
    ASSERT_TRUE(mail.open(QIODevice::ReadOnly));
    EXPECT_TRUE(mail.readAll().contains("filename=\"sepa.xml.zip\""));
    log = VersandLogLaden(status, *dm);
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[2].Status, QStringLiteral("OK"));
    EXPECT_TRUE(log[2].Passwort);
    // Password protection is stored in the options for the next dispatch.
    EXPECT_TRUE(status.Optionen.DTAUSVerschluesselung);   // remembered for the next dispatch
}

// The FTP options come back only on "OK"; "Standard" asks first.
TEST_F(DatenaustauschTest, FtpOptionen)
{
    TFTPUebertragung ftp;
    ftp.Account = QStringLiteral("konto");
    // A non-default start value, so the later check shows that Standard reset it.
    ftp.UseTLS = 3;
    TformFTPOptionen form(dialoge);
    imDialog<TformFTPOptionen>([](TformFTPOptionen* f) {
        f->edAccount->setText(QStringLiteral("anders"));
        // Rejecting drops the edit: Execute returns false and the account keeps its old value.
        f->reject();
    });
    EXPECT_FALSE(form.Execute(ftp));
    EXPECT_EQ(ftp.Account, QStringLiteral("konto"));
    // The first Standard is answered Nein and changes nothing; the second is answered Ja and loads
    // the defaults.
    dialoge.antworten({Antwort::Nein, Antwort::Ja});
    imDialog<TformFTPOptionen>([](TformFTPOptionen* f) {
        f->standard();
        EXPECT_EQ(f->edAccount->text(), QStringLiteral("konto"));
        f->standard();
        f->accept();
    });
    EXPECT_TRUE(form.Execute(ftp));
    EXPECT_TRUE(ftp.Account.isEmpty());
    EXPECT_EQ(ftp.UseTLS, 0);
    EXPECT_EQ(ftp.ReadTimeOut, 60000);
    EXPECT_EQ(ftp.TransferPort, 0);
}

// In the hosted installation the closing uploads at once (FTPS to the local
// server) and the clerk's notification goes out through the relay; the list
// shows the month as transferred and the log both dispatches.
TEST_F(DatenaustauschTest, AbschlussUebertragenUndBenachrichtigen)
{
    QString zertifikat, schluessel;
    ASSERT_TRUE(test::ZertifikatErzeugen(tmp.path(), zertifikat, schluessel));
    const QString ftp = pfad(QStringLiteral("ftp")), post = pfad(QStringLiteral("post"));
    QDir().mkpath(ftp);
    QDir().mkpath(post);
    test::Testserver ftpServer, smtpServer;
    status.Endpunkte.FirmenFtpHost = QStringLiteral("127.0.0.1:%1")
                                         .arg(ftpServer.starten(QStringLiteral("ftp_server.py"), {ftp, QStringLiteral("kanzlei"), QStringLiteral("s3cret"),
                                                                                                  QStringLiteral("--tls"), zertifikat, schluessel}));
    status.Endpunkte.FirmenFtpBenutzer = QStringLiteral("kanzlei");
    status.Endpunkte.FirmenFtpPasswort = QStringLiteral("s3cret");
    status.Endpunkte.FirmenFtpZertifikat = zertifikat;
    status.Endpunkte.MailRelayHost = QStringLiteral("127.0.0.1:%1").arg(smtpServer.starten(QStringLiteral("smtp_server.py"), {post}));
    status.Endpunkte.MailAbsender = QStringLiteral("kivo@kanzlei.de");
    // The hosted installation: the copy action is hidden and the closing uploads at once.
    status.Online = true;
    status.Firma.FDSachbearbeiterEMail = QStringLiteral("sb@kanzlei.de");

    TfrmDatenaustausch frame(status, *dm, dialoge);
    frame.AbschluesseEintragen();
    EXPECT_FALSE(frame.acDatenKopieren->isVisible());
    imDialog<TformMonatsabschlussFrage>([](TformMonatsabschlussFrage* f) {
        f->btnJa->click();
        // Registered only inside the first step, so this poll starts after the question window has
        // been answered and the dispatch form opens.
        imDialog<TFormDateiVersand>([](TFormDateiVersand* v) {
            // The added text shows up in the mail under "Text des Mandanten:".
            v->memZusatztext->setPlainText(QStringLiteral("Grüße aus dem Laden"));
            v->btnSenden->click();
        });
    });
    frame.acMonatAbschliessen->trigger();
    EXPECT_TRUE(dialoge.texte().contains(QStringLiteral("Die Monatsdatei wurde erfolgreich übertragen!"))) << dialoge.texte().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialoge.texte().last(), QStringLiteral("Die Benachrichtigung wurde an die E-Mail-Adresse \"sb@kanzlei.de\" gesendet!"));
    EXPECT_TRUE(QFile::exists(ftp + QStringLiteral("/ftp/50240/50240_2026.mdaten")));
    // Column 5 is filled once the month counts as transferred.
    EXPECT_FALSE(frame.lvAbschlussListe->topLevelItem(0)->text(5).isEmpty());
    QFile mail(post + QStringLiteral("/1.eml"));
    ASSERT_TRUE(mail.open(QIODevice::ReadOnly));
    EXPECT_TRUE(mail.readAll().contains("Text des Mandanten:"));
    const QList<VersandEintrag> log = VersandLogLaden(status, *dm);
    ASSERT_EQ(log.size(), 2);
    // The upload is logged first and the notification second.
    EXPECT_EQ(log[0].Versandart + log[0].Status, QStringLiteral("Monatsdatei (Online-Übertragung)OK"));
    EXPECT_EQ(log[1].Versandart + log[1].Status, QStringLiteral("Monatsdatei (Benachrichtigung)OK"));
}

// The closing screen shows the journal chain and offers both exports.
TEST_F(DatenaustauschTest, KettenstandUndExporte)
{
    buchen(1, 1600, QDate(2026, 1, 10), 119.0, "E");
    buchen(2, 1800, QDate(2026, 1, 11), 50.0, "A");
    // Two bookings in the closed month give the journal chain's entries one and two.
    ASSERT_TRUE(abschliessen(1, 2026));
    TfrmDatenaustausch frame(status, *dm, dialoge);
    frame.AbschluesseEintragen();
    EXPECT_TRUE(frame.laKette->text().contains(QStringLiteral("Einträge 1 bis 2"))) << frame.laKette->text().toStdString();
    EXPECT_TRUE(frame.laKette->text().contains(QStringLiteral("Die Kette ist intakt.")));

    const QString ziel = pfad(QStringLiteral("export"));
    // The hook returns the export folder for both exports.
    frame.ordnerDialog = [&](const QString&) { return ziel; };
    // The DATEV export fails without an advisor number, and its message names it.
    EXPECT_FALSE(frame.acDatevExportExecute());   // the firm's numbers are missing
    EXPECT_TRUE(dialoge.texte().last().contains(QStringLiteral("Beraternummer")));
    status.Firma.DatevBeraternummer = 1001;
    ASSERT_TRUE(frame.acDatevExportExecute()) << dialoge.texte().last().toStdString();
    // The file is named after the first and last day of the month.
    EXPECT_TRUE(QFile::exists(ziel + QStringLiteral("/EXTF_Buchungsstapel_20260101_20260131.csv")));
    ASSERT_TRUE(frame.acGobdExportExecute()) << dialoge.texte().last().toStdString();
    EXPECT_TRUE(QFile::exists(ziel + QStringLiteral("/index.xml")));
    // The GoBD export reports the state of the chain as well.
    EXPECT_TRUE(dialoge.texte().last().contains(QStringLiteral("Die Kette ist intakt.")));
}
