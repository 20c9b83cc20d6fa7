/*
 * Converts a view and a month into a date range and lets ErfassungenSpeicher fetch or stream the
 * matching rows. It also derives signed amounts from a row's side and builds the receipt-number
 * cell for import-pool lines. Each call creates a short-lived ErfassungenSpeicher over the data
 * module's database, so no state is kept between calls.
 */
#include "booking/Erfassungsliste.h"
#include "storage/DataModule.h"

namespace kivo {

// The side is compared case-insensitively, so both "e" and "E" count. Any other side yields a
// default Betrag.
Betrag ErfassungsZeile::Einnahme() const { return Buchungsseite.toUpper() == QStringLiteral("E") ? Betrag : kivo::Betrag(); }
Betrag ErfassungsZeile::Ausgabe() const { return Buchungsseite.toUpper() == QStringLiteral("A") ? Betrag : kivo::Betrag(); }

Betrag ErfassungsZeile::Rechnung(int bereichsart) const
{
    // Income is negated. In area kind 4 the sign flips again. For example, 100 on side "E" gives
    // -100, or 100 in kind 4. Side "A" with 50 gives 50, or -50 in kind 4.
    const kivo::Betrag wert = Buchungsseite.toUpper() == QStringLiteral("E") ? -Betrag : Betrag;
    return bereichsart == 4 ? -wert : wert;
}

QList<ErfassungsZeile> ErfassungszeilenLesen(storage::TDataModule1& dm, const QString& tabelle, int buchungsID)
{
    return ErfassungenSpeicher(dm.Daten()).listenzeilen(tabelle, buchungsID);
}

QList<ErfassungsZeile> ErfassungenEintragenBereich(storage::TDataModule1& dm, Ansicht ansicht, int bereichID, int sortierung, int jahr,
                                                   int monat, const ListenSicht& sicht)
{
    // The range runs from the first to the last day of the month. February 2024 gives 01.02. to
    // 29.02., because daysInMonth returns 29.
    const QDate erster(jahr, monat, 1);
    return ErfassungenSpeicher(dm.Daten()).bereichsliste(AnsichtTabelle(ansicht), bereichID, sortierung, erster,
                                                         QDate(jahr, monat, erster.daysInMonth()), sicht);
}

void ErfassungenBereichDurchgehen(storage::TDataModule1& dm, Ansicht ansicht, int bereichID, int sortierung, int jahr, int monat,
                                  const ListenSicht& sicht, const std::function<void(const ErfassungsZeile&)>& besuchen)
{
    // The same month range as the list, but rows are handed to the callback one at a time instead
    // of being collected.
    const QDate erster(jahr, monat, 1);
    ErfassungenSpeicher(dm.Daten()).bereichslisteDurchgehen(AnsichtTabelle(ansicht), bereichID, sortierung, erster,
                                                            QDate(jahr, monat, erster.daysInMonth()), sicht, besuchen);
}

QList<ErfassungsZeile> ErfassungenEinerBuchung(storage::TDataModule1& dm, Ansicht ansicht, int bereichID, int jahr, int monat,
                                               const ListenSicht& sicht, int buchungsID)
{
    const QDate erster(jahr, monat, 1);
    return ErfassungenSpeicher(dm.Daten()).bereichslisteBuchung(AnsichtTabelle(ansicht), bereichID, erster,
                                                                QDate(jahr, monat, erster.daysInMonth()), sicht, buchungsID);
}

QList<ErfassungsZeile> ErfassungenZumKlaeren(storage::TDataModule1& dm, const QDate& von, const QDate& bis, const ListenSicht& sicht)
{
    return ErfassungenSpeicher(dm.Daten()).klaerliste(von, bis, sicht);
}

int ImportPoolAnzahl(storage::TDataModule1& dm, int bereichID)
{
    return ErfassungenSpeicher(dm.Daten()).importAnzahl(bereichID);
}

// Only the DauerPool view is limited to the month. Other views pass invalid dates.
QList<ErfassungsZeile> ErfassungenEintragenWiederkehrend(storage::TDataModule1& dm, Ansicht ansicht, int jahr, int monat, const ListenSicht& sicht)
{
    QDate von, bis;
    if (ansicht == Ansicht::DauerPool) {
        von = QDate(jahr, monat, 1);
        bis = QDate(jahr, monat, von.daysInMonth());
    }
    return ErfassungenSpeicher(dm.Daten()).wiederkehrendListe(AnsichtTabelle(ansicht), von, bis, sicht);
}

QList<ErfassungsZeile> ErfassungenEintragenSuche(storage::TDataModule1& dm, const ErfassungsSuche& s, const ListenSicht& sicht)
{
    return ErfassungenSpeicher(dm.Daten()).suche(s, sicht);
}

// A receipt number that is already present wins. For numbering kind 2 with the increase flag set,
// mask "RE-" shows "RE-< +1 >". Without the flag it shows "RE-< schleppend >".
QString ImportBelegnummerAnzeige(const ErfassungsZeile& z, int belegNrVergabe, const QString& maske)
{
    if (!z.Belegnummer.isEmpty())
        return z.Belegnummer;
    const QString auto_ = QStringLiteral("< auto >");
    switch (belegNrVergabe) {
    case 1: return z.BelegnummerNichtVergeben ? maske : maske + auto_;
    case 2:
        if (z.BelegnummerNichtVergeben)
            return maske;
        return maske + (z.BelegnummerErhoehen ? QStringLiteral("< +1 >") : QStringLiteral("< schleppend >"));
    // Every other numbering kind looks at BelegnummerVergeben, not at BelegnummerNichtVergeben.
    default: return z.BelegnummerVergeben ? maske + auto_ : maske;
    }
}

} // namespace kivo
