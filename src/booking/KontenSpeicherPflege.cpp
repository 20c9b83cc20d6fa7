// Account store: the statements of the account form and the account lists.
#include "booking/KontenSpeicher.h"

#include "common/Kontenarten.h"
#include "storage/Abfrage.h"
#include "storage/Sichtbarkeit.h"

namespace kivo {

using storage::Abfrage;
using storage::Datenbank;

namespace {

QString tabelleVon(int kontoArt)
{
    // Quotes the table name that PersonenkontoTabelle gives for the kind, so it can be spliced
    // into %1.
    return Datenbank::Bezeichner(PersonenkontoTabelle(kontoArt));
}

// Reads by column name, so it works for both SELECT * and b.* rows. Standard is left at its
// default for callers to set.
tBankzeile bankzeileAus(const Abfrage& b)
{
    tBankzeile zeile;
    zeile.IBAN = b.text(QStringLiteral("IBAN"));
    zeile.BIC = b.text(QStringLiteral("BIC"));
    zeile.Bankleitzahl = b.text(QStringLiteral("Bankleitzahl"));
    zeile.Kontonummer = b.text(QStringLiteral("Kontonummer"));
    zeile.AbweichenderKontoinhaber = b.text(QStringLiteral("AbweichenderKontoinhaber"));
    zeile.Geprueft = b.janein(QStringLiteral("geprueft"), false);
    return zeile;
}

// The account row's columns the form writes, in the order of kontoWerte.
const QStringList& kontoSpalten()
{
    // Built once. The order must match kontoWerte value for value, because the INSERT and the
    // UPDATE pair columns with values by position.
    static const QStringList spalten = {
        QStringLiteral("Konto"), QStringLiteral("Bezeichnung"), QStringLiteral("Titel"), QStringLiteral("Nachname"),
        QStringLiteral("Vorname"), QStringLiteral("Bezeichnung2"), QStringLiteral("Bezeichnung3"), QStringLiteral("Strasse"),
        QStringLiteral("PLZ"), QStringLiteral("Ort"), QStringLiteral("Postfach"), QStringLiteral("Telefonnummer"),
        QStringLiteral("Faxnummer"), QStringLiteral("eMailAdresse"), QStringLiteral("ZusatztextPopup"), QStringLiteral("Zusatztext"),
        QStringLiteral("Oeffentlich"), QStringLiteral("AngelegtVonMNr")};
    return spalten;
}

QVariantList kontoWerte(const QString& mnr, const tKontoFormular& f)
{
    // Titel, Nachname and Vorname are written only for a person; otherwise a null QString is
    // bound. AngelegtVonMNr is set to mnr on every write, updates included.
    return {f.Konto, f.Bezeichnung, f.Person ? f.Titel : QString(), f.Person ? f.Nachname : QString(),
            f.Person ? f.Vorname : QString(), f.Bezeichnung2, f.Bezeichnung3, f.Strasse, f.PLZ, f.Ort,
            f.Postfach, f.Telefonnummer, f.Faxnummer, f.eMailAdresse, f.ZusatztextPopup, f.Zusatztext,
            f.Oeffentlich, mnr};
}

} // namespace

bool KontenSpeicher::kontoZeileLesen(const QString& mnr, int kontoArt, int konto, tKontoFormular& f)
{
    // Only the first visible row in Oeffentlich order is read, and it is read by column name.
    Abfrage a(m_db, QStringLiteral("SELECT * FROM %1 WHERE Konto=? AND %2 ORDER BY Oeffentlich")
                        .arg(tabelleVon(kontoArt), storage::SichtbarkeitsBedingung()));
    a.bindenAlle({konto, mnr});
    if (!a.naechste())
        return false;
    // Keeps the row ID, so a later kontoZeileSchreiben updates this row instead of inserting a new
    // one.
    f.ID = int(a.ganzzahl(QStringLiteral("ID")));
    f.Konto = konto;
    f.Bezeichnung = a.text(QStringLiteral("Bezeichnung"));
    f.Titel = a.text(QStringLiteral("Titel"));
    f.Nachname = a.text(QStringLiteral("Nachname"));
    f.Vorname = a.text(QStringLiteral("Vorname"));
    f.Bezeichnung2 = a.text(QStringLiteral("Bezeichnung2"));
    f.Bezeichnung3 = a.text(QStringLiteral("Bezeichnung3"));
    f.Strasse = a.text(QStringLiteral("Strasse"));
    f.PLZ = a.text(QStringLiteral("PLZ"));
    f.Ort = a.text(QStringLiteral("Ort"));
    f.Postfach = a.text(QStringLiteral("Postfach"));
    f.Telefonnummer = a.text(QStringLiteral("Telefonnummer"));
    f.Faxnummer = a.text(QStringLiteral("Faxnummer"));
    f.eMailAdresse = a.text(QStringLiteral("eMailAdresse"));
    f.Zusatztext = a.text(QStringLiteral("Zusatztext"));
    f.ZusatztextPopup = a.janein(QStringLiteral("ZusatztextPopup"), false);
    f.Oeffentlich = a.janein(QStringLiteral("Oeffentlich"), false);
    return true;
}

bool KontenSpeicher::zvDatenLesen(const QString& mnr, int konto, tKontoFormular& f, int& standard)
{
    // Reset first, so standard is -1 even when no row exists.
    standard = -1;
    Abfrage z(m_db, QStringLiteral("SELECT * FROM KontoZVDaten WHERE MNr=? AND Konto=?"));
    z.bindenAlle({mnr, konto});
    if (!z.naechste())
        return false;
    f.Kundennummer = z.text(QStringLiteral("Kundennummer"));
    // Rounded to two decimals, for example 1.996 × 100 = 199.6, qRound gives 200, and 200 / 100 =
    // 2.0.
    f.SkontoSatz = qRound(z.zahl(QStringLiteral("SkontoSatz"), 0.0) * 100.0) / 100.0;
    f.SkontoTage = int(z.ganzzahl(QStringLiteral("SkontoTage"), 0));
    f.NettoTage = int(z.ganzzahl(QStringLiteral("NettoTage"), 0));
    f.NettoFaelligkeitMonatsende = z.janein(QStringLiteral("NettoFaelligkeitMonatsende"), false);
    // A missing value defaults to false here, unlike zvDatenLesen(mnr, konto), which defaults by
    // account kind.
    f.Bankeinzug = z.janein(QStringLiteral("Bankeinzug"), false);
    f.OPOS = z.janein(QStringLiteral("OPOS"), true);
    f.ZVBank = int(z.ganzzahl(QStringLiteral("ZVBank"), 0));
    f.Mandatsreferenz = z.text(QStringLiteral("Mandatsreferenz"));
    f.MandatsunterschriftDatum = z.datum(QStringLiteral("MandatsunterschriftDatum"));
    standard = int(z.ganzzahl(QStringLiteral("StandardBankVerbindung"), -1));
    return true;
}

QList<tBankzeile> KontenSpeicher::bankzeilenLesen(const QString& mnr, int konto, int standard)
{
    // An empty mnr reads the bank rows of every company.
    const bool nurBetrieb = !mnr.isEmpty();
    Abfrage b(m_db, nurBetrieb ? QStringLiteral("SELECT * FROM KontoBankverbindungen WHERE MNr=? AND Konto=? ORDER BY ID")
                               : QStringLiteral("SELECT * FROM KontoBankverbindungen WHERE Konto=? ORDER BY ID"));
    if (nurBetrieb)
        b.bindenAlle({mnr, konto});
    else
        b.bindenAlle({konto});
    QList<tBankzeile> zeilen;
    while (b.naechste()) {
        tBankzeile zeile = bankzeileAus(b);
        // Only a company's own rows are marked as standard. The fallback -2 keeps a NULL ID from
        // matching the standard value -1 that stands for no standard.
        zeile.Standard = nurBetrieb && int(b.ganzzahl(QStringLiteral("ID"), -2)) == standard;
        zeilen << zeile;
    }
    return zeilen;
}

QList<std::pair<int, tBankzeile>> KontenSpeicher::bankzeilenDesBetriebs(const QString& mnr)
{
    Abfrage b(m_db, QStringLiteral("SELECT * FROM KontoBankverbindungen WHERE MNr=? ORDER BY Konto, ID"));
    b.binden(1, mnr);
    QList<std::pair<int, tBankzeile>> zeilen;
    while (b.naechste())
        zeilen.append({int(b.ganzzahl(QStringLiteral("Konto"))), bankzeileAus(b)});
    return zeilen;
}

bool KontenSpeicher::standardBankzeileLesen(const QString& mnr, int konto, tBankzeile& zeile)
{
    // The join keeps only the bank row whose ID equals the stored StandardBankVerbindung. With no
    // payment row, or a standard that matches no ID, nothing comes back and the result is false.
    Abfrage a(m_db, QStringLiteral("SELECT b.* FROM KontoBankverbindungen b, KontoZVDaten z WHERE b.MNr=? AND b.Konto=? "
                                   "AND z.MNr=b.MNr AND z.Konto=b.Konto AND b.ID=z.StandardBankVerbindung"));
    a.bindenAlle({mnr, konto});
    if (!a.naechste())
        return false;
    zeile = bankzeileAus(a);
    zeile.Standard = true;
    return true;
}

qint64 KontenSpeicher::kundenzeilen(int konto)
{
    return m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Kunden WHERE Konto=?"), {konto}).toLongLong();
}

qint64 KontenSpeicher::kundenzeilenAusser(int konto, int zeilenID)
{
    // Counts the customer rows with this number other than the given row.
    return m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Kunden WHERE Konto=? AND ID<>?"), {konto, zeilenID}).toLongLong();
}

qint64 KontenSpeicher::kundenzeilenSichtbar(const QString& mnr, int konto)
{
    // konto is bound first, then mnr for the visibility condition.
    return m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Kunden WHERE Konto=? AND %1").arg(storage::SichtbarkeitsBedingung()),
                           {konto, mnr}).toLongLong();
}

QStringList KontenSpeicher::bezeichnungenWie(int kontoArt, const QString& muster, int ohneKonto, int von, int bis, int hoechstens)
{
    // In C++ '\\' becomes the SQL escape character '\', so the caller must escape % and _ in
    // muster with it. ohneKonto excludes one account from the matches.
    Abfrage a(m_db, QStringLiteral("SELECT Konto, Bezeichnung FROM %1 WHERE Bezeichnung LIKE ? ESCAPE '\\' AND Konto<>? "
                                   "AND Konto BETWEEN ? AND ? ORDER BY Bezeichnung").arg(tabelleVon(kontoArt)));
    a.bindenAlle({muster, ohneKonto, von, bis});
    QStringList zeilen;
    // The size is checked before naechste, so no row past the limit is fetched. A limit of 0 gives
    // an empty list.
    while (zeilen.size() < hoechstens && a.naechste())
        zeilen << QStringLiteral("%1 %2").arg(a.ganzzahl(0)).arg(a.text(1));
    return zeilen;
}

int KontenSpeicher::kontoMitKundennummer(const QString& mnr, const QString& kundennummer, int ohneKonto, int von, int bis)
{
    // With no match einzelwert yields no value, and toLongLong turns that into 0.
    return int(m_db.einzelwert(QStringLiteral("SELECT Konto FROM KontoZVDaten WHERE MNr=? AND Kundennummer=? AND Konto<>? "
                                              "AND Konto BETWEEN ? AND ? LIMIT 1"),
                               {mnr, kundennummer, ohneKonto, von, bis}).toLongLong());
}

QString KontenSpeicher::bezeichnungLesen(int kontoArt, int konto)
{
    return m_db.einzelwert(QStringLiteral("SELECT Bezeichnung FROM %1 WHERE Konto=?").arg(tabelleVon(kontoArt)), {konto}).toString();
}

void KontenSpeicher::kontoZeileSchreiben(const QString& mnr, tKontoFormular& f)
{
    const QString tabelle = tabelleVon(f.KontoArt);
    QVariantList werte = kontoWerte(mnr, f);
    // A new row gets one placeholder per value. Verwendet is fixed at 0, and letzteId supplies the
    // ID of the inserted row.
    if (f.istNeu()) {
        QStringList platz;
        for (int i = 0; i < werte.size(); ++i)
            platz << QStringLiteral("?");
        m_db.ausfuehren(QStringLiteral("INSERT INTO %1 (%2, Verwendet) VALUES (%3, 0)")
                            .arg(tabelle, kontoSpalten().join(QStringLiteral(", ")), platz.join(QStringLiteral(", "))),
                        werte);
        f.ID = int(m_db.letzteId());
        return;
    }
    QStringList setzen;
    for (const QString& s : kontoSpalten())
        setzen << s + QStringLiteral("=?");
    // Appended last to match the WHERE ID=? placeholder. Verwendet is not among the columns, so an
    // update leaves it as stored.
    werte << f.ID;
    m_db.ausfuehren(QStringLiteral("UPDATE %1 SET %2 WHERE ID=?").arg(tabelle, setzen.join(QStringLiteral(", "))), werte);
}

void KontenSpeicher::zvDatenSchreiben(const QString& mnr, const tKontoFormular& f, int standard)
{
    const bool kunde = f.KontoArt == KontoArt::Kunde;
    // The order serves both statements below: the SET columns, then MNr and Konto for the WHERE
    // clause, and the same order in the INSERT column list. The account kKontoOhneOPOS always
    // stores OPOS as false. Mandate fields are kept only for customers, and an invalid date is
    // bound as NULL.
    const QVariantList zv = {f.Kundennummer.trimmed(), f.SkontoSatz, f.SkontoTage, f.NettoTage, f.Bankeinzug, f.ZVBank, standard,
                             f.Konto == kKontoOhneOPOS ? false : f.OPOS,
                             kunde ? f.Mandatsreferenz.trimmed() : QString(),
                             kunde && f.MandatsunterschriftDatum.isValid() ? QVariant(f.MandatsunterschriftDatum) : QVariant(),
                             f.NettoFaelligkeitMonatsende, mnr, f.Konto};
    // Counts the existing rows to choose between UPDATE and INSERT.
    const bool vorhanden = m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM KontoZVDaten WHERE MNr=? AND Konto=?"),
                                           {mnr, f.Konto}).toLongLong() > 0;
    if (vorhanden)
        m_db.ausfuehren(QStringLiteral("UPDATE KontoZVDaten SET Kundennummer=?, SkontoSatz=?, SkontoTage=?, NettoTage=?, Bankeinzug=?, "
                                       "ZVBank=?, StandardBankVerbindung=?, OPOS=?, Mandatsreferenz=?, MandatsunterschriftDatum=?, "
                                       "NettoFaelligkeitMonatsende=? WHERE MNr=? AND Konto=?"),
                        zv);
    else
        m_db.ausfuehren(QStringLiteral("INSERT INTO KontoZVDaten (Kundennummer, SkontoSatz, SkontoTage, NettoTage, Bankeinzug, ZVBank, "
                                       "StandardBankVerbindung, OPOS, Mandatsreferenz, MandatsunterschriftDatum, "
                                       "NettoFaelligkeitMonatsende, MNr, Konto) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        zv);
}

void KontenSpeicher::bankzeilenErsetzen(const QString& mnr, int konto, const QList<tBankzeile>& zeilen)
{
    // All of the company's rows for the account are deleted and written again with IDs 0 to n-1 in
    // list order. A StandardBankVerbindung that pointed at a higher ID then matches no row.
    m_db.ausfuehren(QStringLiteral("DELETE FROM KontoBankverbindungen WHERE Konto=? AND MNr=?"), {konto, mnr});
    Abfrage neu(m_db, QStringLiteral("INSERT INTO KontoBankverbindungen (ID, MNr, Konto, IBAN, BIC, Bankleitzahl, Kontonummer, "
                                     "AbweichenderKontoinhaber, geprueft) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < zeilen.size(); ++i) {
        const tBankzeile& b = zeilen[i];
        // One prepared statement serves every row; it is reset before each row's values are bound.
        neu.zuruecksetzen();
        neu.bindenAlle({i, mnr, konto, b.IBAN, b.BIC, b.Bankleitzahl, b.Kontonummer, b.AbweichenderKontoinhaber, b.Geprueft});
        neu.ausfuehren();
    }
}

void KontenSpeicher::ersteBankzeileSetzen(const QString& mnr, int konto, const tBankzeile& b)
{
    // Only ID 0 is replaced, and the other rows stay. AbweichenderKontoinhaber is not written for
    // the new row.
    m_db.ausfuehren(QStringLiteral("DELETE FROM KontoBankverbindungen WHERE MNr=? AND Konto=? AND ID=0"), {mnr, konto});
    m_db.ausfuehren(QStringLiteral("INSERT INTO KontoBankverbindungen (ID, MNr, Konto, Bankleitzahl, Kontonummer, IBAN, BIC, geprueft) "
                                   "VALUES (0, ?, ?, ?, ?, ?, ?, ?)"),
                    {mnr, konto, b.Bankleitzahl, b.Kontonummer, b.IBAN, b.BIC, b.Geprueft});
}

void KontenSpeicher::kundeAnlegen(const QString& mnr, int konto, const QString& bezeichnung, bool oeffentlich, bool bankeinzug, bool opos)
{
    // Writes a customer row and a payment-data row; neither insert checks for existing rows.
    m_db.ausfuehren(QStringLiteral("INSERT INTO Kunden (Konto, Bezeichnung, Oeffentlich, AngelegtVonMNr) VALUES (?, ?, ?, ?)"),
                    {konto, bezeichnung, oeffentlich, mnr});
    m_db.ausfuehren(QStringLiteral("INSERT INTO KontoZVDaten (MNr, Konto, Bankeinzug, OPOS) VALUES (?, ?, ?, ?)"),
                    {mnr, konto, bankeinzug, opos});
}

bool KontenSpeicher::nummerVergeben(int konto)
{
    // Unlike vorhanden, this has no company or visibility filter.
    return m_db.einzelwert(QStringLiteral("SELECT (SELECT COUNT(*) FROM Sachkonten WHERE Konto=?) + (SELECT COUNT(*) FROM Kunden WHERE Konto=?) "
                                          "+ (SELECT COUNT(*) FROM Lieferanten WHERE Konto=?)"),
                           {konto, konto, konto}).toLongLong() > 0;
}

QSet<int> KontenSpeicher::belegteNummern(int kontoArt, int von, int bis)
{
    QSet<int> belegt;
    // DISTINCT because one number can appear in several rows, for example a shared row and a
    // company's own row.
    Abfrage a(m_db, QStringLiteral("SELECT DISTINCT Konto FROM %1 WHERE Konto BETWEEN ? AND ?").arg(tabelleVon(kontoArt)));
    a.bindenAlle({von, bis});
    while (a.naechste())
        belegt.insert(int(a.ganzzahl(0)));
    return belegt;
}

QList<PersonenkontoZeile> KontenSpeicher::personenkontenListe(const QString& mnr, bool kunden, int von, int bis)
{
    const QString tabelle = kunden ? QStringLiteral("Kunden") : QStringLiteral("Lieferanten");
    // The LEFT JOINs keep accounts that have no payment data or bank row. Only the bank row that
    // the payment data names as standard is joined.
    Abfrage a(m_db, QStringLiteral(
        "SELECT k.ID, k.Konto, k.Bezeichnung, k.Nachname, k.Vorname, k.Titel, k.Strasse, k.PLZ, k.Ort, k.Postfach, "
        "k.Telefonnummer, k.Faxnummer, k.eMailAdresse, k.Oeffentlich, k.Verwendet, k.AngelegtVonMNr, "
        "z.Konto AS zKonto, z.OPOS, z.Bankeinzug, z.SkontoTage, z.SkontoSatz, z.NettoTage, z.Kundennummer, "
        "b.Kontonummer, b.Bankleitzahl, b.IBAN, b.BIC, b.geprueft "
        "FROM %1 k LEFT JOIN KontoZVDaten z ON z.Konto = k.Konto AND z.MNr = ? "
        "LEFT JOIN KontoBankverbindungen b ON b.Konto = k.Konto AND b.MNr = ? AND b.ID = z.StandardBankVerbindung "
        "WHERE k.Konto BETWEEN ? AND ? AND %2 ORDER BY k.Bezeichnung, k.Konto")
        .arg(tabelle, storage::SichtbarkeitsBedingung(QStringLiteral("k"))));
    // mnr is bound for the payment join, then the bank join, then the range, then mnr for the
    // visibility condition.
    a.bindenAlle({mnr, mnr, von, bis, mnr});
    QList<PersonenkontoZeile> liste;
    while (a.naechste()) {
        PersonenkontoZeile z;
        z.ID = int(a.ganzzahl(0));
        z.Konto = int(a.ganzzahl(1));
        z.Bezeichnung = a.text(2);
        z.Nachname = a.text(3);
        z.Vorname = a.text(4);
        z.Titel = a.text(5);
        z.Strasse = a.text(6);
        z.PLZ = a.text(7);
        z.Ort = a.text(8);
        z.Postfach = a.text(9);
        z.Telefonnummer = a.text(10);
        z.Faxnummer = a.text(11);
        z.eMailAdresse = a.text(12);
        z.Oeffentlich = a.janein(13, false);
        z.Verwendet = a.janein(14, false);
        z.AngelegtVonMNr = a.text(15);
        // zKonto is NULL exactly when the left join found no payment row for this company.
        const bool mitZV = !a.istNull(16);
        // Without payment data: open items on; direct debit off for customers, on for suppliers.
        z.nOPOS = mitZV ? a.janein(17, true) : true;
        z.nBankeinzug = mitZV ? a.janein(18, false) : !kunden;
        // A NULL column falls back to 0 or an empty value.
        z.SkontoTage = int(a.ganzzahl(19, 0));
        z.SkontoSatz = a.zahl(20, 0.0);
        z.NettoTage = int(a.ganzzahl(21, 0));
        z.Kundennummer = a.text(22);
        z.Kontonummer = a.text(23);
        z.Bankleitzahl = a.text(24);
        z.IBAN = a.text(25);
        z.BIC = a.text(26);
        z.geprueft = a.janein(27, false);
        liste << z;
    }
    return liste;
}

QList<tSachkonto> KontenSpeicher::sachkontenListe(int von, int bis)
{
    Abfrage a(m_db, QStringLiteral("SELECT Konto, Bezeichnung, Steuer, Steuerbereich FROM Sachkonten WHERE Konto BETWEEN ? AND ? ORDER BY Konto"));
    a.bindenAlle({von, bis});
    QList<tSachkonto> liste;
    while (a.naechste())
        liste << tSachkonto{int(a.ganzzahl(0)), a.text(1), a.text(2), a.text(3)};
    return liste;
}

bool KontenSpeicher::personenkontoLoeschen(const QString& mnr, int konto)
{
    // The number alone decides whether the customer table or the supplier table is used.
    const QString tabelle = tabelleVon(PersonenkontoArt(konto));
    // The account the company sees: the shared row or its own one. Another
    // company's own account with the same number is a different account and stays.
    m_db.ausfuehren(QStringLiteral("DELETE FROM %1 WHERE Konto=? AND %2").arg(tabelle, storage::SichtbarkeitsBedingung()), {konto, mnr});
    // Counted after the delete, across every company. Zero means no row of the number is left.
    const bool letzte = m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Konto=?").arg(tabelle), {konto}).toLongLong() == 0;
    // When the last row is gone, every company's payment data and bank rows for the number are
    // removed; otherwise only this company's.
    for (const char* t : {"KontoBankverbindungen", "KontoZVDaten"}) {
        if (letzte)
            m_db.ausfuehren(QStringLiteral("DELETE FROM %1 WHERE Konto=?").arg(QLatin1String(t)), {konto});
        else
            m_db.ausfuehren(QStringLiteral("DELETE FROM %1 WHERE Konto=? AND MNr=?").arg(QLatin1String(t)), {konto, mnr});
    }
    return letzte;
}

} // namespace kivo
