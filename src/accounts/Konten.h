#pragma once
#include "booking/KontenSpeicher.h"

#include <QDate>
#include <QString>

namespace kivo {
namespace storage { class Datenbank; }

// General-ledger account by number text; an area that is empty reads "kb".
bool SachkontoLesen(storage::Datenbank& archiv, const QString& kontoText, tSachkonto& konto);
// Personal account visible to the company (shared rows first).
bool PersonenkontoLesen(storage::Datenbank& archiv, const QString& mnr, int konto, tPersonenkonto& ergebnis);
// The name of a general-ledger account, else of the personal account the company may use; empty when neither.
QString KontoBezeichnungLesen(storage::Datenbank& archiv, const QString& mnr, int konto);
bool KontoVorhanden(storage::Datenbank& archiv, const QString& mnr, int konto);
// Whether the account belongs to a cooperation (central regulator or partner): its items are always collected.
bool KontoInKooperation(storage::Datenbank& daten, int konto);
tKontoZVDaten KontoZVDatenLesen(storage::Datenbank& archiv, const QString& mnr, int konto);
QString OrtZurPLZ(storage::Datenbank& stamm, const QString& plz);

} // namespace kivo
