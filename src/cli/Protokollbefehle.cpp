// kivo-cli versandprotokoll: the rows of the transfer log, as its viewer shows them.
#include "cli/Ausgabe.h"
#include "cli/Befehle.h"
#include "cli/Sitzung.h"
#include "transfer/Versandprotokoll.h"

namespace kivo::cli {

int BefehlVersandprotokoll(const Argumente& a)
{
    Sitzung s;
    if (!s.anmelden(a))
        return 1;
    aus() << QStringLiteral("Versandart;Datum;Username;Empfänger;Status;Datei") << Qt::endl;
    for (const VersandEintrag& e : VersandLogLaden(s.status, *s.dm))
        aus() << QStringList{e.Versandart, e.Datum.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")), e.Username, e.EMailAdresse, e.Status,
                             e.Dateiname}
                     .join(QLatin1Char(';'))
              << Qt::endl;
    return 0;
}

} // namespace kivo::cli
