#pragma once
#include "booking/Speichern.h"

#include <QDialog>

class QTableWidget;
class QPushButton;

namespace kivo {

class Dialoge;

// Splits an invoice into up to ten parts with their own due dates.
class TformFaelligkeitAufteilen : public QDialog {
    Q_OBJECT
public:
    explicit TformFaelligkeitAufteilen(Dialoge& dialoge, QWidget* eltern = nullptr);

    // Opens with the split so far (or the whole amount on the value date);
    // true when a split is kept, with the parts in teile.
    bool FaelligkeitenAufteilen(Betrag betrag, const QDate& valutadatum, QList<FaelligkeitsTeil>& teile);
    void vorbereiten(Betrag betrag, const QDate& valutadatum, const QList<FaelligkeitsTeil>& teile);
    bool okClick();
    QList<FaelligkeitsTeil> teile() const;
    bool MaskeIstLeer = true;

    QTableWidget* twTeile = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnEntfernen = nullptr;

private:
    void zelleGeaendert(int zeile, int spalte);
    Dialoge& m_dialoge;
    Betrag m_betrag;
    bool m_fuellen = false;
};

} // namespace kivo
