/*
 * Dialog for creating or editing a cash or bank booking area, backed by one tGeldkontoFormular
 * that holds the edited values. A caller runs neuVorbereiten or bearbeitenVorbereiten, which fill
 * m_formular and push it into the widgets with eintragen. okClick reads the widgets back with
 * auslesen, then checks, saves and sets m_gespeichert, which NeuesGeldkonto and
 * GeldkontoBearbeiten return after the modal loop. The two bank connections have no input widgets:
 * the bank buttons write them straight into m_formular, and bankZeigen redraws their labels.
 * Changing the receipt-number mask or the assignment mode recomputes the example number and
 * whether a restart period can be chosen.
 */
#include "accounts/ui/TformGeldkonto.h"
#include "app/Rechte.h"
#include "booking/Belegnummern.h"
#include "booking/Eingabe.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "payments/Bankdaten.h"
#include "payments/ui/TformBankverbindung.h"
#include "storage/DataModule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kivo {

TformGeldkonto::TformGeldkonto(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
    : QDialog(eltern), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    aufbauen();
}

// Builds the four groups once. Visibility and enabled states depend on the loaded area and are set
// later in eintragen.
void TformGeldkonto::aufbauen()
{
    auto* l = new QVBoxLayout(this);
    auto* konto = new QGroupBox(QStringLiteral("Konto"), this);
    auto* fk = new QFormLayout(konto);
    edKonto = new QLineEdit(konto);
    // The validator limits account numbers to 1..99999. An empty field reads back as 0 in
    // auslesen, and eintragen shows 0 or less as an empty field.
    edKonto->setValidator(new QIntValidator(1, 99999, edKonto));
    edBezeichnung = new QLineEdit(konto);
    edBezeichnung->setMaxLength(50);
    laKontoHinweis = new QLabel(QStringLiteral("Stimmen Sie bitte die Kontonummer mit Ihrem zuständigen Sachbearbeiter ab!"), konto);
    fk->addRow(QStringLiteral("Konto:"), edKonto);
    fk->addRow(QStringLiteral("Bezeichnung:"), edBezeichnung);
    fk->addRow(laKontoHinweis);
    l->addWidget(konto);

    auto* aktiv = new QGroupBox(QStringLiteral("Aktivierung"), this);
    auto* fa = new QFormLayout(aktiv);
    chkAktiv = new QCheckBox(QStringLiteral("Konto aktiv"), aktiv);
    fa->addRow(chkAktiv);
    auto* zeile = new QHBoxLayout;
    cbMonat = new QComboBox(aktiv);
    // Month names come from the German locale whatever the system locale is. Index 0 is January,
    // matching Monat - 1 in eintragen.
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    for (int m = 1; m <= 12; ++m)
        cbMonat->addItem(deutsch.standaloneMonthName(m));
    edJahr = new QSpinBox(aktiv);
    edJahr->setRange(1900, 2999);
    zeile->addWidget(cbMonat);
    zeile->addWidget(edJahr);
    fa->addRow(QStringLiteral("Aktivierung ab:"), zeile);
    edSaldo = new QLineEdit(aktiv);
    laSaldo = new QLabel(QStringLiteral("Saldo:"), aktiv);
    fa->addRow(laSaldo, edSaldo);
    l->addWidget(aktiv);

    auto* beleg = new QGroupBox(QStringLiteral("Belegnummern"), this);
    auto* fb = new QFormLayout(beleg);
    cbVergabe = new QComboBox(beleg);
    // The combo order defines the stored value: BelegNrVergabe is index + 1, so index 1 (value 2)
    // is the trailing mode tested by the handlers.
    cbVergabe->addItems({QStringLiteral("automatisch (+1)"), QStringLiteral("schleppend"),
                         QStringLiteral("keine (Erhöhung mit \"+\"-Taste)")});
    cbNeuBeginnen = new QComboBox(beleg);
    // BelegNrNeuBeginnen is index + 1. Index -1 is used while the mask allows no restart.
    cbNeuBeginnen->addItems({QStringLiteral("nie"), QStringLiteral("pro Kalenderjahr"), QStringLiteral("pro Wirtschaftsjahr"),
                             QStringLiteral("pro Monat")});
    cbMaske = new QComboBox(beleg);
    // Editable, so a mask other than the listed ones can be typed. Each text change runs
    // maskeGeaendert.
    cbMaske->setEditable(true);
    cbMaske->addItems({QStringLiteral("ww_mm_"), QStringLiteral("wwww_mm_"), QStringLiteral("ww/mm-"), QStringLiteral("wwww/mm-"),
                       QStringLiteral("jj_aa/bb_")});
    laBeispiel = new QLabel(beleg);
    laMaskenHinweis = new QLabel(QStringLiteral("Stimmen Sie bitte den Aufbau der Belegnummern mit Ihrem zuständigen Sachbearbeiter ab!"), beleg);
    laMaskenHinweis->setWordWrap(true);
    chkMaskeAendern = new QCheckBox(QStringLiteral("Änderungen zulassen"), beleg);
    chkBNrAlsRNr = new QCheckBox(QStringLiteral("Belegnummer als Rechnungsnummer übernehmen"), beleg);
    chkKeinHinweis = new QCheckBox(QStringLiteral("Hinweis bei bereits vergebenen Belegnummern unterdrücken"), beleg);
    fb->addRow(QStringLiteral("Belegnummer-Vergabe:"), cbVergabe);
    fb->addRow(QStringLiteral("Belegnummer neu beginnen:"), cbNeuBeginnen);
    fb->addRow(QStringLiteral("Belegnummer-Maske:"), cbMaske);
    fb->addRow(laBeispiel);
    fb->addRow(laMaskenHinweis);
    fb->addRow(chkMaskeAendern);
    fb->addRow(chkBNrAlsRNr);
    fb->addRow(chkKeinHinweis);
    l->addWidget(beleg);

    gbBank = new QGroupBox(QStringLiteral("Bankverbindungen"), this);
    auto* fbk = new QFormLayout(gbBank);
    laZahlungsbank = new QLabel(gbBank);
    laAlternative = new QLabel(gbBank);
    // Builds one labelled row for either the payment connection or the alternative one. The
    // captured flag picks which tBankzeile in m_formular the three buttons act on.
    auto bankzeile = [&](const QString& titel, QLabel* anzeige, bool alternative) {
        auto* z = new QHBoxLayout;
        z->addWidget(anzeige, 1);
        auto* bearbeiten = new QPushButton(QStringLiteral("..."), gbBank);
        auto* geprueft = new QPushButton(QStringLiteral("Bankverb. geprüft"), gbBank);
        auto* entfernen = new QPushButton(QStringLiteral("X"), gbBank);
        z->addWidget(bearbeiten);
        z->addWidget(geprueft);
        z->addWidget(entfernen);
        fbk->addRow(titel, z);
        connect(bearbeiten, &QPushButton::clicked, this, [this, alternative] { bankBearbeiten(alternative); });
        connect(geprueft, &QPushButton::clicked, this, [this, alternative] {
            // This is a reference into m_formular, so the change stays in the form and is stored
            // only when OK saves it.
            tBankzeile& b = alternative ? m_formular.Alternative : m_formular.Zahlungsbank;
            if (b.IBAN.isEmpty()) {
                m_dialoge.information(QStringLiteral("Nur Bankverbindung mit einer IBAN können auf geprüft gesetzt werden!"));
                return;
            }
            b.Geprueft = true;
            bankZeigen();
        });
        connect(entfernen, &QPushButton::clicked, this, [this, alternative] {
            if (m_dialoge.frageJaNein(QStringLiteral("Möchten Sie die Bankverbindung wirklich entfernen?"), MeldungsArt::Warnung,
                                      Antwort::Nein) != Antwort::Ja)
                return;
            (alternative ? m_formular.Alternative : m_formular.Zahlungsbank) = tBankzeile();
            bankZeigen();
        });
    };
    bankzeile(QStringLiteral("Bankverbindung (Zahlungsverkehr)"), laZahlungsbank, false);
    bankzeile(QStringLiteral("Bankverbindung alternativ (Bankimport)"), laAlternative, true);
    auto* verzeichnis = new QHBoxLayout;
    edZVVerzeichnis = new QLineEdit(gbBank);
    auto* waehlen = new QPushButton(QStringLiteral("..."), gbBank);
    verzeichnis->addWidget(edZVVerzeichnis);
    verzeichnis->addWidget(waehlen);
    fbk->addRow(QStringLiteral("Zahlungsverzeichnis:"), verzeichnis);
    connect(waehlen, &QPushButton::clicked, this, [this] {
        // Starts in the directory currently typed. A cancelled dialog returns an empty string and
        // leaves the field unchanged.
        const QString d = QFileDialog::getExistingDirectory(this, QStringLiteral("Wähle ein Verzeichnis aus:"), edZVVerzeichnis->text());
        if (!d.isEmpty())
            edZVVerzeichnis->setText(d);
    });
    l->addWidget(gbBank);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    knoepfe->addWidget(btnOK);
    knoepfe->addWidget(abbrechen);
    l->addLayout(knoepfe);
    // The dialog closes only after okClick has checked and saved. Otherwise it stays open with the
    // message shown.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (okClick())
            accept();
    });
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbMaske, &QComboBox::currentTextChanged, this, &TformGeldkonto::maskeGeaendert);
    connect(cbVergabe, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Trailing numbers make repeated receipt numbers normal.
        if (i == 1)
            chkKeinHinweis->setChecked(true);
        // Hint suppression is offered only for cash (1) and bank (2) areas and not in trailing
        // mode, the same rule eintragen applies on load.
        chkKeinHinweis->setEnabled(i != 1 && (m_formular.Bereichsart == 1 || m_formular.Bereichsart == 2));
        // Refreshes the example after a mode switch.
        maskeGeaendert();
    });
    connect(chkAktiv, &QCheckBox::toggled, this, &TformGeldkonto::aktivRegel);
}

// Copies m_formular into the widgets and applies the rules for this area type. m_formular must
// already be filled.
void TformGeldkonto::eintragen()
{
    const tGeldkontoFormular& f = m_formular;
    const bool geld = f.Bereichsart == 1 || f.Bereichsart == 2;
    edKonto->setText(f.Konto > 0 ? QString::number(f.Konto) : QString());
    edBezeichnung->setText(f.Bezeichnung);
    chkAktiv->setChecked(f.Aktiv);
    // Monat and both numbering values are 1-based. A stored 0 gives index -1, an empty selection.
    cbMonat->setCurrentIndex(f.Monat - 1);
    edJahr->setValue(f.Jahr);
    edSaldo->setText(f.Saldo.text());
    // Setting this index fires the currentIndexChanged handler, which may tick chkKeinHinweis. The
    // lines below then restore the stored flag and enabled state.
    cbVergabe->setCurrentIndex(f.BelegNrVergabe - 1);
    cbNeuBeginnen->setCurrentIndex(f.BelegNrNeuBeginnen - 1);
    cbMaske->setCurrentText(f.BelegMaske);
    chkMaskeAendern->setChecked(f.BelegMaskeAendern);
    chkBNrAlsRNr->setChecked(f.BNrAlsRNr);
    chkBNrAlsRNr->setVisible(f.Bereichsart == 4);
    chkKeinHinweis->setChecked(f.KeinHinweisDoppelteBNr);
    // Same rule as the mode handler: cash or bank area, and not in trailing mode (value 2).
    chkKeinHinweis->setEnabled(geld && f.BelegNrVergabe != 2);
    edZVVerzeichnis->setText(f.ZVVerzeichnis);
    // The balance is visible for cash and bank areas when the user status is at most 1 or the user
    // holds the display right for money-account balances.
    const bool saldoSichtbar = geld && (m_status.UserStatus <= 1
        || HatRecht(m_dm.Bereich(), m_status.MNr, m_status.BenutzerID, m_status.UserStatus, Recht::GeldkontensaldenAnzeigen, Recht::Anzeige));
    laSaldo->setVisible(saldoSichtbar);
    edSaldo->setVisible(saldoSichtbar);
    gbBank->setVisible(f.Bereichsart == 2);
    // The payment directory field is hidden in online mode.
    edZVVerzeichnis->setVisible(!m_status.Online);
    // The account number is editable only when master data may change and the area is cash or
    // bank.
    edKonto->setEnabled(f.StammAenderbar && geld);
    laKontoHinweis->setVisible(f.StammAenderbar && geld);
    // These are called explicitly because the setters above only emit signals when a value
    // actually changes. Without them the derived states could keep values from an earlier load.
    bankZeigen();
    aktivRegel();
    maskeGeaendert();
}

// Reverse of eintragen. The bank connections are not read here because the bank buttons already
// wrote them into m_formular.
void TformGeldkonto::auslesen()
{
    tGeldkontoFormular& f = m_formular;
    f.Konto = edKonto->text().toInt();
    f.Bezeichnung = edBezeichnung->text();
    f.Aktiv = chkAktiv->isChecked();
    f.Monat = cbMonat->currentIndex() + 1;
    f.Jahr = edJahr->value();
    f.Saldo = BetragAusEuroText(edSaldo->text());
    f.BelegNrVergabe = cbVergabe->currentIndex() + 1;
    // A disabled restart combo sits at index -1, so the value falls back to 1, the first entry.
    f.BelegNrNeuBeginnen = cbNeuBeginnen->isEnabled() ? cbNeuBeginnen->currentIndex() + 1 : 1;
    f.BelegMaske = cbMaske->currentText();
    f.BelegMaskeAendern = chkMaskeAendern->isChecked();
    f.BNrAlsRNr = chkBNrAlsRNr->isChecked();
    f.KeinHinweisDoppelteBNr = chkKeinHinweis->isChecked();
    f.ZVVerzeichnis = edZVVerzeichnis->text();
}

void TformGeldkonto::aktivRegel()
{
    // Month, year and balance are editable only while the account is active and master data may be
    // changed.
    const bool an = chkAktiv->isChecked() && m_formular.StammAenderbar;
    for (QWidget* w : std::initializer_list<QWidget*>{cbMonat, edJahr, edSaldo})
        w->setEnabled(an);
}

void TformGeldkonto::maskeGeaendert()
{
    const QString maske = cbMaske->currentText();
    // Working month and year come from the program status and fall back to today when they are 0
    // or less. For example, ArbeitsMonat 0 in March gives month 3.
    const int monat = m_status.ArbeitsMonat > 0 ? m_status.ArbeitsMonat : QDate::currentDate().month();
    const int jahr = m_status.ArbeitsJahr > 0 ? m_status.ArbeitsJahr : QDate::currentDate().year();
    QString nummer;
    // The next-number lookup can throw DbFehler. The example then shows the error text in place of
    // a number, and the dialog keeps running.
    try {
        nummer = NaechsteBelegnummer(m_dm.Daten(), jahr, monat, 0, 1, 1, 0, maske, 0, m_status.Firma.Wirtschaftsbeginn);
    } catch (const storage::DbFehler& f) {
        nummer = QStringLiteral(" (Nummer nicht ermittelbar: %1)").arg(f.meldung());
    }
    // The example is the mask resolved for that month and year, followed by the next number or the
    // error note.
    laBeispiel->setText(QStringLiteral("Beispiel: ") + BelegMaskeAufloesen(jahr, monat, 0, maske, 0, m_status.Firma.Wirtschaftsbeginn) + nummer);
    laMaskenHinweis->setVisible(BelegAbstimmungsHinweis(maske));
    // If the mask offers no restart, the combo is disabled and cleared to index -1. If it does and
    // nothing is selected, the combo falls back to the first entry.
    const bool neustart = BelegNeustartWaehlbar(maske);
    cbNeuBeginnen->setEnabled(neustart);
    if (!neustart)
        cbNeuBeginnen->setCurrentIndex(-1);
    else if (cbNeuBeginnen->currentIndex() < 0)
        cbNeuBeginnen->setCurrentIndex(0);
}

void TformGeldkonto::bankZeigen()
{
    // Shows a dash when there is neither an IBAN nor a classic account number. Otherwise it shows
    // IBAN, BIC and bank code / account number, plus "(geprüft)" when the flag is set.
    auto text = [](const tBankzeile& b) {
        if (b.IBAN.isEmpty() && b.Kontonummer.isEmpty())
            return QStringLiteral("—");
        return QStringLiteral("%1  %2  %3 / %4%5").arg(b.IBAN, b.BIC, b.Bankleitzahl, b.Kontonummer,
                                                       b.Geprueft ? QStringLiteral("  (geprüft)") : QString());
    };
    laZahlungsbank->setText(text(m_formular.Zahlungsbank));
    laAlternative->setText(text(m_formular.Alternative));
}

void TformGeldkonto::bankBearbeiten(bool alternative)
{
    // Edits one of the two connections in place. A cancelled dialog leaves it unchanged, and the
    // checked flag is not touched here.
    tBankzeile& b = alternative ? m_formular.Alternative : m_formular.Zahlungsbank;
    TformBankverbindung dialog(m_dm.Stamm(), m_dialoge, this);
    TformBankverbindung::Werte w{b.IBAN, b.BIC, b.Kontonummer, b.Bankleitzahl, QString()};
    if (!dialog.BankverbindungBearbeiten(w, alternative, false))
        return;
    b.IBAN = w.IBAN;
    b.BIC = w.BIC;
    b.Kontonummer = w.Kontonummer;
    b.Bankleitzahl = w.Bankleitzahl;
    // An empty name is filled with the bank's name, looked up from the bank code. An existing name
    // is kept.
    if (edBezeichnung->text().trimmed().isEmpty())
        edBezeichnung->setText(BanknameZurBankleitzahl(m_dm.Stamm(), w.Bankleitzahl));
    bankZeigen();
}

bool TformGeldkonto::neuVorbereiten(int bereichsart)
{
    // Read-only sessions are refused before anything is loaded or shown.
    if (m_status.NurLesen) {
        m_dialoge.fehler(QStringLiteral("Sie haben hierfür keine Berechtigung!"));
        return false;
    }
    // Bereichsart 1 gets the cash-box title; any other value gets the bank title.
    setWindowTitle(bereichsart == 1 ? QStringLiteral("Neue Kasse") : QStringLiteral("Neue Bank"));
    btnOK->setText(QStringLiteral("Anfügen"));
    // Fresh defaults for this area type from GeldkontoNeu.
    m_formular = GeldkontoNeu(m_status, bereichsart);
    eintragen();
    // Reset, so a dialog reused after an earlier save reports false until this run saves.
    m_gespeichert = false;
    return true;
}

bool TformGeldkonto::bearbeitenVorbereiten(int bereichID)
{
    if (m_status.NurLesen) {
        m_dialoge.fehler(QStringLiteral("Sie haben hierfür keine Berechtigung!"));
        return false;
    }
    // GeldkontoLaden fills m_formular and returns an error text, which is empty on success.
    const QString fehler = GeldkontoLaden(m_status, m_dm, bereichID, m_formular);
    if (!fehler.isEmpty()) {
        m_dialoge.fehler(fehler);
        return false;
    }
    setWindowTitle(QStringLiteral("Erfassungsbereich bearbeiten"));
    btnOK->setText(QStringLiteral("OK"));
    eintragen();
    m_gespeichert = false;
    return true;
}

bool TformGeldkonto::okClick()
{
    // The widgets are read into m_formular first, so the check and the save see the current input.
    auslesen();
    const GeldkontoPruefung p = GeldkontoPruefen(m_status, m_dm, m_formular);
    if (!p.meldung.isEmpty()) {
        // The check decides whether its message shows as information or as an error. Either way
        // the dialog stays open.
        p.information ? m_dialoge.information(p.meldung) : m_dialoge.fehler(p.meldung);
        return false;
    }
    // Save errors come back as text, and a non-empty text keeps the dialog open.
    const QString fehler = GeldkontoSpeichern(m_status, m_dm, m_formular);
    if (!fehler.isEmpty()) {
        m_dialoge.fehler(fehler);
        return false;
    }
    m_gespeichert = true;
    return true;
}

// Returns true only when OK saved during this run. Cancelling or closing leaves m_gespeichert
// false.
bool TformGeldkonto::NeuesGeldkonto(int bereichsart)
{
    if (!neuVorbereiten(bereichsart))
        return false;
    exec();
    return m_gespeichert;
}

bool TformGeldkonto::GeldkontoBearbeiten(int bereichID)
{
    if (!bearbeitenVorbereiten(bereichID))
        return false;
    exec();
    return m_gespeichert;
}

} // namespace kivo
