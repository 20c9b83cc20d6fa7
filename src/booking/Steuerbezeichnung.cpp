#include "booking/Steuerbezeichnung.h"
#include "storage/Abfrage.h"

namespace kivo {

QString SteuerBezeichnungLesen(storage::Datenbank& stamm, int kontenplan, const QString& steuer, const QDate& datum)
{
    bool zahl = false;
    steuer.trimmed().toInt(&zahl);
    if (!zahl || steuer.trimmed() == QStringLiteral("0"))
        return QStringLiteral("ohne Steuer");
    return stamm.einzelwert(QStringLiteral("SELECT Bezeichnung FROM Steuerschluessel WHERE Kontenplan=? AND Steuer=? "
                                           "AND GueltigVon <= ? AND GueltigBis >= ?"),
                            {kontenplan, steuer.trimmed(), datum, datum}).toString();
}

} // namespace kivo
