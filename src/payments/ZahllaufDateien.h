#pragma once
#include "booking/ZahlungslaufSpeicher.h"
#include "payments/ZahllaufPruefung.h"

#include <QDateTime>
#include <QString>

namespace kivo {

struct ProgrammStatus;
namespace storage { class TDataModule1; }

// The run's files under temporary names in the target folder; whatever is
// still there when this goes out of scope (not put in place) is removed.
struct ZVDateien {
    QString sepaTmp, dtausTmp;
    ZVDateien() = default;
    ZVDateien(const ZVDateien&) = delete;
    ZVDateien& operator=(const ZVDateien&) = delete;
    ~ZVDateien();
    // The run is committed: the files stay for their final names.
    void behalten() { m_behalten = true; }

private:
    bool m_behalten = false;
};

// Whether the run gets a DTAUS file: not for customer runs once SEPA is in
// use, and only when every payee and the payment bank have German bank codes and account numbers.
bool ZVDtausGewuenscht(const ZVLauf& lauf);

// Writes the SEPA file (SEPA mode, checked against its schema) and the DTAUS
// file (when wanted) under temporary names. Reads the mandate sequences
// (archive), so the caller holds its transaction. fehler: the message for the user.
bool ZVDateienBauen(const ProgrammStatus& status, storage::TDataModule1& dm, const ZVLauf& lauf, const QString& verzeichnis,
                    const QDateTime& jetzt, ZVDateien& dateien, QString& fehler);

// The collector row of the run (file names follow once its number is known).
tZVBegleitschreiben ZVSammlerZeile(const ProgrammStatus& status, storage::TDataModule1& dm, const ZVLauf& lauf, const QDateTime& jetzt);

} // namespace kivo
