#pragma once
#include <QDate>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QRadioButton;

namespace kivo {
class Dialoge;

// The period of the printouts: a day range ("Tagesdruck") or a month of the
// list from the first entry month to today's ("Monatsdruck").
class Zeitraumauswahl : public QWidget {
    Q_OBJECT
public:
    explicit Zeitraumauswahl(QWidget* parent = nullptr);

    // Day range preset to the month, month list filled, its last entry selected.
    void vorbelegen(const QDate& monat, const QDate& erfassungsbeginn, const QDate& heute = QDate::currentDate());
    // The chosen period; false after a message when it is incomplete.
    bool zeitraum(Dialoge& dialoge, QDate& von, QDate& bis) const;

    QRadioButton* rbTagesdruck = nullptr;
    QRadioButton* rbMonatsdruck = nullptr;
    QDateEdit* edVon = nullptr;
    QDateEdit* edBis = nullptr;
    QComboBox* cbMonate = nullptr;
};

} // namespace kivo
