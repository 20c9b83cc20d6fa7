/*
 * Asks whether to close the month and lets the user confirm or correct the company's e-mail
 * address first. Execute fills the address in from the stored company data, runs the dialog, and
 * only on Ja passes the entered text to EMailUebernehmen. Nein, Esc or closing the window returns
 * false and saves nothing. ja checks the address before it accepts the dialog.
 */
#include "transfer/ui/TformMonatsabschlussFrage.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "storage/DataModule.h"
#include "storage/FirmendatenSpeicher.h"
#include "transfer/Monatsabschluss.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kivo {

TformMonatsabschlussFrage::TformMonatsabschlussFrage(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* parent)
    : QDialog(parent), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    setWindowTitle(QStringLiteral("Monatsabschluss"));
    auto* v = new QVBoxLayout(this);
    cxLabel2 = new QLabel(this);
    cxLabel2->setWordWrap(true);
    cxLabel2->setMinimumWidth(420);
    v->addWidget(cxLabel2);
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(new QLabel(QStringLiteral("E-Mail Adresse:"), this));
    edEMail = new QLineEdit(this);
    zeile->addWidget(edEMail, 1);
    v->addLayout(zeile);
    auto* unten = new QHBoxLayout;
    unten->addWidget(new QLabel(QStringLiteral("Monat jetzt abschließen?"), this));
    unten->addStretch();
    btnJa = new QPushButton(QStringLiteral("Ja"), this);
    btnJa->setDefault(true);
    btnNein = new QPushButton(QStringLiteral("Nein"), this);
    unten->addWidget(btnJa);
    unten->addWidget(btnNein);
    v->addLayout(unten);
    connect(btnJa, &QPushButton::clicked, this, &TformMonatsabschlussFrage::ja);
    connect(btnNein, &QPushButton::clicked, this, &QDialog::reject);
}

void TformMonatsabschlussFrage::ja()
{
    // An empty address is allowed. A non-empty one must pass EMailMusterPasst; otherwise an error
    // is shown, focus goes back to the field and the dialog stays open.
    const QString adresse = edEMail->text().trimmed();
    if (!adresse.isEmpty() && !EMailMusterPasst(adresse)) {
        m_dialoge.fehler(QStringLiteral("Geben Sie eine korrekte E-Mail-Adresse ein!"));
        edEMail->setFocus();
        return;
    }
    accept();
}

bool TformMonatsabschlussFrage::Execute(const QString& sMeldung)
{
    cxLabel2->setText(sMeldung);
    // Reads the company record fresh on each call, so the field shows the currently stored
    // address.
    tFirma firma;
    storage::FirmendatenSpeicher(m_dm.Daten()).lesen(firma);
    edEMail->setText(firma.eMail);
    edEMail->setFocus();
    if (exec() != QDialog::Accepted)
        return false;
    // Runs only after acceptance, so the address is stored only when the month closing is
    // confirmed.
    EMailUebernehmen(m_status, m_dm, edEMail->text());
    return true;
}

} // namespace kivo
