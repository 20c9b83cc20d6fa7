/*
 * Reads and writes the import pool table Erfassungen_Import and the two import records,
 * ImportierteDateien and ImportierteAuszuege, for one database. Rows enter through einfuegen,
 * which numbers them itself and keeps one prepared insert for a whole batch. The learning,
 * counter-account, collector and receipt-number steps then read and update rows by ID or
 * BuchungsID. Most month queries share one window, from the first of the month up to but not
 * including the first of the next. They also take only rows with Hauptbuchung nonzero, which each
 * row inserted here is, since it is written as -1.
 */
#include "import/ImportSpeicher.h"
#include "storage/Abfrage.h"

namespace kivo {

namespace {

// The parameters in the order werteBinden binds them.
const QString kEinfuegen = QStringLiteral(
    "INSERT INTO Erfassungen_Import (BuchungsBereich, Belegdatum, Hauptbuchung, Konto, GKonto, Betrag, Buchungsseite, Buchungstext, "
    "mt940_BuchungstextUrsprung, Belegnummer, Rechnungsnummer, Steuer, SkontoSatz, Bankeinzug, ZVDatenAusImport, BuchungKlaeren, "
    "ErstelltAm, ErstelltVon, mt940_Auszug, mt940_Blatt, mt940_Bankleitzahl, mt940_Kontonummer, mt940_Buchungstext, "
    "mt940_Empfaenger, mt940_Verwendung, mt940_Saldo, BelegnummerErhoehen, BelegnummerVergeben, BelegnummerNichtVergeben, "
    "ID, BuchungsID, Festgeschrieben, Systembuchung) VALUES (?, ?, -1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, 0, 0)");

// Binds the 26 placeholders of kEinfuegen by position; the columns given as literals (Hauptbuchung
// -1 and the zeros) take none. The booking text goes into both Buchungstext and
// mt940_BuchungstextUrsprung, and id goes into both ID and BuchungsID, which makes each row its
// own booking. Adding a column to the statement means shifting every later position here.
void werteBinden(storage::Abfrage& a, const ImportPoolZeile& z, int id)
{
    a.bindenGanzzahl(1, z.bereich).bindenDatum(2, z.belegdatum).bindenGanzzahl(3, z.konto).bindenGanzzahl(4, z.gkonto);
    a.bindenBetrag(5, z.betrag).bindenText(6, z.seite).bindenText(7, z.buchungstext).bindenText(8, z.buchungstext);
    a.bindenText(9, z.belegnummer).bindenText(10, z.rechnungsnummer).bindenText(11, z.steuer).bindenKommazahl(12, z.skontosatz);
    a.bindenJaNein(13, z.bankeinzug).bindenJaNein(14, z.zvAusImport).bindenZeitpunkt(15, z.erstelltAm).bindenText(16, z.erstelltVon);
    a.bindenGanzzahl(17, z.auszug).bindenGanzzahl(18, z.blatt).bindenText(19, z.bankleitzahl).bindenText(20, z.kontonummer);
    a.bindenText(21, z.vorgangstext).bindenText(22, z.empfaenger).bindenText(23, z.verwendung).bindenBetrag(24, z.saldo);
    a.bindenGanzzahl(25, id).bindenGanzzahl(26, id);
}

} // namespace

ImportSpeicher::ImportSpeicher(storage::Datenbank& daten) : m_db(daten) {}

ImportSpeicher::~ImportSpeicher() = default;

// The next ID comes from MAX(ID)+1 only on the first call of this instance and is then counted on
// in memory. An empty table starts at 1, and with IDs up to 57 the rows get 58, 59 and so on. This
// is why all inserts of one instance belong in the one write transaction the header asks for.
int ImportSpeicher::einfuegen(const ImportPoolZeile& z)
{
    // The row is its own booking: its number is known before the insert, so
    // one statement writes both. Inside the write transaction no other
    // workstation can take the number meanwhile.
    if (m_naechsteId == 0)
        m_naechsteId = int(m_db.einzelwert(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM Erfassungen_Import")).toLongLong());
    // A statement file brings thousands of rows: the statement stays prepared for the next.
    if (!m_einfuegen)
        m_einfuegen = std::make_unique<storage::Abfrage>(m_db, kEinfuegen);
    else
        m_einfuegen->zuruecksetzen();   // also after a row that failed
    werteBinden(*m_einfuegen, z, m_naechsteId);
    m_einfuegen->ausfuehren();
    // The counter moves on only after ausfuehren returns; if it throws, the increment is not
    // reached and the next row is offered the same ID.
    return m_naechsteId++;
}

namespace {
// Column list shared by both learning queries. lernZeileLesen reads it by index, so its order and
// that function's indices must change together.
const QString kLernSpalten = QStringLiteral(
    "ID, BuchungsBereich, Konto, GKonto, Betrag, mt940_Empfaenger, mt940_Verwendung, mt940_Kontonummer, mt940_Buchungstext, "
    "mt940_BuchungstextUrsprung, Steuer, TSName, Buchungstext, LernID, BuchungsInfoArt, ZVDatenAusImport, Bankeinzug, AnzahlLerneintraege");

// Maps one result row of kLernSpalten to a LernPoolZeile; the yes/no columns are read with false
// as their fallback.
LernPoolZeile lernZeileLesen(const storage::Abfrage& a)
{
    LernPoolZeile z;
    z.ID = int(a.ganzzahl(0));
    z.bereich = int(a.ganzzahl(1));
    z.konto = int(a.ganzzahl(2));
    z.gkonto = int(a.ganzzahl(3));
    z.betrag = a.betrag(4);
    z.empfaenger = a.text(5);
    z.verwendung = a.text(6);
    z.kontonummer = a.text(7);
    z.vorgangstext = a.text(8);
    z.ursprung = a.text(9);
    z.steuer = a.text(10);
    z.tsName = a.text(11);
    z.buchungstext = a.text(12);
    z.lernID = int(a.ganzzahl(13));
    z.infoArt = int(a.ganzzahl(14));
    z.zvAusImport = a.janein(15, false);
    z.bankeinzug = a.janein(16, false);
    z.anzahlLerneintraege = int(a.ganzzahl(17));
    return z;
}
} // namespace

// Reads the month window's main rows with the learning columns, ordered by ID. The window's end
// comes from addMonths, so month 12 ends at the first of January of the next year without a
// special case.
QList<LernPoolZeile> ImportSpeicher::lernZeilen(int bereichID, int monat, int jahr)
{
    const QDate von(jahr, monat, 1);
    storage::Abfrage a(m_db, QStringLiteral("SELECT %1 FROM Erfassungen_Import WHERE BuchungsBereich=? AND Belegdatum>=? AND Belegdatum<? "
                                            "AND Hauptbuchung<>0 ORDER BY ID").arg(kLernSpalten));
    a.bindenAlle({bereichID, von, von.addMonths(1)});
    QList<LernPoolZeile> liste;
    while (a.naechste())
        liste << lernZeileLesen(a);
    return liste;
}

// Fills z only when a row with that ID exists; on false, z is left untouched.
bool ImportSpeicher::lernZeile(int id, LernPoolZeile& z)
{
    storage::Abfrage a(m_db, QStringLiteral("SELECT %1 FROM Erfassungen_Import WHERE ID=?").arg(kLernSpalten));
    a.binden(1, id);
    if (!a.naechste())
        return false;
    z = lernZeileLesen(a);
    return true;
}

// Writes back only the fields the learning step may change, keyed by z.ID; the other members of z
// are ignored.
void ImportSpeicher::lernErgebnisSchreiben(const LernPoolZeile& z)
{
    m_db.ausfuehren(QStringLiteral("UPDATE Erfassungen_Import SET TSName=?, GKonto=?, Buchungstext=?, Steuer=?, LernID=?, AnzahlLerneintraege=?, "
                                   "Bankeinzug=? WHERE ID=?"),
                    {z.tsName, z.gkonto, z.buchungstext, z.steuer, z.lernID, z.anzahlLerneintraege, z.bankeinzug, z.ID});
}

// Open rows are those whose GKonto is 0 or NULL. Bank code and account come back trimmed, and a
// NULL one comes back as an empty string, so callers can compare them directly.
QList<ImportSpeicher::OffeneBankzeile> ImportSpeicher::zeilenOhneGegenkonto(int bereichID, int monat, int jahr)
{
    const QDate von(jahr, monat, 1);
    storage::Abfrage a(m_db, QStringLiteral("SELECT ID, COALESCE(mt940_Bankleitzahl, ''), COALESCE(mt940_Kontonummer, '') FROM Erfassungen_Import "
                                            "WHERE BuchungsBereich=? AND Belegdatum>=? AND Belegdatum<? AND Hauptbuchung<>0 "
                                            "AND COALESCE(GKonto, 0)=0 ORDER BY ID"));
    a.bindenAlle({bereichID, von, von.addMonths(1)});
    QList<OffeneBankzeile> liste;
    while (a.naechste())
        liste.append({int(a.ganzzahl(0)), a.text(1).trimmed(), a.text(2).trimmed()});
    return liste;
}

// A null text pointer binds NULL, and COALESCE then keeps the row's current booking text; a given
// text is cut to its first 255 characters.
void ImportSpeicher::gegenkontoAusBankverbindung(int id, int gkonto, const QString* text)
{
    m_db.ausfuehren(QStringLiteral("UPDATE Erfassungen_Import SET GKonto=?, LernID=-2, Buchungstext=COALESCE(?, Buchungstext) WHERE ID=?"),
                    {gkonto, text ? QVariant(text->left(255)) : QVariant(), id});
}

// Rows are ordered by Belegdatum and then ID, so rows of one day keep their insertion order; a
// NULL stop mark reads as false.
QList<std::pair<int, bool>> ImportSpeicher::verbuchungsReihenfolge(int bereichID, int monat, int jahr)
{
    const QDate von(jahr, monat, 1);
    storage::Abfrage a(m_db, QStringLiteral("SELECT BuchungsID, StopMarkierung FROM Erfassungen_Import WHERE BuchungsBereich=? AND Belegdatum>=? "
                                            "AND Belegdatum<? AND Hauptbuchung<>0 ORDER BY Belegdatum, ID"));
    a.bindenAlle({bereichID, von, von.addMonths(1)});
    QList<std::pair<int, bool>> liste;
    while (a.naechste())
        liste.append({int(a.ganzzahl(0)), a.janein(1, false)});
    return liste;
}

// Only the first row in posting order is read. Example: statement balance 1000 and amount 200 give
// 800 on side E, 1200 on side A, and 1000 for any other side. A missing row, or a balance equal to
// a default Betrag, returns false and leaves saldo unchanged.
bool ImportSpeicher::anfangssaldo(int bereichID, int monat, int jahr, Betrag& saldo)
{
    const QDate von(jahr, monat, 1);
    storage::Abfrage a(m_db, QStringLiteral("SELECT mt940_Saldo, Betrag, Buchungsseite FROM Erfassungen_Import WHERE BuchungsBereich=? "
                                            "AND Belegdatum>=? AND Belegdatum<? AND Hauptbuchung<>0 ORDER BY Belegdatum, ID"));
    a.bindenAlle({bereichID, von, von.addMonths(1)});
    if (!a.naechste() || a.betrag(0) == Betrag())
        return false;
    const Betrag betrag = a.betrag(1);
    saldo = a.text(2) == QLatin1String("E") ? a.betrag(0) - betrag : a.text(2) == QLatin1String("A") ? a.betrag(0) + betrag : a.betrag(0);
    return true;
}

// The updates run in one transaction, so the assignment never stands half written. infoArt 0 is
// stored as NULL, and clearing mt940_ZVID and ZVAusdruckID undoes what sammlerSetzen set. The text
// replaces the booking text whenever a pointer is passed, an empty text included; the tax key does
// so only when it is not blank.
void ImportSpeicher::zuordnungSchreiben(int id, const QString& tsName, int gkonto, int lernID, int infoArt, const QString* text,
                                        const QString* steuer)
{
    storage::Transaktion t(m_db);
    // Chosen beside the mask, the assignment replaces a collector's: the line no longer books it.
    m_db.ausfuehren(QStringLiteral("UPDATE Erfassungen_Import SET TSName=?, GKonto=?, LernID=?, BuchungsInfoArt=?, mt940_ZVID=NULL, "
                                   "ZVAusdruckID=NULL WHERE ID=?"),
                    {tsName, gkonto, lernID, infoArt == 0 ? QVariant() : QVariant(infoArt), id});
    if (text)
        m_db.ausfuehren(QStringLiteral("UPDATE Erfassungen_Import SET Buchungstext=? WHERE ID=?"), {*text, id});
    if (steuer && !steuer->trimmed().isEmpty())
        m_db.ausfuehren(QStringLiteral("UPDATE Erfassungen_Import SET Steuer=? WHERE ID=?"), {*steuer, id});
    t.bestaetigen();
}

// Deletes by BuchungsID, so every row sharing a booking goes, and all deletes commit together.
void ImportSpeicher::loeschen(const QList<int>& buchungsIDs)
{
    storage::Transaktion t(m_db);
    for (int id : buchungsIDs)
        m_db.ausfuehren(QStringLiteral("DELETE FROM Erfassungen_Import WHERE BuchungsID=?"), {id});
    t.bestaetigen();
}

// Links each row to the collector in both collector columns and books it against the clearing
// account, in one transaction for all IDs.
void ImportSpeicher::sammlerSetzen(const QList<int>& ids, int sammlerID, int verrechnungskonto)
{
    storage::Transaktion t(m_db);
    for (int id : ids)
        m_db.ausfuehren(QStringLiteral("UPDATE Erfassungen_Import SET mt940_ZVID=?, ZVAusdruckID=?, GKonto=?, LernID=-1 WHERE ID=?"),
                        {sammlerID, sammlerID, verrechnungskonto, id});
    t.bestaetigen();
}

// Rows of one booking may differ, so the largest mt940_ZVID wins; NULL, 0 and negative values all
// give 0.
int ImportSpeicher::sammler(int buchungsID)
{
    const int id = m_db.einzelwert(QStringLiteral("SELECT COALESCE(MAX(mt940_ZVID), 0) FROM Erfassungen_Import WHERE BuchungsID=? "
                                                  "AND Hauptbuchung<>0"),
                                   {buchungsID})
                       .toInt();
    return id > 0 ? id : 0;
}

// There are three outcomes. No collector with that ID gives false, and a collector with no booking
// (BuchungID NULL or 0) gives true. Otherwise the result is true only when the joined booking
// exists, since the LEFT JOIN yields NULLs when it does not, has Erfassungskennzeichen 1, and
// points back to this collector through ZVAusdruckID.
bool ImportSpeicher::sammlerBuchbar(int sammlerID)
{
    storage::Abfrage a(m_db, QStringLiteral("SELECT COALESCE(s.BuchungID, 0), e.Erfassungskennzeichen, e.ZVAusdruckID FROM ZVBegleitschreiben s "
                                            "LEFT JOIN Erfassungen e ON e.ID = s.BuchungID WHERE s.ID=?"));
    a.binden(1, sammlerID);
    if (!a.naechste())
        return false;
    const qint64 buchung = a.ganzzahl(0);
    if (buchung == 0)
        return true;
    // Several statement lines may pay one collector: each posted line links it anew.
    return buchung > 0 && !a.istNull(1) && a.ganzzahl(1) == 1 && a.ganzzahl(2) == sammlerID;
}

// The three flags exclude each other: marke 2 sets only BelegnummerErhoehen, and marke 0, or any
// value outside 1 to 3, clears all three.
void ImportSpeicher::belegnummernMarkeSetzen(const QList<int>& ids, int marke)
{
    storage::Transaktion t(m_db);
    for (int id : ids)
        m_db.ausfuehren(QStringLiteral("UPDATE Erfassungen_Import SET BelegnummerNichtVergeben=?, BelegnummerErhoehen=?, BelegnummerVergeben=? WHERE ID=?"),
                        {marke == 1, marke == 2, marke == 3, id});
    t.bestaetigen();
}

void ImportSpeicher::stopMarkierungSetzen(int id, bool gesetzt)
{
    m_db.ausfuehren(QStringLiteral("UPDATE Erfassungen_Import SET StopMarkierung=? WHERE ID=?"), {gesetzt, id});
}

// Counts every row of the month window, main rows or not. MAX(Belegnummer) is empty only when no
// row carries a non-empty number, so a single numbered row already gives Vorhanden.
ImportSpeicher::Belegnummern ImportSpeicher::belegnummernStand(int bereichID, int monat, int jahr)
{
    const QDate von(jahr, monat, 1);
    storage::Abfrage a(m_db, QStringLiteral("SELECT COUNT(*), MAX(Belegnummer) FROM Erfassungen_Import WHERE BuchungsBereich=? "
                                            "AND Belegdatum>=? AND Belegdatum<?"));
    a.bindenAlle({bereichID, von, von.addMonths(1)});
    if (!a.naechste() || a.ganzzahl(0) == 0)
        return Belegnummern::KeineZeilen;
    return a.text(1).isEmpty() ? Belegnummern::Leer : Belegnummern::Vorhanden;
}

// A file matches only on all five keys, so the same name with another size or modification time
// counts as a different file.
QDateTime ImportSpeicher::importiertAm(const QString& name, const QDateTime& geaendert, qint64 groesse, int monat, int jahr)
{
    storage::Abfrage a(m_db, QStringLiteral("SELECT ImportDatum FROM ImportierteDateien WHERE DateiName=? AND DateiDatum=? AND DateiGroesse=? "
                                            "AND Monat=? AND Jahr=?"));
    a.bindenAlle({name, geaendert, groesse, monat, jahr});
    // A row without time still says the file was imported.
    return a.naechste() ? a.zeitpunkt(0, QDateTime(QDate(2000, 1, 1), QTime())) : QDateTime();
}

// Any nonzero count means the statement is recorded, however many matching rows exist.
bool ImportSpeicher::auszugImportiert(int bereichID, const QString& auszug, int monat, int jahr)
{
    return m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM ImportierteAuszuege WHERE BereichID=? AND Auszug=? AND Monat=? AND Jahr=?"),
                           {bereichID, auszug, monat, jahr})
               .toLongLong()
        > 0;
}

// Checks before inserting, so repeated calls for one statement and month add a single record.
void ImportSpeicher::auszugEintragen(int bereichID, const QString& auszug, int monat, int jahr, const QDateTime& jetzt)
{
    if (!auszugImportiert(bereichID, auszug, monat, jahr))
        m_db.ausfuehren(QStringLiteral("INSERT INTO ImportierteAuszuege (BereichID, Auszug, Monat, Jahr, ImportDatum) VALUES (?, ?, ?, ?, ?)"),
                        {bereichID, auszug, monat, jahr, jetzt});
}

// Updates first and inserts only when geaenderteZeilen reports that the update changed no row, so
// an existing record is restamped rather than duplicated.
void ImportSpeicher::dateiEintragen(const QString& name, const QDateTime& geaendert, qint64 groesse, int monat, int jahr, const QDateTime& jetzt)
{
    m_db.ausfuehren(QStringLiteral("UPDATE ImportierteDateien SET ImportDatum=? WHERE DateiName=? AND DateiDatum=? AND DateiGroesse=? "
                                   "AND Monat=? AND Jahr=?"),
                    {jetzt, name, geaendert, groesse, monat, jahr});
    if (m_db.geaenderteZeilen() > 0)
        return;
    m_db.ausfuehren(QStringLiteral("INSERT INTO ImportierteDateien (DateiName, DateiDatum, DateiGroesse, Monat, Jahr, ImportDatum) "
                                   "VALUES (?, ?, ?, ?, ?, ?)"),
                    {name, geaendert, groesse, monat, jahr, jetzt});
}

} // namespace kivo
