#include "booking/KontosummenSpeicher.h"

#include "booking/ErfassungenSpeicher.h"
#include "storage/Abfrage.h"

#include <QDateTime>
#include <QHash>

namespace kivo {

using storage::Abfrage;

namespace {

constexpr int kMarke = -1;

bool istEinnahme(const QString& seite)
{
    return seite == QStringLiteral("E") || seite == QStringLiteral("e");
}

QDateTime tagesende(const QDate& d)
{
    return QDateTime(d, QTime(23, 59, 59));
}

} // namespace

bool KontosummenSpeicher::gefuehrt()
{
    Abfrage a(m_db, QStringLiteral("SELECT 1 FROM Kontosummen WHERE Konto=? LIMIT 1"));
    a.binden(1, kMarke);
    return a.naechste();
}

void KontosummenSpeicher::tageVon(const ErfassungsZeile& z, QSet<Tag>& tage)
{
    if (!z.Belegdatum.isValid())
        return;
    tage.insert({z.Konto, z.Belegdatum.toJulianDay()});
    tage.insert({z.GKonto, z.Belegdatum.toJulianDay()});
}

KontosummenSpeicher::Summe KontosummenSpeicher::ausZeilen(int konto, const QDate& tag)
{
    Summe s;
    // The rows on the account in the order the cash check walks them.
    Abfrage a(m_db, QStringLiteral("SELECT Buchungsseite, Betrag FROM Erfassungen WHERE Konto=? AND Belegdatum >= ? AND Belegdatum <= ? "
                                   "ORDER BY Belegdatum, ID"));
    a.bindenAlle({konto, tag, tagesende(tag)});
    while (a.naechste()) {
        const Betrag betrag = a.betrag(1);
        if (istEinnahme(a.text(0))) {
            s.zugang += betrag;
            s.lauf += betrag;
        } else {
            s.abgang += betrag;
            s.lauf -= betrag;
        }
        if (!s.eigene || s.lauf < s.minimum)
            s.minimum = s.lauf;
        s.eigene = true;
        ++s.anzahl;
    }
    // As the counter account a receipt lowers the balance.
    Abfrage g(m_db, QStringLiteral("SELECT SUM(CASE WHEN Buchungsseite IN ('E', 'e') THEN 0 ELSE Betrag END), "
                                   "SUM(CASE WHEN Buchungsseite IN ('E', 'e') THEN Betrag ELSE 0 END), COUNT(*) FROM Erfassungen "
                                   "WHERE GKonto=? AND Belegdatum >= ? AND Belegdatum <= ? AND Konto<>?"));
    g.bindenAlle({konto, tag, tagesende(tag), konto});
    if (g.naechste()) {
        s.zugang += g.betrag(0);
        s.abgang += g.betrag(1);
        s.anzahl += int(g.ganzzahl(2));
    }
    return s;
}

void KontosummenSpeicher::schreiben(int konto, const QDate& tag, const Summe& s)
{
    m_db.ausfuehren(QStringLiteral("DELETE FROM Kontosummen WHERE Konto=? AND Tag=?"), {konto, tag});
    if (s.anzahl == 0)
        return;
    m_db.ausfuehren(QStringLiteral("INSERT INTO Kontosummen (Konto, Tag, Zugang, Abgang, Anzahl, Lauf, LaufMin) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {konto, tag, s.zugang.wert(), s.abgang.wert(), s.anzahl, s.lauf.wert(), s.eigene ? s.minimum.wert() : QVariant()});
}

void KontosummenSpeicher::tageNeuRechnen(const QSet<Tag>& tage)
{
    if (tage.isEmpty() || !gefuehrt())
        return;
    storage::Transaktion t(m_db);
    for (const Tag& tag : tage) {
        const QDate datum = QDate::fromJulianDay(tag.second);
        schreiben(tag.first, datum, ausZeilen(tag.first, datum));
    }
    t.bestaetigen();
}

void KontosummenSpeicher::neuAufbauen()
{
    // Every row once in account order, plus the counter-account side grouped;
    // far cheaper than asking each day on its own.
    QHash<Tag, Summe> summen;
    {
        Abfrage a(m_db, QStringLiteral("SELECT Konto, Belegdatum, Buchungsseite, Betrag FROM Erfassungen "
                                       "WHERE Belegdatum IS NOT NULL ORDER BY Konto, Belegdatum, ID"));
        while (a.naechste()) {
            const QDate datum = a.datum(1);
            if (!datum.isValid())
                continue;
            Summe& s = summen[{int(a.ganzzahl(0)), datum.toJulianDay()}];
            const Betrag betrag = a.betrag(3);
            if (istEinnahme(a.text(2))) {
                s.zugang += betrag;
                s.lauf += betrag;
            } else {
                s.abgang += betrag;
                s.lauf -= betrag;
            }
            if (!s.eigene || s.lauf < s.minimum)
                s.minimum = s.lauf;
            s.eigene = true;
            ++s.anzahl;
        }
    }
    {
        Abfrage g(m_db, QStringLiteral("SELECT GKonto, Belegdatum, Buchungsseite, Betrag FROM Erfassungen "
                                       "WHERE Belegdatum IS NOT NULL AND GKonto<>Konto"));
        while (g.naechste()) {
            const QDate datum = g.datum(1);
            if (!datum.isValid())
                continue;
            Summe& s = summen[{int(g.ganzzahl(0)), datum.toJulianDay()}];
            if (istEinnahme(g.text(2)))
                s.abgang += g.betrag(3);
            else
                s.zugang += g.betrag(3);
            ++s.anzahl;
        }
    }
    storage::Transaktion t(m_db);
    m_db.ausfuehren(QStringLiteral("DELETE FROM Kontosummen"));
    for (auto it = summen.cbegin(); it != summen.cend(); ++it)
        schreiben(it.key().first, QDate::fromJulianDay(it.key().second), it.value());
    m_db.ausfuehren(QStringLiteral("INSERT INTO Kontosummen (Konto, Tag, Anzahl) VALUES (?, ?, 0)"), {kMarke, QDate(1900, 1, 1)});
    t.bestaetigen();
}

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

QStringList KontosummenSpeicher::gespeicherteTage()
{
    Abfrage a(m_db, QStringLiteral("SELECT Konto, Tag, Zugang, Abgang, Anzahl, Lauf, LaufMin FROM Kontosummen WHERE Konto<>? ORDER BY Konto, Tag"));
    a.binden(1, kMarke);
    QStringList tage;
    while (a.naechste())
        tage << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                    .arg(a.ganzzahl(0))
                    .arg(a.datum(1).toString(Qt::ISODate))
                    .arg(a.betrag(2).cent())
                    .arg(a.betrag(3).cent())
                    .arg(a.ganzzahl(4))
                    .arg(a.betrag(5).cent())
                    .arg(a.istNull(6) ? QStringLiteral("-") : QString::number(a.betrag(6).cent()));
    return tage;
}

int KontosummenSpeicher::pruefenUndReparieren()
{
    const bool warGefuehrt = gefuehrt();
    const QStringList vorher = gespeicherteTage();
    neuAufbauen();
    const QStringList nachher = gespeicherteTage();
    if (!warGefuehrt)
        return int(nachher.size());
    // Days present on one side only, or with other values.
    const QSet<QString> alt(vorher.cbegin(), vorher.cend());
    const QSet<QString> neu(nachher.cbegin(), nachher.cend());
    return int((alt - neu).size() + (neu - alt).size());
}

KontoSummen KontosummenSpeicher::summen(int konto, const QDate& start, const QDate& von, const QDate& bis)
{
    KontoSummen s;
    if (start < von) {
        Abfrage a(m_db, QStringLiteral("SELECT SUM(Zugang) - SUM(Abgang), SUM(Anzahl) FROM Kontosummen WHERE Konto=? AND Tag >= ? AND Tag < ?"));
        a.bindenAlle({konto, start, von});
        if (a.naechste()) {
            s.vorher = a.betrag(0);
            s.anzahl += int(a.ganzzahl(1));
        }
    }
    Abfrage a(m_db, QStringLiteral("SELECT SUM(Zugang), SUM(Abgang), SUM(Anzahl) FROM Kontosummen WHERE Konto=? AND Tag >= ? AND Tag <= ?"));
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
    Abfrage a(m_db, QStringLiteral("SELECT Tag, Lauf, LaufMin FROM Kontosummen WHERE Konto=? AND Tag >= ? AND LaufMin IS NOT NULL ORDER BY Tag"));
    a.bindenAlle({konto, ab});
    QList<Kassentag> tage;
    while (a.naechste())
        tage << Kassentag{a.datum(0), a.betrag(1), a.betrag(2)};
    return tage;
}

} // namespace kivo
