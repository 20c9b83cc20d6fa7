#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace kivo {
struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

struct GobdErgebnis {
    QStringList dateien;
    int journalzeilen = 0;
    QString kette;   // the journal chain's state with its last hash
};

// The data access for a tax audit: index.xml after the description standard
// with its DTD beside it, and one semicolon file per table (booking journal of
// the fiscal year beginning in jahr with the chain entries, change and
// deletion history, general-ledger accounts, customers and suppliers used,
// tax keys, open items). UTF-8, "," decimals, "." grouping, dates
// DD.MM.YYYY, no line breaks inside values. False with the message shown.
bool GobdExportieren(const ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, int jahr, const QString& ziel,
                     GobdErgebnis& ergebnis, const std::function<void(int)>& fortschritt = {});

} // namespace kivo
