#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace kivo::storage {
class Abfrage;
class Datenbank;

// The settings tables that hold one row each (Optionen and
// OptionenKommunikation of a company, SEPAInfo of the archive) and the
// log of update checks of the area.
class EinstellungsSpeicher {
public:
    explicit EinstellungsSpeicher(Datenbank& db) : m_db(db) {}

    // Hands the table's row to lesen; false when the table is empty.
    bool zeileLesen(const QString& tabelle, const std::function<void(const Abfrage&)>& lesen);
    // Updates the row there is, or inserts one into the empty table.
    void zeileSchreiben(const QString& tabelle, const QStringList& spalten, const QVariantList& werte);
    // The day of the last update check; invalid without one.
    QDate letzterUpdateAbruf();
    // Records an update check of that day with the program version it ran in.
    void updateAbrufMerken(const QDate& tag, const QString& version);

private:
    Datenbank& m_db;
};

} // namespace kivo::storage
