#pragma once
#include "common/Betrag.h"
#include "storage/Abfrage.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace kivo::storage {

// One column of a table as a store sees it: its name, how a record's field
// becomes a bound value and how a read value goes back into the record.
// A store lists the columns of each of its tables once and builds its
// statements from that list.
template <class Satz>
struct Spalte {
    QString name;
    std::function<QVariant(const Satz&)> wert;
    std::function<void(Satz&, const Abfrage&, int)> lesen;
};

namespace spalten_detail {
inline void lesenIn(int& ziel, const Abfrage& a, int i) { ziel = int(a.ganzzahl(i)); }
inline void lesenIn(qint64& ziel, const Abfrage& a, int i) { ziel = a.ganzzahl(i); }
inline void lesenIn(double& ziel, const Abfrage& a, int i) { ziel = a.zahl(i); }
inline void lesenIn(bool& ziel, const Abfrage& a, int i) { ziel = a.janein(i, false); }
inline void lesenIn(QString& ziel, const Abfrage& a, int i) { ziel = a.text(i); }
inline void lesenIn(QDate& ziel, const Abfrage& a, int i) { ziel = a.datum(i); }
inline void lesenIn(QDateTime& ziel, const Abfrage& a, int i) { ziel = a.zeitpunkt(i); }
inline void lesenIn(Betrag& ziel, const Abfrage& a, int i) { ziel = a.betrag(i); }
template <class T> QVariant alsWert(const T& w) { return QVariant::fromValue(w); }
inline QVariant alsWert(const Betrag& w) { return w.wert(); }
} // namespace spalten_detail

// A column bound to a field of the record.
template <class Satz, class T>
Spalte<Satz> Feld(const char* name, T Satz::*feld)
{
    return {QString::fromLatin1(name), [feld](const Satz& s) { return spalten_detail::alsWert(s.*feld); },
            [feld](Satz& s, const Abfrage& a, int i) { spalten_detail::lesenIn(s.*feld, a, i); }};
}

// A whole-number column whose empty value reads as vorgabe.
template <class Satz>
Spalte<Satz> Feld(const char* name, int Satz::*feld, int vorgabe)
{
    return {QString::fromLatin1(name), [feld](const Satz& s) { return QVariant(s.*feld); },
            [feld, vorgabe](Satz& s, const Abfrage& a, int i) { s.*feld = int(a.ganzzahl(i, vorgabe)); }};
}

template <class Satz>
QStringList SpaltenNamen(const QList<Spalte<Satz>>& spalten)
{
    QStringList namen;
    for (const auto& s : spalten)
        namen << Datenbank::Bezeichner(s.name);
    return namen;
}

// "SELECT a, b, c FROM t"
template <class Satz>
QString Auswahl(const QList<Spalte<Satz>>& spalten, const QString& tabelle)
{
    return QStringLiteral("SELECT %1 FROM %2").arg(SpaltenNamen(spalten).join(QStringLiteral(", ")), Datenbank::Bezeichner(tabelle));
}

template <class Satz>
Satz ZeileLesen(const QList<Spalte<Satz>>& spalten, const Abfrage& a)
{
    Satz s;
    for (int i = 0; i < spalten.size(); ++i)
        spalten[i].lesen(s, a, i);
    return s;
}

// Inserts the record's columns; returns the row's ID.
template <class Satz>
qint64 ZeileEinfuegen(Datenbank& db, const QString& tabelle, const QList<Spalte<Satz>>& spalten, const Satz& s)
{
    QStringList platz;
    QVariantList werte;
    for (const auto& sp : spalten) {
        platz << QStringLiteral("?");
        werte << sp.wert(s);
    }
    db.ausfuehren(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(Datenbank::Bezeichner(tabelle), SpaltenNamen(spalten).join(QStringLiteral(", ")), platz.join(QStringLiteral(", "))),
                  werte);
    return db.letzteId();
}

// Sets the record's columns on the rows the condition finds.
template <class Satz>
void ZeilenSetzen(Datenbank& db, const QString& tabelle, const QList<Spalte<Satz>>& spalten, const Satz& s, const QString& bedingung,
                 const QVariantList& bedingungsWerte)
{
    QStringList setzen;
    QVariantList werte;
    for (const auto& sp : spalten) {
        setzen << Datenbank::Bezeichner(sp.name) + QStringLiteral("=?");
        werte << sp.wert(s);
    }
    db.ausfuehren(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(Datenbank::Bezeichner(tabelle), setzen.join(QStringLiteral(", ")), bedingung),
                  werte + bedingungsWerte);
}

namespace spalten_detail {
// Whether writing neu over a column that holds alt leaves the stored value as
// it is. Text read as NULL counts as changed: a write would store an empty text.
inline bool unveraendert(const QVariant& alt, const QVariant& neu)
{
    if (alt.typeId() == QMetaType::QString && alt.toString().isNull())
        return false;
    return alt.metaType() == neu.metaType() && alt == neu;
}
} // namespace spalten_detail

// Like ZeilenSetzen, but sets only the columns whose value differs from the
// stored record alt: the indexes over unchanged columns stay untouched.
template <class Satz>
void ZeilenAendern(Datenbank& db, const QString& tabelle, const QList<Spalte<Satz>>& spalten, const Satz& alt, const Satz& neu,
                  const QString& bedingung, const QVariantList& bedingungsWerte)
{
    QStringList setzen;
    QVariantList werte;
    for (const auto& sp : spalten) {
        QVariant w = sp.wert(neu);
        if (spalten_detail::unveraendert(sp.wert(alt), w))
            continue;
        setzen << Datenbank::Bezeichner(sp.name) + QStringLiteral("=?");
        werte << std::move(w);
    }
    if (setzen.isEmpty())
        return;
    db.ausfuehren(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(Datenbank::Bezeichner(tabelle), setzen.join(QStringLiteral(", ")), bedingung),
                  werte + bedingungsWerte);
}

} // namespace kivo::storage
