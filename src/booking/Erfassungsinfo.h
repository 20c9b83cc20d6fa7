#pragma once
#include "booking/Erfassungsliste.h"
#include "booking/Pruefungen.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace kivo {

// Creation info of a booking for the information box; empty when it does not exist.
QString ErfassungsInfoText(storage::TDataModule1& dm, const QString& tabelle, int buchungsID);

// One state of a booking: its rows and the line saying who made it when.
struct VerlaufStand {
    QString Aenderungszeile;
    QList<ErfassungsZeile> Zeilen;
};

// The states of a booking, earliest first, ending with the current one.
QList<VerlaufStand> ErfassungsVerlaufLesen(storage::TDataModule1& dm, int buchungsID);

inline const QString kVerlaufHinweis = QStringLiteral(
    "Steuerrechtlich relevante Daten sind: Belegdatum, Konto, GKonto, Einnahme, Ausgabe, Erfassungstext, Belegnummer, Steuer, "
    "Rechnungsnummer, Bemerkung!");

// Clears the remark on all rows of a booking; a booked entry keeps the
// remark in its history. False when refused.
bool BemerkungLoeschen(const PruefKontext& k, int buchungsID);

} // namespace kivo
