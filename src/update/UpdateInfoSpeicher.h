#pragma once
#include "update/Updateplan.h"

#include <QStringList>

namespace kivo {
namespace storage { class Datenbank; }

// The tables of the downloaded update information (updVersion, updPakete,
// updDateien, updBetaMandanten), read only.
class UpdateInfoSpeicher {
public:
    explicit UpdateInfoSpeicher(storage::Datenbank& info) : m_db(info) {}

    QList<UpdVersion> versionen();
    QList<UpdPaket> pakete(int versionsID);
    QList<UpdDatei> dateien(int paketID);
    bool betaTester(const QString& mnr);

private:
    storage::Datenbank& m_db;
};

// One change note of the reference file (table Updateinfo).
struct Aenderungshinweis {
    QString Version;
    QDate Datum;
    QString Aenderungsart, Kurzbeschreibung, Gesamtbeschreibung;
    bool Wichtig = false;
};

// The change notes that ship with the program, in the reference file.
class AenderungshinweisSpeicher {
public:
    explicit AenderungshinweisSpeicher(storage::Datenbank& stamm) : m_db(stamm) {}
    QStringList versionen();       // newest first
    QStringList aenderungsarten(); // by name
    QList<Aenderungshinweis> hinweise(const QString& version);   // newest first

private:
    storage::Datenbank& m_db;
};

} // namespace kivo
