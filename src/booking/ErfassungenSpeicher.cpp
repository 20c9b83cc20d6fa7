/*
 * Reads and writes the rows of the booking tables. A booking is a main row plus any split rows
 * that share its BuchungsID. Every change to the booked table is followed by a recomputation, in
 * KontosummenSpeicher, of the account daily sums for each day the old and new rows touch; the
 * other tables keep no sums. Besides row access it answers receipt numbering (highest and first
 * free counter per mask and period), duplicate searches, account and area totals, and the
 * recurring cycle that copies template rows into the pool under a new date.
 */
#include "booking/ErfassungenSpeicher.h"
#include "booking/ErfassungenSpalten.h"
#include "booking/KontosummenSpeicher.h"
#include "booking/Seitenregel.h"
#include "common/Texte.h"

#include <QSet>

#include <limits>

namespace kivo {

using storage::Abfrage;
using storage::Datenbank;
using namespace erfassungen_detail;

namespace {

// Stored dates may carry a time of day; the end of a day takes them all in.
QDateTime tagesende(const QDate& d)
{
    // Period ends are passed through tagesende(bis), so a row stamped during the last day still
    // counts; period starts are bare dates.
    return QDateTime(d, QTime(23, 59, 59));
}

// Appended after a WHERE. It puts the main row first, which callers rely on for row 0.
const QString kHauptzeileZuerst = QStringLiteral(" ORDER BY CASE WHEN Hauptbuchung<>0 THEN 0 ELSE 1 END, ID");

QList<ErfassungsZeile> alleLesen(Datenbank& db, const QString& tabelle, const QString& sql, const QVariantList& werte)
{
    const auto& spalten = Spalten(tabelle);
    Abfrage a(db, sql);
    a.bindenAlle(werte);
    QList<ErfassungsZeile> zeilen;
    while (a.naechste())
        zeilen << storage::ZeileLesen(spalten, a);
    return zeilen;
}

bool gebucht(const QString& tabelle)
{
    return tabelle == ErfassungenSpeicher::kGebucht;
}

} // namespace

QList<ErfassungsZeile> ErfassungenSpeicher::summenteile(int buchungsID, Zeilen welche)
{
    // What the daily sums of the accounts take from a booked row.
    static const QString kBedingung[] = {QString(), QStringLiteral(" AND Hauptbuchung<>0"), QStringLiteral(" AND Hauptbuchung=0")};
    // Only the five columns the daily sums need are read; every other member of the row stays at
    // its default.
    Abfrage a(m_db, QStringLiteral("SELECT Konto, GKonto, Belegdatum, Buchungsseite, Betrag FROM Erfassungen WHERE BuchungsID=?")
                        + kBedingung[int(welche)]);
    a.binden(1, buchungsID);
    QList<ErfassungsZeile> zeilen;
    while (a.naechste()) {
        ErfassungsZeile z;
        z.Konto = int(a.ganzzahl(0));
        z.GKonto = int(a.ganzzahl(1));
        z.Belegdatum = a.datum(2);
        z.Buchungsseite = a.text(3);
        z.Betrag = a.betrag(4);
        zeilen << z;
    }
    return zeilen;
}

QSet<QPair<int, qint64>> ErfassungenSpeicher::tageDerBuchung(int buchungsID, Zeilen welche)
{
    QSet<KontosummenSpeicher::Tag> tage;
    for (const ErfassungsZeile& z : summenteile(buchungsID, welche))
        KontosummenSpeicher::tageVon(z, tage);
    return tage;
}

bool ErfassungenSpeicher::zeile(const QString& tabelle, int id, ErfassungsZeile& z)
{
    // Returns the first row with this row ID; when there is none, z is left unchanged and false is
    // returned.
    const auto gefunden = alleLesen(m_db, tabelle, storage::Auswahl(Spalten(tabelle), tabelle) + QStringLiteral(" WHERE ID=?"), {id});
    if (gefunden.isEmpty())
        return false;
    z = gefunden.first();
    return true;
}

QList<ErfassungsZeile> ErfassungenSpeicher::zeilen(const QString& tabelle, int buchungsID)
{
    // All rows of the booking, main row first, which BuchungLadenDaten takes as row 0.
    return alleLesen(m_db, tabelle, storage::Auswahl(Spalten(tabelle), tabelle) + QStringLiteral(" WHERE BuchungsID=?") + kHauptzeileZuerst,
                     {buchungsID});
}

bool ErfassungenSpeicher::vorhanden(const QString& tabelle, int buchungsID)
{
    return m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BuchungsID=?").arg(Tabelle(tabelle)), {buchungsID}).toLongLong() > 0;
}

bool ErfassungenSpeicher::festgeschrieben(const QString& tabelle, int buchungsID)
{
    Abfrage a(m_db, QStringLiteral("SELECT Festgeschrieben FROM %1 WHERE BuchungsID=?").arg(Tabelle(tabelle)) + kHauptzeileZuerst);
    a.binden(1, buchungsID);
    // Only the first row, the main row, is looked at. With no row at all, the booking counts as
    // not locked.
    return a.naechste() && a.janein(0, true);
}

int ErfassungenSpeicher::einfuegen(const QString& tabelle, const ErfassungsZeile& z)
{
    // A new booking takes its main row's ID as its number. Until that is
    // known the row carries the highest number there is, so its entry in the
    // booking-number index is made and moved on the index's last page alone.
    ErfassungsZeile neu = z;
    // A BuchungsID of 0 or less marks a new booking. After the insert, the row's own ID becomes
    // its BuchungsID; for example, a main row inserted as ID 4711 gets BuchungsID 4711.
    if (neu.BuchungsID <= 0)
        neu.BuchungsID = std::numeric_limits<int>::max();
    // mid(1) leaves the ID column out, so the database assigns it.
    const int id = int(storage::ZeileEinfuegen(m_db, tabelle, Spalten(tabelle).mid(1), neu));
    // The test is on the caller's z, because neu's BuchungsID was just replaced.
    if (z.BuchungsID <= 0)
        m_db.ausfuehren(QStringLiteral("UPDATE %1 SET BuchungsID=? WHERE ID=?").arg(Tabelle(tabelle)), {id, id});
    if (gebucht(tabelle))
        KontosummenSpeicher(m_db).zeileHinzugefuegt(z);
    return id;
}

void ErfassungenSpeicher::hauptzeileErsetzen(const QString& tabelle, const ErfassungsZeile& z, const ErfassungsZeile* gelesen)
{
    // Only the columns that change are written, so an edit of the amount or
    // text leaves the indexes over date, area and accounts alone.
    const QString bedingung = QStringLiteral(" WHERE BuchungsID=? AND Hauptbuchung<>0");
    // A row the caller has already read saves the query; otherwise the current main row is read.
    const QList<ErfassungsZeile> alt = gelesen ? QList<ErfassungsZeile>{*gelesen}
                                               : alleLesen(m_db, tabelle, storage::Auswahl(Spalten(tabelle), tabelle) + bedingung, {z.BuchungsID});
    // With exactly one old main row, only the columns that differ are written; otherwise every
    // column is set. mid(2) skips ID and BuchungsID, and bedingung.mid(7) cuts " WHERE " off to
    // leave the bare condition.
    if (alt.size() == 1)
        storage::ZeilenAendern(m_db, tabelle, Spalten(tabelle).mid(2), alt.first(), z, bedingung.mid(7), {z.BuchungsID});
    else
        storage::ZeilenSetzen(m_db, tabelle, Spalten(tabelle).mid(2), z, bedingung.mid(7), {z.BuchungsID});
    if (!gebucht(tabelle))
        return;
    // Only the main row changes: its old and new days are brought up to date.
    KontosummenSpeicher summen(m_db);
    // When nurBetragGeaendert reports that only the amount changed, the days are not recomputed.
    if (alt.size() == 1 && summen.nurBetragGeaendert(alt.first(), z))
        return;
    QSet<KontosummenSpeicher::Tag> tage;
    // Both old and new days are gathered, so a changed date or account updates both the day the
    // row left and the day it joined.
    for (const ErfassungsZeile& r : alt)
        KontosummenSpeicher::tageVon(r, tage);
    KontosummenSpeicher::tageVon(z, tage);
    summen.tageNeuRechnen(tage);
}

void ErfassungenSpeicher::anzahlAenderungenSetzen(int buchungsID, int anzahl)
{
    m_db.ausfuehren(QStringLiteral("UPDATE Erfassungen SET AnzahlAenderungen=? WHERE BuchungsID=?"), {anzahl, buchungsID});
}

void ErfassungenSpeicher::loeschen(const QString& tabelle, int buchungsID)
{
    // The days are read before the delete, while the rows still exist to say which days they
    // touched. For other tables the set is empty.
    const QSet<KontosummenSpeicher::Tag> tage = gebucht(tabelle) ? tageDerBuchung(buchungsID, Zeilen::Alle) : QSet<KontosummenSpeicher::Tag>();
    m_db.ausfuehren(QStringLiteral("DELETE FROM %1 WHERE BuchungsID=?").arg(Tabelle(tabelle)), {buchungsID});
    KontosummenSpeicher(m_db).tageNeuRechnen(tage);
}

void ErfassungenSpeicher::aufteilungszeilenLoeschen(const QString& tabelle, int buchungsID)
{
    const QSet<KontosummenSpeicher::Tag> tage = gebucht(tabelle) ? tageDerBuchung(buchungsID, Zeilen::Aufteilung) : QSet<KontosummenSpeicher::Tag>();
    // Only split rows (Hauptbuchung 0) are deleted; the main row stays.
    m_db.ausfuehren(QStringLiteral("DELETE FROM %1 WHERE BuchungsID=? AND Hauptbuchung=0").arg(Tabelle(tabelle)), {buchungsID});
    KontosummenSpeicher(m_db).tageNeuRechnen(tage);
}

QStringList ErfassungenSpeicher::gemeinsameSpalten(const QString& quelle, const QString& ziel, const QList<QPair<QString, QVariant>>& zusatz)
{
    // Columns named in zusatz are left out of the copy so their new values can be inserted
    // instead. Names are compared upper-cased.
    QSet<QString> ersetzt;
    for (const auto& z : zusatz)
        ersetzt.insert(GrossSchreiben(z.first));
    // The structure does not change while the file is open: read it once per copy kind.
    QStringList ohne(ersetzt.values());
    // Sorting makes the same set of extra columns give the same cache key, whatever order zusatz
    // has.
    ohne.sort();
    const QString merker = QStringLiteral("Spalten %1>%2 ohne %3").arg(quelle, ziel, ohne.join(QLatin1Char(',')));
    if (m_db.gemerkt(merker))
        return m_db.gemerkterWert(merker).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QSet<QString> zielSpalten;
    for (const auto& s : m_db.spalten(ziel))
        zielSpalten.insert(GrossSchreiben(s.name));
    QStringList spalten;
    for (const auto& s : m_db.spalten(quelle))
        if (zielSpalten.contains(GrossSchreiben(s.name)) && !ersetzt.contains(GrossSchreiben(s.name))
            && !(ziel == kVorlagen && GrossSchreiben(s.name) == QStringLiteral("ID")))
            spalten << Datenbank::Bezeichner(s.name);
    m_db.merken(merker, spalten.join(QLatin1Char('\n')));
    return spalten;
}

void ErfassungenSpeicher::kopieren(const QString& quelle, const QString& ziel, int buchungsID, const QList<QPair<QString, QVariant>>& zusatz)
{
    QStringList spalten = gemeinsameSpalten(quelle, ziel, zusatz);
    QStringList auswahl = spalten;
    QVariantList werte;
    for (const auto& z : zusatz) {
        spalten << Datenbank::Bezeichner(z.first);
        auswahl << QStringLiteral("?");
        werte << z.second;
    }
    werte << buchungsID;
    // For example, zusatz {("Loeschdatum", d)} on a copy into the deleted table gives "INSERT INTO
    // t (cols..., Loeschdatum) SELECT cols..., ? FROM s WHERE BuchungsID=?". The values are bound
    // as d, then the booking ID.
    m_db.ausfuehren(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE BuchungsID=?")
                        .arg(Tabelle(ziel), spalten.join(QStringLiteral(", ")), auswahl.join(QStringLiteral(", ")), Tabelle(quelle)),
                    werte);
    // Rows copied into the booked table change its sums, so their days are recomputed after the
    // insert.
    if (gebucht(ziel))
        KontosummenSpeicher(m_db).tageNeuRechnen(tageDerBuchung(buchungsID, Zeilen::Alle));
}

void ErfassungenSpeicher::standImVerlaufSichern(int buchungsID, const QString& kuerzel, const QDateTime& zeitpunkt)
{
    // The current state is copied before the counters and author are updated, so the history holds
    // the state as it was before the change.
    kopieren(kGebucht, kVerlauf, buchungsID);
    // COALESCE makes a null change count start from 0. The change is always marked as
    // tax-relevant.
    m_db.ausfuehren(QStringLiteral("UPDATE Erfassungen SET AnzahlAenderungen=COALESCE(AnzahlAenderungen, 0) + 1, LetzteAenderung=?, "
                                   "AenderungVon=?, AenderungSteuerRelevant=? WHERE BuchungsID=?"),
                    {zeitpunkt, kuerzel, true, buchungsID});
}

void ErfassungenSpeicher::belegdatumSetzen(const QString& tabelle, int id, const QDate& datum)
{
    QSet<KontosummenSpeicher::Tag> tage;
    ErfassungsZeile alt;
    // The row's day before and after the new date are both gathered, so the sums move the amount
    // from the old day to the new one.
    if (gebucht(tabelle) && zeile(tabelle, id, alt)) {
        KontosummenSpeicher::tageVon(alt, tage);
        alt.Belegdatum = datum;
        KontosummenSpeicher::tageVon(alt, tage);
    }
    m_db.ausfuehren(QStringLiteral("UPDATE %1 SET Belegdatum=? WHERE ID=?").arg(Tabelle(tabelle)), {datum, id});
    KontosummenSpeicher(m_db).tageNeuRechnen(tage);
}

void ErfassungenSpeicher::bemerkungLeeren(const QString& tabelle, int buchungsID)
{
    m_db.ausfuehren(QStringLiteral("UPDATE %1 SET Bemerkung='' WHERE BuchungsID=?").arg(Tabelle(tabelle)), {buchungsID});
}

bool ErfassungenSpeicher::hatBemerkung(int buchungsID)
{
    // A row of the booking with a non-empty remark counts, split rows included; null and empty are
    // treated alike.
    return m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE BuchungsID=? AND COALESCE(Bemerkung, '') <> ''"),
                           {buchungsID}).toLongLong() > 0;
}

bool ErfassungenSpeicher::belegnummerVergeben(const QString& maske, qint64 zaehler, const QDate& von, const QDate& bis)
{
    // Checks whether the mask already uses the counter in the period. Unlike the highest-counter
    // search, rows without a mask do not count here.
    return m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE BelegMaske=? AND BelegZaehler=? "
                                          "AND Belegdatum >= ? AND Belegdatum <= ?"),
                           {maske, zaehler, von, tagesende(bis)}).toLongLong() > 0;
}

qint64 ErfassungenSpeicher::hoechsterBelegzaehler(const QString& maske, const QDate& von, const QDate& bis)
{
    // Rows of the mask and rows without one count. Each is asked on its own
    // along the receipt index from the top counter down, so the answer costs
    // the same however many bookings the file holds.
    qint64 hoechster = 0;
    const QVariantList zeitraum{von, tagesende(bis)};
    auto hoechsterMit = [&](const QString& bedingung, const QVariantList& werte) {
        const QVariant w = m_db.einzelwert(QStringLiteral("SELECT BelegZaehler FROM Erfassungen WHERE %1 AND BelegZaehler IS NOT NULL "
                                                          "AND Belegdatum >= ? AND Belegdatum <= ? ORDER BY BelegZaehler DESC LIMIT 1")
                                               .arg(bedingung),
                                           werte + zeitraum);
        hoechster = qMax(hoechster, w.toLongLong());
    };
    // An empty mask skips its own query, because its rows are covered by the '' query below.
    if (!maske.isEmpty())
        hoechsterMit(QStringLiteral("BelegMaske=?"), {maske});
    // For example, a highest counter of 17 for the mask and 20 for rows without a mask gives 20;
    // with no counter at all the result is 0.
    hoechsterMit(QStringLiteral("BelegMaske=''"), {});
    hoechsterMit(QStringLiteral("BelegMaske IS NULL"), {});
    return hoechster;
}

qint64 ErfassungenSpeicher::ersterFreierBelegzaehler(const QString& maske, const QDate& von, const QDate& bis, qint64 hoechster)
{
    // The rows of the mask (or without one) in the period, for a table alias.
    auto zeitraum = [](const char* e) {
        return QStringLiteral("(%1.BelegMaske=? OR %1.BelegMaske='' OR %1.BelegMaske IS NULL) AND %1.Belegdatum >= ? AND %1.Belegdatum <= ?")
            .arg(QLatin1String(e));
    };
    const QVariantList werte{maske, von, tagesende(bis)};
    // If counter 1 is free in the period, it is the first free one.
    if (m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen e WHERE e.BelegZaehler=1 AND ") + zeitraum("e"), werte).toLongLong() == 0)
        return 1;
    // The first gap: a used counter whose successor is unused.
    const QVariant luecke = m_db.einzelwert(
        QStringLiteral("SELECT MIN(e.BelegZaehler) + 1 FROM Erfassungen e WHERE e.BelegZaehler >= 1 AND e.BelegZaehler < ? AND %1 "
                       "AND NOT EXISTS (SELECT 1 FROM Erfassungen f WHERE f.BelegZaehler = e.BelegZaehler + 1 AND %2)")
            .arg(zeitraum("e"), zeitraum("f")),
        QVariantList{hoechster} + werte + werte);
    return luecke.isNull() ? 0 : luecke.toLongLong();
}

QList<ErfassungsZeile> ErfassungenSpeicher::gleicheBuchungen(int ausserBuchungsID, const QDate& datum, int konto, int gkonto,
                                                             const QString& rechnungsnummer, Betrag betrag)
{
    // Stored amounts are doubles: half a cent either side finds the same cent.
    const double b = betrag.alsDouble();
    return alleLesen(m_db, kGebucht,
                     storage::Auswahl(Spalten(kGebucht), kGebucht)
                         + QStringLiteral(" WHERE BuchungsID<>? AND Belegdatum=? AND Konto=? AND GKonto=? AND COALESCE(Rechnungsnummer, '')=? "
                                          "AND Betrag > ? AND Betrag < ? ORDER BY ID"),
                     {ausserBuchungsID, datum, konto, gkonto, rechnungsnummer, b - 0.005, b + 0.005});
}

KontoSummen ErfassungenSpeicher::kontoSummen(int konto, const QDate& start, const QDate& von, const QDate& bis)
{
    KontosummenSpeicher tage(m_db);
    // The daily-sums table answers when it is kept; otherwise the sums are built from the rows.
    if (tage.gefuehrt())
        return tage.summen(konto, start, von, bis);
    return kontoSummenAusZeilen(konto, start, von, bis);
}

KontoSummen ErfassungenSpeicher::kontoSummenAusZeilen(int konto, const QDate& start, const QDate& von, const QDate& bis)
{
    // Summed by the engine over the account/date and the counter-account/date
    // index (an OR of both would scan the table); both indexes carry side,
    // amount and area, so no table row is read. The rows before Von only move
    // the opening balance and are summed apart: a date test inside the sums
    // would be evaluated (and converted) for every row of the month.
    // As the account a row is a debit where the side rule says so; the counter account takes the other side.
    const QString imSoll = KontoImSollSql(m_db);
    // One rule gives both columns with the results swapped, so each row lands on exactly one side
    // for its account. The counter-account part uses them the other way round.
    const QString alsSoll = QStringLiteral("CASE WHEN %1 THEN Betrag ELSE 0 END").arg(imSoll);
    const QString alsHaben = QStringLiteral("CASE WHEN %1 THEN 0 ELSE Betrag END").arg(imSoll);
    struct Teil {
        QString wo;
        QVariantList werte;
        QString zugang, abgang;
    };
    const Teil teile[] = {
        {QStringLiteral("Konto=?"), {konto}, alsSoll, alsHaben},
        {QStringLiteral("GKonto=? AND Konto<>?"), {konto, konto}, alsHaben, alsSoll},
    };
    KontoSummen s;
    for (const Teil& t : teile) {
        // There is an opening period only when start lies before von; its net amount, in minus
        // out, goes to vorher.
        if (start < von) {
            // Start is included and von excluded, so each row falls either into the opening
            // balance or into the period, never both.
            Abfrage a(m_db, QStringLiteral("SELECT SUM(%1) - SUM(%2), COUNT(*) FROM Erfassungen WHERE %3 AND Belegdatum >= ? AND Belegdatum < ?")
                                .arg(t.zugang, t.abgang, t.wo));
            a.bindenAlle(t.werte + QVariantList{start, von});
            if (a.naechste()) {
                s.vorher += a.betrag(0);
                // anzahl also counts the rows of the opening period.
                s.anzahl += int(a.ganzzahl(1));
            }
        }
        Abfrage a(m_db, QStringLiteral("SELECT SUM(%1), SUM(%2), COUNT(*) FROM Erfassungen WHERE %3 AND Belegdatum >= ? AND Belegdatum <= ?")
                            .arg(t.zugang, t.abgang, t.wo));
        a.bindenAlle(t.werte + QVariantList{von, tagesende(bis)});
        if (a.naechste()) {
            s.zugaenge += a.betrag(0);
            s.abgaenge += a.betrag(1);
            s.anzahl += int(a.ganzzahl(2));
        }
    }
    return s;
}

void ErfassungenSpeicher::kontoZeilenAb(int konto, const QDate& ab, const std::function<bool(const ErfassungsZeile&)>& besuchen,
                                       const QDate& bis)
{
    // Only what the index carries, so the walk reads no table row.
    Abfrage a(m_db, QStringLiteral("SELECT ID, Belegdatum, Buchungsseite, Betrag FROM Erfassungen WHERE Konto=? AND Belegdatum >= ? "
                                   "AND Belegdatum <= ? ORDER BY Belegdatum, ID"));
    // Without bis the walk runs to the latest date possible.
    a.bindenAlle({konto, ab, tagesende(bis.isValid() ? bis : QDate(9999, 12, 31))});
    while (a.naechste()) {
        ErfassungsZeile z;
        z.ID = int(a.ganzzahl(0));
        z.Konto = konto;
        z.Belegdatum = a.datum(1);
        z.Buchungsseite = a.text(2);
        z.Betrag = a.betrag(3);
        // A visitor that returns false ends the walk early. Only ID, account, date, side and
        // amount are filled in.
        if (!besuchen(z))
            return;
    }
}

QList<BereichsSumme> ErfassungenSpeicher::bereichssummen(int bereichID, const QDate& von, const QDate& bis)
{
    // Grouped by the engine along the area/date index, which carries every column asked for.
    Abfrage a(m_db, QStringLiteral("SELECT Konto, Steuer, Buchungsseite, Hauptbuchung, SUM(Betrag) FROM Erfassungen "
                                   "WHERE BuchungsBereich=? AND Belegdatum >= ? AND Belegdatum <= ? "
                                   "GROUP BY Konto, Steuer, Buchungsseite, Hauptbuchung"));
    a.bindenAlle({bereichID, von, tagesende(bis)});
    QList<BereichsSumme> summen;
    // Hauptbuchung is a grouping column, so main rows and split rows are summed apart.
    while (a.naechste())
        summen << BereichsSumme{int(a.ganzzahl(0)), a.text(1), a.text(2), a.janein(3, false), a.betrag(4)};
    return summen;
}

QDate ErfassungenSpeicher::letztesBelegdatum(int bereichID, const QDate& von, const QDate& bis)
{
    Abfrage a(m_db, QStringLiteral("SELECT MAX(Belegdatum) FROM Erfassungen WHERE BuchungsBereich=? AND Belegdatum BETWEEN ? AND ?"));
    a.bindenAlle({bereichID, von, tagesende(bis)});
    // MAX over no rows gives null, which comes back as an invalid date.
    return a.naechste() && !a.istNull(0) ? a.datum(0) : QDate();
}

int ErfassungenSpeicher::anzahlZuKlaeren(const QDate& von, const QDate& bis)
{
    // Here bis is exclusive and gets no end of day, unlike the other counts. Only main rows count,
    // so the result is a number of bookings.
    return int(m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE Hauptbuchung <> 0 AND BuchungKlaeren <> 0 "
                                              "AND Belegdatum >= ? AND Belegdatum < ?"),
                               {von, bis}).toLongLong());
}

int ErfassungenSpeicher::anzahlImBereich(int bereichID)
{
    // Counts rows, split rows included.
    return int(m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE BuchungsBereich=?"), {bereichID}).toLongLong());
}

int ErfassungenSpeicher::anzahlMitKonto(int konto)
{
    // Counts rows, split rows included, with the account on either side.
    return int(m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE Konto=? OR GKonto=?"), {konto, konto}).toLongLong());
}

QList<int> ErfassungenSpeicher::rechnungsbuchungen(int gkonto, const QString& rechnungsnummer)
{
    // Returns bookings in the order their main rows were inserted. A null system flag counts as a
    // manual booking.
    storage::Abfrage a(m_db, QStringLiteral("SELECT BuchungsID FROM Erfassungen WHERE GKonto=? AND COALESCE(Rechnungsnummer, '')=? "
                                            "AND Hauptbuchung<>0 AND COALESCE(Systembuchung, 0)=0 ORDER BY ID"));
    a.bindenAlle({gkonto, rechnungsnummer});
    QList<int> liste;
    while (a.naechste())
        liste << int(a.ganzzahl(0));
    return liste;
}

bool ErfassungenSpeicher::leer()
{
    return m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen")).toLongLong() == 0;
}

QList<ErfassungsZeile> ErfassungenSpeicher::faelligeVorlagen(const QDate& bis)
{
    // Template main rows dated up to the end of bis, that is, due by that day.
    return alleLesen(m_db, kVorlagen,
                     storage::Auswahl(Spalten(kVorlagen), kVorlagen) + QStringLiteral(" WHERE Hauptbuchung<>0 AND Belegdatum <= ?"),
                     {tagesende(bis)});
}

int ErfassungenSpeicher::vorlageInPool(int buchungsID, const QDate& datum)
{
    int poolID = 0;
    // zeilen returns the main row first. Its insert with BuchungsID 0 takes its own ID as booking
    // ID, and that pool ID becomes the BuchungsID of the split rows that follow. z is a copy, so
    // the template rows stay as they are. A template without rows returns 0.
    for (ErfassungsZeile z : zeilen(kVorlagen, buchungsID)) {
        z.BuchungsID = poolID;
        z.Belegdatum = datum;
        const int id = einfuegen(kVorlagenPool, z);
        if (poolID == 0)
            poolID = id;
    }
    return poolID;
}

int ErfassungenSpeicher::mitTextschluessel(const QString& name)
{
    // Counts bookings that use the TSName, one main row each.
    return int(m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE TSName=? AND Hauptbuchung<>0"), {name}).toLongLong());
}

QDate ErfassungenSpeicher::vorlagendatum(int buchungsID)
{
    Abfrage a(m_db, QStringLiteral("SELECT Belegdatum FROM Erfassungen_Dauer WHERE BuchungsID=? AND Hauptbuchung<>0"));
    a.binden(1, buchungsID);
    // The date is taken from the main row. vorlagendatumSetzen below moves every row of the
    // template, split rows included.
    return a.naechste() ? a.datum(0) : QDate();
}

void ErfassungenSpeicher::vorlagendatumSetzen(int buchungsID, const QDate& datum)
{
    m_db.ausfuehren(QStringLiteral("UPDATE Erfassungen_Dauer SET Belegdatum=? WHERE BuchungsID=?"), {datum, buchungsID});
}

int ErfassungenSpeicher::poolAnzahl(const QDate& von, const QDate& bis)
{
    // Pool bookings in the period; only main rows count.
    return int(m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_DauerPool WHERE Hauptbuchung<>0 AND Belegdatum BETWEEN ? AND ?"),
                               {von, tagesende(bis)}).toLongLong());
}

void ErfassungenSpeicher::ausserhalbLoeschen(const QDate& ab, const QDate& vor)
{
    // Deletes every booked row outside [ab, vor); vor itself already lies outside.
    m_db.ausfuehren(QStringLiteral("DELETE FROM Erfassungen WHERE Belegdatum < ? OR Belegdatum >= ?"), {ab, vor});
}

int ErfassungenSpeicher::importAnzahlImZeitraum(const QDate& von, const QDate& bis)
{
    // Counts every row of the import table in the period, split rows included, unlike
    // importAnzahl.
    return int(m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Import WHERE Belegdatum BETWEEN ? AND ?"),
                               {von, tagesende(bis)}).toLongLong());
}

QList<QPair<QDate, Betrag>> ErfassungenSpeicher::tagessummen(int bereichID, int konto, const QDate& von, const QDate& bis)
{
    // Side 'A', in either case, counts as negative; every other side counts as positive.
    Abfrage a(m_db, QStringLiteral("SELECT Belegdatum, SUM(CASE WHEN Buchungsseite IN ('A', 'a') THEN -Betrag ELSE Betrag END) "
                                   "FROM Erfassungen WHERE BuchungsBereich=? AND Konto=? AND Belegdatum >= ? AND Belegdatum <= ? "
                                   "GROUP BY Belegdatum ORDER BY Belegdatum"));
    a.bindenAlle({bereichID, konto, von, tagesende(bis)});
    // Dates may carry a time of day: rows of one day are added up here.
    QList<QPair<QDate, Betrag>> tage;
    while (a.naechste()) {
        const QDate tag = a.datum(0);
        // GROUP BY Belegdatum splits one day into several groups when the times differ. Because
        // the rows come ordered by date, groups of the same day arrive one after another and merge
        // here; for example, rows at 10:00 and 14:00 on 5 May give one entry.
        if (!tage.isEmpty() && tage.last().first == tag)
            tage.last().second += a.betrag(1);
        else
            tage.append({tag, a.betrag(1)});
    }
    return tage;
}

} // namespace kivo
