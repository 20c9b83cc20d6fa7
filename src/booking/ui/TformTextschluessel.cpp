/*
 * A modal editor for one text key: a name, an account, a master or individual text, a side, a tax
 * entry, an amount and split accounts handled by an embedded TfrmAufteilungskontenAuswahl.
 * NeuerTexschluessel and TexschluesselBearbeiten first fill the widgets and m_f through
 * neuVorbereiten or bearbeitenVorbereiten, then run the dialog. kontoGeaendert is the hub that
 * ties the account to its name label, the radio buttons, the split frame's main-account rule and
 * the tax list. okClick gathers the widgets into a form, checks it with TextschluesselPruefen,
 * marks the offending field, and saves, storing the returned ID back in m_f.
 */
#include "booking/ui/TformTextschluessel.h"

#include "accounts/Konten.h"
#include "accounts/ui/TformKontoauswahl.h"
#include "booking/Eingabe.h"
#include "booking/Steuerschluessel.h"
#include "booking/ui/TformPlatzhalter.h"
#include "booking/ui/TfrmAufteilungskontenAuswahl.h"
#include "common/Dialoge.h"
#include "common/Kontenarten.h"
#include "common/Kontenbereichsgrenzen.h"
#include "common/ProgrammStatus.h"
#include "storage/Datenbank.h"
#include "storage/DataModule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kivo {

TformTextschluessel::TformTextschluessel(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
    : QDialog(eltern), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    auto* l = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    edName = new QLineEdit(this);
    edName->setMaxLength(20);
    chkOeffentlich = new QCheckBox(QStringLiteral("filialübergreifend"), this);
    g->addWidget(new QLabel(QStringLiteral("Textschlüsselname:"), this), 0, 0);
    g->addWidget(edName, 0, 1);
    g->addWidget(chkOeffentlich, 0, 2);
    edKonto = new QLineEdit(this);
    edKonto->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edKonto));
    btnKonto = new QPushButton(QStringLiteral("..."), this);
    btnKonto->setMaximumWidth(30);
    auto* konto = new QHBoxLayout;
    konto->addWidget(edKonto);
    konto->addWidget(btnKonto);
    g->addWidget(new QLabel(QStringLiteral("Konto:"), this), 1, 0);
    g->addLayout(konto, 1, 1);
    rbStammtext = new QRadioButton(QStringLiteral("Stammtext:"), this);
    rbIndivText = new QRadioButton(QStringLiteral("Indiv. Text:"), this);
    laKontoName = new QLabel(this);
    g->addWidget(rbStammtext, 2, 0);
    g->addWidget(laKontoName, 2, 1, 1, 2);
    edText = new QLineEdit(this);
    edText->setMaxLength(255);
    btnPlatzhalter = new QPushButton(QStringLiteral("%"), this);
    btnPlatzhalter->setMaximumWidth(30);
    auto* text = new QHBoxLayout;
    text->addWidget(edText);
    text->addWidget(btnPlatzhalter);
    g->addWidget(rbIndivText, 3, 0);
    g->addLayout(text, 3, 1, 1, 2);
    cbSeite = new QComboBox(this);
    cbSeite->addItems({QStringLiteral("< nicht vorbelegt >"), QStringLiteral("Einnahme"), QStringLiteral("Ausgabe")});
    g->addWidget(new QLabel(QStringLiteral("Erfassungsseite:"), this), 4, 0);
    g->addWidget(cbSeite, 4, 1);
    cbSteuer = new QComboBox(this);
    g->addWidget(new QLabel(QStringLiteral("Steuer:"), this), 5, 0);
    g->addWidget(cbSteuer, 5, 1, 1, 2);
    edBetrag = new QLineEdit(this);
    g->addWidget(new QLabel(QStringLiteral("Betrag:"), this), 6, 0);
    g->addWidget(edBetrag, 6, 1);
    l->addLayout(g);
    frmAufteilung = new TfrmAufteilungskontenAuswahl(status, dm, dialoge, true, this);
    l->addWidget(frmAufteilung);
    laFehler = new QLabel(this);
    laFehler->setStyleSheet(QStringLiteral("color: #c00000;"));
    l->addWidget(laFehler);
    auto* k = new QHBoxLayout;
    k->addStretch();
    btnOK = new QPushButton(this);
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    k->addWidget(btnOK);
    k->addWidget(btnAbbrechen);
    l->addLayout(k);

    connect(btnOK, &QPushButton::clicked, this, [this] {
        // In view-only mode Abbrechen is hidden and this button reads "Schließen", so it only
        // rejects and nothing is checked or saved.
        if (btnAbbrechen->isHidden())
            reject();
        else if (okClick())
            accept();
    });
    connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // The account is checked when editing ends, not on every keystroke, so partial numbers do not
    // trigger database lookups.
    connect(edKonto, &QLineEdit::editingFinished, this, &TformTextschluessel::kontoGeaendert);
    connect(btnKonto, &QPushButton::clicked, this, [this] {
        TformKontoauswahl::Reiter reiter;
        reiter.sachkonten = reiter.lieferanten = reiter.kunden = reiter.kostenLieferanten = true;
        TformKontoauswahl auswahl(m_status, m_dm, m_dialoge, this);
        int konto = 0;
        // The account is applied only when the chooser confirms; kontoGeaendert is called by hand
        // because setText does not emit editingFinished.
        if (auswahl.KontoAuswahl(konto, reiter)) {
            edKonto->setText(QString::number(konto));
            kontoGeaendert();
        }
    });
    connect(btnPlatzhalter, &QPushButton::clicked, this, &TformTextschluessel::platzhalterEinfuegen);
    // The master text replaces the free text, so the text field is disabled while it is chosen.
    connect(rbStammtext, &QRadioButton::toggled, this, [this](bool an) { edText->setEnabled(!an); });
    connect(edName, &QLineEdit::editingFinished, this, [this] {
        // A name in use is reported at once.
        try {
            // Passing m_f.ID keeps the key being edited from clashing with its own name; an empty
            // name is not checked here.
            if (!edName->text().trimmed().isEmpty() && TSNameVergeben(m_dm, edName->text(), m_f.ID)) {
                laFehler->setText(QStringLiteral("Dieser Textschlüsselname ist bereits vergeben!"));
                markieren(TSFeld::Name);
            }
        } catch (const storage::DbFehler& f) {
            laFehler->setText(f.meldung());
        }
    });
    resize(520, 560);
}

void TformTextschluessel::steuerFuellen(const QString& steuer)
{
    const SteuerKontext sk{m_dm.Archiv(), m_dm.Stamm(), m_status.Kontenplan, m_status.ArbeitsMonat, m_status.ArbeitsJahr};
    const auto [von, bis] = KontenbereichGrenzen(m_status, Bereich::Sachkonten);
    const QList<int> aufteilung = frmAufteilung->konten();
    // Only the first split account is passed on, or 0 when there is none; the account field gives
    // 0 when empty.
    const SteuerAuswahl a = SteuerAuswahlFuellen(sk, steuer, edKonto->text().toInt(), aufteilung.isEmpty() ? 0 : aufteilung.first(), von, bis);
    cbSteuer->clear();
    cbSteuer->addItems(a.eintraege);
    // The selection index comes from SteuerAuswahlFuellen, so the previous entry is kept when it
    // is still in the new list.
    cbSteuer->setCurrentIndex(a.auswahl);
}

void TformTextschluessel::kontoGeaendert()
{
    const int konto = edKonto->text().toInt();
    // Account 0 means no account, so no lookup is made and the name label is cleared.
    const QString name = konto ? KontoBezeichnungLesen(m_dm.Archiv(), m_status.MNr, konto) : QString();
    laKontoName->setText(name);
    // The text follows the account name only in individual-text mode; a master text is left alone.
    if (!name.isEmpty() && rbIndivText->isChecked())
        edText->setText(name);
    const bool sachkonto = konto != 0 && IstImKontenbereich(m_status, konto, Bereich::Sachkonten);
    // The master-text option is hidden for ledger accounts and when m_f.ID is negative.
    rbStammtext->setVisible(m_f.ID >= 0 && !sachkonto);
    if (rbStammtext->isHidden())
        rbIndivText->setChecked(true);
    frmAufteilung->hauptkontoRegel(konto);
    // The current combo text is turned back into a key, so refilling after an account change tries
    // to keep the chosen tax.
    steuerFuellen(SteuerAusEintrag(cbSteuer->currentText()));
}

void TformTextschluessel::platzhalterEinfuegen()
{
    TformPlatzhalter form(this);
    const QString p = form.auswaehlen();
    if (p.isEmpty())
        return;
    // When the whole text is selected, which a focus change can do, insert would replace it, so
    // the placeholder is appended instead.
    if (edText->selectedText() == edText->text() && !edText->text().isEmpty())
        edText->setText(edText->text() + p);
    else
        edText->insert(p);
}

void TformTextschluessel::markieren(TSFeld feld)
{
    // Each call marks at most one field and clears the rest; TSFeld::Keines clears them all.
    const QString rot = QStringLiteral("border: 1px solid #c00000;");
    edName->setStyleSheet(feld == TSFeld::Name ? rot : QString());
    cbSeite->setStyleSheet(feld == TSFeld::Seite ? rot : QString());
    cbSteuer->setStyleSheet(feld == TSFeld::Steuer ? rot : QString());
    edKonto->setStyleSheet(feld == TSFeld::Konto ? rot : QString());
}

bool TformTextschluessel::neuVorbereiten(const QString& name, const QString& text, int konto)
{
    if (m_status.NurLesen) {
        m_dialoge.fehler(QStringLiteral("Sie haben hierfür keine Berechtigung!"));
        return false;
    }
    // m_f is reset so a key edited earlier in this dialog does not leak its ID or fields into the
    // new one.
    m_f = tTextschluesselFormular();
    setWindowTitle(QStringLiteral("Neuer Textschlüssel"));
    btnOK->setText(QStringLiteral("Anfügen"));
    edName->setText(name);
    chkOeffentlich->setChecked(true);
    edKonto->setText(konto ? QString::number(konto) : QString());
    // A given account is fixed for the new key; without one, the user picks it here.
    edKonto->setReadOnly(konto != 0);
    btnKonto->setEnabled(konto == 0);
    rbIndivText->setChecked(true);
    edText->setText(text);
    frmAufteilung->kontenSetzen({});
    frmAufteilung->chkArchivAnzeigen->setChecked(true);
    // Supplier keys start on the expense side; customer keys leave the side open and
    // take the standard rate where the tax list of the account offers it.
    QString steuer;
    // Supplier and cost-supplier accounts get side index 2, "Ausgabe", and tax "9"; customer
    // accounts leave the side open with tax "3"; any other account gets no tax preset.
    if (IstLieferantenkonto(konto) || IstKostenLieferantenkonto(konto)) {
        cbSeite->setCurrentIndex(2);
        steuer = QStringLiteral("9");
    } else {
        cbSeite->setCurrentIndex(0);
        if (IstKundenkonto(konto))
            steuer = QStringLiteral("3");
    }
    // kontoGeaendert fills the tax list from the current combo text; the steuerFuellen call below
    // then applies the preset.
    kontoGeaendert();
    // A caller-supplied text wins; only an empty one takes the account name.
    if (text.isEmpty() && !laKontoName->text().isEmpty())
        edText->setText(laKontoName->text());
    steuerFuellen(steuer);
    laFehler->clear();
    markieren(TSFeld::Keines);
    return true;
}

bool TformTextschluessel::bearbeitenVorbereiten(const QString& name, bool nurAnsehen)
{
    if (m_status.NurLesen && !nurAnsehen) {
        m_dialoge.fehler(QStringLiteral("Sie haben hierfür keine Berechtigung!"));
        return false;
    }
    try {
        if (!TextschluesselFormularLesen(m_dm, name, m_f)) {
            m_dialoge.fehler(QStringLiteral("Der Textschlüssel \"%1\" wurde nicht gefunden!").arg(name));
            return false;
        }
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
        return false;
    }
    setWindowTitle(QStringLiteral("Textschlüssel bearbeiten"));
    btnOK->setText(nurAnsehen ? QStringLiteral("Schließen") : QStringLiteral("OK"));
    btnAbbrechen->setVisible(!nurAnsehen);
    edName->setText(m_f.TSName);
    chkOeffentlich->setChecked(m_f.Oeffentlich);
    edKonto->setText(m_f.Konto ? QString::number(m_f.Konto) : QString());
    // A key without an account counts as a ledger key here, so its account stays editable.
    const bool sachkonto = m_f.Konto == 0 || IstImKontenbereich(m_status, m_f.Konto, Bereich::Sachkonten);
    edKonto->setReadOnly(!sachkonto || nurAnsehen);
    btnKonto->setEnabled(sachkonto && !nurAnsehen);
    frmAufteilung->kontenSetzen(m_f.Aufteilungskonten);
    frmAufteilung->chkArchivAnzeigen->setChecked(m_f.ArchivAufteilungskontenAnzeigen);
    frmAufteilung->chkErstesHauptkonto->setChecked(m_f.ErstesAufteilungskontoHauptkonto);
    cbSeite->setCurrentIndex(m_f.seiteIndex);
    edBetrag->setText(!m_f.Betrag.istNull() ? m_f.Betrag.text() : QString());
    kontoGeaendert();
    // This is set after kontoGeaendert because the visibility of the master-text option depends on
    // the account.
    rbStammtext->setChecked(m_f.Stammtext && !rbStammtext->isHidden());
    rbIndivText->setChecked(!rbStammtext->isChecked());
    // The stored text is set last because kontoGeaendert may have overwritten it with the account
    // name.
    edText->setText(m_f.Buchungstext);
    steuerFuellen(m_f.steuerEintrag);
    laFehler->clear();
    markieren(TSFeld::Keines);
    return true;
}

tTextschluesselFormular TformTextschluessel::formular() const
{
    // Starting from m_f keeps the ID and any fields the widgets do not show.
    tTextschluesselFormular f = m_f;
    f.TSName = edName->text().trimmed();
    f.Oeffentlich = chkOeffentlich->isChecked();
    f.Konto = edKonto->text().toInt();
    f.Stammtext = rbStammtext->isChecked() && !rbStammtext->isHidden();
    f.Buchungstext = edText->text();
    f.Betrag = BetragAusEuroText(edBetrag->text());
    f.seiteIndex = cbSeite->currentIndex();
    // An empty tax list gives index -1, which is recorded as no tax chosen.
    f.steuerGewaehlt = cbSteuer->currentIndex() >= 0;
    f.steuerEintrag = cbSteuer->currentText();
    f.ArchivAufteilungskontenAnzeigen = frmAufteilung->chkArchivAnzeigen->isChecked();
    f.ErstesAufteilungskontoHauptkonto = frmAufteilung->chkErstesHauptkonto->isChecked();
    f.Aufteilungskonten = frmAufteilung->konten();
    return f;
}

bool TformTextschluessel::okClick()
{
    const tTextschluesselFormular f = formular();
    try {
        const TSPruefung p = TextschluesselPruefen(m_dm, m_status.MNr, f);
        // The message and marking are updated on every check, which clears an earlier error once
        // the form passes.
        laFehler->setText(p.fehler);
        markieren(p.feld);
        if (!p.ok)
            return false;
        // Answering yes opens the split account selection and keeps the dialog open; answering no
        // saves the key as it is.
        if (p.kostenkontoFragen && m_dialoge.frageJaNein(kTSKostenkontoFrage, MeldungsArt::Warnung) == Antwort::Ja) {
            frmAufteilung->auswahlHinzufuegen();
            return false;
        }
        m_f = f;
        // The returned ID is kept so a later name check in the same dialog does not flag the key's
        // own name.
        m_f.ID = TextschluesselSpeichern(m_dm, m_status.MNr, f);
    } catch (const storage::DbFehler& e) {
        m_dialoge.fehler(e.meldung());
        return false;
    }
    return true;
}

bool TformTextschluessel::NeuerTexschluessel(const QString& name, const QString& text, int konto)
{
    // The && short-circuits, so the dialog is shown only when the user may write.
    return neuVorbereiten(name, text, konto) && exec() == QDialog::Accepted;
}

bool TformTextschluessel::TexschluesselBearbeiten(const QString& name, bool nurAnsehen)
{
    // View-only calls always return false, even though the dialog was shown.
    return bearbeitenVorbereiten(name, nurAnsehen) && exec() == QDialog::Accepted && !nurAnsehen;
}

} // namespace kivo
