/*
 * Dialog that edits a TFTPUebertragung record. Execute copies the record into the widgets with
 * anzeigen, runs the dialog modally, and only on OK writes every widget back into the same record
 * with uebernehmen, so cancelling leaves the caller's record as it was. Combo boxes hold their
 * settings as item indexes, so the order of each addItems list is part of the stored meaning. The
 * Standard button calls standard, which asks for confirmation and then only refills the widgets;
 * the caller's record changes only if OK follows.
 */
#include "transfer/ui/TformFTPOptionen.h"
#include "common/Dialoge.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kivo {

namespace {

// Creates a spin box owned by eltern that accepts 0 to max; a stored value outside that range is
// clamped by the spin box when shown, and the clamped value is written back on OK.
QSpinBox* zahl(QWidget* eltern, int max)
{
    auto* s = new QSpinBox(eltern);
    s->setRange(0, max);
    return s;
}

} // namespace

TformFTPOptionen::TformFTPOptionen(Dialoge& dialoge, QWidget* parent) : QDialog(parent), m_dialoge(dialoge)
{
    setWindowTitle(QStringLiteral("FTP-Optionen"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    edAccount = new QLineEdit(this);
    cbAuthCmd = new QComboBox(this);
    // The position in this list is the stored AuthCmd number, with index 0 as the default entry,
    // so inserting or reordering items changes what saved settings mean.
    cbAuthCmd->addItems({QStringLiteral("Auto (Standard)"), QStringLiteral("Auth SSL"), QStringLiteral("Auth TLS"), QStringLiteral("Auth TLSC"),
                         QStringLiteral("Auth TLSP")});
    // Port fields accept 0 to 65535, the full TCP port range; standard sets all three data-port
    // values to 0.
    edDataPort = zahl(this, 65535);
    edDataPortMax = zahl(this, 65535);
    edDataPortMin = zahl(this, 65535);
    cbDataPortProtection = new QComboBox(this);
    // Index 0 is the default entry here too; standard stores DataPortProtection 0.
    cbDataPortProtection->addItems({QStringLiteral("dpsClear (Standard)"), QStringLiteral("dpsPrivate")});
    edExternalIP = new QLineEdit(this);
    cbIPVersion = new QComboBox(this);
    // IPVersion is stored as the index: 0 for the first entry, 1 for the second.
    cbIPVersion->addItems({QStringLiteral("IPv4 (Standard)"), QStringLiteral("IPv6")});
    // Timeout fields accept 0 to 3600000; standard uses 60000 for the read timeout and 0 for the
    // others.
    edListenTimeout = zahl(this, 3600000);
    edPort = zahl(this, 65535);
    edReadTimeout = zahl(this, 3600000);
    edTransferTimeout = zahl(this, 3600000);
    cbUseTLS = new QComboBox(this);
    // UseTLS is stored as the index into this list of four entries; standard picks index 0.
    cbUseTLS->addItems({QStringLiteral("No TLS Support (Standard)"), QStringLiteral("Use Implicit TLS"), QStringLiteral("Use Require TLS"),
                        QStringLiteral("Use Explicit TLS")});
    f->addRow(QStringLiteral("Account:"), edAccount);
    f->addRow(QStringLiteral("AuthCmd:"), cbAuthCmd);
    f->addRow(QStringLiteral("Data-Port:"), edDataPort);
    f->addRow(QStringLiteral("Data-Port (Max):"), edDataPortMax);
    f->addRow(QStringLiteral("Data-Port (Min):"), edDataPortMin);
    f->addRow(QStringLiteral("Data-Port-Protection:"), cbDataPortProtection);
    f->addRow(QStringLiteral("External-IP:"), edExternalIP);
    f->addRow(QStringLiteral("IP-Version:"), cbIPVersion);
    f->addRow(QStringLiteral("Listen timeout:"), edListenTimeout);
    f->addRow(QStringLiteral("Port:"), edPort);
    f->addRow(QStringLiteral("Read timeout:"), edReadTimeout);
    f->addRow(QStringLiteral("Transfer timeout:"), edTransferTimeout);
    f->addRow(QStringLiteral("Use TLS:"), cbUseTLS);
    v->addLayout(f);
    chkAutoLogin = new QCheckBox(QStringLiteral("Auto login"), this);
    chkPassiveUseControlHost = new QCheckBox(QStringLiteral("Passive use Control-Host"), this);
    chkTryNATFastTrack = new QCheckBox(QStringLiteral("Try NAT Fast Track"), this);
    chkUseCCC = new QCheckBox(QStringLiteral("Use CCC"), this);
    chkUseExtensionDataPort = new QCheckBox(QStringLiteral("Use extension Data-Port"), this);
    chkUseHost = new QCheckBox(QStringLiteral("Use Host"), this);
    chkUseMLIS = new QCheckBox(QStringLiteral("Use MLIS"), this);
    // The seven check boxes go below the form, one per line, in this order.
    for (QCheckBox* c : {chkAutoLogin, chkPassiveUseControlHost, chkTryNATFastTrack, chkUseCCC, chkUseExtensionDataPort, chkUseHost, chkUseMLIS})
        v->addWidget(c);
    auto* knoepfe = new QDialogButtonBox(this);
    // OK is the default button, so Enter accepts the dialog, and Execute then copies the widgets
    // into the record.
    knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    // A ResetRole button emits neither accepted nor rejected, so the dialog stays open and only
    // the separate connection to standard reacts to it.
    auto* standardKnopf = knoepfe->addButton(QStringLiteral("Standard"), QDialogButtonBox::ResetRole);
    v->addWidget(knoepfe);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(standardKnopf, &QPushButton::clicked, this, &TformFTPOptionen::standard);
}

// Copies each field of f into its widget; TransferPort goes to the field labelled Port. Must list
// the same members as uebernehmen, or a setting would be shown but not saved, or saved without
// being shown.
void TformFTPOptionen::anzeigen(const TFTPUebertragung& f)
{
    edAccount->setText(f.Account);
    cbAuthCmd->setCurrentIndex(f.AuthCmd);
    edDataPort->setValue(f.DataPort);
    edDataPortMax->setValue(f.DataPortMax);
    edDataPortMin->setValue(f.DataPortMin);
    cbDataPortProtection->setCurrentIndex(f.DataPortProtection);
    edExternalIP->setText(f.ExternalIP);
    cbIPVersion->setCurrentIndex(f.IPVersion);
    edListenTimeout->setValue(f.ListenTimeout);
    edPort->setValue(f.TransferPort);
    edReadTimeout->setValue(f.ReadTimeOut);
    edTransferTimeout->setValue(f.TransferTimeout);
    cbUseTLS->setCurrentIndex(f.UseTLS);
    chkAutoLogin->setChecked(f.AutoLogin);
    chkPassiveUseControlHost->setChecked(f.PassiveUseControlHost);
    chkTryNATFastTrack->setChecked(f.TryNATFastTrack);
    chkUseCCC->setChecked(f.UseCCC);
    chkUseExtensionDataPort->setChecked(f.UseExtensionDataPort);
    chkUseHost->setChecked(f.UseHost);
    chkUseMLIS->setChecked(f.UseMLIS);
}

// Reverse of anzeigen, field for field: combo boxes yield their current index, spin boxes their
// value, check boxes their state.
void TformFTPOptionen::uebernehmen(TFTPUebertragung& f) const
{
    f.Account = edAccount->text();
    f.AuthCmd = cbAuthCmd->currentIndex();
    f.DataPort = edDataPort->value();
    f.DataPortMax = edDataPortMax->value();
    f.DataPortMin = edDataPortMin->value();
    f.DataPortProtection = cbDataPortProtection->currentIndex();
    f.ExternalIP = edExternalIP->text();
    f.IPVersion = cbIPVersion->currentIndex();
    f.ListenTimeout = edListenTimeout->value();
    f.TransferPort = edPort->value();
    f.ReadTimeOut = edReadTimeout->value();
    f.TransferTimeout = edTransferTimeout->value();
    f.UseTLS = cbUseTLS->currentIndex();
    f.AutoLogin = chkAutoLogin->isChecked();
    f.PassiveUseControlHost = chkPassiveUseControlHost->isChecked();
    f.TryNATFastTrack = chkTryNATFastTrack->isChecked();
    f.UseCCC = chkUseCCC->isChecked();
    f.UseExtensionDataPort = chkUseExtensionDataPort->isChecked();
    f.UseHost = chkUseHost->isChecked();
    f.UseMLIS = chkUseMLIS->isChecked();
}

void TformFTPOptionen::standard()
{
    // No is the preselected answer, and any answer other than Ja leaves the widgets unchanged.
    if (m_dialoge.frageJaNein(QStringLiteral("Möchten Sie die Einstellungen wirklich auf den Standard zurücksetzen?"), MeldungsArt::Warnung,
                              Antwort::Nein) != Antwort::Ja)
        return;
    // Every field is set explicitly, so the defaults do not depend on what TFTPUebertragung's own
    // constructor sets: read timeout 60000, AutoLogin, UseHost and UseMLIS on, and everything else
    // zero, empty or off.
    TFTPUebertragung s;
    s.Account.clear();
    s.AuthCmd = 0;
    s.AutoLogin = true;
    s.DataPort = s.DataPortMax = s.DataPortMin = 0;
    s.DataPortProtection = 0;
    s.ExternalIP.clear();
    s.IPVersion = 0;
    s.ListenTimeout = 0;
    s.PassiveUseControlHost = false;
    s.TransferPort = 0;
    s.ReadTimeOut = 60000;
    s.TransferTimeout = 0;
    s.TryNATFastTrack = s.UseCCC = s.UseExtensionDataPort = false;
    s.UseHost = s.UseMLIS = true;
    s.UseTLS = 0;
    anzeigen(s);
}

// Returns false on cancel or close with ftp unchanged; returns true only after the widgets have
// been copied into ftp.
bool TformFTPOptionen::Execute(TFTPUebertragung& ftp)
{
    anzeigen(ftp);
    if (exec() != QDialog::Accepted)
        return false;
    uebernehmen(ftp);
    return true;
}

} // namespace kivo
