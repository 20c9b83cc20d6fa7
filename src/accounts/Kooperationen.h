#pragma once
#include <QList>
#include <QString>

namespace kivo {
class Dialoge;
struct ProgrammStatus;
namespace storage { class TDataModule1; }

// Central settlement: a supplier (the regulator) pays for partner suppliers.
struct KooperationsKonto {
    int konto = 0;
    QString bezeichnung;     // "< Konto nicht gefunden >" when the account is gone
    bool gefunden = false;
};

QList<KooperationsKonto> KooperationenEintragen(storage::TDataModule1& dm, const ProgrammStatus& status);
QList<KooperationsKonto> KooperationsPartnerEintragen(storage::TDataModule1& dm, const ProgrammStatus& status, int haupt);

// Only suppliers and cost suppliers take part; the actions say why they refuse.
bool ZentralreguliererAnlegen(storage::TDataModule1& dm, const ProgrammStatus& status, Dialoge& dialoge, int konto);
bool ZentralreguliererEntfernen(storage::TDataModule1& dm, Dialoge& dialoge, int konto);
bool KooperationsPartnerHinzufuegen(storage::TDataModule1& dm, const ProgrammStatus& status, Dialoge& dialoge, int haupt,
                                    int konto);
bool KooperationsPartnerEntfernen(storage::TDataModule1& dm, Dialoge& dialoge, int konto);

} // namespace kivo
