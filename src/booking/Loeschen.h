#pragma once
#include "booking/Pruefungen.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace kivo {

// A row selected in the booking list.
struct ListenAuswahl {
    int BuchungsID = 0;
    bool Hauptbuchung = true;
};

// Whether an invoice booking has been paid in part or whole: another
// booking has paid it or reduced it by a discount or credit. With mitMeldung
// the user is told that it can no longer be edited or deleted.
bool RechnungBezahlt(storage::TDataModule1& dm, Dialoge& dialoge, int buchungsID, bool mitMeldung);

// The checks before the deletion form: rights, the negative-cash check,
// single main-row selection, closed month, paid invoices. Returns the
// bookings to delete; empty when refused (the user has been told why).
QList<int> LoeschListeErmitteln(const PruefKontext& k, const QList<ListenAuswahl>& auswahl);

// What the deletion form shows for one booking.
struct LoeschAnzeige {
    bool gefunden = false;
    QDate Belegdatum;
    kivo::Betrag Betrag;
    QString Buchungstext;
    bool Begruendungspflicht = false;   // customer invoices need a justification
};
LoeschAnzeige LoeschAnzeigeLesen(const PruefKontext& k, int buchungsID);

// Deletes the bookings: each is archived with the justification and the
// deletion time (recurring templates are not archived), its open items are
// removed and logged. One transaction per booking, so a booking is either
// archived and gone or untouched. Returns the number deleted.
int ErfassungenLoeschen(const PruefKontext& k, const QList<int>& loeschListe, const QString& begruendung,
                        const QDateTime& zeitpunkt = QDateTime::currentDateTime());

} // namespace kivo
