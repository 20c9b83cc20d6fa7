#pragma once
#include "update/Updateplan.h"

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

} // namespace kivo
