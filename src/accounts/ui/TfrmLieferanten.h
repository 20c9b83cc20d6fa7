/*
 * Declares the supplier list, which can show goods suppliers, cost suppliers or both. By default
 * only goods suppliers are shown.
 */
#pragma once
#include "accounts/ui/TfrmPersonenkonten.h"

namespace kivo {

// Supplier list: goods suppliers (90000..99999), cost suppliers (80000..89999) or both.
class TfrmLieferanten : public TfrmPersonenkonten {
    Q_OBJECT
public:
    TfrmLieferanten(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern = nullptr);
    // Only stores the flags; the caller must reload the list for the change to show.
    void setzeArten(bool ware, bool kosten);

protected:
    std::pair<int, int> bereich() const override;
    void neu() override;
    int bearbeitungsArt(int konto) const override;

private:
    void neuMitArt(int art);
    bool m_ware = true;
    bool m_kosten = false;
};

} // namespace kivo
