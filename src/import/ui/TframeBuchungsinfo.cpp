/*
 * Shows the stored details of one pool line and lets the user assign it either by one of the
 * learning rules that match it or by hand, and create, edit or delete rules from it. zeileZeigen
 * loads the line into m_zeile, lists the matching rules in m_treffer in the same order as the list
 * rows and sets up both pages; m_poolID stays -1 until a load succeeds, which speichern checks.
 * Marking text in a read-only detail field records a proposal (field and text) that the create
 * button turns into a quick TformLernEintraege. Successful changes emit poolGeaendert, false after
 * an assignment and true after a rule change.
 */
#include "import/ui/TframeBuchungsinfo.h"
#include "common/Schreibrecht.h"
#include "booking/TextschluesselSpeicher.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "import/ImportSpeicher.h"
#include "import/LernBetrieb.h"
#include "import/LernSpeicher.h"
#include "import/ui/TformLernEintraege.h"
#include "storage/DataModule.h"
#include "storage/DbFehler.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kivo {

TframeBuchungsinfo::TframeBuchungsinfo(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
    : QWidget(eltern), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    setObjectName(QStringLiteral("TframeBuchungsinfo"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(QStringLiteral("<b>Buchungsinfo</b> (Markieren Sie mit der Maus einen Eintrag, um ihn dann als Lerneintrag speichern zu können!)"),
                            this));
    auto* f = new QFormLayout;
    // Each detail field is read-only; marking text in it proposes a rule searching that field's
    // kind.
    auto feld = [&](QLineEdit*& e, const QString& titel, int suchfeld) {
        e = new QLineEdit(this);
        e->setReadOnly(true);
        f->addRow(titel, e);
        connect(e, &QLineEdit::selectionChanged, this, [this, e, suchfeld] {
            // A line edit drops its selection when it loses the focus; that is no new choice.
            if (e->selectedText().isEmpty() && !e->hasFocus())
                return;
            lerneintragVorschlagen(suchfeld, e->selectedText());
        });
    };
    edDatum = new QLineEdit(this);
    edDatum->setReadOnly(true);
    f->addRow(QStringLiteral("Datum:"), edDatum);
    feld(edEmpfaenger, QStringLiteral("Empfänger:"), Suchfeld::Empfaenger);
    feld(edKontonummer, QStringLiteral("Kontonummer:"), Suchfeld::Kontonummer);
    feld(edBuchungstext, QStringLiteral("Buchungstext:"), Suchfeld::Buchungstext);
    feld(edBetrag, QStringLiteral("Betrag:"), Suchfeld::Betrag);
    edVerwendung = new QPlainTextEdit(this);
    edVerwendung->setReadOnly(true);
    edVerwendung->setMaximumHeight(60);
    f->addRow(QStringLiteral("Verwendungszweckzeilen:"), edVerwendung);
    // QTextCursor::selectedText returns line breaks as paragraph-separator characters; they are
    // passed on unchanged.
    connect(edVerwendung, &QPlainTextEdit::selectionChanged, this,
            [this] { lerneintragVorschlagen(Suchfeld::Verwendung, edVerwendung->textCursor().selectedText()); });
    l->addLayout(f);

    rbLerneintraege = new QRadioButton(QStringLiteral("Lerneinträge"), this);
    rbManuell = new QRadioButton(QStringLiteral("Manuelle Kontierung"), this);
    rbLerneintraege->setChecked(true);
    lvLerneintraege = new QTreeWidget(this);
    lvLerneintraege->setRootIsDecorated(false);
    lvLerneintraege->setHeaderLabels({QStringLiteral("Suchtext"), QStringLiteral("Konto/TS")});
    lvLerneintraege->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lvLerneintraege->setMaximumHeight(90);
    btRegelBearbeiten = new QPushButton(QStringLiteral("bearbeiten"), this);
    btRegelLoeschen = new QPushButton(QStringLiteral("löschen"), this);
    auto* regeln = new QHBoxLayout;
    regeln->addWidget(lvLerneintraege, 1);
    auto* regelKnoepfe = new QVBoxLayout;
    regelKnoepfe->addWidget(btRegelBearbeiten);
    regelKnoepfe->addWidget(btRegelLoeschen);
    regelKnoepfe->addStretch(1);
    regeln->addLayout(regelKnoepfe);
    l->addWidget(rbLerneintraege);
    l->addLayout(regeln);
    l->addWidget(rbManuell);
    auto* m = new QFormLayout;
    edKontoTs = new QLineEdit(this);
    cbErfassungstext = new QComboBox(this);
    cbErfassungstext->setEditable(true);
    edSteuer = new QLineEdit(this);
    edSteuer->setMaxLength(1);
    m->addRow(QStringLiteral("Konto/TS:"), edKontoTs);
    m->addRow(QStringLiteral("Erfassungstext:"), cbErfassungstext);
    m->addRow(QStringLiteral("Steuer:"), edSteuer);
    l->addLayout(m);
    auto* unten = new QHBoxLayout;
    btZurueck = new QPushButton(QStringLiteral("◀"), this);
    btVor = new QPushButton(QStringLiteral("▶"), this);
    btNeuerLerneintrag = new QPushButton(QStringLiteral("Lerneintrag erstellen:"), this);
    btNeuerLerneintrag->setFlat(true);
    // Disabled until a proposal with text exists.
    btNeuerLerneintrag->setEnabled(false);
    // Clicking it leaves the focus, and so the marked text, in the field.
    btNeuerLerneintrag->setFocusPolicy(Qt::NoFocus);
    btSpeichern = new QPushButton(QStringLiteral("speichern"), this);
    unten->addWidget(btZurueck);
    unten->addWidget(btVor);
    unten->addWidget(btNeuerLerneintrag, 1);
    unten->addWidget(btSpeichern);
    l->addLayout(unten);

    // Radio buttons sharing a parent are exclusive, so the one toggled signal fires in both
    // directions.
    connect(rbLerneintraege, &QRadioButton::toggled, this, &TframeBuchungsinfo::seiteSchalten);
    connect(edKontoTs, &QLineEdit::editingFinished, this, &TframeBuchungsinfo::texteNeu);
    connect(btSpeichern, &QPushButton::clicked, this, &TframeBuchungsinfo::speichern);
    connect(btNeuerLerneintrag, &QPushButton::clicked, this, &TframeBuchungsinfo::lerneintragErstellen);
    connect(btRegelBearbeiten, &QPushButton::clicked, this, &TframeBuchungsinfo::regelBearbeiten);
    connect(btRegelLoeschen, &QPushButton::clicked, this, &TframeBuchungsinfo::regelLoeschen);
    connect(btZurueck, &QPushButton::clicked, this, &TframeBuchungsinfo::vorigeZeile);
    connect(btVor, &QPushButton::clicked, this, &TframeBuchungsinfo::naechsteZeile);
    // The rule page was checked before the connection existed, so the first enabling is done by
    // hand.
    seiteSchalten();
}

void TframeBuchungsinfo::seiteSchalten()
{
    const bool regeln = rbLerneintraege->isChecked();
    lvLerneintraege->setEnabled(regeln);
    btRegelBearbeiten->setEnabled(regeln);
    btRegelLoeschen->setEnabled(regeln);
    edKontoTs->setEnabled(!regeln);
    cbErfassungstext->setEnabled(!regeln);
    edSteuer->setEnabled(!regeln);
}

void TframeBuchungsinfo::zeileZeigen(int poolID, const QDate& belegdatum, int bereichsart)
{
    // Everything is cleared and m_poolID reset first, so a missing or failed load leaves an empty
    // frame that speichern refuses.
    m_poolID = -1;
    m_treffer.clear();
    lvLerneintraege->clear();
    for (QLineEdit* e : {edDatum, edEmpfaenger, edKontonummer, edBuchungstext, edBetrag, edKontoTs})
        e->clear();
    edVerwendung->clear();
    cbErfassungstext->clear();
    edSteuer->clear();
    // Resets the proposal and disables the create button.
    lerneintragVorschlagen(0, QString());
    // Kontonummer, Buchungstext and Verwendung are shown only for area kind 2; otherwise the
    // Empfänger field shows the line's buchungstext.
    const bool bank = bereichsart == 2;
    for (QWidget* w : {static_cast<QWidget*>(edKontonummer), static_cast<QWidget*>(edBuchungstext), static_cast<QWidget*>(edVerwendung)})
        w->setVisible(bank);
    if (poolID < 0)
        return;
    try {
        // A false result returns quietly with m_poolID still -1.
        if (!ImportSpeicher(m_dm.Daten()).lernZeile(poolID, m_zeile))
            return;
        m_poolID = poolID;
        edDatum->setText(belegdatum.toString(QStringLiteral("dd.MM.yyyy")));
        edEmpfaenger->setText(bank ? m_zeile.empfaenger : m_zeile.buchungstext);
        edKontonummer->setText(m_zeile.kontonummer);
        edBuchungstext->setText(m_zeile.vorgangstext);
        edBetrag->setText(m_zeile.betrag.text());
        edVerwendung->setPlainText(m_zeile.verwendung);
        const Lernregeln regeln(LernregelnLaden(m_status, m_dm), m_status.MNr);
        // passende returns pointers into regeln, so each match is copied into m_treffer before
        // regeln goes out of scope. The rule recorded on the line (lernID) is preselected.
        for (const LernEintrag* r : regeln.passende(m_zeile)) {
            m_treffer << *r;
            auto* item = new QTreeWidgetItem(QStringList{LernEintragBeschriftung(*r), r->TSName.isEmpty() ? QString::number(r->Konto) : r->TSName});
            lvLerneintraege->addTopLevelItem(item);
            if (r->ID == m_zeile.lernID)
                lvLerneintraege->setCurrentItem(item);
        }
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
        return;
    }
    (m_zeile.infoArt > 1 ? rbManuell : rbLerneintraege)->setChecked(true);
    // The text key name wins; otherwise the counter account unless it is 0.
    edKontoTs->setText(m_zeile.tsName.isEmpty() ? (m_zeile.gkonto != 0 ? QString::number(m_zeile.gkonto) : QString()) : m_zeile.tsName);
    // Fills the choices first; texteNeu keeps the edit text, which is empty after clearing, so the
    // line's text set next stays.
    texteNeu();
    cbErfassungstext->setEditText(m_zeile.buchungstext);
    edSteuer->setText(m_zeile.steuer);
}

void TframeBuchungsinfo::texteNeu()
{
    // The typed text is saved before clear() and restored at the end.
    const QString text = cbErfassungstext->currentText();
    cbErfassungstext->clear();
    QStringList texte;
    bool zahl = false;
    // Key texts are looked up only for a non-zero number. E.g. "4400" adds that account's key
    // texts, while a text key name such as "MIETE" fails toInt and yields only the line's own
    // texts.
    const int konto = edKontoTs->text().trimmed().toInt(&zahl);
    try {
        if (zahl && konto != 0)
            texte << TextschluesselSpeicher(m_dm.Archiv()).zumKonto(konto);
    } catch (const storage::DbFehler&) {
    }
    // Line texts are added only when not blank and not already listed.
    for (const QString& t : {m_zeile.empfaenger, m_zeile.vorgangstext, m_zeile.verwendung})
        if (!t.trimmed().isEmpty() && !texte.contains(t))
            texte << t;
    cbErfassungstext->addItems(texte);
    cbErfassungstext->setEditText(text);
}

void TframeBuchungsinfo::speichern()
{
    if (!AenderungErlaubt(m_status, m_dialoge))
        return;
    // zeileZeigen sets m_poolID only after the line was loaded.
    if (m_poolID < 0) {
        m_dialoge.fehler(QStringLiteral("Wählen Sie bitte eine Erfassung aus!"));
        return;
    }
    QString fehler;
    try {
        if (rbLerneintraege->isChecked()) {
            const int i = lvLerneintraege->currentItem() ? lvLerneintraege->indexOfTopLevelItem(lvLerneintraege->currentItem()) : -1;
            // The range check also rejects an empty match list.
            if (i < 0 || i >= m_treffer.size()) {
                m_dialoge.fehler(QStringLiteral("Es ist kein Lerneintrag ausgewählt!"));
                return;
            }
            // Both assignment paths return an error text, empty on success.
            fehler = PoolZuordnungAusRegel(m_dm, m_poolID, m_treffer[i]);
        } else {
            fehler = PoolZuordnungManuell(m_status, m_dm, m_poolID, edKontoTs->text(), cbErfassungstext->currentText(), edSteuer->text());
        }
    } catch (const storage::DbFehler& f) {
        fehler = f.meldung();
    }
    if (!fehler.isEmpty()) {
        m_dialoge.fehler(fehler);
        return;
    }
    emit poolGeaendert(false);
}

void TframeBuchungsinfo::lerneintragVorschlagen(int suchfeld, const QString& text)
{
    m_vorschlagFeld = suchfeld;
    // For the amount field any non-empty selection proposes the line's whole amount, not the
    // marked part.
    m_vorschlagText = suchfeld == Suchfeld::Betrag && !text.trimmed().isEmpty() ? m_zeile.betrag.text() : text.trimmed();
    btNeuerLerneintrag->setText(QStringLiteral("Lerneintrag erstellen: %1").arg(m_vorschlagText));
    btNeuerLerneintrag->setEnabled(!m_vorschlagText.isEmpty());
}

void TframeBuchungsinfo::lerneintragErstellen()
{
    // Guards a click before any proposal, though the button is then disabled.
    if (m_vorschlagText.isEmpty())
        return;
    TformLernEintraege form(m_status, m_dm, m_dialoge, this);
    // For an amount proposal the search text goes empty and the line's amount is passed; the
    // current tax key is prefilled in either case.
    const Betrag betrag = m_vorschlagFeld == Suchfeld::Betrag ? m_zeile.betrag : Betrag();
    if (form.Execute(-1, m_vorschlagFeld == Suchfeld::Betrag ? QString() : m_vorschlagText, m_vorschlagFeld, betrag, edSteuer->text()))
        emit poolGeaendert(true);
}

void TframeBuchungsinfo::regelBearbeiten()
{
    const int i = lvLerneintraege->currentItem() ? lvLerneintraege->indexOfTopLevelItem(lvLerneintraege->currentItem()) : -1;
    if (i < 0 || i >= m_treffer.size())
        return;
    TformLernEintraege form(m_status, m_dm, m_dialoge, this);
    // Execute itself refuses read-only users, so no permission check is made here.
    if (form.Execute(m_treffer[i].ID))
        emit poolGeaendert(true);
}

void TframeBuchungsinfo::regelLoeschen()
{
    // Unlike editing, deleting checks the write permission itself before asking.
    if (!AenderungErlaubt(m_status, m_dialoge))
        return;
    const int i = lvLerneintraege->currentItem() ? lvLerneintraege->indexOfTopLevelItem(lvLerneintraege->currentItem()) : -1;
    if (i < 0 || i >= m_treffer.size())
        return;
    if (m_dialoge.frageJaNein(QStringLiteral("Möchten Sie den Lerneintrag \"%1\" wirklich löschen?").arg(LernEintragBeschriftung(m_treffer[i])),
                              MeldungsArt::Warnung, Antwort::Nein)
        != Antwort::Ja)
        return;
    try {
        LernSpeicher(m_dm.Archiv()).loeschen(m_treffer[i].ID);
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
        return;
    }
    // The match list is not rebuilt here; the receiver of poolGeaendert has to reload the line.
    emit poolGeaendert(true);
}

} // namespace kivo
