/*
 * Checks the fiscal year's journal chain up to the end of its last closed month among the closings
 * that fall inside the year. If there is none, geschlossenBis stays an invalid date.
 */
#include "transfer/Kettenstand.h"

#include "booking/BereicheSpeicher.h"
#include "common/ProgrammStatus.h"
#include "storage/DataModule.h"
#include "transfer/Monatsabschluss.h"

namespace kivo {

KettenBefund KettenstandPruefen(const ProgrammStatus& status, storage::TDataModule1& dm, int jahr)
{
    const QDate von = GeschaeftsjahrAb(jahr, status.Firma.Wirtschaftsbeginn);
    const QDate bis = von.addYears(1).addDays(-1);
    QDate geschlossenBis;
    for (const AbschlussZeile& a : BereicheSpeicher(dm.Daten()).abschluesse()) {
        // Gives the month's last day; for example, 2024 and 2 give 29.02.2024.
        const QDate ende = QDate(a.Jahr, a.Monat, 1).addMonths(1).addDays(-1);
        if (ende >= von && ende <= bis && (!geschlossenBis.isValid() || ende > geschlossenBis))
            geschlossenBis = ende;
    }
    return KettePruefen(dm.Daten(), jahr, von, geschlossenBis);
}

} // namespace kivo
