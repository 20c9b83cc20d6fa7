// What the account update from the central catalogue reads and writes of the account tables.
#include "booking/KontenSpeicher.h"

#include "storage/Abfrage.h"
#include "storage/Datenbank.h"

namespace kivo {

using storage::Abfrage;

namespace {

// Turns the enum into the table name that is spliced into the %1 of the queries below, so the name
// never comes from input. The empty return is reached only for a value outside the three
// enumerators.
QString tabelle(KontenSpeicher::Katalogtabelle t)
{
    switch (t) {
    case KontenSpeicher::Katalogtabelle::Sachkonten: return QStringLiteral("Sachkonten");
    case KontenSpeicher::Katalogtabelle::Kunden: return QStringLiteral("Kunden");
    case KontenSpeicher::Katalogtabelle::Lieferanten: return QStringLiteral("Lieferanten");
    }
    return QString();
}

} // namespace

bool KontenSpeicher::katalogKontoLesen(Katalogtabelle t, int konto, QString& bezeichnung, QString& suchname)
{
    // COALESCE reads a missing search name as empty. Only the first row of the number is read.
    Abfrage a(m_db, QStringLiteral("SELECT Bezeichnung, COALESCE(FDSuchname, '') FROM %1 WHERE Konto=?").arg(tabelle(t)));
    a.binden(1, konto);
    if (!a.naechste())
        return false;
    bezeichnung = a.text(0);
    suchname = a.text(1);
    return true;
}

void KontenSpeicher::katalogKontoAnlegen(Katalogtabelle t, int konto, const QString& bezeichnung, const QString& suchname, const QString& steuer,
                                         const QString& steuerbereich)
{
    // A general-ledger row gets tax key "0" when none is given and starts as unused. A
    // personal-account row is stored with Oeffentlich true and no company, so every company sees
    // it.
    if (t == Katalogtabelle::Sachkonten)
        m_db.ausfuehren(QStringLiteral("INSERT INTO Sachkonten (Konto, Bezeichnung, Steuer, Steuerbereich, FDSuchname, Verwendet) "
                                       "VALUES (?, ?, ?, ?, ?, ?)"),
                        {konto, bezeichnung, steuer.isEmpty() ? QStringLiteral("0") : steuer, steuerbereich, suchname, false});
    else
        m_db.ausfuehren(QStringLiteral("INSERT INTO %1 (Konto, Bezeichnung, FDSuchname, Oeffentlich) VALUES (?, ?, ?, ?)").arg(tabelle(t)),
                        {konto, bezeichnung, suchname, true});
}

void KontenSpeicher::katalogKontoUmbenennen(Katalogtabelle t, int konto, const QString& bezeichnung, const QString& suchname)
{
    // For general-ledger accounts only the name changes; suchname is ignored and FDSuchname keeps
    // its stored value.
    if (t == Katalogtabelle::Sachkonten)
        m_db.ausfuehren(QStringLiteral("UPDATE Sachkonten SET Bezeichnung=? WHERE Konto=?"), {bezeichnung, konto});
    else
        m_db.ausfuehren(QStringLiteral("UPDATE %1 SET Bezeichnung=?, FDSuchname=? WHERE Konto=?").arg(tabelle(t)), {bezeichnung, suchname, konto});
}

void KontenSpeicher::bankzeileOhneBetriebAnlegen(int konto, int id, const QString& bankleitzahl, const QString& kontonummer)
{
    // The caller supplies the ID; no MNr is written, and the row starts as not checked.
    m_db.ausfuehren(QStringLiteral("INSERT INTO KontoBankverbindungen (ID, Konto, Bankleitzahl, Kontonummer, geprueft) VALUES (?, ?, ?, ?, ?)"),
                    {id, konto, bankleitzahl, kontonummer, false});
}

void KontenSpeicher::updateInfoSchreiben(const KontenUpdateZeile& z)
{
    // Datum groups the rows of one update run; updateInfoDaten and updateInfo read them back by
    // that date.
    m_db.ausfuehren(QStringLiteral("INSERT INTO KontenUpdateInfo (Datum, Konto, Bezeichnung, Bezeichnung_alt, FDSuchname, Aktualisierungsart, "
                                   "FehlerBeiTSAnlage) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {z.Datum, z.Konto, z.Bezeichnung, z.BezeichnungAlt, z.FDSuchname, z.Aktualisierungsart, z.FehlerBeiTSAnlage});
}

QList<QDate> KontenSpeicher::updateInfoDaten()
{
    // Each date appears once, newest first.
    Abfrage a(m_db, QStringLiteral("SELECT DISTINCT Datum FROM KontenUpdateInfo ORDER BY Datum DESC"));
    QList<QDate> liste;
    while (a.naechste())
        liste << a.datum(0);
    return liste;
}

QList<KontenUpdateZeile> KontenSpeicher::updateInfo(const QDate& datum)
{
    // Missing old names and search names read as empty. Rows come with the highest account number
    // first.
    Abfrage a(m_db, QStringLiteral("SELECT Datum, Konto, Bezeichnung, COALESCE(Bezeichnung_alt, ''), COALESCE(FDSuchname, ''), Aktualisierungsart, "
                                   "FehlerBeiTSAnlage FROM KontenUpdateInfo WHERE Datum=? ORDER BY Konto DESC"));
    a.binden(1, datum);
    QList<KontenUpdateZeile> liste;
    while (a.naechste())
        liste.append({a.datum(0), int(a.ganzzahl(1)), a.text(2), a.text(3), a.text(4), int(a.ganzzahl(5)), a.janein(6, false)});
    return liste;
}

} // namespace kivo
