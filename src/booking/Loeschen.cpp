#include "booking/Loeschen.h"
#include "booking/OffenePostenSpeicher.h"
#include "booking/Aenderungsprotokoll.h"
#include "booking/Speichern.h"
#include "booking/Zeilenkopie.h"
#include "common/Dialoge.h"
#include "common/Kontenarten.h"
#include "common/ProgrammStatus.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"

namespace kivo {

using storage::Abfrage;
using storage::Datenbank;

namespace {

const QString kKeineBerechtigung = QStringLiteral("Sie haben hierfür keine Berechtigung!");


// The main row of a booking as the checks need it.
bool hauptzeileLesen(Datenbank& db, const QString& tabelle, int buchungsID, tBuchungsListenEintrag& z)
{
    Abfrage a(db, QStringLiteral("SELECT BuchungsBereich, Belegdatum, Konto, GKonto, Betrag, Buchungsseite, Buchungstext "
                                 "FROM %1 WHERE BuchungsID=? ORDER BY CASE WHEN Hauptbuchung<>0 THEN 0 ELSE 1 END, ID")
                      .arg(Datenbank::Bezeichner(tabelle)));
    a.binden(1, buchungsID);
    if (!a.naechste())
        return false;
    z.BuchungsbereichID = int(a.ganzzahl(0));
    z.BelegDatum = a.datum(1);
    z.Konto = int(a.ganzzahl(2));
    z.GKonto = int(a.ganzzahl(3));
    z.Betrag = a.betrag(4);
    z.Buchungsseite = a.text(5);
    z.Buchungstext = a.text(6);
    return true;
}

} // namespace

bool RechnungBezahlt(storage::TDataModule1& dm, Dialoge& dialoge, int buchungsID, bool mitMeldung)
{
    Abfrage a(dm.Daten(), QStringLiteral("SELECT Rechnungsnummer, GKonto FROM Erfassungen WHERE BuchungsID=? ORDER BY ID"));
    a.binden(1, buchungsID);
    if (!a.naechste())
        return false;
    const QString nummer = a.text(0);
    const int gkonto = int(a.ganzzahl(1));
    if (nummer.isEmpty() || !((IstLieferantenkonto(gkonto) || IstKostenLieferantenkonto(gkonto)) || IstKundenkonto(gkonto)))
        return false;
    // Deleted items count too: a payment once booked against the invoice stays a payment.
    bool bezahlt = false;
    for (const tOPZeile& op : OffenePostenSpeicher(dm.Daten()).zuRechnung(gkonto, nummer)) {
        if (op.BuchungsID == buchungsID)
            continue;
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
    if (erfassungen && StoppenWegenKassenMinusPruefung(k, buchung, -1, auswahl.first().BuchungsID))
        return {};
    if (auswahl.size() != 1 || !auswahl.first().Hauptbuchung)
        return {};
    if (erfassungen && MonatAbgeschlossen(k.dm, haupt.BelegDatum.month(), haupt.BelegDatum.year())) {
        k.dialoge.fehler(QStringLiteral("Der Monat %1/%2 ist bereits abgeschlossen!\nSie können daher keine Erfassungen in diesem Monat löschen.")
                             .arg(haupt.BelegDatum.month()).arg(haupt.BelegDatum.year()));
        return {};
    }
    const int art = BereichsartLesen(k.dm, haupt.BuchungsbereichID);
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
    const bool offenePosten = tabelle == QStringLiteral("Erfassungen");
    int geloescht = 0;
    for (const int id : loeschListe) {
        if (daten.einzelwert(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BuchungsID=?").arg(Datenbank::Bezeichner(tabelle)), {id}).toLongLong() == 0)
            continue;
        const QString beschreibung = offenePosten ? ErfassungBeschreiben(k.dm, id) : QString();
        int anzahlOP = 0;
        {
            storage::Transaktion transaktion(daten);
            if (archivieren)
                ZeilenKopieren(daten, tabelle, QStringLiteral("Erfassungen_geloescht"), id,
                               {{QStringLiteral("Bemerkung"), begruendung}, {QStringLiteral("Loeschdatum"), zeitpunkt}});
            daten.ausfuehren(QStringLiteral("DELETE FROM %1 WHERE BuchungsID=?").arg(Datenbank::Bezeichner(tabelle)), {id});
            if (offenePosten) {
                OffenePostenSpeicher op(daten);
                anzahlOP = op.anzahlZuBuchung(id);
                op.loeschenZuBuchung(id);
            }
            transaktion.bestaetigen();
        }
        // Logged after the commit so the log never names a deletion that was rolled back.
        if (offenePosten)
            AenderungProtokollieren(k.status, anzahlOP, QStringLiteral("Löschen von OP-Einträgen durch Löschen von Erfassung: ") + beschreibung);
        ++geloescht;
    }
    return geloescht;
}

} // namespace kivo
