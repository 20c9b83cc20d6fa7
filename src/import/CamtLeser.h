#pragma once
#include "import/Mt940Leser.h"

namespace kivo {

// Whether the bytes look like an ISO 20022 bank statement (camt.053, also
// the intraday camt.052): an XML document whose namespace names camt.05x.
bool IstCamt(const QByteArray& anfang);

// What a camt document is: a statement (camt.053), an intraday report of
// entries that may still change (camt.052), or a notification of single
// entries (camt.054).
enum class CamtArt { Kontoauszug, Umsatzbericht, Benachrichtigung };

// The kind in words for messages ("ein Umsatzbericht (camt.052)").
QString CamtArtText(CamtArt art);

// Reads the statements of a camt.053 document (versions 001.02 to 001.08,
// the version taken from the namespace) into the same transactions an MT940
// file gives: booking and value date, amount and side (a reversal turns the
// side), counterparty name, IBAN and BIC as subfields 32, 31 and 30, the
// unstructured purpose as subfields 20.., the additional entry information
// as subfield 0, the statement's electronic sequence number, and the
// running balance from the opening balance. Entries that are not booked
// (pending, information) are left out. A document that is not well-formed
// The same statement (account, statement number and date) given twice is
// taken once. A document that cannot be read right (not well-formed, cut
// short, an amount out of range, another currency than euros, nested
// deeper than a statement goes) sets fehler and gives nothing. art is set
// to the document's kind; kennungen gets, per transaction, its statement's
// account, number and date as one text (empty when the statement has no
// number or date), to tell a statement imported before.
Mt940Datei CamtLesen(const QByteArray& xml, QString* fehler = nullptr, CamtArt* art = nullptr, QStringList* kennungen = nullptr);

// A ZIP archive of camt documents, the entries read in name order as they
// are unpacked; refused whole when one cannot be read right or the entries
// unpack to more than hoechstens bytes together.
// A statement in several entries is taken once; art is the least final kind of the entries.
Mt940Datei CamtZipLesen(const QString& pfad, QString* fehler = nullptr, qint64 hoechstens = 128 * 1024 * 1024, CamtArt* art = nullptr,
                        QStringList* kennungen = nullptr);

} // namespace kivo
