#pragma once
#include "common/Betrag.h"
#include <QDateTime>
#include <QList>
#include <QString>

namespace kivo {

namespace storage { class TDataModule1; }

// One payment run's collector with the total of its lines.
struct SammlerZeile {
    int ID = 0;
    QDateTime ErstelltAm;
    QString BereichsBezeichnung;
    QString ErstellerKontonummer;
    QString ErstellerIBAN;
    Betrag SummevonZahlBetrag;
    QString AusgefuehrtVon;
    int BuchungID = 0;
    int ZahlArt = -1;   // 0 direct debits (sum below 0), -1 payments
};

// The collectors, newest first; with nurUnverbucht only those waiting for their booking.
QList<SammlerZeile> SammlerLesen(storage::TDataModule1& dm, bool nurUnverbucht);
// Takes a collector out of the booking choice.
void SammlerEntfernen(storage::TDataModule1& dm, int id);
// Why a collector cannot be booked against the given amount; empty when it can.
QString SammlerWahlPruefen(const SammlerZeile* sammler, bool mitBetrag, Betrag betrag);

} // namespace kivo
