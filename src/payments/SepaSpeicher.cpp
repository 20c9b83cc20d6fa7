/*
 * Keeps the SEPA tables of the archive database: the collected mandate and IBAN pairs, and the
 * protocol of the bank conversion. The conversion clears the protocol and then appends rows; the
 * protocol window reads them back next to the connections that now carry an IBAN.
 */
#include "payments/SepaSpeicher.h"

#include "storage/Abfrage.h"
#include "storage/Datenbank.h"

namespace kivo {

using storage::Abfrage;

bool SepaSpeicher::sequenzVorhanden(const QString& mandatsreferenz, const QString& iban)
{
    // The pair counts as present when at least one row matches both values.
    return m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM KundenSEPASequenz WHERE Mandatsreferenz=? AND IBAN=?"), {mandatsreferenz, iban})
               .toLongLong()
           > 0;
}

void SepaSpeicher::sequenzMerken(const QString& mandatsreferenz, const QString& iban, const QDateTime& am)
{
    // The existence check comes first, so each pair is stored once and a later call leaves the
    // first date in place.
    if (!sequenzVorhanden(mandatsreferenz, iban))
        m_db.ausfuehren(QStringLiteral("INSERT INTO KundenSEPASequenz (Mandatsreferenz, IBAN, Datum) VALUES (?, ?, ?)"), {mandatsreferenz, iban, am});
}

void SepaSpeicher::protokollLeeren() { m_db.ausfuehren(QStringLiteral("DELETE FROM SEPAInfoKonten")); }

void SepaSpeicher::protokollZeileAnlegen(const SepaProtokollZeile& z)
{
    // The next ID is the highest one plus one, and 1 in an empty table, so reading by ID keeps the
    // order in which rows were appended.
    const int id = m_db.einzelwert(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM SEPAInfoKonten")).toInt();
    // The description is cut to its first 100 characters; the other values are stored as given.
    m_db.ausfuehren(QStringLiteral("INSERT INTO SEPAInfoKonten (ID, Konto, Bezeichnung, IBAN, BIC, Kontonummer, Bankleitzahl) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {id, z.Konto, z.Bezeichnung.left(100), z.IBAN, z.BIC, z.Kontonummer, z.Bankleitzahl});
}

QList<SepaProtokollZeile> SepaSpeicher::protokoll()
{
    Abfrage a(m_db, QStringLiteral("SELECT Konto, Bezeichnung, IBAN, BIC, Kontonummer, Bankleitzahl FROM SEPAInfoKonten ORDER BY ID"));
    QList<SepaProtokollZeile> liste;
    while (a.naechste())
        liste.append({int(a.ganzzahl(0)), a.text(1), a.text(2), a.text(3), a.text(4), a.text(5)});
    return liste;
}

QList<SepaProtokollZeile> SepaSpeicher::umgestellteVerbindungen()
{
    // UNION merges suppliers and customers and drops identical account and description pairs. The
    // IBAN filter removes the rows the LEFT JOIN left without a connection, so the result has one
    // row per connection that has an IBAN.
    Abfrage a(m_db, QStringLiteral(
        "SELECT k.Konto, k.Bezeichnung, b.IBAN, b.BIC, b.Kontonummer, b.Bankleitzahl FROM "
        "(SELECT Konto, Bezeichnung FROM Lieferanten UNION SELECT Konto, Bezeichnung FROM Kunden) k "
        "LEFT JOIN KontoBankverbindungen b ON b.Konto = k.Konto WHERE b.IBAN IS NOT NULL AND b.IBAN <> '' ORDER BY k.Konto"));
    QList<SepaProtokollZeile> liste;
    while (a.naechste())
        liste.append({int(a.ganzzahl(0)), a.text(1), a.text(2), a.text(3), a.text(4), a.text(5)});
    return liste;
}

} // namespace kivo
