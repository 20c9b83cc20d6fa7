/*
 * Produces the information box text, the change history and the remark deletion for one booking.
 * The text and the history read rows through ErfassungenSpeicher. The deletion checks the
 * read-only flag, then the journal chain, then saves a history copy, clears the remark and appends
 * the new state to the chain, all inside one transaction.
 */
#include "booking/Erfassungsinfo.h"
#include "booking/Journalkette.h"
#include "booking/ErfassungenSpeicher.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"

#include <QMap>

namespace kivo {

using storage::Abfrage;
using storage::Datenbank;

namespace {

// A mark of 0 reads "manuell"; any other value reads "Import".
QString artText(qint64 kennzeichen) { return kennzeichen == 0 ? QStringLiteral("manuell") : QStringLiteral("Import"); }

} // namespace

QString ErfassungsInfoText(storage::TDataModule1& dm, const QString& tabelle, int buchungsID)
{
    const QList<ErfassungsZeile> zeilen = ErfassungenSpeicher(dm.Daten()).zeilen(tabelle, buchungsID);
    if (zeilen.isEmpty())
        return {};
    // The first row alone supplies time, user and kind for the whole booking.
    const ErfassungsZeile& h = zeilen.first();
    return QStringLiteral("Erfassungsinfo:\n\nerfasst am %1\nerfasst von User \"%2\"\nArt der Erfassung: %3")
        .arg(h.ErstelltAm.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")), h.ErstelltVon, artText(h.Erfassungskennzeichen));
}

// QMap keeps its keys ascending, so values() orders the history copies by change count, for
// example 1, 2, 3. The current booked rows are appended after them.
QList<VerlaufStand> ErfassungsVerlaufLesen(storage::TDataModule1& dm, int buchungsID)
{
    // History copies carry the change count of their time; the current rows come last.
    QMap<int, QList<ErfassungsZeile>> staende;
    for (const auto& z : ErfassungszeilenLesen(dm, ErfassungenSpeicher::kVerlauf, buchungsID))
        staende[z.AnzahlAenderungen] << z;
    QList<QList<ErfassungsZeile>> liste = staende.values();
    const QList<ErfassungsZeile> aktuell = ErfassungszeilenLesen(dm, ErfassungenSpeicher::kGebucht, buchungsID);
    if (!aktuell.isEmpty())
        liste << aktuell;

    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    QList<VerlaufStand> ergebnis;
    for (int i = 0; i < liste.size(); ++i) {
        // Each group holds at least one row, because a group only exists once a row has been added
        // to it.
        const ErfassungsZeile& h = liste[i].first();
        VerlaufStand stand;
        // The earliest state is shown as the original entry with its creation data. Every later
        // state shows the last change and who made it.
        if (i == 0) {
            stand.Aenderungszeile = QStringLiteral("%1 %2 durch %3: Ursprungserfassung - Erfassungsart: %4")
                                        .arg(h.ErstelltAm.toString(format), h.ErstelltAm.toString(format), h.ErstelltVon,
                                             artText(h.Erfassungskennzeichen));
        } else {
            stand.Aenderungszeile = QStringLiteral("%1 %2 durch %3").arg(h.LetzteAenderung.toString(format), h.LetzteAenderung.toString(format),
                                                                        h.AenderungVon);
            if (!h.AenderungSteuerRelevant)
                stand.Aenderungszeile += QStringLiteral(" (keine Änderung steuerrelevanter Felder)");
        }
        stand.Zeilen = liste[i];
        ergebnis << stand;
    }
    return ergebnis;
}

// Returns false without confirming the transaction when the user is read-only or the chain check
// fails. It returns true once the remark is cleared.
bool BemerkungLoeschen(const PruefKontext& k, int buchungsID)
{
    if (k.status.NurLesen) {
        k.dialoge.fehler(QStringLiteral("Sie haben hierfür keine Berechtigung!"));
        return false;
    }
    Datenbank& daten = k.dm.Daten();
    const QString tabelle = AnsichtTabelle(k.ansicht);
    ErfassungenSpeicher speicher(daten);
    // The chain check, the history copy, the clearing and the chain entry all run inside this
    // transaction.
    storage::Transaktion transaktion(daten);
    // A booked entry that no longer matches its latest chain entry is refused, so that a state
    // changed outside the program is not taken into the chain.
    if (tabelle == ErfassungenSpeicher::kGebucht && !KettenstandBestaetigt(daten, buchungsID)) {
        k.dialoge.fehler(kKetteAbweichend);
        return false;
    }
    // A history copy is written only for booked entries that actually carry a remark.
    if (tabelle == ErfassungenSpeicher::kGebucht && speicher.hatBemerkung(buchungsID))
        speicher.standImVerlaufSichern(buchungsID, k.status.Kuerzel, QDateTime::currentDateTime());
    speicher.bemerkungLeeren(tabelle, buchungsID);
    // KetteNachtragen appends an entry only when the booking is chained and now differs from its
    // latest entry.
    if (tabelle == ErfassungenSpeicher::kGebucht)
        KetteNachtragen(daten, buchungsID, QDateTime::currentDateTime(), k.status.BenutzerName);
    transaktion.bestaetigen();
    return true;
}

} // namespace kivo
