/*
 * Finds the months bookings may be moved to and moves selected entries there by rewriting each
 * row's Belegdatum. ErfassungenVerschieben checks the user's rights, the working month and the
 * selection, then asks the user before it opens a transaction. For the booked table it checks
 * closed months again inside the transaction, saves each booking to its history and then appends
 * it to the journal chain after the dates change. Each row keeps its day where the target month
 * has that day.
 */
#include "booking/Verschieben.h"
#include "booking/Journalkette.h"
#include "booking/BereicheSpeicher.h"
#include "booking/ErfassungenSpeicher.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "storage/DataModule.h"

namespace kivo {

using storage::Datenbank;

// An invalid start gives an empty list. The loop starts on the first of the month so the month
// steps never clip the day, and it includes the month of heute. Closed months are skipped.
QList<Monat> OffeneZielMonate(storage::TDataModule1& dm, const QDate& erfassungsBeginn, const QDate& heute)
{
    QList<Monat> monate;
    if (!erfassungsBeginn.isValid())
        return monate;
    for (QDate d(erfassungsBeginn.year(), erfassungsBeginn.month(), 1); d <= heute; d = d.addMonths(1))
        if (!MonatAbgeschlossen(dm, d.month(), d.year()))
            monate << Monat{d.month(), d.year()};
    return monate;
}

QDate DatumImMonat(const QDate& datum, const Monat& ziel)
{
    const QDate erster(ziel.jahr, ziel.monat, 1);
    // The day is clamped to the month's length: 31.03. moved to April gives 30.04.
    return QDate(ziel.jahr, ziel.monat, qMin(datum.day(), erster.daysInMonth()));
}

bool ErfassungenVerschieben(const PruefKontext& k, const QList<int>& buchungsIDs, const Monat& ziel)
{
    // Each check stops with a message before anything is written. The checks run in this order:
    // rights, closed working month, empty selection, then the user's answer.
    if (k.status.NurLesen) {
        k.dialoge.fehler(QStringLiteral("Sie haben hierfür keine Berechtigung!"));
        return false;
    }
    if (MonatAbgeschlossen(k.dm, k.status.ArbeitsMonat, k.status.ArbeitsJahr)) {
        k.dialoge.fehler(QStringLiteral("Der aktuelle Erfassungsmonat ist bereits abgeschlossen!"));
        return false;
    }
    if (buchungsIDs.isEmpty()) {
        k.dialoge.information(QStringLiteral("Wählen Sie bitte die zu verschiebene Erfassung aus!"));
        return false;
    }
    if (k.dialoge.frageJaNein(QStringLiteral("Sind Sie sicher, dass Sie die markierten Erfassungen in den Monat %1/%2 verschieben möchten?")
                                  .arg(ziel.monat).arg(ziel.jahr),
                              MeldungsArt::Warnung) != Antwort::Ja)
        return false;

    Datenbank& daten = k.dm.Daten();
    const QString tabelle = AnsichtTabelle(k.ansicht);
    const QDateTime jetzt = QDateTime::currentDateTime();
    ErfassungenSpeicher speicher(daten);
    storage::Transaktion transaktion(daten);
    // Inside the transaction, where no closing can come between: neither the
    // rows' months nor the target month may be closed by now.
    if (tabelle == ErfassungenSpeicher::kGebucht) {
        // The target month's first day is checked together with every row's date. A result equal
        // to that first day is reported as the target being closed; any other date means a source
        // month is closed.
        QList<QDate> tage{QDate(ziel.jahr, ziel.monat, 1)};
        for (const int id : buchungsIDs)
            for (const ErfassungsZeile& z : speicher.zeilen(tabelle, id))
                tage << z.Belegdatum;
        const QDate gesperrt = BereicheSpeicher(daten).abgeschlossenerMonat(tage);
        if (gesperrt.isValid()) {
            const bool zielGesperrt = gesperrt == QDate(ziel.jahr, ziel.monat, 1);
            k.dialoge.fehler(QStringLiteral("Der Monat %1/%2 ist bereits abgeschlossen!\n").arg(gesperrt.month()).arg(gesperrt.year())
                             + (zielGesperrt ? QStringLiteral("Sie können daher keine Erfassungen in diesen Monat verschieben.")
                                             : QStringLiteral("Sie können daher keine Erfassungen aus diesem Monat verschieben.")));
            // The method returns without confirming the transaction, so nothing has been written.
            return false;
        }
    }
    for (const int id : buchungsIDs) {
        const QList<ErfassungsZeile> zeilen = speicher.zeilen(tabelle, id);
        // IDs that have no rows are skipped without a message.
        if (zeilen.isEmpty())
            continue;
        if (tabelle == ErfassungenSpeicher::kGebucht)
            speicher.standImVerlaufSichern(id, k.status.Kuerzel, jetzt);
        for (const auto& z : zeilen)
            speicher.belegdatumSetzen(tabelle, z.ID, DatumImMonat(z.Belegdatum, ziel));
        if (tabelle == ErfassungenSpeicher::kGebucht)
            KetteNachtragen(daten, id, jetzt, k.status.BenutzerName);
    }
    transaktion.bestaetigen();
    return true;
}

} // namespace kivo
