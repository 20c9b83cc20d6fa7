#pragma once
#include <QDate>
#include <QList>
#include <QString>

namespace kivo {
namespace storage { class Datenbank; }

struct Hinweis {
    QString Ueberschrift;
    QString Hinweistext;
};

// Notices of the reference file valid today (both ends inclusive).
QList<Hinweis> HinweiseLesen(storage::Datenbank& stamm, const QDate& heute);

} // namespace kivo
