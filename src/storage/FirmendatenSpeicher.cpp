/*
 * Reads and writes the single Firmendaten row of a company file, which holds the company's own
 * data, the advisory firm's contacts, the DATEV numbers and the chart of accounts. Every UPDATE
 * here has no WHERE clause, so it changes whatever rows the table holds. sicherstellen inserts a
 * bare row first where one is needed, so stammSetzen, datevNummernSetzen and kontakteSetzen always
 * find a row to update. eMailSetzen does not do this and changes nothing while the table is empty.
 */
#include "storage/FirmendatenSpeicher.h"

#include "common/Datentypen.h"
#include "storage/Abfrage.h"
#include "storage/Pfade.h"

namespace kivo::storage {

bool FirmendatenSpeicher::lesen(tFirma& f)
{
    // The record is reset before the query, so a false result hands back an empty tFirma rather
    // than the caller's old values.
    f = tFirma();
    Abfrage a(m_db, QStringLiteral("SELECT * FROM Firmendaten"));
    if (!a.naechste())
        return false;
    f.MNr = a.text(QStringLiteral("MNr"));
    f.Firmenname = a.text(QStringLiteral("Firmenname"));
    f.Inhaber = a.text(QStringLiteral("Inhaber"));
    f.Strasse = a.text(QStringLiteral("Strasse"));
    f.PLZ = a.text(QStringLiteral("PLZ"));
    f.Ort = a.text(QStringLiteral("Ort"));
    f.Telefonnummer = a.text(QStringLiteral("Telefonnummer"));
    f.Faxnummer = a.text(QStringLiteral("Faxnummer"));
    f.eMail = a.text(QStringLiteral("eMail"));
    f.eMailASPZV = a.text(QStringLiteral("eMailASPZV"));
    f.InternetAdresse = a.text(QStringLiteral("InternetAdresse"));
    f.Amtsgericht = a.text(QStringLiteral("Amtsgericht"));
    f.HRNummer = a.text(QStringLiteral("HRNummer"));
    f.SteuerNummer = a.text(QStringLiteral("SteuerNummer"));
    f.UmsatzIDNummer = a.text(QStringLiteral("UmsatzIDNummer"));
    f.GlaeubigerID = a.text(QStringLiteral("GlaeubigerID"));
    // The second argument of ganzzahl is the value used when the column gives none;
    // NiederlassungID then reads as 0.
    f.NiederlassungID = int(a.ganzzahl(QStringLiteral("NiederlassungID"), 0));
    f.FDBerater = a.text(QStringLiteral("FDBerater"));
    f.FDBeraterTelefon = a.text(QStringLiteral("FDBeraterTelefon"));
    f.FDBeraterEMail = a.text(QStringLiteral("FDBeraterEMail"));
    f.FDSachbearbeiter = a.text(QStringLiteral("FDSachbearbeiter"));
    f.FDSachbearbeiterTelefon = a.text(QStringLiteral("FDSachbearbeiterTelefon"));
    f.FDSachbearbeiterEMail = a.text(QStringLiteral("FDSachbearbeiterEMail"));
    f.FDLohnSachbearbeiter = a.text(QStringLiteral("FDLohnSachbearbeiter"));
    f.FDLohnSachbearbeiterTelefon = a.text(QStringLiteral("FDLohnSachbearbeiterTelefon"));
    f.FDLohnSachbearbeiterEMail = a.text(QStringLiteral("FDLohnSachbearbeiterEMail"));
    f.ErfassungsBeginn = a.datum(QStringLiteral("ErfassungsBeginn"));
    // Wirtschaftsbeginn falls back to 1, not 0.
    f.Wirtschaftsbeginn = int(a.ganzzahl(QStringLiteral("Wirtschaftsbeginn"), 1));
    // A stored 0, or the fallback 0, becomes plan 77, matching the 77 that anlegen and
    // sicherstellen write; for example 0 reads as 77 and 4 stays 4.
    f.Kontenplan = KontenplanNormalisieren(int(a.ganzzahl(QStringLiteral("Kontenplan"), 0)));
    f.DatevBeraternummer = int(a.ganzzahl(QStringLiteral("DatevBeraternummer"), 0));
    f.DatevMandantennummer = int(a.ganzzahl(QStringLiteral("DatevMandantennummer"), 0));
    return true;
}

bool FirmendatenSpeicher::vorhanden()
{
    // COUNT(*) is used instead of checking lesen, so no record is filled just to test for a row.
    return m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Firmendaten")).toLongLong() > 0;
}

QString FirmendatenSpeicher::firmenname()
{
    // einzelwert takes the first row's Firmenname; with the single-row rule that is the company's
    // name.
    return m_db.einzelwert(QStringLiteral("SELECT Firmenname FROM Firmendaten")).toString();
}

void FirmendatenSpeicher::anlegen(const QString& mnr, const QString& firmenname, const QString& inhaber, const QDate& beginn,
                                  int wirtschaftsbeginn)
{
    // The chart of accounts is fixed at 77 in the SQL text; all other columns keep their table
    // defaults.
    m_db.ausfuehren(QStringLiteral("INSERT INTO Firmendaten (MNr, Firmenname, Inhaber, ErfassungsBeginn, Wirtschaftsbeginn, Kontenplan) "
                                   "VALUES (?, ?, ?, ?, ?, 77)"),
                    {mnr, firmenname, inhaber, beginn, wirtschaftsbeginn});
}

void FirmendatenSpeicher::sicherstellen(const QString& mnr)
{
    // mnr is written only when a new row is made; an existing row keeps its MNr.
    if (!vorhanden())
        m_db.ausfuehren(QStringLiteral("INSERT INTO Firmendaten (MNr, Kontenplan) VALUES (?, 77)"), {mnr});
}

void FirmendatenSpeicher::stammSetzen(const QString& mnr, const tFirma& f, const QDate& beginn, int wirtschaftsbeginn)
{
    // Without this call the UPDATE below would change nothing on an empty table.
    sicherstellen(mnr);
    // The start of entry and of the business year come from the parameters, not from
    // f.ErfassungsBeginn or f.Wirtschaftsbeginn. Contacts, DATEV numbers, NiederlassungID and
    // Kontenplan are left untouched.
    m_db.ausfuehren(QStringLiteral("UPDATE Firmendaten SET Firmenname=?, Inhaber=?, Strasse=?, PLZ=?, Ort=?, Telefonnummer=?, Faxnummer=?, "
                                   "eMail=?, eMailASPZV=?, InternetAdresse=?, HRNummer=?, UmsatzIDNummer=?, SteuerNummer=?, Amtsgericht=?, "
                                   "GlaeubigerID=?, ErfassungsBeginn=?, Wirtschaftsbeginn=?"),
                    {f.Firmenname, f.Inhaber, f.Strasse, f.PLZ, f.Ort, f.Telefonnummer, f.Faxnummer, f.eMail,
                     f.eMailASPZV, f.InternetAdresse, f.HRNummer, f.UmsatzIDNummer, f.SteuerNummer, f.Amtsgericht,
                     f.GlaeubigerID, beginn, wirtschaftsbeginn});
}

void FirmendatenSpeicher::datevNummernSetzen(const QString& mnr, int berater, int mandant)
{
    sicherstellen(mnr);
    // Only the two DATEV numbers change; the rest of the row stays as it is.
    m_db.ausfuehren(QStringLiteral("UPDATE Firmendaten SET DatevBeraternummer=?, DatevMandantennummer=?"), {berater, mandant});
}

void FirmendatenSpeicher::eMailSetzen(const QString& adresse)
{
    // There is no sicherstellen here, so nothing is written while Firmendaten has no row.
    m_db.ausfuehren(QStringLiteral("UPDATE Firmendaten SET eMail=?"), {adresse});
}

void FirmendatenSpeicher::kontakteSetzen(const QString& mnr, const tFirma& f, int niederlassungID)
{
    sicherstellen(mnr);
    // NiederlassungID comes from the parameter; f.NiederlassungID is not used.
    m_db.ausfuehren(QStringLiteral("UPDATE Firmendaten SET FDBerater=?, FDBeraterTelefon=?, FDBeraterEMail=?, FDSachbearbeiter=?, "
                                   "FDSachbearbeiterTelefon=?, FDSachbearbeiterEMail=?, FDLohnSachbearbeiter=?, "
                                   "FDLohnSachbearbeiterTelefon=?, FDLohnSachbearbeiterEMail=?, NiederlassungID=?"),
                    {f.FDBerater, f.FDBeraterTelefon, f.FDBeraterEMail, f.FDSachbearbeiter, f.FDSachbearbeiterTelefon,
                     f.FDSachbearbeiterEMail, f.FDLohnSachbearbeiter, f.FDLohnSachbearbeiterTelefon,
                     f.FDLohnSachbearbeiterEMail, niederlassungID});
}

} // namespace kivo::storage
