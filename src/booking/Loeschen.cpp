/*
 * Deletes bookings chosen in a list view. LoeschListeErmitteln runs the checks before asking the
 * user, and returns either the single deletable booking or an empty list. LoeschAnzeigeLesen
 * supplies what the confirmation shows. ErfassungenLoeschen deletes each booking in its own
 * transaction. It first repeats the closed-month and chain checks inside that transaction, then
 * archives a copy, removes the booking's open items and extends the chain. The change log is
 * written only after the commit.
 */
#include "booking/Loeschen.h"
#include "booking/Journalkette.h"
#include "booking/OffenePostenSpeicher.h"
#include "booking/Aenderungsprotokoll.h"
#include "booking/BereicheSpeicher.h"
#include "booking/Speichern.h"
#include "booking/ErfassungenSpeicher.h"
#include "common/Dialoge.h"
#include "common/Kontenarten.h"
#include "common/ProgrammStatus.h"
#include "storage/DataModule.h"

namespace kivo {

using storage::Datenbank;

namespace {

const QString kKeineBerechtigung = QStringLiteral("Sie haben hierfür keine Berechtigung!");


// The main row of a booking as the checks need it.
bool hauptzeileLesen(Datenbank& db, const QString& tabelle, int buchungsID, tBuchungsListenEintrag& z)
{
    // The first row is taken as the main row; false when the booking has no rows in that table.
    const QList<ErfassungsZeile> zeilen = ErfassungenSpeicher(db).zeilen(tabelle, buchungsID);
    if (zeilen.isEmpty())
        return false;
    const ErfassungsZeile& h = zeilen.first();
    z.BuchungsbereichID = h.BuchungsBereich;
    z.BelegDatum = h.Belegdatum;
    z.Konto = h.Konto;
    z.GKonto = h.GKonto;
    z.Betrag = h.Betrag;
    z.Buchungsseite = h.Buchungsseite;
    z.Buchungstext = h.Buchungstext;
    return true;
}

} // namespace

bool RechnungBezahlt(storage::TDataModule1& dm, Dialoge& dialoge, int buchungsID, bool mitMeldung)
{
    // Only booked rows are considered, and only invoices with a number whose counter account is a
    // supplier, cost-supplier or customer account.
    const QList<ErfassungsZeile> zeilen = ErfassungenSpeicher(dm.Daten()).zeilen(ErfassungenSpeicher::kGebucht, buchungsID);
    if (zeilen.isEmpty())
        return false;
    const QString nummer = zeilen.first().Rechnungsnummer;
    const int gkonto = zeilen.first().GKonto;
    if (nummer.isEmpty() || !((IstLieferantenkonto(gkonto) || IstKostenLieferantenkonto(gkonto)) || IstKundenkonto(gkonto)))
        return false;
    // Deleted items count too: a payment once booked against the invoice stays a payment.
    bool bezahlt = false;
    for (const tOPZeile& op : OffenePostenSpeicher(dm.Daten()).zuRechnung(gkonto, nummer)) {
        // The booking's own open item never counts as a payment of itself.
        if (op.BuchungsID == buchungsID)
            continue;
        // A payment amount counts for any invoice, as does a negative invoice amount on
        // supplier-side accounts or a positive one on customer accounts. The first hit ends the
        // search.
        bezahlt = !op.ZahlBetrag.istNull() || ((IstLieferantenkonto(gkonto) || IstKostenLieferantenkonto(gkonto)) && op.RechBetrag.istNegativ())
            || (IstKundenkonto(gkonto) && op.RechBetrag.istPositiv());
        if (bezahlt)
            break;
    }
    if (bezahlt && mitMeldung)
        dialoge.fehler(QStringLiteral("Diese Rechnung kann nicht mehr bearbeitet oder gelöscht werden, da sie schon teilweise oder ganz bezahlt wurde!"));
    return bezahlt;
}

QList<int> LoeschListeErmitteln(const PruefKontext& k, const QList<ListenAuswahl>& auswahl)
{
    // Read-only users are stopped with a message before anything is read.
    if (k.status.NurLesen) {
        k.dialoge.fehler(kKeineBerechtigung);
        return {};
    }
    if (auswahl.isEmpty())
        return {};
    const bool erfassungen = k.ansicht == Ansicht::Erfassungen;
    const QString tabelle = AnsichtTabelle(k.ansicht);
    tBuchung buchung;
    tBuchungsListenEintrag haupt;
    if (!hauptzeileLesen(k.dm.Daten(), tabelle, auswahl.first().BuchungsID, haupt)) {
        k.dialoge.fehler(QStringLiteral("Die Erfassung konnte nicht gefunden werden!"));
        return {};
    }
    buchung.BuchungsListe << haupt;
    // The cash check runs for the first selected booking even when several are selected.
    if (erfassungen && StoppenWegenKassenMinusPruefung(k, buchung, -1, auswahl.first().BuchungsID))
        return {};
    // More than one selected booking, or one that is not a main booking, gives an empty list
    // without a message.
    if (auswahl.size() != 1 || !auswahl.first().Hauptbuchung)
        return {};
    if (erfassungen && MonatAbgeschlossen(k.dm, haupt.BelegDatum.month(), haupt.BelegDatum.year())) {
        k.dialoge.fehler(QStringLiteral("Der Monat %1/%2 ist bereits abgeschlossen!\nSie können daher keine Erfassungen in diesem Monat löschen.")
                             .arg(haupt.BelegDatum.month()).arg(haupt.BelegDatum.year()));
        return {};
    }
    const int art = BereichsartLesen(k.dm, haupt.BuchungsbereichID);
    // Money areas and every view other than Erfassungen skip the paid-invoice check.
    if (IstGeldbereich(art) || !erfassungen)
        return {auswahl.first().BuchungsID};
    // A paid invoice stays; the user learns why nothing happens.
    if (RechnungBezahlt(k.dm, k.dialoge, auswahl.first().BuchungsID, true))
        return {};
    return {auswahl.first().BuchungsID};
}

LoeschAnzeige LoeschAnzeigeLesen(const PruefKontext& k, int buchungsID)
{
    LoeschAnzeige anzeige;
    tBuchungsListenEintrag z;
    // When the booking is missing, the default anzeige is returned with gefunden unset.
    if (!hauptzeileLesen(k.dm.Daten(), AnsichtTabelle(k.ansicht), buchungsID, z))
        return anzeige;
    anzeige.gefunden = true;
    anzeige.Belegdatum = z.BelegDatum;
    anzeige.Betrag = z.Betrag;
    anzeige.Buchungstext = z.Buchungstext;
    anzeige.Begruendungspflicht = BereichsartLesen(k.dm, z.BuchungsbereichID) == 4;
    return anzeige;
}

int ErfassungenLoeschen(const PruefKontext& k, const QList<int>& loeschListe, const QString& begruendung, const QDateTime& zeitpunkt)
{
    Datenbank& daten = k.dm.Daten();
    const QString tabelle = AnsichtTabelle(k.ansicht);
    // Templates and their due occurrences are no bookings yet: nothing to archive.
    const bool archivieren = k.ansicht != Ansicht::DauerVorlagen && k.ansicht != Ansicht::DauerPool;
    // Only booked rows own open items; the pools and templates number their
    // bookings separately, so their numbers may match a booked one.
    const bool offenePosten = tabelle == ErfassungenSpeicher::kGebucht;
    int geloescht = 0;
    ErfassungenSpeicher speicher(daten);
    for (const int id : loeschListe) {
        // The description is read before deletion, because the rows are gone by the time the log
        // is written.
        const QString beschreibung = offenePosten ? ErfassungBeschreiben(k.dm, id) : QString();
        int anzahlOP = 0;
        {
            storage::Transaktion transaktion(daten);
            // Another workstation may have deleted it meanwhile.
            if (!speicher.vorhanden(tabelle, id))
                continue;
            // The month check that counts: a closing may have committed since the list asked.
            if (offenePosten) {
                QList<QDate> tage;
                for (const ErfassungsZeile& z : speicher.zeilen(tabelle, id))
                    tage << z.Belegdatum;
                const QDate gesperrt = BereicheSpeicher(daten).abgeschlossenerMonat(tage);
                if (gesperrt.isValid()) {
                    k.dialoge.fehler(QStringLiteral("Der Monat %1/%2 ist bereits abgeschlossen!\nSie können daher keine Erfassungen in diesem Monat löschen.")
                                         .arg(gesperrt.month()).arg(gesperrt.year()));
                    continue;
                }
            }
            if (offenePosten && !KettenstandBestaetigt(daten, id)) {
                k.dialoge.fehler(kKetteAbweichend);
                continue;
            }
            if (archivieren)
                // The deleted copy names who deleted it, as a change names who changed.
                speicher.kopieren(tabelle, ErfassungenSpeicher::kGeloescht, id,
                                  {{QStringLiteral("Bemerkung"), begruendung}, {QStringLiteral("Loeschdatum"), zeitpunkt},
                                   {QStringLiteral("AenderungVon"), k.status.Kuerzel.isEmpty() ? k.status.BenutzerName : k.status.Kuerzel}});
            speicher.loeschen(tabelle, id);
            if (offenePosten) {
                OffenePostenSpeicher op(daten);
                // The number of removed open items goes into the log entry written after the
                // commit.
                anzahlOP = op.loeschenZuBuchung(id);
                KetteNachtragen(daten, id, zeitpunkt, k.status.BenutzerName);
            }
            transaktion.bestaetigen();
        }
        // Logged after the commit so the log never names a deletion that was rolled back.
        if (offenePosten)
            AenderungProtokollieren(k.status, anzahlOP, QStringLiteral("Löschen von OP-Einträgen durch Löschen von Erfassung: ") + beschreibung);
        ++geloescht;
    }
    // Only bookings whose transaction was committed are counted.
    return geloescht;
}

} // namespace kivo
