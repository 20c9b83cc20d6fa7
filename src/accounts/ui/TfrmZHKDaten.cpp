/*
 * Shows and edits the company's adviser, clerk and payroll-clerk contacts, its branch and its
 * DATEV numbers, reading them from and writing them to the program state. The nine line edits are
 * built in the order of kTitel and mapped by index onto the tFirma members in kFelder, so the two
 * arrays must keep the same length and order. ZHKDatenEintragen fills the form and locks it, the
 * Bearbeiten button unlocks it, and acSpeichernExecute stores the input, locks the form again and
 * emits gespeichert on success.
 */
#include "accounts/ui/TfrmZHKDaten.h"
#include "accounts/Firmendaten.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "storage/DataModule.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kivo {

namespace {
// Index i of this table pairs with kTitel[i] and with felder[i]; reordering one without the others
// would store a field's text in the wrong member.
QString tFirma::* const kFelder[] = {
    &tFirma::FDBerater, &tFirma::FDBeraterTelefon, &tFirma::FDBeraterEMail, &tFirma::FDSachbearbeiter,
    &tFirma::FDSachbearbeiterTelefon, &tFirma::FDSachbearbeiterEMail, &tFirma::FDLohnSachbearbeiter,
    &tFirma::FDLohnSachbearbeiterTelefon, &tFirma::FDLohnSachbearbeiterEMail};
const char16_t* const kTitel[] = {u"Berater:", u"Durchwahl:", u"E-Mail:", u"Sachbearbeiter:", u"Durchwahl:", u"E-Mail:",
                                 u"Lohnsachbearbeiter:", u"Durchwahl:", u"E-Mail:"};
} // namespace

TfrmZHKDaten::TfrmZHKDaten(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
    : QWidget(eltern), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    auto* l = new QVBoxLayout(this);
    auto* leiste = new QHBoxLayout;
    btnBearbeiten = new QPushButton(QStringLiteral("Bearbeiten"), this);
    btnSpeichern = new QPushButton(QStringLiteral("Speichern"), this);
    leiste->addWidget(btnBearbeiten);
    leiste->addWidget(btnSpeichern);
    leiste->addStretch();
    l->addLayout(leiste);
    auto* f = new QFormLayout;
    cbNiederlassung = new QComboBox(this);
    f->addRow(QStringLiteral("Niederlassung"), cbNiederlassung);
    for (const char16_t* titel : kTitel) {
        auto* e = new QLineEdit(this);
        felder << e;
        f->addRow(QString::fromUtf16(titel), e);
    }
    edDatevBerater = new QLineEdit(this);
    edDatevMandant = new QLineEdit(this);
    f->addRow(QStringLiteral("DATEV-Beraternummer:"), edDatevBerater);
    f->addRow(QStringLiteral("DATEV-Mandantennummer:"), edDatevMandant);
    l->addLayout(f);
    l->addStretch();
    connect(btnBearbeiten, &QPushButton::clicked, this, [this] { EingabeErlauben(true); });
    connect(btnSpeichern, &QPushButton::clicked, this, &TfrmZHKDaten::acSpeichernExecute);
}

void TfrmZHKDaten::ZHKDatenEintragen()
{
    const tFirma& firma = m_status.Firma;
    // felder holds one edit per entry of kTitel, so this loop covers the same nine members as
    // kFelder.
    for (int i = 0; i < felder.size(); ++i)
        felder[i]->setText(firma.*kFelder[i]);
    cbNiederlassung->clear();
    for (const auto& n : NiederlassungenLesen(m_dm.Stamm())) {
        // The item data carries the branch ID that acSpeichernExecute later reads back with
        // currentData.
        cbNiederlassung->addItem(n.Kennzeichen + QLatin1Char(' ') + n.Bezeichnung, n.ID);
        if (n.ID == firma.NiederlassungID)
            cbNiederlassung->setCurrentIndex(cbNiederlassung->count() - 1);
    }
    // A number of 0 or less is shown as an empty field; for example, DatevBeraternummer 0 gives
    // "".
    const auto nummer = [](int n) { return n > 0 ? QString::number(n) : QString(); };
    edDatevBerater->setText(nummer(firma.DatevBeraternummer));
    edDatevMandant->setText(nummer(firma.DatevMandantennummer));
    // Adding to an empty combo box selects its first item, so without this step an unknown stored
    // branch ID would show, and later save, the first branch.
    if (cbNiederlassung->findData(firma.NiederlassungID) < 0)
        cbNiederlassung->setCurrentIndex(-1);
    EingabeErlauben(false);
}

void TfrmZHKDaten::EingabeErlauben(bool erlauben)
{
    m_bearbeiten = erlauben;
    for (QLineEdit* e : felder)
        e->setReadOnly(!erlauben);
    edDatevBerater->setReadOnly(!erlauben);
    edDatevMandant->setReadOnly(!erlauben);
    cbNiederlassung->setEnabled(erlauben);
    btnSpeichern->setEnabled(erlauben);
    btnBearbeiten->setEnabled(!erlauben);
}

bool TfrmZHKDaten::acSpeichernExecute()
{
    // Starts from a copy of the stored company so that members the form does not show keep their
    // values.
    tFirma neu = m_status.Firma;
    for (int i = 0; i < felder.size(); ++i)
        neu.*kFelder[i] = felder[i]->text();
    // With no branch selected, ID 0 is passed to ZHKDatenSpeichern.
    const int id = cbNiederlassung->currentIndex() >= 0 ? cbNiederlassung->currentData().toInt() : 0;
    QString fehler = ZHKDatenSpeichern(m_status, m_dm, neu, id);
    // The DATEV numbers are saved only after the contacts were saved without error. On an error
    // from either step the message is shown and the form stays editable.
    if (fehler.isEmpty())
        fehler = DatevNummernSpeichern(m_status, m_dm, edDatevBerater->text(), edDatevMandant->text());
    if (!fehler.isEmpty()) {
        m_dialoge.fehler(fehler);
        return false;
    }
    EingabeErlauben(false);
    emit gespeichert();
    return true;
}

} // namespace kivo
