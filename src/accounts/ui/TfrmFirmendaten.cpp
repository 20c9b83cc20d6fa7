/*
 * Shows and edits the company master data held in m_status.Firma. The kFelder table drives every
 * text field: the constructor creates one line edit per entry, keyed by its column name.
 * FirmendatenEintragen copies each member into its edit and acSpeichernExecute copies them back,
 * both through pointers to members of tFirma. The form stays read-only until Bearbeiten is
 * pressed, and saving hands the new values to FirmendatenSpeichern.
 */
#include "accounts/ui/TfrmFirmendaten.h"
#include "reports/Listenberichte.h"
#include "reports/ui/Berichtsvorschau.h"
#include "accounts/Firmendaten.h"
#include "accounts/Konten.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "storage/DataModule.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kivo {

namespace {
// spalte is the key into felder, wert points at the matching QString member of tFirma, and online
// puts the row into the Online group box.
struct Feld {
    const char* spalte;
    const char16_t* titel;
    QString tFirma::*wert;
    bool online;
};
// Table order is the row order on screen, and the MNr row stays read-only even while editing.
const Feld kFelder[] = {
    {"MNr", u"Mandantennummer", &tFirma::MNr, false}, {"Firmenname", u"Firmenname:", &tFirma::Firmenname, false},
    {"Inhaber", u"Inhaber:", &tFirma::Inhaber, false}, {"Strasse", u"Straße:", &tFirma::Strasse, false},
    {"PLZ", u"PLZ:", &tFirma::PLZ, false}, {"Ort", u"Ort:", &tFirma::Ort, false},
    {"Telefonnummer", u"Telefonnummer:", &tFirma::Telefonnummer, false}, {"Faxnummer", u"Faxnummer:", &tFirma::Faxnummer, false},
    {"eMail", u"E-Mail:", &tFirma::eMail, true}, {"eMailASPZV", u"E-Mail (ASP-ZV):", &tFirma::eMailASPZV, true},
    {"InternetAdresse", u"Internet-Adresse:", &tFirma::InternetAdresse, true}, {"HRNummer", u"Handelsregisternr.:", &tFirma::HRNummer, true},
    {"UmsatzIDNummer", u"USt-ID-Nummer:", &tFirma::UmsatzIDNummer, true}, {"SteuerNummer", u"Steuernummer:", &tFirma::SteuerNummer, true},
    {"Amtsgericht", u"Amtsgericht:", &tFirma::Amtsgericht, true}, {"GlaeubigerID", u"Gläubiger-ID:", &tFirma::GlaeubigerID, true},
};
} // namespace

TfrmFirmendaten::TfrmFirmendaten(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
    : QWidget(eltern), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    auto* l = new QVBoxLayout(this);
    auto* leiste = new QHBoxLayout;
    btnBearbeiten = new QPushButton(QStringLiteral("Bearbeiten"), this);
    btnSpeichern = new QPushButton(QStringLiteral("Speichern"), this);
    leiste->addWidget(btnBearbeiten);
    leiste->addWidget(btnSpeichern);
    auto* drucken = new QPushButton(QStringLiteral("Drucken"), this);
    drucken->setObjectName(QStringLiteral("btnDrucken"));
    connect(drucken, &QPushButton::clicked, this, [this] { BerichtsvorschauZeigen(FirmendatenBericht(m_status, m_dm), this); });
    leiste->addWidget(drucken);
    leiste->addStretch();
    l->addLayout(leiste);
    auto* f = new QFormLayout;
    auto* online = new QGroupBox(QStringLiteral("Online"), this);
    auto* fo = new QFormLayout(online);
    for (const auto& feld : kFelder) {
        auto* e = new QLineEdit(this);
        felder.insert(QString::fromLatin1(feld.spalte), e);
        (feld.online ? fo : f)->addRow(QString::fromUtf16(feld.titel), e);
    }
    l->addLayout(f);
    l->addWidget(online);
    auto* f2 = new QFormLayout;
    auto* beginn = new QHBoxLayout;
    cbErfassungsMonat = new QComboBox(this);
    cbWirtschaftsbeginn = new QComboBox(this);
    // Month names are always German, whatever the system locale. List index 0 is January, so a
    // month number is the index plus one.
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    for (int m = 1; m <= 12; ++m) {
        cbErfassungsMonat->addItem(deutsch.standaloneMonthName(m));
        cbWirtschaftsbeginn->addItem(deutsch.standaloneMonthName(m));
    }
    edErfassungsJahr = new QSpinBox(this);
    edErfassungsJahr->setRange(0, 2999);
    beginn->addWidget(cbErfassungsMonat);
    beginn->addWidget(edErfassungsJahr);
    f2->addRow(QStringLiteral("Erfassungsbeginn:"), beginn);
    f2->addRow(QStringLiteral("Wirtschaftsbeginn:"), cbWirtschaftsbeginn);
    edKontenplan = new QLineEdit(this);
    edKontenplan->setReadOnly(true);
    f2->addRow(QStringLiteral("Kontenplan (SKR):"), edKontenplan);
    l->addLayout(f2);
    l->addStretch();
    connect(btnBearbeiten, &QPushButton::clicked, this, [this] { EingabeErlauben(true); });
    connect(btnSpeichern, &QPushButton::clicked, this, &TfrmFirmendaten::acSpeichernExecute);
    // Fills Ort from the PLZ only in edit mode and only while Ort is empty, so a typed place is
    // never overwritten. The text is selected so that the next keystroke replaces the suggestion.
    connect(felder.value(QStringLiteral("PLZ")), &QLineEdit::editingFinished, this, [this] {
        QLineEdit* ort = felder.value(QStringLiteral("Ort"));
        if (m_bearbeiten && ort->text().isEmpty()) {
            ort->setText(OrtZurPLZ(m_dm.Stamm(), felder.value(QStringLiteral("PLZ"))->text()));
            ort->selectAll();
        }
    });
}

void TfrmFirmendaten::FirmendatenEintragen()
{
    const tFirma& f = m_status.Firma;
    for (const auto& feld : kFelder)
        felder.value(QString::fromLatin1(feld.spalte))->setText(f.*(feld.wert));
    // An invalid ErfassungsBeginn gives no selected month (index -1) and year 0, while month 3
    // gives index 2.
    cbErfassungsMonat->setCurrentIndex(f.ErfassungsBeginn.isValid() ? f.ErfassungsBeginn.month() - 1 : -1);
    edErfassungsJahr->setValue(f.ErfassungsBeginn.isValid() ? f.ErfassungsBeginn.year() : 0);
    // qBound keeps the stored month within 1 to 12, so 0 shows January and 15 shows December.
    cbWirtschaftsbeginn->setCurrentIndex(qBound(1, f.Wirtschaftsbeginn, 12) - 1);
    edKontenplan->setText(QString::number(f.Kontenplan));
    EingabeErlauben(false);
}

void TfrmFirmendaten::EingabeErlauben(bool erlauben)
{
    m_bearbeiten = erlauben;
    for (auto it = felder.begin(); it != felder.end(); ++it)
        it.value()->setReadOnly(!erlauben || it.key() == QStringLiteral("MNr"));
    // Both begin fields are editable only in edit mode and only when ErfassungsbeginnAenderbar
    // allows it, and Wirtschaftsbeginn has its own check.
    const bool beginn = erlauben && ErfassungsbeginnAenderbar(m_dm.Daten());
    cbErfassungsMonat->setEnabled(beginn);
    edErfassungsJahr->setEnabled(beginn);
    cbWirtschaftsbeginn->setEnabled(erlauben && WirtschaftsbeginnAenderbar(m_dm.Daten()));
    btnSpeichern->setEnabled(erlauben);
    btnBearbeiten->setEnabled(!erlauben);
}

bool TfrmFirmendaten::acSpeichernExecute()
{
    // Starting from a copy of the current Firma keeps every member not listed in kFelder.
    tFirma neu = m_status.Firma;
    for (const auto& feld : kFelder)
        neu.*(feld.wert) = felder.value(QString::fromLatin1(feld.spalte))->text();
    // Month numbers are the index plus one, so an unselected month is passed as 0, and the year is
    // passed as text.
    const QString fehler = FirmendatenSpeichern(m_status, m_dm, neu, cbErfassungsMonat->currentIndex() + 1,
                                                QString::number(edErfassungsJahr->value()), cbWirtschaftsbeginn->currentIndex() + 1);
    // A non-empty string means failure: the message is shown and the form stays in edit mode with
    // the entered values.
    if (!fehler.isEmpty()) {
        m_dialoge.fehler(fehler);
        return false;
    }
    // After a successful save, the form is refilled and locked again.
    FirmendatenEintragen();
    return true;
}

} // namespace kivo
