// What the SEPA conversion reads and writes of the account tables.
#include "booking/KontenSpeicher.h"

#include "storage/Abfrage.h"
#include "storage/Datenbank.h"

namespace kivo {

using storage::Abfrage;

// Reads every bank row not yet marked checked, ordered by company, account and ID; a NULL geprueft
// counts as unchecked. COALESCE and trimmed() turn missing or padded bank fields into plain text,
// so callers get "" rather than a null for an absent IBAN or BIC.
QList<KontenSpeicher::UngepruefteBankzeile> KontenSpeicher::ungepruefteBankzeilen()
{
    Abfrage a(m_db, QStringLiteral("SELECT MNr, Konto, ID, COALESCE(Bankleitzahl, ''), COALESCE(Kontonummer, ''), COALESCE(IBAN, ''), "
                                   "COALESCE(BIC, '') FROM KontoBankverbindungen WHERE COALESCE(geprueft, 0)=0 ORDER BY MNr, Konto, ID"));
    QList<UngepruefteBankzeile> liste;
    while (a.naechste())
        liste.append({a.text(0), int(a.ganzzahl(1)), int(a.ganzzahl(2)), a.text(3).trimmed(), a.text(4).trimmed(), a.text(5).trimmed(),
                      a.text(6).trimmed()});
    return liste;
}

// Writes the converted IBAN and BIC into the one row named by MNr, Konto and ID. The geprueft
// condition leaves a row alone if it was checked in the meantime. Because geprueft is written as
// false, the row still counts as unchecked for ungepruefteBankzeilen afterwards.
void KontenSpeicher::bankzeileSepaSetzen(const UngepruefteBankzeile& z, const QString& iban, const QString& bic)
{
    m_db.ausfuehren(QStringLiteral("UPDATE KontoBankverbindungen SET IBAN=?, BIC=?, geprueft=? WHERE MNr=? AND Konto=? AND ID=? "
                                   "AND COALESCE(geprueft, 0)=0"),
                    {iban, bic, false, z.MNr, z.Konto, z.ID});
}

// Each customer account number appears once, in ascending order; DISTINCT collapses repeated rows
// for the same account.
QList<int> KontenSpeicher::alleKunden()
{
    Abfrage a(m_db, QStringLiteral("SELECT DISTINCT Konto FROM Kunden ORDER BY Konto"));
    QList<int> liste;
    while (a.naechste())
        liste << int(a.ganzzahl(0));
    return liste;
}

// True as soon as one payment-data row exists for the company and account; duplicate rows also
// give true.
bool KontenSpeicher::zvDatenVorhanden(const QString& mnr, int konto)
{
    return m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM KontoZVDaten WHERE MNr=? AND Konto=?"), {mnr, konto}).toLongLong() > 0;
}

// Sets only MNr, Konto and OPOS, and the other columns take the table's defaults. It does not look
// for an existing row first; zvDatenVorhanden answers that.
void KontenSpeicher::zvDatenAnlegen(const QString& mnr, int konto, bool opos)
{
    m_db.ausfuehren(QStringLiteral("INSERT INTO KontoZVDaten (MNr, Konto, OPOS) VALUES (?, ?, ?)"), {mnr, konto, opos});
}

// Both bounds are inclusive (BETWEEN), so von == bis selects a single account. A missing customer
// number or mandate reference comes back as "".
QList<KontenSpeicher::MandatsZeile> KontenSpeicher::mandatsdaten(int von, int bis)
{
    Abfrage a(m_db, QStringLiteral("SELECT ID, MNr, Konto, COALESCE(Kundennummer, ''), COALESCE(Mandatsreferenz, ''), MandatsunterschriftDatum "
                                   "FROM KontoZVDaten WHERE Konto BETWEEN ? AND ? ORDER BY ID"));
    a.bindenAlle({von, bis});
    QList<MandatsZeile> liste;
    while (a.naechste())
        liste.append({int(a.ganzzahl(0)), a.text(1), int(a.ganzzahl(2)), a.text(3), a.text(4), a.datum(5)});
    return liste;
}

// An invalid date is stored as NULL rather than as a date value.
void KontenSpeicher::mandatSetzen(int zvID, const QString& referenz, const QDate& unterschrift)
{
    m_db.ausfuehren(QStringLiteral("UPDATE KontoZVDaten SET Mandatsreferenz=?, MandatsunterschriftDatum=? WHERE ID=?"),
                    {referenz, unterschrift.isValid() ? QVariant(unterschrift) : QVariant(), zvID});
}

} // namespace kivo
