#pragma once
#include "common/Betrag.h"
#include "storage/Datenbank.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

struct sqlite3_stmt;

namespace kivo::storage {

// A prepared statement. Values are bound, never pasted into the text.
// Typed reads take the caller's default for NULL, so a yes/no column that
// holds nothing reads as whatever the caller says it means.
class Abfrage {
public:
    Abfrage(Datenbank& db, const QString& sql);
    ~Abfrage();
    Abfrage(const Abfrage&) = delete;
    Abfrage& operator=(const Abfrage&) = delete;

    // Binding: 1-based position or ":name". Conversions: bool -> -1/0,
    // QDate/QDateTime -> ISO text, Betrag -> double, invalid QVariant or
    // invalid date -> NULL.
    Abfrage& binden(int position, const QVariant& wert);
    Abfrage& binden(const QString& name, const QVariant& wert);
    Abfrage& bindenAlle(const QVariantList& werte);
    // Typed binding for statements run for many rows in a row (a statement
    // file of 100,000 lines): the same conversions without a QVariant per
    // value. A null text binds as an empty one, as binden() does.
    Abfrage& bindenText(int position, QStringView wert);
    Abfrage& bindenGanzzahl(int position, qint64 wert);
    Abfrage& bindenKommazahl(int position, double wert);
    Abfrage& bindenBetrag(int position, Betrag wert) { return bindenKommazahl(position, wert.alsDouble()); }
    Abfrage& bindenJaNein(int position, bool wert) { return bindenGanzzahl(position, wert ? -1 : 0); }
    Abfrage& bindenDatum(int position, const QDate& wert);
    Abfrage& bindenZeitpunkt(int position, const QDateTime& wert);

    // Steps to the next row; false when there is none.
    bool naechste();
    // Runs to completion (for statements without result rows).
    void ausfuehren();
    // Allows a new run with new bindings.
    void zuruecksetzen();

    int spaltenAnzahl() const;
    QString spaltenName(int spalte) const;
    // Column index by name, case-insensitive; -1 when missing.
    int spaltenIndex(const QString& name) const;

    bool istNull(int spalte) const;
    bool istNull(const QString& name) const;
    QVariant wert(int spalte) const;
    QVariant wert(const QString& name) const;

    qint64 ganzzahl(int spalte, qint64 vorgabe = 0) const;
    qint64 ganzzahl(const QString& name, qint64 vorgabe = 0) const;
    double zahl(int spalte, double vorgabe = 0.0) const;
    double zahl(const QString& name, double vorgabe = 0.0) const;
    // Money column to the nearest cent; NULL is 0.
    Betrag betrag(int spalte) const;
    Betrag betrag(const QString& name) const;
    QString text(int spalte, const QString& vorgabe = QString()) const;
    QString text(const QString& name, const QString& vorgabe = QString()) const;
    // Yes/no: non-zero is true.
    bool janein(int spalte, bool vorgabe) const;
    bool janein(const QString& name, bool vorgabe) const;
    QDate datum(int spalte, const QDate& vorgabe = QDate()) const;
    QDate datum(const QString& name, const QDate& vorgabe = QDate()) const;
    QDateTime zeitpunkt(int spalte, const QDateTime& vorgabe = QDateTime()) const;
    QDateTime zeitpunkt(const QString& name, const QDateTime& vorgabe = QDateTime()) const;
    QByteArray binaer(int spalte) const;

private:
    int index(const QString& name) const;
    void bindenIntern(int position, const QVariant& wert);
    void gebunden(int rc);

    Datenbank& m_db;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_sql;
    bool m_schreibend = false;
};

// Text forms of dates in the files.
QString DatumAlsText(const QDate& datum);
QString ZeitpunktAlsText(const QDateTime& zeitpunkt);
// A stored timestamp as the local time it was written in; the fixed form
// this layer writes is read without asking the zone rules per value.
QDateTime ZeitpunktAusText(const QString& text);
// The date of a stored date or timestamp, read without a time-zone lookup.
QDate DatumAusText(const QString& text);

} // namespace kivo::storage
