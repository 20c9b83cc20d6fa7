/*
 * Builds the list queries over the booking tables and hands back their rows, either collected in a
 * list or passed one by one to a visitor. Each query is put together in a fixed order: a base
 * SELECT of the table's columns plus the area's name and kind, a condition with ? placeholders,
 * the optional main-rows-only filter, the user's hidden-area filter, and last the ORDER BY. The
 * bound values are gathered in one QVariantList in the same order, so they must stay in step with
 * the placeholders' positions. Table names pass through Tabelle, which lets only the booking
 * tables through.
 */
#include "booking/BereicheSpeicher.h"
#include "booking/ErfassungenSpalten.h"
#include "common/Datentypen.h"
#include "storage/DbFehler.h"

namespace kivo {

using storage::Abfrage;
using namespace erfassungen_detail;

namespace {

// The user filter as SQL with its parameters appended to werte.
QString sichtBedingung(const ListenSicht& sicht, QVariantList& werte)
{
    // With no hidden areas nothing is added, no clause and no value, so werte stays in step with
    // the placeholders.
    if (sicht.verborgeneBereiche.isEmpty())
        return {};
    QStringList ausserhalb;
    for (const auto& b : sicht.verborgeneBereiche) {
        // A row is outside a hidden area when neither its account nor its counter account lies in
        // the area's range. The four values follow the clause's four placeholders.
        ausserhalb << QStringLiteral("(e.Konto NOT BETWEEN ? AND ?) AND (e.GKonto NOT BETWEEN ? AND ?)");
        werte << b.KontoVon << b.KontoBis << b.KontoVon << b.KontoBis;
    }
    // This value fills the final ErstelltVon = ?, so rows the user created stay visible even in
    // hidden areas. For example, one hidden area gives " AND (((e.Konto NOT BETWEEN ? AND ?) AND
    // (e.GKonto NOT BETWEEN ? AND ?)) OR e.ErstelltVon = ?)" with five values.
    werte << sicht.kuerzel;
    return QStringLiteral(" AND ((%1) OR e.ErstelltVon = ?)").arg(ausserhalb.join(QStringLiteral(" AND ")));
}

QString sortierungText(int sortierung)
{
    // Every order ends on e.ID, so rows with the same date or creation time still come in a fixed
    // order. Any value not listed sorts the newest-created rows first, and kUnsortiert adds
    // nothing.
    switch (sortierung) {
    case kUnsortiert: return QString();
    case 0: return QStringLiteral(" ORDER BY e.ErstelltAm, e.ID");
    case 2: return QStringLiteral(" ORDER BY e.Belegdatum, e.ErstelltAm, e.ID");
    case 3: return QStringLiteral(" ORDER BY e.Belegdatum DESC, e.ErstelltAm, e.ID");
    default: return QStringLiteral(" ORDER BY e.ErstelltAm DESC, e.ID");
    }
}

// "SELECT <row and area> FROM t e LEFT JOIN <area> WHERE " + bedingung
QString listenSql(const QString& tabelle, const QString& bedingung)
{
    // The LEFT JOIN keeps rows whose area has no row in Buchungsbereiche; their name and kind come
    // back null.
    return QStringLiteral("SELECT %1 FROM %2 e LEFT JOIN Buchungsbereiche b ON b.BereichID = e.BuchungsBereich WHERE %3")
        .arg(ListenAuswahl(tabelle), Tabelle(tabelle), bedingung);
}

// The same for one area's rows: its name and kind are read once and bound
// (put in front of werte) instead of being joined to every row.
QString bereichslistenSql(storage::Datenbank& db, const QString& tabelle, int bereichID, const QString& bedingung, QVariantList& werte)
{
    BereichsZeile bereich;
    const bool gefunden = BereicheSpeicher(db).lesen(bereichID, bereich);
    // The two prepends put the name before the kind. This matches "?, ?" in the select list, whose
    // placeholders come before those of the WHERE. When the area is not found, nulls are bound.
    werte.prepend(gefunden ? QVariant(bereich.Bereichsart) : QVariant());
    werte.prepend(gefunden ? QVariant(bereich.Bezeichnung) : QVariant());
    return QStringLiteral("SELECT %1 FROM %2 e WHERE %3").arg(ListenAuswahl(tabelle, QStringLiteral("?, ?")), Tabelle(tabelle), bedingung);
}

// Hands each row of the statement to besuchen as it is read.
template <class Besuch>
void durchgehen(storage::Datenbank& db, const QString& tabelle, const QString& sql, const QVariantList& werte, Besuch&& besuchen)
{
    Abfrage a(db, sql);
    a.bindenAlle(werte);
    while (a.naechste())
        besuchen(ListenzeileLesen(tabelle, a));
}

QList<ErfassungsZeile> laden(storage::Datenbank& db, const QString& tabelle, const QString& sql, const QVariantList& werte)
{
    QList<ErfassungsZeile> zeilen;
    durchgehen(db, tabelle, sql, werte, [&](ErfassungsZeile&& z) { zeilen.append(std::move(z)); });   // moved in, not copied
    return zeilen;
}

QString nurHauptzeilen(const ListenSicht& sicht)
{
    // Split rows (Hauptbuchung 0) stay in only when the view asks to show them.
    return sicht.aufteilungenZeigen ? QString() : QStringLiteral(" AND e.Hauptbuchung <> 0");
}

// An area's rows of a period as its list shows them, in the given order;
// with a booking ID only that booking's rows (found by its own index: the +
// keeps the month's and the area's index out).
QString bereichsmonatSql(storage::Datenbank& db, const QString& tabelle, int bereichID, const QDate& von, const QDate& bis,
                         const ListenSicht& sicht, int sortierung, QVariantList& werte, int buchungsID = 0)
{
    // werte is replaced, not appended to. The area's name and kind are later put in front of it,
    // and the view filter's values go behind.
    werte = {von, bis, bereichID};
    QString bedingung = QStringLiteral("e.Belegdatum BETWEEN ? AND ? AND e.BuchungsBereich = ?");
    if (buchungsID > 0) {
        bedingung = QStringLiteral("+e.Belegdatum BETWEEN ? AND ? AND +e.BuchungsBereich = ? AND e.BuchungsID = ?");
        // The values stay in the order from, to, area, booking ID, matching the placeholders of
        // the condition above.
        werte << buchungsID;
    }
    // The main-row and view filters join the WHERE after the area condition; the sort comes last
    // because ORDER BY must close the statement.
    const QString sql = bereichslistenSql(db, tabelle, bereichID, bedingung, werte) + nurHauptzeilen(sicht);
    return sql + sichtBedingung(sicht, werte) + sortierungText(sortierung);
}

} // namespace

QList<ErfassungsZeile> ErfassungenSpeicher::listenzeilen(const QString& tabelle, int buchungsID)
{
    // The main row is put first and the split rows follow by ID, so row 0 is always the main line.
    return laden(m_db, tabelle,
                 listenSql(tabelle, QStringLiteral("e.BuchungsID=? ORDER BY CASE WHEN e.Hauptbuchung<>0 THEN 0 ELSE 1 END, e.ID")),
                 {buchungsID});
}

QList<ErfassungsZeile> ErfassungenSpeicher::bereichsliste(const QString& tabelle, int bereichID, int sortierung, const QDate& von,
                                                          const QDate& bis, const ListenSicht& sicht)
{
    QVariantList werte;
    const QString sql = bereichsmonatSql(m_db, tabelle, bereichID, von, bis, sicht, sortierung, werte);
    return laden(m_db, tabelle, sql, werte);
}

QList<ErfassungsZeile> ErfassungenSpeicher::bereichslisteBuchung(const QString& tabelle, int bereichID, const QDate& von, const QDate& bis,
                                                                 const ListenSicht& sicht, int buchungsID)
{
    QVariantList werte;
    // Order 0 (creation time, then ID) is used for the rows of the one booking.
    const QString sql = bereichsmonatSql(m_db, tabelle, bereichID, von, bis, sicht, 0, werte, buchungsID);
    return laden(m_db, tabelle, sql, werte);
}

void ErfassungenSpeicher::bereichslisteDurchgehen(const QString& tabelle, int bereichID, int sortierung, const QDate& von, const QDate& bis,
                                                  const ListenSicht& sicht, const std::function<void(const ErfassungsZeile&)>& besuchen)
{
    QVariantList werte;
    const QString sql = bereichsmonatSql(m_db, tabelle, bereichID, von, bis, sicht, sortierung, werte);
    // Same query as bereichsliste, but the rows go straight to the visitor, so no list of the
    // whole month is built.
    durchgehen(m_db, tabelle, sql, werte, besuchen);
}

QList<ErfassungsZeile> ErfassungenSpeicher::klaerliste(const QDate& von, const QDate& bis, const ListenSicht& sicht)
{
    QVariantList werte{von, bis};
    // Only booked rows marked for clarification in the period, with the view's filters.
    const QString sql = listenSql(kGebucht, QStringLiteral("e.Belegdatum BETWEEN ? AND ? AND e.BuchungKlaeren <> 0")) + nurHauptzeilen(sicht)
        + sichtBedingung(sicht, werte) + sortierungText(1);
    return laden(m_db, kGebucht, sql, werte);
}

QList<ErfassungsZeile> ErfassungenSpeicher::wiederkehrendListe(const QString& tabelle, const QDate& von, const QDate& bis,
                                                               const ListenSicht& sicht)
{
    QVariantList werte;
    // "1=1" lets the date range and the filters each start with AND. An invalid von leaves the
    // query without any date limit.
    QString sql = listenSql(tabelle, QStringLiteral("1=1"));
    if (von.isValid()) {
        sql += QStringLiteral(" AND e.Belegdatum BETWEEN ? AND ?");
        werte << von << bis;
    }
    sql += nurHauptzeilen(sicht) + sichtBedingung(sicht, werte) + sortierungText(2);
    return laden(m_db, tabelle, sql, werte);
}

QList<ErfassungsZeile> ErfassungenSpeicher::suche(const ErfassungsSuche& s, const ListenSicht& sicht)
{
    // The search looks either in booked or in deleted bookings, never in both at once.
    const QString tabelle = s.geloeschte ? kGeloescht : kGebucht;
    QVariantList werte{s.von, s.bis};
    QString sql = listenSql(tabelle, QStringLiteral("e.Belegdatum BETWEEN ? AND ? AND e.BuchungsBereich <> 99"));
    // A from amount alone is strict (>), a to amount alone is inclusive, and both together are
    // inclusive through BETWEEN. For example, with only a from of 10,00 a row of exactly 10,00 is
    // not returned; with from 10,00 and to 20,00 it is.
    if (s.betragVonGesetzt && s.betragBisGesetzt) {
        sql += QStringLiteral(" AND e.Betrag BETWEEN ? AND ?");
        werte << s.betragVon.wert() << s.betragBis.wert();
    } else if (s.betragVonGesetzt) {
        sql += QStringLiteral(" AND e.Betrag > ?");
        werte << s.betragVon.wert();
    } else if (s.betragBisGesetzt) {
        sql += QStringLiteral(" AND e.Betrag <= ?");
        werte << s.betragBis.wert();
    }
    const QList<QPair<QString, QString>> texte = {{QStringLiteral("e.TSName"), s.TSName},
                                                  {QStringLiteral("e.Buchungstext"), s.Buchungstext},
                                                  {QStringLiteral("e.Belegnummer"), s.Belegnummer},
                                                  {QStringLiteral("e.Rechnungsnummer"), s.Rechnungsnummer}};
    for (const auto& t : texte) {
        if (t.second.isEmpty())
            continue;
        // The typed text is a literal: wildcard characters in it match themselves.
        QString muster = t.second;
        // Backslashes are doubled first, so the backslashes added before % and _ are not doubled
        // again. For example, "50%" becomes "50\%" and is searched as "%50\%%".
        muster.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('%'), QStringLiteral("\\%")).replace(QLatin1Char('_'), QStringLiteral("\\_"));
        sql += QStringLiteral(" AND %1 LIKE ? ESCAPE '\\'").arg(t.first);
        werte << QStringLiteral("%") + muster + QStringLiteral("%");
    }
    if (s.konto != 0) {
        // An account is found on either side of a row.
        sql += QStringLiteral(" AND (e.Konto = ? OR e.GKonto = ?)");
        werte << s.konto << s.konto;
    }
    // Results are always ordered by date, then ID, whatever sort the view has.
    sql += sichtBedingung(sicht, werte) + QStringLiteral(" ORDER BY e.Belegdatum, e.ID");
    return laden(m_db, tabelle, sql, werte);
}

void ErfassungenSpeicher::rohzeilenDurchgehen(const QString& tabelle, const QStringList& spalten, int bereichID, const QDate& von,
                                              const QDate& bis, const std::function<void(const QVariantList&)>& besuchen)
{
    QStringList bekannt;
    // Column names are compared without regard to case. An unknown name throws before any SQL is
    // built, and every accepted name is quoted as an identifier.
    for (const auto& s : Spalten(tabelle))
        bekannt << s.name.toUpper();
    QStringList auswahl;
    for (const QString& s : spalten) {
        if (!bekannt.contains(s.toUpper()))
            throw storage::DbFehler(QStringLiteral("Die Tabelle %1 hat keine Spalte %2.").arg(tabelle, s));
        auswahl << storage::Datenbank::Bezeichner(s);
    }
    Abfrage a(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE BuchungsBereich = ? AND Belegdatum BETWEEN ? AND ?")
                        .arg(auswahl.join(QStringLiteral(", ")), Tabelle(tabelle)));
    a.bindenAlle({bereichID, von, bis});
    QVariantList werte;
    while (a.naechste()) {
        // One value list is reused for every row and passed by const reference. A visitor that
        // wants to keep it must copy it, since it is cleared for the next row.
        werte.clear();
        for (int i = 0; i < spalten.size(); ++i)
            werte << a.wert(i);
        besuchen(werte);
    }
}

qint64 ErfassungenSpeicher::rohzeilenAnzahl(const QString& tabelle, int bereichID, const QDate& von, const QDate& bis)
{
    // Counts the same rows rohzeilenDurchgehen walks, without checking any columns.
    return m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BuchungsBereich = ? AND Belegdatum BETWEEN ? AND ?").arg(Tabelle(tabelle)),
                           {bereichID, von, bis})
        .toLongLong();
}

void ErfassungenSpeicher::kontoDurchgehen(int konto, const QDate& von, const QDate& bis, const ListenSicht& sicht,
                                          const std::function<void(const ErfassungsZeile&)>& besuchen)
{
    // Rows with the account on either side in the period, with the view's filter, ordered by date.
    QVariantList werte{von, bis, konto, konto};
    const QString sql = listenSql(kGebucht, QStringLiteral("e.Belegdatum BETWEEN ? AND ? AND (e.Konto = ? OR e.GKonto = ?)"))
        + sichtBedingung(sicht, werte) + sortierungText(2);
    durchgehen(m_db, kGebucht, sql, werte, besuchen);
}

void ErfassungenSpeicher::buchungenDurchgehen(const QDate& von, const QDate& bis,
                                              const std::function<void(const ErfassungsZeile&)>& besuchen)
{
    // Takes whole bookings whose main row lies in the period, including their split rows of any
    // date. Rows are grouped by booking with the main row first.
    const QString sql = listenSql(kGebucht, QStringLiteral("e.BuchungsID IN (SELECT BuchungsID FROM Erfassungen WHERE Hauptbuchung<>0 "
                                                           "AND Belegdatum BETWEEN ? AND ?)"))
        + QStringLiteral(" ORDER BY e.BuchungsID, CASE WHEN e.Hauptbuchung<>0 THEN 0 ELSE 1 END, e.ID");
    durchgehen(m_db, kGebucht, sql, QVariantList{von, bis}, besuchen);
}

void ErfassungenSpeicher::zeilenDurchgehen(const QString& tabelle, const QDate& von, const QDate& bis,
                                           const std::function<void(const ErfassungsZeile&)>& besuchen)
{
    // No view or main-row filter applies: every row of the table in the period, in ID order.
    const QString sql = listenSql(tabelle, QStringLiteral("e.Belegdatum BETWEEN ? AND ?")) + QStringLiteral(" ORDER BY e.ID");
    durchgehen(m_db, tabelle, sql, QVariantList{von, bis}, besuchen);
}

void ErfassungenSpeicher::kontenbereicheDurchgehen(const QList<QPair<int, int>>& bereiche, const QDate& von, const QDate& bis, int sortierung,
                                                   const ListenSicht& sicht, const std::function<void(const ErfassungsZeile&)>& besuchen)
{
    // An empty list would leave "AND ()" in the SQL, so the method returns without visiting
    // anything.
    if (bereiche.isEmpty())
        return;
    QVariantList werte{von, bis};
    QStringList oder;
    for (const auto& b : bereiche) {
        // Each range matches a row whose account or counter account lies inside it. All ranges are
        // ORed inside one bracket, so the date condition still applies to every one.
        oder << QStringLiteral("e.Konto BETWEEN ? AND ? OR e.GKonto BETWEEN ? AND ?");
        werte << b.first << b.second << b.first << b.second;
    }
    const QString sql = listenSql(kGebucht, QStringLiteral("e.Belegdatum BETWEEN ? AND ? AND (%1)").arg(oder.join(QStringLiteral(" OR "))))
        + nurHauptzeilen(sicht) + sichtBedingung(sicht, werte) + sortierungText(sortierung);
    durchgehen(m_db, kGebucht, sql, werte, besuchen);
}

int ErfassungenSpeicher::importAnzahl(int bereichID)
{
    // Counts bookings, not rows: only the main rows of the area's import pool.
    return int(m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Import WHERE BuchungsBereich=? AND Hauptbuchung<>0"), {bereichID})
                   .toLongLong());
}

} // namespace kivo
