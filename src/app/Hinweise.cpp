#include "app/Hinweise.h"
#include "storage/Abfrage.h"

namespace kivo {

QList<Hinweis> HinweiseLesen(storage::Datenbank& stamm, const QDate& heute)
{
    QList<Hinweis> liste;
    // Dates are compared as dates: the end day counts whole.
    storage::Abfrage a(stamm, QStringLiteral("SELECT Ueberschrift, Hinweistext FROM HinweisMeldungen "
                                             "WHERE VonDatum < ? AND BisDatum >= ? ORDER BY VonDatum"));
    a.bindenAlle({heute.addDays(1), heute});
    while (a.naechste())
        liste << Hinweis{a.text(0), a.text(1)};
    return liste;
}

} // namespace kivo
