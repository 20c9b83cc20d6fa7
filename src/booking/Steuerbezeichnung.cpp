/*
 * Describes a tax key: a non-numeric or zero key yields "ohne Steuer" directly, and any other
 * trimmed key is looked up in the chart at that date.
 */
#include "booking/Steuerbezeichnung.h"
#include "storage/StammSpeicher.h"

namespace kivo {

QString SteuerBezeichnungLesen(storage::Datenbank& stamm, int kontenplan, const QString& steuer, const QDate& datum)
{
    bool zahl = false;
    steuer.trimmed().toInt(&zahl);
    // The test is textual after trimming, so "00" parses as a number but is not "0" and goes to
    // the lookup.
    if (!zahl || steuer.trimmed() == QStringLiteral("0"))
        return QStringLiteral("ohne Steuer");
    return storage::StammSpeicher(stamm).steuerBezeichnung(kontenplan, steuer.trimmed(), datum);
}

} // namespace kivo
