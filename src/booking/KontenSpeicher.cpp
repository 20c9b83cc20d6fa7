/*
 * Reads the account tables of the archive database through the Datenbank reference that
 * KontenSpeicher holds: general-ledger rows, customer and supplier rows, and each company's
 * payment data. Lookups of one row bind their parameters to an Abfrage and return false when
 * naechste finds no row. Yes/no checks and single names go through einzelwert. Company rows are
 * filtered either by MNr directly or by SichtbarkeitsBedingung, whose parameter is the mnr bound
 * after konto. bankeinzug goes through zvDatenLesen, so both apply the same defaults.
 */
#include "booking/KontenSpeicher.h"

#include "common/Kontenarten.h"
#include "storage/Abfrage.h"
#include "storage/Sichtbarkeit.h"

namespace kivo {

bool KontenSpeicher::sachkontoLesen(int konto, tSachkonto& ergebnis)
{
    storage::Abfrage a(m_db, QStringLiteral("SELECT Bezeichnung, Steuer, Steuerbereich FROM Sachkonten WHERE Konto=?"));
    a.binden(1, konto);
    if (!a.naechste())
        return false;
    // Fields in declaration order: number, name, tax key, tax area.
    ergebnis = {konto, a.text(0), a.text(1), a.text(2)};
    return true;
}

QString KontenSpeicher::personenkontoName(int konto)
{
    // One query covers both personal tables, so konto is bound once for each placeholder.
    return m_db.einzelwert(QStringLiteral("SELECT Bezeichnung FROM Kunden WHERE Konto=? UNION ALL SELECT Bezeichnung FROM Lieferanten WHERE Konto=?"),
                           {konto, konto}).toString();
}

bool KontenSpeicher::vorhanden(const QString& mnr, int konto)
{
    // General-ledger rows count for every company; customer and supplier rows count only when
    // visible. The bindings follow the placeholders, with mnr after each visibility condition.
    // Example: 0 general-ledger rows plus 1 visible customer row gives 1 > 0, so the result is
    // true.
    return m_db.einzelwert(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM Sachkonten WHERE Konto=?) + (SELECT COUNT(*) FROM Kunden WHERE Konto=? AND %1) + "
        "(SELECT COUNT(*) FROM Lieferanten WHERE Konto=? AND %1)").arg(storage::SichtbarkeitsBedingung()),
        {konto, konto, mnr, konto, mnr}).toLongLong() > 0;
}

bool KontenSpeicher::offenePostenGefuehrt(const QString& mnr, int konto)
{
    // With no row, MAX gives NULL and COALESCE turns it into -1, which is non-zero, so the result
    // is true. The result is false only when the largest stored OPOS is 0.
    return m_db.einzelwert(QStringLiteral("SELECT COALESCE(MAX(OPOS), -1) FROM KontoZVDaten WHERE MNr=? AND Konto=?"), {mnr, konto}).toLongLong() != 0;
}

bool KontenSpeicher::bankeinzug(const QString& mnr, int konto)
{
    // Read as the payment data are read when they fill the mask: without a
    // row suppliers collect and customers pay.
    return zvDatenLesen(mnr, konto).Bankeinzug;
}

bool KontenSpeicher::personenkontoLesen(const QString& mnr, int konto, tPersonenkonto& e)
{
    const QString tabelle = PersonenkontoTabelle(PersonenkontoArt(konto));
    // An empty table name means the number belongs to no personal-account table, so no query runs.
    if (tabelle.isEmpty())
        return false;
    // Only the first row in Oeffentlich order is read.
    storage::Abfrage a(m_db, QStringLiteral("SELECT Bezeichnung, Nachname, Strasse, PLZ, Ort, Zusatztext, ZusatztextPopup FROM %1 "
                                            "WHERE Konto=? AND %2 ORDER BY Oeffentlich")
                                 .arg(storage::Datenbank::Bezeichner(tabelle), storage::SichtbarkeitsBedingung()));
    a.bindenAlle({konto, mnr});
    if (!a.naechste())
        return false;
    e.Konto = konto;
    e.Bezeichnung = a.text(0);
    e.Nachname = a.text(1);
    e.Strasse = a.text(2);
    e.PLZ = a.text(3);
    e.Ort = a.text(4);
    e.ZusatzText = a.text(5);
    // A NULL popup flag reads as false.
    e.ZusatztextPopup = a.janein(6, false);
    return true;
}

tKontoZVDaten KontenSpeicher::zvDatenLesen(const QString& mnr, int konto)
{
    tKontoZVDaten z;
    // Suppliers collect by default; customers pay by transfer.
    const bool einzugVorgabe = IstLieferantenkonto(konto) || IstKostenLieferantenkonto(konto);
    z.Bankeinzug = einzugVorgabe;
    storage::Abfrage a(m_db, QStringLiteral("SELECT * FROM KontoZVDaten WHERE MNr=? AND Konto=?"));
    a.bindenAlle({mnr, konto});
    if (!a.naechste())
        return z;
    // Marks stored values, so callers can tell them from the defaults returned above.
    z.gefunden = true;
    z.ZVBank = int(a.ganzzahl(QStringLiteral("ZVBank"), 0));
    // -1 stands for no standard bank row when the column is NULL.
    z.StandardBankVerbindung = int(a.ganzzahl(QStringLiteral("StandardBankVerbindung"), -1));
    z.NettoTage = int(a.ganzzahl(QStringLiteral("NettoTage"), 0));
    z.SkontoTage = int(a.ganzzahl(QStringLiteral("SkontoTage"), 0));
    z.SkontoSatz = a.zahl(QStringLiteral("SkontoSatz"), 0.0);
    z.Bankeinzug = a.janein(QStringLiteral("Bankeinzug"), einzugVorgabe);
    z.Kundennummer = a.text(QStringLiteral("Kundennummer"));
    z.OPOS = a.janein(QStringLiteral("OPOS"), true);
    z.Mandatsreferenz = a.text(QStringLiteral("Mandatsreferenz"));
    z.MandatsunterschriftDatum = a.datum(QStringLiteral("MandatsunterschriftDatum"));
    z.NettoFaelligkeitMonatsende = a.janein(QStringLiteral("NettoFaelligkeitMonatsende"), false);
    return z;
}

} // namespace kivo
