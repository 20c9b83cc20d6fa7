#pragma once
#include <QDialog>

class QTreeWidget;

namespace kivo {

namespace storage { class TDataModule1; }
class Dialoge;

// The states of a booking, from its creation to now.
class TformErfassungsVerlauf : public QDialog {
    Q_OBJECT
public:
    TformErfassungsVerlauf(storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern = nullptr);

    void ErfassungsVerlaufOeffnen(int buchungsID);
    // Fills the form without showing it; false when the booking has no states.
    bool laden(int buchungsID);

    QTreeWidget* twVerlauf = nullptr;

private:
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
};

} // namespace kivo
