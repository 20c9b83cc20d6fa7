/*
 * Builds a period selector with two modes: a day range from two date fields, or one month from a
 * list. The umschalten lambda enables only the inputs of the checked mode. vorbelegen presets both
 * modes. zeitraum turns the checked mode into a from and a to date, showing a message and
 * returning false when they cannot be used.
 */
#include "reports/ui/Zeitraumauswahl.h"
#include "common/Dialoge.h"
#include "reports/Auswertungen.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

namespace kivo {

Zeitraumauswahl::Zeitraumauswahl(QWidget* parent) : QWidget(parent)
{
    auto* g = new QGridLayout(this);
    g->setContentsMargins(0, 0, 0, 0);
    rbTagesdruck = new QRadioButton(QStringLiteral("Tagesdruck"), this);
    rbMonatsdruck = new QRadioButton(QStringLiteral("Monatsdruck"), this);
    edVon = new QDateEdit(this);
    edBis = new QDateEdit(this);
    for (QDateEdit* e : {edVon, edBis}) {
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        e->setCalendarPopup(true);
    }
    cbMonate = new QComboBox(this);
    g->addWidget(rbTagesdruck, 0, 0);
    g->addWidget(new QLabel(QStringLiteral("von:"), this), 0, 1);
    g->addWidget(edVon, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("bis:"), this), 0, 3);
    g->addWidget(edBis, 0, 4);
    g->addWidget(rbMonatsdruck, 1, 0);
    g->addWidget(cbMonate, 1, 2);
    g->setColumnStretch(5, 1);
    rbTagesdruck->setChecked(true);
    // Radio buttons with the same parent exclude each other, so toggled on the day button fires on
    // every switch and one connection is enough. The direct call below matches the start state.
    auto umschalten = [this] {
        edVon->setEnabled(rbTagesdruck->isChecked());
        edBis->setEnabled(rbTagesdruck->isChecked());
        cbMonate->setEnabled(rbMonatsdruck->isChecked());
    };
    connect(rbTagesdruck, &QRadioButton::toggled, this, umschalten);
    umschalten();
}

void Zeitraumauswahl::vorbelegen(const QDate& monat, const QDate& erfassungsbeginn, const QDate& heute)
{
    // The day range covers the whole month of the given date; a February in a leap year gives days
    // 1 to 29.
    edVon->setDate(QDate(monat.year(), monat.month(), 1));
    edBis->setDate(QDate(monat.year(), monat.month(), monat.daysInMonth()));
    cbMonate->clear();
    cbMonate->addItems(BerichtsMonate(erfassungsbeginn, heute));
    // Selects the last month of the list, or sets index -1 when the list is empty.
    cbMonate->setCurrentIndex(cbMonate->count() - 1);
}

bool Zeitraumauswahl::zeitraum(Dialoge& dialoge, QDate& von, QDate& bis) const
{
    if (rbMonatsdruck->isChecked()) {
        // Prefixing "01/" and parsing "dd/MM/yyyy" requires the month entries to read "MM/yyyy".
        // An empty list or any other text gives an invalid date and the message.
        const QDate m = QDate::fromString(QStringLiteral("01/") + cbMonate->currentText(), QStringLiteral("dd/MM/yyyy"));
        if (!m.isValid()) {
            dialoge.fehler(QStringLiteral("Wählen Sie bitte einen Monat aus!"));
            return false;
        }
        von = m;
        bis = QDate(m.year(), m.month(), m.daysInMonth());
        return true;
    }
    // When neither button is checked, the result is false without a message.
    if (!rbTagesdruck->isChecked())
        return false;
    von = edVon->date();
    bis = edBis->date();
    // Equal dates are accepted as a one-day range.
    if (bis < von) {
        dialoge.fehler(QStringLiteral("Das Enddatum darf nicht kleiner als der Beginn sein!"));
        return false;
    }
    return true;
}

} // namespace kivo
