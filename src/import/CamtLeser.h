#pragma once
#include "import/Mt940Leser.h"

namespace kivo {

// Whether the bytes look like an ISO 20022 bank statement (camt.053, also
// the intraday camt.052): an XML document whose namespace names camt.05x.
bool IstCamt(const QByteArray& anfang);

// Reads the statements of a camt.053 document (versions 001.02 to 001.08,
// the version taken from the namespace) into the same transactions an MT940
// file gives: booking and value date, amount and side (a reversal turns the
// side), counterparty name, IBAN and BIC as subfields 32, 31 and 30, the
// unstructured purpose as subfields 20.., the additional entry information
// as subfield 0, the statement's electronic sequence number, and the
// running balance from the opening balance. Entries that are not booked
// (pending, information) are left out. A document that is not well-formed
// sets fehler and keeps what was read before the fault.
Mt940Datei CamtLesen(const QByteArray& xml, QString* fehler = nullptr);

// A ZIP archive of camt documents, the entries read in name order as they
// are unpacked; refused whole when one cannot be read right or the entries
// unpack to more than hoechstens bytes together.
Mt940Datei CamtZipLesen(const QString& pfad, QString* fehler = nullptr, qint64 hoechstens = 128 * 1024 * 1024);

} // namespace kivo
