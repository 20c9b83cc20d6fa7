/*
 * Lets the user split one invoice amount into dated parts in a table with kFaelligkeitZeilen rows,
 * one column for the date and one for the euro amount. vorbereiten fills every row and sets
 * m_fuellen, so the cell changes it makes are ignored. After that, zelleGeaendert normalises each
 * edited cell and checks amounts against the invoice. teile() reads the non-empty rows back,
 * okClick validates them, and FaelligkeitenAufteilen runs the modal loop and writes the result.
 * The remove button accepts with MaskeIstLeer set, which empties the split.
 */
#include "payments/ui/TformFaelligkeitAufteilen.h"

#include "booking/Eingabe.h"
#include "common/Dialoge.h"
#include "payments/Faelligkeiten.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kivo {

TformFaelligkeitAufteilen::TformFaelligkeitAufteilen(Dialoge& dialoge, QWidget* eltern) : QDialog(eltern), m_dialoge(dialoge)
{
    auto* l = new QVBoxLayout(this);
    // The row count is fixed here, and vorbereiten and teile() loop over the same
    // kFaelligkeitZeilen rows, so the table never grows or shrinks.
    twTeile = new QTableWidget(kFaelligkeitZeilen, 2, this);
    twTeile->setHorizontalHeaderLabels({QStringLiteral("Fälligkeitsdatum"), QStringLiteral("Betrag in €")});
    twTeile->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    l->addWidget(twTeile);
    auto* k = new QHBoxLayout;
    btnEntfernen = new QPushButton(QStringLiteral("Fälligkeitsaufteilung entfernen"), this);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    k->addWidget(btnEntfernen);
    k->addStretch();
    k->addWidget(btnOK);
    k->addWidget(abbrechen);
    l->addLayout(k);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (okClick())
            accept();
    });
    connect(btnEntfernen, &QPushButton::clicked, this, [this] {
        // Accepting with MaskeIstLeer set makes FaelligkeitenAufteilen return an empty list and
        // false, which removes the split.
        MaskeIstLeer = true;
        accept();
    });
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // cellChanged is also raised by the code's own setText calls, so zelleGeaendert relies on
    // m_fuellen to skip them.
    connect(twTeile, &QTableWidget::cellChanged, this, &TformFaelligkeitAufteilen::zelleGeaendert);
    resize(380, 400);
}

void TformFaelligkeitAufteilen::vorbereiten(Betrag betrag, const QDate& valutadatum, const QList<FaelligkeitsTeil>& teile)
{
    m_betrag = betrag;
    setWindowTitle(betrag.text() + QStringLiteral(" - Fälligkeit aufteilen"));
    // Every row is given fresh items, so leftovers from an earlier run are cleared to empty text.
    m_fuellen = true;
    for (int r = 0; r < kFaelligkeitZeilen; ++r) {
        QString datum, wert;
        if (r < teile.size()) {
            datum = teile[r].datum.toString(QStringLiteral("dd.MM.yyyy"));
            wert = teile[r].betrag.text();
        } else if (teile.isEmpty() && r == 0) {
            datum = valutadatum.toString(QStringLiteral("dd.MM.yyyy"));
            wert = betrag.text();
        }
        twTeile->setItem(r, 0, new QTableWidgetItem(datum));
        twTeile->setItem(r, 1, new QTableWidgetItem(wert));
        twTeile->item(r, 1)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    m_fuellen = false;
}

QList<FaelligkeitsTeil> TformFaelligkeitAufteilen::teile() const
{
    QList<FaelligkeitsTeil> liste;
    const QDate heute = QDate::currentDate();
    for (int r = 0; r < kFaelligkeitZeilen; ++r) {
        // A missing item counts as empty text or a null amount.
        const QString datum = twTeile->item(r, 0) ? twTeile->item(r, 0)->text().trimmed() : QString();
        const Betrag betrag = twTeile->item(r, 1) ? BetragAusEuroText(twTeile->item(r, 1)->text()) : Betrag();
        // A row is skipped only when both its date and its amount are empty. A row with an amount
        // but no date is kept, with whatever date ZVDatumAusText makes of empty text.
        if (datum.isEmpty() && betrag.istNull())
            continue;
        liste.append({betrag, ZVDatumAusText(datum, heute)});
    }
    return liste;
}

void TformFaelligkeitAufteilen::zelleGeaendert(int zeile, int spalte)
{
    if (m_fuellen)
        return;
    // The setText calls below raise cellChanged again, and the flag keeps that from recursing.
    m_fuellen = true;
    if (spalte == 0) {
        QTableWidgetItem* datum = twTeile->item(zeile, 0);
        bool ok = false;
        const QDate d = ZVDatumAusText(datum->text(), QDate::currentDate(), &ok);
        // Only text that parses as a date is rewritten to dd.MM.yyyy. Text that does not parse
        // stays as typed.
        if (ok)
            datum->setText(d.toString(QStringLiteral("dd.MM.yyyy")));
        // A new date takes what is still open of the invoice.
        QTableWidgetItem* betrag = twTeile->item(zeile, 1);
        // The rest is computed from all rows as they stand, including this one whose amount is
        // still null.
        if (betrag && BetragAusEuroText(betrag->text()).istNull())
            betrag->setText(FaelligkeitRest(m_betrag, teile()).text());
    } else {
        QTableWidgetItem* betrag = twTeile->item(zeile, 1);
        // Parsing and printing again puts the amount in the standard format. An error is only
        // reported; the typed value stays in the cell.
        betrag->setText(BetragAusEuroText(betrag->text()).text());
        const QString fehler = FaelligkeitBetragPruefen(m_betrag, teile());
        if (!fehler.isEmpty())
            m_dialoge.fehler(fehler);
    }
    m_fuellen = false;
}

bool TformFaelligkeitAufteilen::okClick()
{
    // The full check runs only here. On failure the lambda does not call accept, so the dialog
    // stays open for correction.
    const QString fehler = FaelligkeitenPruefen(m_betrag, teile());
    if (!fehler.isEmpty()) {
        m_dialoge.fehler(fehler);
        return false;
    }
    MaskeIstLeer = false;
    return true;
}

bool TformFaelligkeitAufteilen::FaelligkeitenAufteilen(Betrag betrag, const QDate& valutadatum, QList<FaelligkeitsTeil>& teile)
{
    vorbereiten(betrag, valutadatum, teile);
    // On cancel the caller's parts stay untouched, and the result tells whether a split already
    // existed.
    if (exec() != QDialog::Accepted)
        return !teile.isEmpty();
    // MaskeIstLeer is false only after a successful okClick. The remove button sets it to true.
    teile = MaskeIstLeer ? QList<FaelligkeitsTeil>() : this->teile();
    return !MaskeIstLeer;
}

} // namespace kivo
