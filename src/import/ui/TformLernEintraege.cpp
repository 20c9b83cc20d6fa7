/*
 * Builds and runs a dialog for learning rules: a list loaded through LernregelnLaden, an editing
 * panel with two search conditions, account or text key, text, tax key, area and a cross-branch
 * flag, and buttons to add, change and delete. Execute picks the mode: in quick mode the list and
 * management buttons are hidden, the panel is prefilled from the caller's values and a successful
 * save closes the dialog; otherwise a save reloads the list with the saved rule selected. m_regeln
 * holds the loaded rules in list-row order, so a row index is also an index into it. m_geaendert
 * records any successful save or delete and is what Execute returns.
 */
#include "import/ui/TformLernEintraege.h"
#include "accounts/ui/TformKonto.h"
#include "accounts/ui/TformKontoauswahl.h"
#include "app/Navigation.h"
#include "common/Kontenarten.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "import/LernBetrieb.h"
#include "import/LernSpeicher.h"
#include "storage/DataModule.h"
#include "storage/DbFehler.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QMenu>
#include <QStringListModel>
#include <QToolButton>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kivo {

namespace {
// Items of both search-field combos. The combo index is used directly as the search kind (Suchart)
// and compared with Suchfeld constants such as Suchfeld::Betrag, so this order must match those
// constants.
const QStringList kFelder = {QStringLiteral("überall"), QStringLiteral("Empfänger"), QStringLiteral("Verwendung"),
                             QStringLiteral("Kontonummer"), QStringLiteral("Buchungstext"), QStringLiteral("Betrag")};

// Puts a dot on the label; gruen picks both its colour and the tooltip saying whether the
// condition is free, or empty or already present.
void lampe(QLabel* l, bool gruen)
{
    l->setText(QStringLiteral("●"));
    l->setStyleSheet(gruen ? QStringLiteral("color: #1a9c1a") : QStringLiteral("color: #d01010"));
    l->setToolTip(gruen ? QStringLiteral("Suchbedingung frei") : QStringLiteral("Suchbedingung leer oder schon vorhanden"));
}
} // namespace

TformLernEintraege::TformLernEintraege(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
    : QDialog(eltern), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    setObjectName(QStringLiteral("TformLernEintraege"));
    setWindowTitle(QStringLiteral("Lerneinträge"));
    auto* l = new QVBoxLayout(this);
    lvRegeln = new QTreeWidget(this);
    lvRegeln->setRootIsDecorated(false);
    lvRegeln->setHeaderLabels({QStringLiteral("Suchtext"), QStringLiteral("Suchtext 2"), QStringLiteral("Konto/TS"), QStringLiteral("Erfassungstext"),
                               QStringLiteral("Steuer"), QStringLiteral("Bereich"), QStringLiteral("filialübergreifend"), QStringLiteral("Zustand")});
    l->addWidget(lvRegeln, 1);

    auto* f = new QFormLayout;
    // Builds one condition row (field combo, text, lamp) and hands the created widgets back
    // through the reference parameters. Both a field change and a text change refresh the lamps,
    // because the duplicate check depends on both.
    auto bedingung = [&](QComboBox*& feld, QLineEdit*& text, QLabel*& lampeLabel, const QString& titel) {
        feld = new QComboBox(this);
        feld->addItems(kFelder);
        text = new QLineEdit(this);
        lampeLabel = new QLabel(this);
        auto* zeile = new QHBoxLayout;
        zeile->addWidget(feld);
        zeile->addWidget(text, 1);
        zeile->addWidget(lampeLabel);
        f->addRow(titel, zeile);
        connect(feld, &QComboBox::currentIndexChanged, this, [this] { lampenAktualisieren(); });
        connect(text, &QLineEdit::textChanged, this, [this] { lampenAktualisieren(); });
    };
    bedingung(cbSuchfeld1, edSuchtext1, lbLampe1, QStringLiteral("Suchfeld 1:"));
    bedingung(cbSuchfeld2, edSuchtext2, lbLampe2, QStringLiteral("Suchfeld 2:"));
    edKontoTs = new QLineEdit(this);
    auto* kontoZeile = new QHBoxLayout;
    kontoZeile->addWidget(edKontoTs, 1);
    btKontoauswahl = new QPushButton(QStringLiteral("Kontoauswahl"), this);
    btTsAnlegen = new QPushButton(QStringLiteral("TS anlegen"), this);
    btKontoAnlegen = new QToolButton(this);
    btKontoAnlegen->setText(QStringLiteral("Konto anlegen"));
    btKontoAnlegen->setPopupMode(QToolButton::InstantPopup);
    auto* menue = new QMenu(btKontoAnlegen);
    // One menu entry per account kind. Each opens a new-account form; only when it was saved and
    // produced a text key name does that name go into Konto/TS, followed by the same proposal step
    // as leaving the field.
    for (const auto& [text, art] : {std::pair{u"Lieferant anlegen", KontoArt::Lieferant}, std::pair{u"Lieferant (Kosten) anlegen", KontoArt::LieferantKosten},
                                    std::pair{u"Kunden anlegen", KontoArt::Kunde}})
        connect(menue->addAction(QString::fromUtf16(text)), &QAction::triggered, this, [this, art = art] {
            TformKonto form(m_status, m_dm, m_dialoge, this);
            if (form.NeuesKonto(0, art, QString()) && !form.gespeicherterTextschluessel().isEmpty()) {
                edKontoTs->setText(form.gespeicherterTextschluessel());
                kontoTsVerlassen();
            }
        });
    btKontoAnlegen->setMenu(menue);
    kontoZeile->addWidget(btKontoauswahl);
    kontoZeile->addWidget(btTsAnlegen);
    kontoZeile->addWidget(btKontoAnlegen);
    f->addRow(QStringLiteral("Konto/TS:"), kontoZeile);
    connect(edKontoTs, &QLineEdit::editingFinished, this, &TformLernEintraege::kontoTsVerlassen);
    connect(btKontoauswahl, &QPushButton::clicked, this, [this] {
        TformKontoauswahl auswahl(m_status, m_dm, m_dialoge, this);
        TformKontoauswahl::Reiter reiter;
        reiter.sachkonten = reiter.lieferanten = reiter.kunden = reiter.kostenLieferanten = true;
        // The field's number is the preselection; non-numeric text gives 0. Only a true result
        // with a non-zero konto is written back.
        int konto = edKontoTs->text().trimmed().toInt();
        if (auswahl.KontoAuswahl(konto, reiter) && konto != 0) {
            edKontoTs->setText(QString::number(konto));
            kontoTsVerlassen();
        }
    });
    connect(btTsAnlegen, &QPushButton::clicked, this, [this] {
        // textschluesselAnlegen is the static hook the program sets; while it is unset nothing
        // happens here and the button is disabled just below.
        const QString name = textschluesselAnlegen ? textschluesselAnlegen(this) : QString();
        if (!name.isEmpty()) {
            edKontoTs->setText(name);
            kontoTsVerlassen();
        }
    });
    btTsAnlegen->setEnabled(bool(textschluesselAnlegen));
    chkEigenerText = new QCheckBox(QStringLiteral("indiv. Erfassungstext:"), this);
    edText = new QLineEdit(this);
    edText->setEnabled(false);
    f->addRow(chkEigenerText, edText);
    // The individual text is editable only while its box is ticked; edText starts disabled to
    // match the unticked box.
    connect(chkEigenerText, &QCheckBox::toggled, edText, &QWidget::setEnabled);
    edSteuer = new QLineEdit(this);
    edSteuer->setMaxLength(1);
    f->addRow(QStringLiteral("Steuer:"), edSteuer);
    cbBereich = new QComboBox(this);
    // The first entry carries -1 for all areas. The combo's data is what is saved as bereichID and
    // what the duplicate check uses. Areas with Bereichsart 5 or a negative ID are not offered.
    cbBereich->addItem(QStringLiteral("< alle Erfassungsbereiche >"), -1);
    for (const tBuchungsbereich& b : BuchungsbereicheLaden(status, dm))
        if (b.Bereichsart != 5 && b.BereichID >= 0)
            cbBereich->addItem(b.Bezeichnung, b.BereichID);
    connect(cbBereich, &QComboBox::currentIndexChanged, this, [this] { lampenAktualisieren(); });
    f->addRow(QStringLiteral("Erfassungsbereich:"), cbBereich);
    chkOeffentlich = new QCheckBox(QStringLiteral("filialübergreifend"), this);
    f->addRow(QString(), chkOeffentlich);
    l->addLayout(f);

    auto* knoepfe = new QHBoxLayout;
    btNeu = new QPushButton(QStringLiteral("Neuer Lerneintrag"), this);
    btAnfuegen = new QPushButton(QStringLiteral("Lerneintrag anfügen"), this);
    btAendern = new QPushButton(QStringLiteral("Lerneintrag ändern"), this);
    btLoeschen = new QPushButton(QStringLiteral("Lerneintrag löschen"), this);
    btSchliessen = new QPushButton(QStringLiteral("Schließen"), this);
    for (QPushButton* b : {btNeu, btAnfuegen, btAendern, btLoeschen, btSchliessen})
        knoepfe->addWidget(b);
    l->addLayout(knoepfe);
    connect(btNeu, &QPushButton::clicked, this, &TformLernEintraege::neu);
    connect(btAnfuegen, &QPushButton::clicked, this, [this] { speichern(true); });
    connect(btAendern, &QPushButton::clicked, this, [this] { speichern(false); });
    connect(btLoeschen, &QPushButton::clicked, this, &TformLernEintraege::loeschen);
    connect(btSchliessen, &QPushButton::clicked, this, &QDialog::reject);
    // The row index maps into m_regeln. The placeholder row shown when no rules exist is row 0
    // while m_regeln is empty, so the range check keeps it from being shown and leaves change and
    // delete disabled.
    connect(lvRegeln, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        const int i = item ? lvRegeln->indexOfTopLevelItem(item) : -1;
        if (i >= 0 && i < m_regeln.size())
            regelZeigen(m_regeln[i]);
        btAendern->setEnabled(i >= 0 && i < m_regeln.size());
        btLoeschen->setEnabled(i >= 0 && i < m_regeln.size());
    });
    resize(900, 551);
}

// Empty by default, which disables the "TS anlegen" button at construction.
std::function<QString(QWidget*)> TformLernEintraege::textschluesselAnlegen;

void TformLernEintraege::kontoTsVerlassen()
{
    // An empty field leaves the tax key, text and completer as they are.
    if (edKontoTs->text().trimmed().isEmpty())
        return;
    KontoTsVorschlag v;
    try {
        v = KontoTsVorschlagen(m_status, m_dm, edKontoTs->text());
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
        return;
    }
    // Tax key and whether it may be edited are taken only on a hit; otherwise the current tax key
    // stays.
    if (v.gefunden) {
        edSteuer->setText(v.steuer);
        edSteuer->setEnabled(v.steuerAenderbar);
    }
    // The texts of the text keys on that account are offered while typing the individual text.
    auto* vervollstaendigen = new QCompleter(v.texte, edText);
    vervollstaendigen->setCaseSensitivity(Qt::CaseInsensitive);
    vervollstaendigen->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    edText->setCompleter(vervollstaendigen);
    // A proposed text fills only an empty text field, so anything the user typed is kept.
    if (edText->text().trimmed().isEmpty() && !v.text.isEmpty())
        edText->setText(v.text);
}

Betrag TformLernEintraege::betragAus(const QString& text) const
{
    // Unparsable input yields a default Betrag, which the lamp and save treat as "no amount".
    return Betrag::ausEingabe(text, OhneKomma::Euro).value_or(Betrag());
}

bool TformLernEintraege::Execute(int lernID, const QString& suchtext, int suchfeld, Betrag betrag, const QString& steuer)
{
    // Read-only users get a message and false without the dialog opening.
    if (m_status.NurLesen) {
        m_dialoge.fehler(QStringLiteral("Sie haben hierfür keine Berechtigung!"));
        return false;
    }
    // Quick mode needs no rule ID plus a text, an amount or a non-zero field. E.g. Execute(-1,
    // "Miete", 1) is quick, prefilling condition 1 with index 1 and "Miete"; Execute(-1) manages
    // all rules and Execute(7) manages with rule 7 selected.
    m_schnell = lernID < 0 && (!suchtext.isEmpty() || betrag != Betrag() || suchfeld != 0);
    lvRegeln->setVisible(!m_schnell);
    btNeu->setVisible(!m_schnell);
    btAendern->setVisible(!m_schnell);
    btLoeschen->setVisible(!m_schnell);
    btSchliessen->setText(m_schnell ? QStringLiteral("Abbrechen") : QStringLiteral("Schließen"));
    if (m_schnell) {
        neu();
        cbSuchfeld1->setCurrentIndex(suchfeld);
        // For an amount search the amount's text is shown instead of suchtext, since callers pass
        // an empty text with amount searches.
        edSuchtext1->setText(suchfeld == Suchfeld::Betrag ? betrag.text() : suchtext.trimmed());
        edSteuer->setText(steuer);
        (suchtext.isEmpty() ? edSuchtext1 : edKontoTs)->setFocus();
        adjustSize();
    } else {
        listeLaden(lernID);
    }
    exec();
    return m_geaendert;
}

void TformLernEintraege::listeLaden(int auswahl)
{
    // On a load error the message is shown and the list treated as empty.
    try {
        m_regeln = LernregelnLaden(m_status, m_dm);
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
        m_regeln.clear();
    }
    lvRegeln->clear();
    // With no rules a placeholder row is added and the panel reset for a fresh entry.
    if (m_regeln.isEmpty()) {
        lvRegeln->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("Keine Lerneinträge vorhanden")}));
        neu();
        return;
    }
    int zeile = 0;
    for (int i = 0; i < m_regeln.size(); ++i) {
        const LernEintrag& r = m_regeln[i];
        lvRegeln->addTopLevelItem(new QTreeWidgetItem(
            QStringList{LernEintragBeschriftung(r), r.Suchtext2, r.TSName.isEmpty() ? QString::number(r.Konto) : r.TSName, r.Buchungstext, r.Steuer,
                        r.BereichID < 0 ? QStringLiteral("alle") : QString::number(r.BereichID), r.Oeffentlich ? QStringLiteral("ja") : QString(),
                        r.defekt ? QStringLiteral("Konto oder Textschlüssel fehlt") : QString()}));
        if (r.ID == auswahl)
            zeile = i;
    }
    // The row whose ID equals auswahl becomes current, else the first; this fires
    // currentItemChanged, which fills the panel.
    lvRegeln->setCurrentItem(lvRegeln->topLevelItem(zeile));
}

void TformLernEintraege::regelZeigen(const LernEintrag& r)
{
    cbSuchfeld1->setCurrentIndex(r.Suchart);
    edSuchtext1->setText(r.Suchart == Suchfeld::Betrag ? r.Suchbetrag.text() : r.Suchtext);
    cbSuchfeld2->setCurrentIndex(r.Suchart2);
    edSuchtext2->setText(r.Suchart2 == Suchfeld::Betrag ? r.Suchbetrag2.text() : r.Suchtext2);
    // A non-negative TSID means the rule points at a text key, so its name is shown instead of the
    // account.
    edKontoTs->setText(r.TSID >= 0 ? r.TSName : QString::number(r.Konto));
    chkEigenerText->setChecked(!r.Buchungstext.isEmpty());
    edText->setText(r.Buchungstext);
    edSteuer->setText(r.Steuer);
    chkOeffentlich->setChecked(r.Oeffentlich);
    const int b = cbBereich->findData(r.BereichID);
    // An area no longer offered in the combo falls back to the all-areas entry.
    cbBereich->setCurrentIndex(b < 0 ? 0 : b);
    lampenAktualisieren();
}

void TformLernEintraege::neu()
{
    cbSuchfeld1->setCurrentIndex(0);
    edSuchtext1->clear();
    cbSuchfeld2->setCurrentIndex(0);
    edSuchtext2->clear();
    edKontoTs->clear();
    chkEigenerText->setChecked(false);
    edText->clear();
    edSteuer->clear();
    // New rules start as cross-branch and for all areas.
    chkOeffentlich->setChecked(true);
    cbBereich->setCurrentIndex(0);
    lampenAktualisieren();
}

void TformLernEintraege::lampenAktualisieren()
{
    // A condition counts as free only with content (a non-zero amount for an amount search,
    // non-blank text otherwise) and when doppelt finds nothing for this MNr, area, kind, text and
    // amount. E.g. an amount search with "abc" parses to Betrag() and is not free. A database
    // error also counts as not free.
    LernSpeicher speicher(m_dm.Archiv());
    const int bereich = cbBereich->currentData().toInt();
    auto frei = [&](QComboBox* feld, QLineEdit* text) {
        const int art = feld->currentIndex();
        const Betrag b = betragAus(text->text());
        if (art == Suchfeld::Betrag ? b == Betrag() : text->text().trimmed().isEmpty())
            return false;
        try {
            return !speicher.doppelt(m_status.MNr, bereich, art, text->text().trimmed(), b);
        } catch (const storage::DbFehler&) {
            return false;
        }
    };
    lampe(lbLampe1, frei(cbSuchfeld1, edSuchtext1));
    lampe(lbLampe2, frei(cbSuchfeld2, edSuchtext2));
}

void TformLernEintraege::speichern(bool alsNeu)
{
    LernEingabe e;
    const int auswahl = lvRegeln->currentItem() ? lvRegeln->indexOfTopLevelItem(lvRegeln->currentItem()) : -1;
    // alsNeu or no valid selected row gives ID -1, a new rule; otherwise the selected rule's ID is
    // sent so that rule is changed.
    e.ID = alsNeu || auswahl < 0 || auswahl >= m_regeln.size() ? -1 : m_regeln[auswahl].ID;
    e.bereichID = cbBereich->currentData().toInt();
    e.suchart = cbSuchfeld1->currentIndex();
    e.suchtext = edSuchtext1->text();
    // Amounts are parsed only for the condition whose field is the amount search.
    e.suchbetrag = e.suchart == Suchfeld::Betrag ? betragAus(e.suchtext) : Betrag();
    e.suchart2 = cbSuchfeld2->currentIndex();
    e.suchtext2 = edSuchtext2->text();
    e.suchbetrag2 = e.suchart2 == Suchfeld::Betrag ? betragAus(e.suchtext2) : Betrag();
    e.kontoTs = edKontoTs->text();
    e.eigenerText = chkEigenerText->isChecked();
    e.buchungstext = edText->text();
    e.steuer = edSteuer->text();
    e.oeffentlich = chkOeffentlich->isChecked();
    int id = -1;
    QString fehler;
    try {
        // An empty return means success; id is then used to reselect the saved rule.
        fehler = LernEintragSpeichern(m_status, m_dm, e, id);
    } catch (const storage::DbFehler& f) {
        fehler = f.meldung();
    }
    if (!fehler.isEmpty()) {
        m_dialoge.fehler(fehler);
        // Focus follows the message: one mentioning "Konto" targets Konto/TS; one containing a
        // double quote targets whichever search text has a quote, and that field's first quote is
        // selected. E.g. Suchtext 2 "Miete\"" with such a message selects the quote in Suchtext 2.
        QLineEdit* ziel = fehler.contains(QLatin1String("Konto")) ? edKontoTs : edSuchtext1;
        if (fehler.contains(QLatin1Char('"')))
            ziel = edSuchtext2->text().contains(QLatin1Char('"')) ? edSuchtext2 : edSuchtext1;
        ziel->setFocus();
        const qsizetype p = ziel->text().indexOf(QLatin1Char('"'));
        if (p >= 0)
            ziel->setSelection(int(p), 1);
        return;
    }
    m_geaendert = true;
    // A quick entry closes on success; management reloads and selects the saved rule.
    if (m_schnell) {
        accept();
        return;
    }
    listeLaden(id);
}

void TformLernEintraege::loeschen()
{
    const int i = lvRegeln->currentItem() ? lvRegeln->indexOfTopLevelItem(lvRegeln->currentItem()) : -1;
    if (i < 0 || i >= m_regeln.size())
        return;
    // No is the default answer.
    if (m_dialoge.frageJaNein(QStringLiteral("Möchten Sie den ausgewählten Lerneintrag wirklich löschen?"), MeldungsArt::Warnung, Antwort::Nein)
        != Antwort::Ja)
        return;
    try {
        LernSpeicher(m_dm.Archiv()).loeschen(m_regeln[i].ID);
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
        return;
    }
    m_geaendert = true;
    // After deleting, the list reloads with the first row selected.
    listeLaden(-1);
}

} // namespace kivo
