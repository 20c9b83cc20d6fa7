#pragma once
#include "booking/ErfassungenSpeicher.h"
#include "storage/Spaltentabelle.h"

namespace kivo::erfassungen_detail {

// The booking table name, checked: only the booking tables pass, as a
// quoted identifier.
QString Tabelle(const QString& name);

// The columns of a booking table, once: the shared ones, then the ones the
// table has of its own. The row number comes first.
const QList<storage::Spalte<ErfassungsZeile>>& Spalten(const QString& tabelle);

// "e.A, e.B, ..., b.Bezeichnung, b.Bereichsart": a row with its area.
QString ListenAuswahl(const QString& tabelle, const QString& bereichSpalten = QStringLiteral("b.Bezeichnung, b.Bereichsart"));
ErfassungsZeile ListenzeileLesen(const QString& tabelle, const storage::Abfrage& a);

} // namespace kivo::erfassungen_detail
