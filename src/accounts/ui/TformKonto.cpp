/*
 * Dialog for creating or editing a personal account, that is a supplier, customer or cost
 * supplier, with address, payment data, bank connections and text keys on three tabs. A
 * tKontoFormular m_formular is the working copy: neuVorbereiten or bearbeitenVorbereiten fill it
 * and formularEintragen pushes it into the widgets. speichernClick reads it back with
 * formularAuslesen, checks it with KontoPruefen and saves it with KontoSpeichern. Bank connections
 * live only in m_formular.Bankverbindungen, and bankenZeigen redraws the table from that list
 * after every change. Fields that fail the check are framed red through m_feldWidgets and
 * explained by laRot.
 */
#include "accounts/ui/TformKonto.h"
#include "booking/Textschluessel.h"
#include "accounts/Buchungsbereiche.h"
#include "common/Kontenarten.h"
#include "accounts/Konten.h"
#include "common/Dialoge.h"
#include "common/Texte.h"
#include "common/ProgrammStatus.h"
#include "payments/Sepa.h"
#include "payments/ui/TformBankverbindung.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kivo {

namespace {
// Style for fields the check rejects. An empty style sheet removes it again.
const QString kRotRahmen = QStringLiteral("border: 1px solid red;");

bool betragLesen(const QString& text, double& wert)
{
    QString t = text.trimmed();
    if (t.isEmpty()) {
        wert = 0.0;
        return true;
    }
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    wert = t.toDouble(&ok);
    return ok;
}
} // namespace

TformKonto::TformKonto(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
    : QDialog(eltern), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    aufbauen();
}

void TformKonto::aufbauen()
{
    auto* layout = new QVBoxLayout(this);
    laKontonummer = new QLabel(this);
    layout->addWidget(laKontonummer);
    auto* tabs = new QTabWidget(this);
    layout->addWidget(tabs);

    auto* adresse = new QWidget(tabs);
    auto* fa = new QFormLayout(adresse);
    // Kept so personenartGeaendert can show or hide whole rows of this form.
    m_adresse = fa;
    cbPersonenart = new QComboBox(adresse);
    cbPersonenart->addItems({QStringLiteral("Firma"), QStringLiteral("Person")});
    fa->addRow(QStringLiteral("Art:"), cbPersonenart);
    auto* namenszeile = new QHBoxLayout;
    edBezeichnung = new QLineEdit(adresse);
    edBezeichnung->setMaxLength(50);
    imgNamenspruefung = new QLabel(adresse);
    imgNamenspruefung->setFixedWidth(24);
    // Clicks on the status icon are caught in eventFilter to show the name-check hint.
    imgNamenspruefung->installEventFilter(this);
    // These two buttons are shown only for a new account without a number. They lock or unlock the
    // name fields and set BezeichnungBestaetigt.
    btnBezeichnungUebernehmen = new QPushButton(QStringLiteral("Bezeichnung übernehmen"), adresse);
    btnBezeichnungAendern = new QPushButton(QStringLiteral("Bezeichnung ändern"), adresse);
    namenszeile->addWidget(edBezeichnung);
    namenszeile->addWidget(imgNamenspruefung);
    namenszeile->addWidget(btnBezeichnungUebernehmen);
    namenszeile->addWidget(btnBezeichnungAendern);
    fa->addRow(QStringLiteral("Bezeichnung:"), namenszeile);
    edTitel = new QLineEdit(adresse);
    edNachname = new QLineEdit(adresse);
    edVorname = new QLineEdit(adresse);
    fa->addRow(QStringLiteral("Titel:"), edTitel);
    fa->addRow(QStringLiteral("Nachname:"), edNachname);
    fa->addRow(QStringLiteral("Vorname:"), edVorname);
    edBezeichnung2 = new QLineEdit(adresse);
    edBezeichnung3 = new QLineEdit(adresse);
    edStrasse = new QLineEdit(adresse);
    edStrasse->setMaxLength(50);
    edPLZ = new QLineEdit(adresse);
    edPLZ->setMaxLength(5);
    edOrt = new QLineEdit(adresse);
    edOrt->setMaxLength(50);
    edPostfach = new QLineEdit(adresse);
    edTelefon = new QLineEdit(adresse);
    edFax = new QLineEdit(adresse);
    edEMail = new QLineEdit(adresse);
    edEMail->setMaxLength(60);
    fa->addRow(QStringLiteral("Bezeichnung 2:"), edBezeichnung2);
    fa->addRow(QStringLiteral("Bezeichnung 3:"), edBezeichnung3);
    fa->addRow(QStringLiteral("Straße:"), edStrasse);
    fa->addRow(QStringLiteral("PLZ:"), edPLZ);
    fa->addRow(QStringLiteral("Ort:"), edOrt);
    fa->addRow(QStringLiteral("Postfach:"), edPostfach);
    fa->addRow(QStringLiteral("Telefonnummer:"), edTelefon);
    fa->addRow(QStringLiteral("Faxnummer:"), edFax);
    fa->addRow(QStringLiteral("E-Mail:"), edEMail);
    chkOeffentlich = new QCheckBox(QStringLiteral("filialübergreifend"), adresse);
    fa->addRow(chkOeffentlich);
    edZusatztext = new QPlainTextEdit(adresse);
    edZusatztext->setMaximumHeight(60);
    fa->addRow(QStringLiteral("Zusatztext:"), edZusatztext);
    chkZusatztextPopup = new QCheckBox(QStringLiteral("Text in Erfassungsmaske anzeigen"), adresse);
    fa->addRow(chkZusatztextPopup);
    tabs->addTab(adresse, QStringLiteral("Adresse"));

    auto* zv = new QWidget(tabs);
    auto* fz = new QFormLayout(zv);
    // Kept for hiding the mandate rows, which only customers use.
    m_zv = fz;
    edKundennummer = new QLineEdit(zv);
    edKundennummer->setMaxLength(30);
    fz->addRow(QStringLiteral("Kundennummer:"), edKundennummer);
    edSkontoSatz = new QLineEdit(zv);
    fz->addRow(QStringLiteral("Skonto %:"), edSkontoSatz);
    edSkontoTage = new QSpinBox(zv);
    edSkontoTage->setRange(0, 999);
    fz->addRow(QStringLiteral("Skontotage:"), edSkontoTage);
    edNettoTage = new QSpinBox(zv);
    edNettoTage->setRange(0, 999);
    fz->addRow(QStringLiteral("Nettotage:"), edNettoTage);
    chkMonatsende = new QCheckBox(QStringLiteral("Nettofälligkeit am Monatsende"), zv);
    chkBankeinzug = new QCheckBox(QStringLiteral("Bankeinzug"), zv);
    chkOPOS = new QCheckBox(QStringLiteral("Anlage offener Posten"), zv);
    fz->addRow(chkMonatsende);
    fz->addRow(chkBankeinzug);
    fz->addRow(chkOPOS);
    cbZVBank = new QComboBox(zv);
    fz->addRow(QStringLiteral("ZV-Bank:"), cbZVBank);
    edMandatsreferenz = new QLineEdit(zv);
    edMandatsreferenz->setMaxLength(35);
    edMandatsdatum = new QLineEdit(zv);
    edMandatsdatum->setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    laMandatsreferenz = new QLabel(QStringLiteral("Mandatsreferenz:"), zv);
    laMandatsdatum = new QLabel(QStringLiteral("Mandatsunterschrift:"), zv);
    fz->addRow(laMandatsreferenz, edMandatsreferenz);
    fz->addRow(laMandatsdatum, edMandatsdatum);
    // The seven columns follow the value list built in bankenZeigen. Rows are read-only and are
    // selected as a whole.
    lvBanken = new QTableWidget(0, 7, zv);
    lvBanken->setHorizontalHeaderLabels({QStringLiteral("Standard"), QStringLiteral("geprüft"), QStringLiteral("IBAN"),
                                         QStringLiteral("BIC"), QStringLiteral("Bankleitzahl"), QStringLiteral("Kontonummer"),
                                         QStringLiteral("abw. Kontoinhaber")});
    lvBanken->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvBanken->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvBanken->verticalHeader()->hide();
    lvBanken->horizontalHeader()->setStretchLastSection(true);
    fz->addRow(lvBanken);
    auto* bankknoepfe = new QHBoxLayout;
    // Adds a button to the bank button row and returns it for wiring below.
    auto knopf = [&](const QString& text) {
        auto* k = new QPushButton(text, zv);
        bankknoepfe->addWidget(k);
        return k;
    };
    auto* hinzu = knopf(QStringLiteral("Bankverb. hinzufügen"));
    auto* bearbeiten = knopf(QStringLiteral("Bankverb. bearbeiten"));
    auto* loeschen = knopf(QStringLiteral("Bankverb. löschen"));
    auto* standard = knopf(QStringLiteral("als Standard definieren"));
    auto* geprueft = knopf(QStringLiteral("Bankverb. SEPA geprüft"));
    fz->addRow(bankknoepfe);
    tabs->addTab(zv, QStringLiteral("ZV-Daten"));

    auto* ts = new QWidget(tabs);
    auto* ft = new QFormLayout(ts);
    laTSName = new QLabel(QStringLiteral("Textschlüssel:"), ts);
    edTSName = new QLineEdit(ts);
    edTSName->setMaxLength(20);
    ft->addRow(laTSName, edTSName);
    lbTextschluessel = new QListWidget(ts);
    ft->addRow(lbTextschluessel);
    tabs->addTab(ts, QStringLiteral("Textschlüssel"));

    // Hidden until a check fails. speichernClick shows it whenever any field is marked.
    laRot = new QLabel(kRotHinweis, this);
    laRot->setStyleSheet(QStringLiteral("color: red;"));
    laRot->hide();
    layout->addWidget(laRot);
    auto* unten = new QHBoxLayout;
    unten->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    unten->addWidget(btnOK);
    unten->addWidget(btnAbbrechen);
    layout->addLayout(unten);
    resize(720, 640);

    // Only the widgets listed here can be framed by markieren, keyed by the field the check
    // reports.
    m_feldWidgets = {{KontoFeld::Bezeichnung, edBezeichnung}, {KontoFeld::Nachname, edNachname},
                     {KontoFeld::Kundennummer, edKundennummer}, {KontoFeld::Bankverbindungen, lvBanken},
                     {KontoFeld::Mandatsreferenz, edMandatsreferenz}, {KontoFeld::MandatsunterschriftDatum, edMandatsdatum},
                     {KontoFeld::PLZ, edPLZ}, {KontoFeld::TSName, edTSName}, {KontoFeld::Textschluessel, lbTextschluessel},
                     {KontoFeld::SkontoSatz, edSkontoSatz}, {KontoFeld::eMail, edEMail}, {KontoFeld::Oeffentlich, chkOeffentlich}};

    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (speichernClick())
            accept();
    });
    connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(edBezeichnung, &QLineEdit::textEdited, this, &TformKonto::namenspruefung);
    // The name line is rebuilt as last name, space, first name, trimmed, so "Müller" and "Anna"
    // give "Müller Anna", and an empty first name leaves no trailing space. textEdited fires only
    // on user input, so the setText calls in formularEintragen do not rebuild the name.
    connect(edNachname, &QLineEdit::textEdited, this, [this] {
        edBezeichnung->setText((edNachname->text() + QLatin1Char(' ') + edVorname->text()).trimmed());
        namenspruefung();
    });
    connect(edVorname, &QLineEdit::textEdited, this, [this] {
        edBezeichnung->setText((edNachname->text() + QLatin1Char(' ') + edVorname->text()).trimmed());
        namenspruefung();
    });
    // activated fires only on a user choice, so setting the index in formularEintragen does not
    // trigger it. formularEintragen calls personenartGeaendert itself instead.
    connect(cbPersonenart, &QComboBox::activated, this, &TformKonto::personenartGeaendert);
    // Confirms the typed name: the name fields and the person type are locked, and the flag
    // travels with the form into the check.
    connect(btnBezeichnungUebernehmen, &QPushButton::clicked, this, [this] {
        m_formular.BezeichnungBestaetigt = true;
        edBezeichnung->setReadOnly(true);
        cbPersonenart->setEnabled(false);
        for (QLineEdit* e : {edTitel, edNachname, edVorname})
            e->setReadOnly(true);
    });
    connect(btnBezeichnungAendern, &QPushButton::clicked, this, [this] {
        m_formular.BezeichnungBestaetigt = false;
        edBezeichnung->setReadOnly(false);
        cbPersonenart->setEnabled(true);
        for (QLineEdit* e : {edTitel, edNachname, edVorname})
            e->setReadOnly(false);
        edBezeichnung->setFocus();
    });
    // Fills the town from the postcode only while the town is still empty. The text is selected so
    // typing overwrites it.
    connect(edPLZ, &QLineEdit::editingFinished, this, [this] {
        if (edOrt->text().isEmpty() && !edPLZ->text().isEmpty()) {
            edOrt->setText(OrtZurPLZ(m_dm.Stamm(), edPLZ->text()));
            edOrt->selectAll();
        }
    });
    // A valid rate is reformatted on leaving the field. An invalid one keeps its text and takes
    // the focus back.
    connect(edSkontoSatz, &QLineEdit::editingFinished, this, [this] {
        double wert = 0;
        if (betragLesen(edSkontoSatz->text(), wert))
            edSkontoSatz->setText(DezimalText(wert));
        else
            edSkontoSatz->setFocus();
    });
    // Reads the whole form first because KundennummerHinweis works on m_formular. A non-empty hint
    // is only information and does not block anything.
    connect(edKundennummer, &QLineEdit::editingFinished, this, [this] {
        formularAuslesen();
        const QString hinweis = KundennummerHinweis(m_dm.Archiv(), m_status.MNr, m_formular);
        if (!hinweis.isEmpty())
            m_dialoge.information(hinweis);
    });
    connect(edBezeichnung, &QLineEdit::editingFinished, this, [this] {
        // A new customer's mandate reference may follow its name.
        if (m_formular.istNeu() && m_formular.KontoArt == KontoArt::Kunde && m_status.Optionen.SEPAInfo.MandatsreferenzAuswahl == 1
            && edMandatsreferenz->text().isEmpty())
            edMandatsreferenz->setText(MandatsreferenzBilden(edBezeichnung->text()));
    });
    // clicked fires only on user clicks, so loading the form does not show the warning.
    connect(chkOPOS, &QCheckBox::clicked, this, [this](bool an) {
        if (!an)
            m_dialoge.warnung(QStringLiteral("Wenn Sie die Anlage der offenen Posten für dieses Konto entfernen,\r"
                                             "ist kein OPOS-Ausgleich und Zahlungsverkehr mehr möglich!"));
    });
    // With a month-end due date the net days are not used, so the field is disabled.
    connect(chkMonatsende, &QCheckBox::toggled, this, [this](bool an) { edNettoTage->setEnabled(!an); });
    connect(chkBankeinzug, &QCheckBox::toggled, this, &TformKonto::bankeinzugGeaendert);
    connect(hinzu, &QPushButton::clicked, this, [this] { bankBearbeiten(true); });
    connect(bearbeiten, &QPushButton::clicked, this, [this] { bankBearbeiten(false); });
    connect(lvBanken, &QTableWidget::cellDoubleClicked, this, [this] { bankBearbeiten(false); });
    // Deletes the selected row after a confirmation that defaults to No.
    connect(loeschen, &QPushButton::clicked, this, [this] {
        const int zeile = lvBanken->currentRow();
        if (zeile < 0)
            return;
        if (m_dialoge.frageJaNein(QStringLiteral("Wollen Sie die ausgewählte Bankverbindung wirklich entfernen?"), MeldungsArt::Bestaetigung,
                                  Antwort::Nein) != Antwort::Ja)
            return;
        m_formular.Bankverbindungen.removeAt(zeile);
        bankenZeigen();
    });
    // The selected row becomes the only standard connection, and every other row's flag is
    // cleared.
    connect(standard, &QPushButton::clicked, this, [this] {
        const int zeile = lvBanken->currentRow();
        if (zeile < 0)
            return;
        for (int i = 0; i < m_formular.Bankverbindungen.size(); ++i)
            m_formular.Bankverbindungen[i].Standard = i == zeile;
        bankenZeigen();
    });
    // Only rows with an IBAN can be marked checked. The flag is never cleared by this button.
    connect(geprueft, &QPushButton::clicked, this, [this] {
        const int zeile = lvBanken->currentRow();
        if (zeile < 0)
            return;
        if (m_formular.Bankverbindungen[zeile].IBAN.isEmpty()) {
            m_dialoge.information(QStringLiteral("Nur Bankverbindung mit einer IBAN können auf geprüft gesetzt werden!"));
            return;
        }
        m_formular.Bankverbindungen[zeile].Geprueft = true;
        bankenZeigen();
    });
}

// Consumes the press only when there is a hint to show. Everything else goes to the default
// handling.
bool TformKonto::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (objekt == imgNamenspruefung && ereignis->type() == QEvent::MouseButtonPress && !m_namensHinweis.isEmpty()) {
        m_dialoge.information(m_namensHinweis);
        return true;
    }
    return QDialog::eventFilter(objekt, ereignis);
}

// Resets per-run state. It refills the payment bank choice with "< keine Belegung >" (data 0)
// followed by the active bank areas, sets the name fields' read-only state, hides the red note and
// clears all red frames.
void TformKonto::maskeLeeren(bool nurLesen)
{
    cbZVBank->clear();
    cbZVBank->addItem(QStringLiteral("< keine Belegung >"), 0);
    // Each entry pairs an id, stored as item data, with a display name. ZVBank is matched and
    // stored by that id.
    for (const auto& bank : AktiveBankbereiche(m_dm))
        cbZVBank->addItem(bank.second, bank.first);
    cbZVBank->setCurrentIndex(0);
    for (QLineEdit* e : {edBezeichnung, edTitel, edNachname, edVorname})
        e->setReadOnly(nurLesen);
    cbPersonenart->setEnabled(!nurLesen);
    laRot->hide();
    markieren({});
}

// Requires m_formular to be filled and cbZVBank to be populated by maskeLeeren, since the bank is
// found by item data.
void TformKonto::formularEintragen()
{
    const tKontoFormular& f = m_formular;
    const bool kunde = f.KontoArt == KontoArt::Kunde;
    cbPersonenart->setCurrentIndex(f.Person ? 1 : 0);
    edBezeichnung->setText(f.Bezeichnung);
    edTitel->setText(f.Titel);
    edNachname->setText(f.Nachname);
    edVorname->setText(f.Vorname);
    edBezeichnung2->setText(f.Bezeichnung2);
    edBezeichnung3->setText(f.Bezeichnung3);
    edStrasse->setText(f.Strasse);
    edPLZ->setText(f.PLZ);
    edOrt->setText(f.Ort);
    edPostfach->setText(f.Postfach);
    edTelefon->setText(f.Telefonnummer);
    edFax->setText(f.Faxnummer);
    edEMail->setText(f.eMailAdresse);
    edZusatztext->setPlainText(f.Zusatztext);
    chkZusatztextPopup->setChecked(f.ZusatztextPopup);
    chkOeffentlich->setChecked(f.Oeffentlich);
    edKundennummer->setText(f.Kundennummer);
    edSkontoSatz->setText(DezimalText(f.SkontoSatz));
    edSkontoTage->setValue(f.SkontoTage);
    edNettoTage->setValue(f.NettoTage);
    chkMonatsende->setChecked(f.NettoFaelligkeitMonatsende);
    edNettoTage->setEnabled(!f.NettoFaelligkeitMonatsende);
    chkBankeinzug->setChecked(f.Bankeinzug);
    chkOPOS->setChecked(f.OPOS);
    // The OPOS flag cannot be changed for the account kKontoOhneOPOS.
    chkOPOS->setEnabled(f.Konto != kKontoOhneOPOS);
    const int zvBank = cbZVBank->findData(f.ZVBank);
    // An unknown ZV bank id falls back to the "< keine Belegung >" entry.
    cbZVBank->setCurrentIndex(zvBank < 0 ? 0 : zvBank);
    edMandatsreferenz->setText(f.Mandatsreferenz);
    // An invalid date shows as an empty field. formularAuslesen parses the same dd.MM.yyyy format.
    edMandatsdatum->setText(f.MandatsunterschriftDatum.isValid() ? f.MandatsunterschriftDatum.toString(QStringLiteral("dd.MM.yyyy")) : QString());
    // The mandate rows are for customers only.
    m_zv->setRowVisible(edMandatsreferenz, kunde);
    m_zv->setRowVisible(edMandatsdatum, kunde);
    edTSName->setText(f.TSName);
    // A new account enters a single text-key name, while an existing one lists its assigned text
    // keys instead.
    laTSName->setVisible(f.istNeu());
    edTSName->setVisible(f.istNeu());
    lbTextschluessel->setVisible(!f.istNeu());
    lbTextschluessel->clear();
    if (!f.istNeu())
        lbTextschluessel->addItems(TextschluesselZumKonto(m_dm, f.Konto));
    // Refreshes the person rows, ZV bank state, bank table and name icon from the values just set.
    personenartGeaendert();
    bankeinzugGeaendert();
    bankenZeigen();
    namenspruefung();
}

void TformKonto::formularAuslesen()
{
    tKontoFormular& f = m_formular;
    // Index 1 of the person-type combo means a natural person.
    f.Person = cbPersonenart->currentIndex() == 1;
    f.Bezeichnung = edBezeichnung->text().trimmed();
    f.Titel = edTitel->text();
    f.Nachname = edNachname->text();
    f.Vorname = edVorname->text();
    f.Bezeichnung2 = edBezeichnung2->text();
    f.Bezeichnung3 = edBezeichnung3->text();
    f.Strasse = edStrasse->text();
    f.PLZ = edPLZ->text();
    f.Ort = edOrt->text();
    f.Postfach = edPostfach->text();
    f.Telefonnummer = edTelefon->text();
    f.Faxnummer = edFax->text();
    f.eMailAdresse = edEMail->text().trimmed();
    f.Zusatztext = edZusatztext->toPlainText();
    f.ZusatztextPopup = chkZusatztextPopup->isChecked();
    f.Oeffentlich = chkOeffentlich->isChecked();
    f.Kundennummer = edKundennummer->text();
    double satz = 0;
    // An unreadable discount rate is stored as 0, and the save goes ahead.
    f.SkontoSatz = betragLesen(edSkontoSatz->text(), satz) ? satz : 0.0;
    f.SkontoTage = edSkontoTage->value();
    f.NettoTage = edNettoTage->value();
    f.NettoFaelligkeitMonatsende = chkMonatsende->isChecked();
    f.Bankeinzug = chkBankeinzug->isChecked();
    f.OPOS = chkOPOS->isChecked();
    // Item data of the chosen ZV bank, which is 0 for no assignment.
    f.ZVBank = cbZVBank->currentData().toInt();
    f.Mandatsreferenz = edMandatsreferenz->text();
    // Text that does not match dd.MM.yyyy exactly, including an empty field, gives an invalid
    // QDate.
    f.MandatsunterschriftDatum = QDate::fromString(edMandatsdatum->text().trimmed(), QStringLiteral("dd.MM.yyyy"));
    f.TSName = edTSName->text();
}

void TformKonto::personenartGeaendert()
{
    // Switching to person seeds an empty last name with the current name line.
    const bool person = cbPersonenart->currentIndex() == 1;
    if (person && edNachname->text().isEmpty())
        edNachname->setText(edBezeichnung->text());
    // Persons have title, last and first name instead of the single name line.
    edBezeichnung->setVisible(!person);
    for (QWidget* w : std::initializer_list<QWidget*>{edTitel, edNachname, edVorname})
        m_adresse->setRowVisible(w, person);
}

void TformKonto::bankeinzugGeaendert()
{
    // The flag in m_formular is updated before bankverbindungNoetig is asked, so the decision uses
    // the current checkbox state.
    m_formular.Bankeinzug = chkBankeinzug->isChecked();
    cbZVBank->setEnabled(m_formular.bankverbindungNoetig());
}

void TformKonto::namenspruefung()
{
    // p.zustand indexes the three icons, so it must lie in 0..2. The hint text becomes both the
    // tooltip and the message shown on a click.
    const NamensPruefung p = BezeichnungsPruefung(m_dm.Archiv(), m_formular.KontoArt, edBezeichnung->text(), m_formular.Konto);
    static const char* const bilder[] = {":/icons/klaeren.svg", ":/icons/laeuft.svg", ":/icons/fertig.svg"};
    imgNamenspruefung->setPixmap(QIcon(QString::fromLatin1(bilder[p.zustand])).pixmap(20, 20));
    imgNamenspruefung->setToolTip(p.hinweis);
    m_namensHinweis = p.hinweis;
}

void TformKonto::bankenZeigen()
{
    // Rebuilds every row from the list each time, so row i matches Bankverbindungen[i], which the
    // row-based buttons rely on.
    lvBanken->setRowCount(int(m_formular.Bankverbindungen.size()));
    for (int i = 0; i < m_formular.Bankverbindungen.size(); ++i) {
        const tBankzeile& b = m_formular.Bankverbindungen[i];
        const QStringList werte = {b.Standard ? QStringLiteral("Standard") : QString(), b.Geprueft ? QStringLiteral("ja") : QString(),
                                   b.IBAN, b.BIC, b.Bankleitzahl, b.Kontonummer, b.AbweichenderKontoinhaber};
        for (int s = 0; s < werte.size(); ++s)
            lvBanken->setItem(i, s, new QTableWidgetItem(werte[s]));
    }
}

void TformKonto::bankzeileHinzufuegen(const tBankzeile& zeile)
{
    // New rows are always marked checked. A new row becomes standard only when it is the first
    // connection.
    tBankzeile neu = zeile;
    neu.Geprueft = true;
    neu.Standard = m_formular.Bankverbindungen.isEmpty();
    m_formular.Bankverbindungen << neu;
    bankenZeigen();
}

void TformKonto::bankBearbeiten(bool neu)
{
    // Editing needs a selected row; adding ignores the selection.
    const int zeile = lvBanken->currentRow();
    if (!neu && zeile < 0)
        return;
    TformBankverbindung dialog(m_dm.Stamm(), m_dialoge, this);
    TformBankverbindung::Werte w;
    if (!neu) {
        const tBankzeile& b = m_formular.Bankverbindungen[zeile];
        w = {b.IBAN, b.BIC, b.Kontonummer, b.Bankleitzahl, b.AbweichenderKontoinhaber};
    }
    // The same dialog serves both paths. False means the user cancelled and nothing changes.
    if (!(neu ? dialog.NeueBankverbindung(w, false, true) : dialog.BankverbindungBearbeiten(w, false, true)))
        return;
    const tBankzeile ergebnis{w.IBAN, w.BIC, w.Bankleitzahl, w.Kontonummer, w.Kontoinhaber, true, false};
    if (neu) {
        bankzeileHinzufuegen(ergebnis);
    } else {
        // The edited row keeps its standard flag across the replacement.
        const bool standard = m_formular.Bankverbindungen[zeile].Standard;
        m_formular.Bankverbindungen[zeile] = ergebnis;
        m_formular.Bankverbindungen[zeile].Standard = standard;
        bankenZeigen();
    }
}

void TformKonto::markieren(const QSet<KontoFeld>& felder)
{
    // Every mapped widget is restyled, so an empty set clears all frames.
    for (auto it = m_feldWidgets.begin(); it != m_feldWidgets.end(); ++it)
        it.value()->setStyleSheet(felder.contains(it.key()) ? kRotRahmen : QString());
}

bool TformKonto::neuVorbereiten(int konto, int kontoArt, const QString& bezeichnung)
{
    if (m_status.NurLesen) {
        m_dialoge.fehler(QStringLiteral("Sie haben hierfür keine Berechtigung!"));
        return false;
    }
    // kontoArt selects the title by index: 0 supplier, 1 customer, 2 cost supplier.
    static const char16_t* const titel[] = {u"Neuer Lieferant", u"Neuer Kunde", u"Neuer Lieferant (Kosten)"};
    setWindowTitle(QString::fromUtf16(titel[kontoArt]));
    m_formular = KontoFormularNeu(kontoArt, konto, bezeichnung);
    maskeLeeren(false);
    // Konto 0 means there is no number yet: the number label is hidden and the name must be
    // confirmed with the two buttons. With a number, the name and the person type are locked at
    // once.
    const bool ohneNummer = konto == 0;
    laKontonummer->setVisible(!ohneNummer);
    btnBezeichnungUebernehmen->setVisible(ohneNummer);
    btnBezeichnungAendern->setVisible(ohneNummer);
    if (!ohneNummer) {
        setWindowTitle(windowTitle() + QStringLiteral(" (%1)").arg(konto));
        laKontonummer->setText(QStringLiteral("FIBU- / Datev Konto: %1").arg(konto));
        edBezeichnung->setReadOnly(true);
        cbPersonenart->setEnabled(false);
    }
    formularEintragen();
    // Set after formularEintragen, so the default follows the account number: every account except
    // kKontoOhneOPOS starts with open items on.
    chkOPOS->setChecked(konto != kKontoOhneOPOS);
    btnOK->setText(QStringLiteral("Hinzufügen"));
    btnAbbrechen->setText(QStringLiteral("Abbrechen"));
    if (edKundennummer->isEnabled())
        edKundennummer->setFocus();
    m_gespeichert = false;
    return true;
}

bool TformKonto::bearbeitenVorbereiten(int kontoArt, int konto)
{
    if (m_status.NurLesen) {
        m_dialoge.fehler(QStringLiteral("Sie haben hierfür keine Berechtigung!"));
        return false;
    }
    // KontoLaden fills m_formular and returns an error text, which is empty on success.
    const QString fehler = KontoLaden(m_dm.Archiv(), m_status.MNr, kontoArt, konto, m_formular);
    if (!fehler.isEmpty()) {
        m_dialoge.fehler(fehler);
        return false;
    }
    setWindowTitle(kontoArt == KontoArt::Kunde ? QStringLiteral("Kunde bearbeiten") : QStringLiteral("Lieferant bearbeiten"));
    // NameGesperrt from the loaded account makes the name fields read-only.
    maskeLeeren(m_formular.NameGesperrt);
    laKontonummer->setVisible(true);
    laKontonummer->setText(QStringLiteral("FIBU- / Datev Konto: %1").arg(konto));
    btnBezeichnungUebernehmen->hide();
    btnBezeichnungAendern->hide();
    formularEintragen();
    btnOK->setText(QStringLiteral("OK"));
    m_gespeichert = false;
    return true;
}

bool TformKonto::speichernClick()
{
    formularAuslesen();
    // KontoPruefen can ask the user through Dialoge. abgebrochen means the user stopped there, and
    // no fields are marked.
    const KontoPruefung p = KontoPruefen(m_dm.Archiv(), m_status, m_formular, m_dialoge, btnBezeichnungUebernehmen->text(),
                                         btnBezeichnungAendern->text());
    if (p.abgebrochen)
        return false;
    // Frames are redrawn from the returned field set on every attempt, which clears marks left by
    // the previous one.
    markieren(p.fehler);
    laRot->setVisible(!p.fehler.isEmpty());
    if (!p.ok())
        return false;
    // Save errors come back as text and keep the dialog open.
    const QString fehler = KontoSpeichern(m_dm.Archiv(), m_status, m_formular);
    if (!fehler.isEmpty()) {
        m_dialoge.fehler(fehler);
        return false;
    }
    m_gespeichert = true;
    return true;
}

// Returns true only if OK saved during this run. Cancelling or a refused preparation gives false.
bool TformKonto::NeuesKonto(int konto, int kontoArt, const QString& bezeichnung)
{
    if (!neuVorbereiten(konto, kontoArt, bezeichnung))
        return false;
    exec();
    return m_gespeichert;
}

bool TformKonto::KontoBearbeiten(int kontoArt, int konto)
{
    if (!bearbeitenVorbereiten(kontoArt, konto))
        return false;
    exec();
    return m_gespeichert;
}

} // namespace kivo
