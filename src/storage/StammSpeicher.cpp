/*
 * Answers lookups on the shipped reference database through m_db. Each method binds its arguments
 * to the ? placeholders in order, runs one SELECT (or asks einzelwert for a single value) and
 * turns the rows into plain lists, structs or scalars, so callers never handle an Abfrage. List
 * order is whatever each statement's ORDER BY says; the statements without one leave row order to
 * the database. Single values are converted with toString or toLongLong, and a missing row
 * surfaces as an empty result rather than as an exception thrown here. Only niederlassungAnlegen
 * writes; every other method only reads.
 */
#include "storage/StammSpeicher.h"

#include "storage/Abfrage.h"

namespace kivo::storage {

namespace {

// Drains the rows still ahead of the query into (code, name) pairs read from columns erste and
// erste + 1. The offset lets a statement carry a leading column that is not returned, as in
// zulaessigeSteuerschluessel. The query must already be bound, and it is used up afterwards.
QList<StammSpeicher::Steuer> steuernAus(Abfrage& a, int erste = 0)
{
    QList<StammSpeicher::Steuer> liste;
    while (a.naechste())
        liste << StammSpeicher::Steuer{a.text(erste), a.text(erste + 1)};
    return liste;
}

} // namespace

// A key can have several rows for different periods. The day must lie between GueltigVon and
// GueltigBis, both ends inclusive. tag is passed twice because each ? takes its own value.
QString StammSpeicher::steuerBezeichnung(int kontenplan, const QString& steuer, const QDate& tag)
{
    return m_db.einzelwert(QStringLiteral("SELECT Bezeichnung FROM Steuerschluessel WHERE Kontenplan=? AND Steuer=? "
                                          "AND GueltigVon <= ? AND GueltigBis >= ?"),
                           {kontenplan, steuer, tag, tag}).toString();
}

QString StammSpeicher::steuerart(int kontenplan, const QString& bereich1, const QString& bereich2)
{
    Abfrage a(m_db, QStringLiteral("SELECT Steuerart FROM ZulaessigeSteuerschluessel WHERE Kontenplan=? AND Steuerbereich1=? "
                                   "AND Steuerbereich2=?"));
    a.bindenAlle({kontenplan, bereich1, bereich2});
    // Only the first matching row is read. No row gives a null QString.
    return a.naechste() ? a.text(0) : QString();
}

QList<StammSpeicher::Steuer> StammSpeicher::steuerschluessel(int kontenplan)
{
    // There is no date or kind filter, so a key with several validity periods appears once per
    // period row.
    Abfrage a(m_db, QStringLiteral("SELECT Steuer, Bezeichnung FROM Steuerschluessel WHERE Kontenplan=?"));
    a.binden(1, kontenplan);
    return steuernAus(a);
}

QList<StammSpeicher::Steuer> StammSpeicher::steuerschluessel(int kontenplan, const QString& steuerart, const QDate& tag)
{
    Abfrage a(m_db, QStringLiteral("SELECT Steuer, Bezeichnung FROM Steuerschluessel WHERE Kontenplan=? AND Steuerart=? "
                                   "AND GueltigVon <= ? AND GueltigBis >= ?"));
    a.bindenAlle({kontenplan, steuerart, tag, tag});
    return steuernAus(a);
}

QList<StammSpeicher::SteuerGueltigkeit> StammSpeicher::steuerschluesselGueltigkeiten(int kontenplan)
{
    // Sorting by key and then by start puts the periods of one key next to each other in time
    // order. Steuerart breaks ties between rows with the same start.
    Abfrage a(m_db, QStringLiteral("SELECT Steuer, Bezeichnung, Steuerart, GueltigVon, GueltigBis FROM Steuerschluessel WHERE Kontenplan=? "
                                   "ORDER BY Steuer, GueltigVon, Steuerart"));
    a.binden(1, kontenplan);
    QList<SteuerGueltigkeit> liste;
    while (a.naechste())
        liste << SteuerGueltigkeit{a.text(0), a.text(1), a.text(2), a.datum(3), a.datum(4)};
    return liste;
}

QList<StammSpeicher::Steuer> StammSpeicher::zulaessigeSteuerschluessel(int kontenplan, const QString& bereich1)
{
    // Joins the allowed pairs for bereich1 with the keys of the same kind. kontenplan is bound
    // once for each table. Because Steuerbereich1 is fixed by the filter, DISTINCT in effect
    // removes a key that several Steuerbereich2 rows would otherwise repeat.
    Abfrage a(m_db, QStringLiteral("SELECT DISTINCT z.Steuerbereich1, s.Steuer, s.Bezeichnung FROM ZulaessigeSteuerschluessel z, "
                                   "Steuerschluessel s WHERE z.Steuerart = s.Steuerart AND z.Kontenplan=? AND s.Kontenplan=? "
                                   "AND z.Steuerbereich1=? ORDER BY s.Steuer, s.Bezeichnung"));
    a.bindenAlle({kontenplan, kontenplan, bereich1});
    // Offset 1 skips the Steuerbereich1 column, so the pairs come from columns 1 and 2.
    return steuernAus(a, 1);
}

QList<tKontenbereich> StammSpeicher::kontenbereiche(int kontenplan)
{
    Abfrage a(m_db, QStringLiteral("SELECT ID, KontoVon, KontoBis, Bezeichnung, Kontentabelle FROM Kontenbereiche "
                                   "WHERE Kontenplan=? ORDER BY ID, KontoVon"));
    a.binden(1, kontenplan);
    QList<tKontenbereich> liste;
    while (a.naechste())
        liste << tKontenbereich{int(a.ganzzahl(0)), int(a.ganzzahl(1)), int(a.ganzzahl(2)), a.text(3), a.text(4)};
    return liste;
}

QList<QPair<int, QString>> StammSpeicher::statistikGruppen(int kontenplan)
{
    Abfrage a(m_db, QStringLiteral("SELECT ID, Bezeichnung FROM KontenstatistikBereiche WHERE Kontenplan=? ORDER BY ID"));
    a.binden(1, kontenplan);
    QList<QPair<int, QString>> liste;
    while (a.naechste())
        liste.append({int(a.ganzzahl(0)), a.text(1)});
    return liste;
}

QList<QPair<int, int>> StammSpeicher::statistikKonten(int gruppeID)
{
    // gruppeID is an ID taken from statistikGruppen. The ranges come back sorted by their lower
    // bound.
    Abfrage a(m_db, QStringLiteral("SELECT KontoVon, KontoBis FROM KontenstatistikBereichsKonten WHERE KontoBereichID=? ORDER BY KontoVon"));
    a.binden(1, gruppeID);
    QList<QPair<int, int>> liste;
    while (a.naechste())
        liste.append({int(a.ganzzahl(0)), int(a.ganzzahl(1))});
    return liste;
}

bool StammSpeicher::kontoFuerBereichsart(int kontenplan, int bereichsart, int konto)
{
    // True when at least one range assigned to the kind of area contains the account, with both
    // bounds inclusive. For example, a range from 1000 to 1999 counts for konto 1500 and for 1999,
    // but not for 2000.
    return m_db.einzelwert(QStringLiteral(
        "SELECT COUNT(*) FROM Kontenbereiche b, KontenbereichZuordnung z WHERE z.KontenbereichID = b.ID "
        "AND b.Kontenplan = ? AND z.Kontenplan = ? AND z.BereichsArt = ? AND b.KontoVon <= ? AND b.KontoBis >= ?"),
        {kontenplan, kontenplan, bereichsart, konto, konto}).toLongLong() > 0;
}

QString StammSpeicher::bankname(const QString& bankleitzahl)
{
    return m_db.einzelwert(QStringLiteral("SELECT Bankname FROM Banken WHERE Bankleitzahl=?"), {bankleitzahl}).toString();
}

QString StammSpeicher::bic(const QString& bankleitzahl)
{
    return m_db.einzelwert(QStringLiteral("SELECT BIC FROM Banken WHERE Bankleitzahl=?"), {bankleitzahl}).toString();
}

QList<StammSpeicher::Bank> StammSpeicher::banken()
{
    Abfrage a(m_db, QStringLiteral("SELECT BIC, Bankleitzahl, Bankname FROM Banken ORDER BY Bankleitzahl"));
    QList<Bank> banken;
    while (a.naechste())
        banken.append({a.text(0), a.text(1), a.text(2)});
    return banken;
}

QString StammSpeicher::ortZurPLZ(const QString& plz)
{
    // A post code can have several places. ORDER BY Reihenfolge decides which of them comes first.
    return m_db.einzelwert(QStringLiteral("SELECT Ort FROM PLZOrt WHERE PLZ=? ORDER BY Reihenfolge"), {plz}).toString();
}

bool StammSpeicher::niederlassung(int id, Niederlassung& n)
{
    Abfrage a(m_db, QStringLiteral("SELECT Bezeichnung, Kennzeichen, Strasse, PLZ, Ort, Telefonnummer FROM Niederlassungen WHERE ID=?"));
    a.binden(1, id);
    // n is assigned only when the row exists. On false it keeps whatever the caller passed in.
    if (!a.naechste())
        return false;
    n = Niederlassung{id, a.text(0), a.text(1), a.text(2), a.text(3), a.text(4), a.text(5)};
    return true;
}

QList<int> StammSpeicher::niederlassungsIDs()
{
    // Only the three listed Kennzeichen values qualify. IDs come in the order of the names, not in
    // ID order.
    Abfrage a(m_db, QStringLiteral("SELECT ID FROM Niederlassungen WHERE Kennzeichen IN ('ZNL', 'NL', 'RB') ORDER BY Bezeichnung"));
    QList<int> ids;
    while (a.naechste())
        ids << int(a.ganzzahl(0));
    return ids;
}

int StammSpeicher::niederlassungAnlegen(const Niederlassung& n)
{
    // The next ID is the highest ID plus one, and COALESCE makes it 1 for an empty table. With IDs
    // 3 and 7 stored, the new ID is 8, so gaps are not reused.
    const int id = int(m_db.einzelwert(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM Niederlassungen")).toLongLong());
    m_db.ausfuehren(QStringLiteral("INSERT INTO Niederlassungen (ID, Bezeichnung, Kennzeichen, Strasse, PLZ, Ort, Telefonnummer) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {id, n.bezeichnung, n.kennzeichen, n.strasse, n.plz, n.ort, n.telefonnummer});
    return id;
}

QList<QPair<QString, QString>> StammSpeicher::hinweise(const QDate& tag)
{
    // Dates are compared as dates: the end day counts whole.
    Abfrage a(m_db, QStringLiteral("SELECT Ueberschrift, Hinweistext FROM HinweisMeldungen "
                                   "WHERE VonDatum < ? AND BisDatum >= ? ORDER BY VonDatum"));
    // Binding the day after tag with a strict < admits every notice that starts on tag or earlier.
    a.bindenAlle({tag.addDays(1), tag});
    QList<QPair<QString, QString>> liste;
    while (a.naechste())
        liste.append({a.text(0), a.text(1)});
    return liste;
}

QList<QPair<int, int>> StammSpeicher::aufteilungskontenVorlage(int kontenplan, int bereichsart)
{
    Abfrage a(m_db, QStringLiteral("SELECT Aufteilungskonto, Reihenfolge FROM AufteilungskontenArchiv "
                                   "WHERE Kontenplan=? AND Bereichsart=? ORDER BY Reihenfolge"));
    a.bindenAlle({kontenplan, bereichsart});
    QList<QPair<int, int>> liste;
    while (a.naechste())
        liste.append({int(a.ganzzahl(0)), int(a.ganzzahl(1))});
    return liste;
}

int StammSpeicher::verrechnungskonto(int kontenplan, int bereichsart)
{
    // The stored value is read as a 64-bit number and narrowed to int.
    return int(m_db.einzelwert(QStringLiteral("SELECT Aufteilungskonto FROM AufteilungsVerrechnungskonten WHERE Kontenplan=? AND Bereichsart=?"),
                               {kontenplan, bereichsart}).toLongLong());
}

QDate StammSpeicher::katalogDatum()
{
    // The table may be absent. Checking first returns an invalid date instead of letting the
    // SELECT fail.
    if (!m_db.tabelleVorhanden(QStringLiteral("Kontenupdate")))
        return QDate();
    Abfrage a(m_db, QStringLiteral("SELECT Datum FROM Kontenupdate"));
    // Only the first row is read.
    return a.naechste() ? a.datum(0) : QDate();
}

QList<KatalogKonto> StammSpeicher::katalogKonten(int kontenplan, KatalogArt art)
{
    // Every branch lines up the same column positions: 0 is the number, 1 the name, 2 the search
    // name, 3 the key, 4 the area, and 5 to 14 hold five (bank code, account) pairs. The general
    // ledger fills position 2 with '', and customers and suppliers fill positions 3 and 4 with ''.
    QString sql;
    switch (art) {
    case KatalogArt::Sachkonten:
        sql = QStringLiteral("SELECT Kontonummer, KontobezeichnungFibu, '', Steuerschluessel, Steuerbereich FROM Sachkonten WHERE Kontenplan=? ORDER BY Kontonummer");
        break;
    case KatalogArt::Kunden:
    case KatalogArt::Lieferanten: {
        const QString tabelle = art == KatalogArt::Kunden ? QStringLiteral("Kunden") : QStringLiteral("Lieferanten");
        const QString nummer = art == KatalogArt::Kunden ? QStringLiteral("Debitorennummer") : QStringLiteral("Kreditorennummer");
        // The table and number column are spliced in with arg because identifiers cannot be bound.
        // Both come from the fixed literals above, and %1 is used twice.
        sql = QStringLiteral("SELECT %1, Kontobezeichnung, Suchname, '', '', Bankleitzahl1, Kontonummer1, Bankleitzahl2, Kontonummer2, "
                             "Bankleitzahl3, Kontonummer3, Bankleitzahl4, Kontonummer4, Bankleitzahl5, Kontonummer5 FROM %2 WHERE Kontenplan=? "
                             "ORDER BY %1")
                  .arg(nummer, tabelle);
        break;
    }
    }
    Abfrage a(m_db, sql);
    a.binden(1, kontenplan);
    QList<KatalogKonto> liste;
    while (a.naechste()) {
        // The name and search name are trimmed; the key and area are kept as stored.
        KatalogKonto k{int(a.ganzzahl(0)), a.text(1).trimmed(), a.text(2).trimmed(), a.text(3), a.text(4), {}};
        if (art != KatalogArt::Sachkonten)
            for (int i = 0; i < 5; ++i) {
                const QString blz = a.text(5 + 2 * i).trimmed(), knr = a.text(6 + 2 * i).trimmed();
                if ((!blz.isEmpty() || !knr.isEmpty()) && !(blz == QStringLiteral("0") && knr == QStringLiteral("0")))
                    k.Banken.append({blz, knr});
                else
                    k.Banken.append({QString(), QString()});
            }
        liste << k;
    }
    return liste;
}

QList<KatalogTextschluessel> StammSpeicher::katalogTextschluessel(int kontenplan)
{
    // TSName is trimmed, Betrag is read as a double, and Konto is narrowed to int.
    Abfrage a(m_db, QStringLiteral("SELECT TSName, Buchungstext, Buchungsseite, Steuer, Betrag, Konto FROM Textschluessel WHERE Kontenplan=? ORDER BY TSName"));
    a.binden(1, kontenplan);
    QList<KatalogTextschluessel> liste;
    while (a.naechste())
        liste.append({a.text(0).trimmed(), a.text(1), a.text(2), a.text(3), a.zahl(4), int(a.ganzzahl(5))});
    return liste;
}

} // namespace kivo::storage
