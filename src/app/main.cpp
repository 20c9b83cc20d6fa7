#include "app/ui/TformHauptForm.h"
#include "common/ProgrammStatus.h"
#include "common/ui/MessageBoxDialoge.h"
#include "storage/Datenwurzel.h"
#include "storage/DbFehler.h"
#include "storage/Pfade.h"
#include "storage/StartEinstellungen.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KIVO-Online"));
    QApplication::setApplicationVersion(QStringLiteral(KIVO_VERSION));

    kivo::ProgrammStatus status;
    status.ProgrammVersion = QStringLiteral(KIVO_VERSION);
    const auto start = kivo::storage::StartEinstellungenLesen(QCoreApplication::applicationDirPath());
    status.KivoVerzeichnis = start.kivoVerzeichnis;
    status.DatenbankPasswort = start.datenbankPasswort;

    kivo::MessageBoxDialoge dialoge;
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

    kivo::TformHauptForm hauptForm(status);
    hauptForm.show();
    return app.exec();
}
