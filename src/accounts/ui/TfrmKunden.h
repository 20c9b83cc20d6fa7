/*
 * Declares the customer list, which limits the base list to account numbers 10000 through 69999
 * and fixes new and edited accounts to the customer kind.
 */
#pragma once
#include "accounts/ui/TfrmPersonenkonten.h"

namespace kivo {

// Customer list (10000 to 69999).
class TfrmKunden : public TfrmPersonenkonten {
    Q_OBJECT
public:
    TfrmKunden(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern = nullptr);

protected:
    std::pair<int, int> bereich() const override { return {10000, 69999}; }
    void neu() override;
    int bearbeitungsArt(int) const override;
};

} // namespace kivo
