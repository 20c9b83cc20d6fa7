/*
 * Keeps per-account, per-day sums of the booked rows: debit, credit, row count, net and the lowest
 * running total within the day. Balance and cash-check queries read these sums instead of the
 * rows. A marker row (account kMarke, day kMarkenTag) declares the table complete, and gefuehrt
 * caches a found marker on the connection. Writes keep the days current: zeileHinzugefuegt handles
 * an appended row, nurBetragGeaendert an amount or side change, and tageNeuRechnen days recomputed
 * from their rows. neuAufbauen rewrites everything together with the marker in one transaction.
 * Only rows booked on the account itself feed the running total; counter-account rows add to
 * debit, credit and count only.
 */
#include "booking/KontosummenSpeicher.h"

#include "booking/ErfassungenSpeicher.h"
#include "booking/Seitenregel.h"
#include "storage/Abfrage.h"

#include <QDateTime>
#include <QHash>

namespace kivo {

using storage::Abfrage;

namespace {

// The marker's account number; gespeicherteTage leaves this row out so it never counts as a day.
constexpr int kMarke = -1;
// The marker's day names how the sums read sides: since 02.01.1900 by the
// area's kind (debit and credit). A table marked otherwise was summed
// before and is built anew.
const QDate kMarkenTag(1900, 1, 2);
// Memo key for a positive gefuehrt answer; verwerfen forgets it.
const QString kMerker = QStringLiteral("Kontosummen gefuehrt");

// The last second of the day, used as an inclusive upper bound so a Belegdatum stored with a time
// on that day still matches.
QDateTime tagesende(const QDate& d)
{
    return QDateTime(d, QTime(23, 59, 59));
}

} // namespace

// einnahme means the row lies on the account's debit side. The amount then goes to zugang and
// raises lauf; otherwise it goes to abgang and lowers lauf. The first own row sets minimum
// unconditionally, and later rows only lower it. For example, rows +100, then 150 credit, then +30
// give lauf 100, -50, -20 and minimum 100, then -50, then stays -50.
void KontosummenSpeicher::Summe::eigeneZeile(bool einnahme, const Betrag& betrag)
{
    if (einnahme) {
        zugang += betrag;
        lauf += betrag;
    } else {
        abgang += betrag;
        lauf -= betrag;
    }
    if (!eigene || lauf < minimum)
        minimum = lauf;
    eigene = true;
    ++anzahl;
}

bool KontosummenSpeicher::gefuehrt()
{
    // Once marked complete a file stays so (a rebuild marks it again in its own
    // transaction), so a connection asks once.
    if (m_db.gemerkt(kMerker))
        return true;
    // Only a found marker is cached; a miss asks again on the next call, so a table built later is
    // noticed.
    Abfrage a(m_db, QStringLiteral("SELECT 1 FROM Kontosummen WHERE Konto=? AND Tag=? LIMIT 1"));
    a.bindenAlle({kMarke, kMarkenTag});
    if (!a.naechste())
        return false;
    m_db.merken(kMerker);
    return true;
}

void KontosummenSpeicher::tageVon(const ErfassungsZeile& z, QSet<Tag>& tage)
{
    // Rows without a valid date touch no day. When Konto equals GKonto, the set keeps a single
    // entry.
    if (!z.Belegdatum.isValid())
        return;
    tage.insert({z.Konto, z.Belegdatum.toJulianDay()});
    tage.insert({z.GKonto, z.Belegdatum.toJulianDay()});
}

// Recomputes one day from its rows. Own rows come in Belegdatum, ID order so the running total and
// its minimum match a walk through the day. Counter-account rows follow without affecting lauf.
KontosummenSpeicher::Summe KontosummenSpeicher::ausZeilen(int konto, const QDate& tag)
{
    Summe s;
    Seitenregel regel(m_db);
    // The rows on the account in the order the cash check walks them.
    Abfrage a(m_db, QStringLiteral("SELECT BuchungsBereich, Buchungsseite, Betrag FROM Erfassungen WHERE Konto=? AND Belegdatum >= ? "
                                   "AND Belegdatum <= ? ORDER BY Belegdatum, ID"));
    a.bindenAlle({konto, tag, tagesende(tag)});
    while (a.naechste()) {
        s.eigeneZeile(regel.kontoImSoll(int(a.ganzzahl(0)), a.text(1)), a.betrag(2));
    }
    // The counter account takes the other side.
    Abfrage g(m_db, QStringLiteral("SELECT BuchungsBereich, Buchungsseite, Betrag FROM Erfassungen "
                                   "WHERE GKonto=? AND Belegdatum >= ? AND Belegdatum <= ? AND Konto<>?"));
    g.bindenAlle({konto, tag, tagesende(tag), konto});
    while (g.naechste()) {
        (regel.kontoImSoll(int(g.ganzzahl(0)), g.text(1)) ? s.abgang : s.zugang) += g.betrag(2);
        ++s.anzahl;
    }
    return s;
}

void KontosummenSpeicher::schreiben(int konto, const QDate& tag, const Summe& s)
{
    // A day with no rows loses its stored row rather than keeping zeros.
    if (s.anzahl == 0) {
        m_db.ausfuehren(QStringLiteral("DELETE FROM Kontosummen WHERE Konto=? AND Tag=?"), {konto, tag});
        return;
    }
    // LaufMin is NULL when the day has no own rows; kassentageAb and gespeicherteTage rely on that
    // NULL.
    const QVariant minimum = s.eigene ? s.minimum.wert() : QVariant();
    m_db.ausfuehren(QStringLiteral("UPDATE Kontosummen SET Zugang=?, Abgang=?, Anzahl=?, Lauf=?, LaufMin=? WHERE Konto=? AND Tag=?"),
                    {s.zugang.wert(), s.abgang.wert(), s.anzahl, s.lauf.wert(), minimum, konto, tag});
    // No row matched the update, so the day is inserted. This is an update-then-insert upsert.
    if (m_db.geaenderteZeilen() == 0)
        m_db.ausfuehren(QStringLiteral("INSERT INTO Kontosummen (Konto, Tag, Zugang, Abgang, Anzahl, Lauf, LaufMin) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {konto, tag, s.zugang.wert(), s.abgang.wert(), s.anzahl, s.lauf.wert(), minimum});
}

void KontosummenSpeicher::zeileHinzugefuegt(const ErfassungsZeile& z)
{
    // Nothing is kept when the table is not complete; the rows alone answer then.
    if (!z.Belegdatum.isValid() || !gefuehrt())
        return;
    // A new row has the highest number: it comes last in its day, so the
    // day's running total and its lowest value follow without reading the day.
    // "Zugang" is the account's debit, "Abgang" its credit.
    const bool einnahme = Seitenregel(m_db).kontoImSoll(z.BuchungsBereich, z.Buchungsseite);
    const Betrag netto = einnahme ? z.Betrag : -z.Betrag;
    const QDate tag = z.Belegdatum;
    // In an UPDATE the right-hand expressions read the old values, so Lauf+? is the new running
    // total that LaufMin is compared with. For example, a day with Lauf 50 and LaufMin 20 plus a
    // credit of 40 (netto -40) ends with Lauf 10 and LaufMin 10.
    m_db.ausfuehren(QStringLiteral("UPDATE Kontosummen SET Zugang=Zugang+?, Abgang=Abgang+?, Anzahl=Anzahl+1, Lauf=Lauf+?, "
                                   "LaufMin=CASE WHEN LaufMin IS NULL OR Lauf+? < LaufMin THEN Lauf+? ELSE LaufMin END "
                                   "WHERE Konto=? AND Tag=?"),
                    {(einnahme ? z.Betrag : Betrag()).wert(), (einnahme ? Betrag() : z.Betrag).wert(), netto.wert(), netto.wert(),
                     netto.wert(), z.Konto, tag});
    // The day had no row yet, so one is written from this row alone.
    if (m_db.geaenderteZeilen() == 0) {
        Summe s;
        s.eigeneZeile(einnahme, z.Betrag);
        schreiben(z.Konto, tag, s);
    }
    // A row booked against its own account touches a single day.
    if (z.GKonto == z.Konto)
        return;
    // The counter account takes the other side.
    m_db.ausfuehren(QStringLiteral("UPDATE Kontosummen SET Zugang=Zugang+?, Abgang=Abgang+?, Anzahl=Anzahl+1 WHERE Konto=? AND Tag=?"),
                    {(einnahme ? Betrag() : z.Betrag).wert(), (einnahme ? z.Betrag : Betrag()).wert(), z.GKonto, tag});
    if (m_db.geaenderteZeilen() == 0) {
        Summe s;
        (einnahme ? s.abgang : s.zugang) = z.Betrag;
        s.anzahl = 1;
        schreiben(z.GKonto, tag, s);
    }
}

bool KontosummenSpeicher::nurBetragGeaendert(const ErfassungsZeile& alt, const ErfassungsZeile& neu)
{
    // Returns false, without writing, when accounts or day differ or the day is invalid, so the
    // caller must take another path. When the table is not kept it returns true having written
    // nothing.
    if (alt.Konto != neu.Konto || alt.GKonto != neu.GKonto || alt.Belegdatum != neu.Belegdatum || !neu.Belegdatum.isValid())
        return false;
    if (!gefuehrt())
        return true;
    Seitenregel regel(m_db);
    // The row's amount when it lies on the requested side of the account, else zero.
    auto anteil = [&regel](const ErfassungsZeile& z, bool sollSeite) {
        return regel.kontoImSoll(z.BuchungsBereich, z.Buchungsseite) == sollSeite ? z.Betrag : Betrag();
    };
    // The account's day moves by the difference. Its lowest running total
    // stays a lower bound: a smaller amount lowers every later total by at
    // most the difference, a larger one lowers none.
    const Betrag netto = (anteil(neu, true) - anteil(neu, false)) - (anteil(alt, true) - anteil(alt, false));
    m_db.ausfuehren(QStringLiteral("UPDATE Kontosummen SET Zugang=Zugang+?, Abgang=Abgang+?, Lauf=Lauf+?, "
                                   "LaufMin=CASE WHEN ? < 0 THEN LaufMin+? ELSE LaufMin END WHERE Konto=? AND Tag=?"),
                    {(anteil(neu, true) - anteil(alt, true)).wert(), (anteil(neu, false) - anteil(alt, false)).wert(), netto.wert(),
                     netto.wert(), netto.wert(), neu.Konto, neu.Belegdatum});
    if (neu.GKonto == neu.Konto)
        return true;
    // The counter account takes the other side; that side has no running total.
    m_db.ausfuehren(QStringLiteral("UPDATE Kontosummen SET Zugang=Zugang+?, Abgang=Abgang+? WHERE Konto=? AND Tag=?"),
                    {(anteil(neu, false) - anteil(alt, false)).wert(), (anteil(neu, true) - anteil(alt, true)).wert(), neu.GKonto,
                     neu.Belegdatum});
    return true;
}

void KontosummenSpeicher::tageNeuRechnen(const QSet<Tag>& tage)
{
    if (tage.isEmpty() || !gefuehrt())
        return;
    // All listed days are written in one transaction.
    storage::Transaktion t(m_db);
    for (const Tag& tag : tage) {
        const QDate datum = QDate::fromJulianDay(tag.second);
        schreiben(tag.first, datum, ausZeilen(tag.first, datum));
    }
    t.bestaetigen();
}

void KontosummenSpeicher::verwerfen()
{
    // Forgetting the memo makes gefuehrt query again; it then finds no marker.
    m_db.ausfuehren(QStringLiteral("DELETE FROM Kontosummen"));
    m_db.vergessen(kMerker);
}

void KontosummenSpeicher::neuAufbauen()
{
    // Every row once in account order, plus the counter-account side grouped;
    // far cheaper than asking each day on its own.
    QHash<Tag, Summe> summen;
    Seitenregel regel(m_db);
    {
        // Rows are read before the transaction starts. Ordering by Konto, Belegdatum and ID feeds
        // eigeneZeile in the same walking order that ausZeilen uses.
        Abfrage a(m_db, QStringLiteral("SELECT Konto, Belegdatum, BuchungsBereich, Buchungsseite, Betrag FROM Erfassungen "
                                       "WHERE Belegdatum IS NOT NULL ORDER BY Konto, Belegdatum, ID"));
        while (a.naechste()) {
            const QDate datum = a.datum(1);
            if (!datum.isValid())
                continue;
            summen[{int(a.ganzzahl(0)), datum.toJulianDay()}].eigeneZeile(regel.kontoImSoll(int(a.ganzzahl(2)), a.text(3)), a.betrag(4));
        }
    }
    {
        // GKonto<>Konto mirrors the exclusion in ausZeilen, so a self-booked row is counted once.
        Abfrage g(m_db, QStringLiteral("SELECT GKonto, Belegdatum, BuchungsBereich, Buchungsseite, Betrag FROM Erfassungen "
                                       "WHERE Belegdatum IS NOT NULL AND GKonto<>Konto"));
        while (g.naechste()) {
            const QDate datum = g.datum(1);
            if (!datum.isValid())
                continue;
            Summe& s = summen[{int(g.ganzzahl(0)), datum.toJulianDay()}];
            (regel.kontoImSoll(int(g.ganzzahl(2)), g.text(3)) ? s.abgang : s.zugang) += g.betrag(4);
            ++s.anzahl;
        }
    }
    storage::Transaktion t(m_db);
    m_db.ausfuehren(QStringLiteral("DELETE FROM Kontosummen"));
    for (auto it = summen.cbegin(); it != summen.cend(); ++it)
        schreiben(it.key().first, QDate::fromJulianDay(it.key().second), it.value());
    // The marker is inserted directly because schreiben would delete a row whose Anzahl is 0. It
    // is written last, inside the same transaction as the days.
    m_db.ausfuehren(QStringLiteral("INSERT INTO Kontosummen (Konto, Tag, Anzahl) VALUES (?, ?, 0)"), {kMarke, kMarkenTag});
    t.bestaetigen();
}

// On a write-protected file it returns false, and the file stays unmarked and is answered from its
// rows. Any other database error is rethrown.
bool KontosummenSpeicher::sicherstellen()
{
    if (gefuehrt())
        return true;
    try {
        neuAufbauen();
        return true;
    } catch (const storage::DbFehler& f) {
        if (f.schreibgeschuetzt())
            return false;
        throw;
    }
}

QHash<KontosummenSpeicher::Tag, KontosummenSpeicher::Summe> KontosummenSpeicher::gespeicherteTage()
{
    Abfrage a(m_db, QStringLiteral("SELECT Konto, Tag, Zugang, Abgang, Anzahl, Lauf, LaufMin FROM Kontosummen WHERE Konto<>?"));
    a.binden(1, kMarke);
    QHash<Tag, Summe> tage;
    while (a.naechste()) {
        Summe& s = tage[{int(a.ganzzahl(0)), a.datum(1).toJulianDay()}];
        s.zugang = a.betrag(2);
        s.abgang = a.betrag(3);
        s.anzahl = int(a.ganzzahl(4));
        s.lauf = a.betrag(5);
        // A NULL LaufMin marks a day without own rows.
        s.eigene = !a.istNull(6);
        s.minimum = a.betrag(6);
    }
    return tage;
}

// Always rebuilds the table. If the table was not kept before, the count is simply every day just
// built.
int KontosummenSpeicher::pruefenUndReparieren()
{
    const bool warGefuehrt = gefuehrt();
    const QHash<Tag, Summe> vorher = gespeicherteTage();
    neuAufbauen();
    const QHash<Tag, Summe> nachher = gespeicherteTage();
    if (!warGefuehrt)
        return int(nachher.size());
    // The stored lowest running total may lie below the day's true one (an
    // edit keeps it as a bound); above it, it is wrong.
    auto passt = [](const Summe& gespeichert, const Summe& richtig) {
        return gespeichert.zugang == richtig.zugang && gespeichert.abgang == richtig.abgang && gespeichert.anzahl == richtig.anzahl
            && gespeichert.lauf == richtig.lauf && gespeichert.eigene == richtig.eigene
            && (!richtig.eigene || !(richtig.minimum < gespeichert.minimum));
    };
    // Days (account and date) present on one side only, or with other values.
    int abweichend = 0;
    for (auto it = vorher.cbegin(); it != vorher.cend(); ++it)
        if (!nachher.contains(it.key()) || !passt(it.value(), nachher.value(it.key())))
            ++abweichend;
    for (auto it = nachher.cbegin(); it != nachher.cend(); ++it)
        if (!vorher.contains(it.key()))
            ++abweichend;
    return abweichend;
}

KontoSummen KontosummenSpeicher::summen(int konto, const QDate& start, const QDate& von, const QDate& bis)
{
    KontoSummen s;
    // vorher is the net from start (inclusive) to von (exclusive), read only when start lies
    // before von. anzahl adds the row counts of both ranges.
    if (start < von) {
        Abfrage a(m_db, QStringLiteral("SELECT SUM(Zugang) - SUM(Abgang), SUM(Anzahl) FROM Kontosummen WHERE Konto=? AND Tag >= ? AND Tag < ?"));
        a.bindenAlle({konto, start, von});
        if (a.naechste()) {
            s.vorher = a.betrag(0);
            s.anzahl += int(a.ganzzahl(1));
        }
    }
    Abfrage a(m_db, QStringLiteral("SELECT SUM(Zugang), SUM(Abgang), SUM(Anzahl) FROM Kontosummen WHERE Konto=? AND Tag >= ? AND Tag <= ?"));
    // The period runs from von through the whole of day bis.
    a.bindenAlle({konto, von, tagesende(bis)});
    if (a.naechste()) {
        s.zugaenge = a.betrag(0);
        s.abgaenge = a.betrag(1);
        s.anzahl += int(a.ganzzahl(2));
    }
    return s;
}

QList<KontosummenSpeicher::Kassentag> KontosummenSpeicher::kassentageAb(int konto, const QDate& ab)
{
    // Only days with own rows (LaufMin not NULL), in ascending date order.
    Abfrage a(m_db, QStringLiteral("SELECT Tag, Lauf, LaufMin FROM Kontosummen WHERE Konto=? AND Tag >= ? AND LaufMin IS NOT NULL ORDER BY Tag"));
    a.bindenAlle({konto, ab});
    QList<Kassentag> tage;
    while (a.naechste())
        tage << Kassentag{a.datum(0), a.betrag(1), a.betrag(2)};
    return tage;
}

} // namespace kivo
