/*
 * Starts the program. It sets up the application with an event loop that catches exceptions and
 * stops when another instance holds the single-instance lock. It then reads the start and system
 * settings into the program status, registers the backup function and sets up a missing data root.
 * After that it runs first-time setup, login and the main window, in that order. Cancelling
 * first-time setup or login ends the program with 0. A data root that cannot be set up ends it
 * with 1.
 */
#include "app/Programmende.h"
#include "backup/ui/TformDatensicherung.h"
#include "app/EinzelInstanz.h"
#include "app/Ersteinrichtung.h"
#include "app/Optionen.h"
#include "app/ui/TformAnmeldung.h"
#include "app/ui/TformErsteinrichtung.h"
#include "app/ui/TformHauptForm.h"
#include "common/ProgrammStatus.h"
#include "common/ui/MessageBoxDialoge.h"
#include "common/ui/Uebersetzungen.h"
#include "storage/DataModule.h"
#include "storage/Datenwurzel.h"
#include "storage/DbFehler.h"
#include "storage/Pfade.h"
#include "storage/StartEinstellungen.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>

namespace {

// A fault no screen handled must not end the program with a crash and a core
// file: the user gets the German message, the engine's text as details.
class Anwendung : public QApplication {
public:
    using QApplication::QApplication;
    // Exceptions thrown from any event handler are caught here. Returning false marks the event as
    // unhandled, and the event loop keeps running.
    bool notify(QObject* empfaenger, QEvent* ereignis) override
    {
        try {
            return QApplication::notify(empfaenger, ereignis);
        } catch (const kivo::storage::DbFehler& f) {
            melden(f.meldung(), f.details());
        } catch (const std::exception& f) {
            melden(QStringLiteral("Unerwarteter Fehler."), QString::fromLocal8Bit(f.what()));
        }
        return false;
    }

private:
    static void melden(const QString& text, const QString& details)
    {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Fehler"), text);
        if (!details.isEmpty())
            box.setDetailedText(details);
        box.exec();
    }
};

} // namespace

int main(int argc, char* argv[])
{
    Anwendung app(argc, argv);
    kivo::DeutscheStandardtexteLaden(app);
    Q_INIT_RESOURCE(icons);
    const QString titel = QStringLiteral("zhk.KIVO-Online...");
    QApplication::setApplicationName(titel);
    QApplication::setApplicationVersion(QStringLiteral(KIVO_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/programm.svg")));

    kivo::EinzelInstanz instanz(QStringLiteral("zhk.KIVO-Online"));
    // When the lock cannot be taken, the program shows the notice and quits with 0.
    if (!instanz.sperren()) {
        QMessageBox::information(nullptr, QStringLiteral("Information"), kivo::EinzelInstanz::kMeldung);
        return 0;
    }

    kivo::ProgrammStatus status;
    status.ProgrammVersion = QStringLiteral(KIVO_VERSION);
    status.ProgrammVerzeichnis = QCoreApplication::applicationDirPath();
    const auto start = kivo::storage::StartEinstellungenLesen(QCoreApplication::applicationDirPath());
    status.KivoVerzeichnis = start.kivoVerzeichnis;
    status.DatenbankPasswort = start.datenbankPasswort;
    status.OPLoeschCode = start.opLoeschCode;
    status.Endpunkte = start.endpunkte;
    status.ServiceGeheimnis = start.serviceGeheimnis;
    // This runs after the data root is known, because the system settings file lies in that root.
    kivo::SystemEinstellungenLesen(status);

    kivo::MessageBoxDialoge dialoge;
    // The backups of program end and user change, with their progress window.
    kivo::AutoSicherungRegistrieren([&dialoge](kivo::ProgrammStatus& s, kivo::storage::TDataModule1& d, const QString& datei) {
        return kivo::SicherungMitFortschritt(s, d, dialoge, datei, true, false, nullptr);
    });
    // A data root that was never set up gets the shipped files first.
    if (!QFileInfo::exists(kivo::storage::StammDateiName(status.KivoVerzeichnis))) {
        try {
            kivo::storage::DatenwurzelEinrichten(status.KivoVerzeichnis, status.DatenbankPasswort);
        } catch (const kivo::storage::DbFehler& f) {
            dialoge.fehler(QStringLiteral("Das Datenverzeichnis %1 konnte nicht eingerichtet werden:\n%2")
                               .arg(status.KivoVerzeichnis, f.meldung()));
            return 1;
        }
    }

    QStringList argumente = QCoreApplication::arguments();
    // Dropping the program path leaves only the user's parameters in argumente; the first of them
    // goes to the login dialog.
    argumente.removeFirst();
    kivo::storage::TDataModule1 dm(status, dialoge);

    if (kivo::ErsteinrichtungNoetig(status.KivoVerzeichnis)) {
        kivo::TformErsteinrichtung ersteinrichtung(status.KivoVerzeichnis, status.DatenbankPasswort,
                                                   status.ProgrammVersion.section(QLatin1Char('.'), 0, 2), dialoge);
        if (!ersteinrichtung.Execute())
            return 0;
    }

    {
        // The login dialog lives in its own scope, so it is destroyed before the main window is
        // built.
        kivo::TformAnmeldung anmeldung(status, dm, dialoge, argumente.value(0));
        if (!anmeldung.Execute())
            return 0;
    }

    kivo::TformHauptForm hauptForm(status, dm, dialoge, argumente);
    // From here on, message boxes are parented to the main window.
    dialoge.setzeEltern(&hauptForm);
    // The window is sized to the screen's available area only when it has a screen.
    if (hauptForm.screen())
        hauptForm.resize(hauptForm.screen()->availableGeometry().size());
    hauptForm.showMaximized();
    hauptForm.FormShow();
    return app.exec();
}
