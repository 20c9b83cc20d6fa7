#include "booking/ui/TframeErfassungsmaske.h"

#include "accounts/Konten.h"
#include "accounts/ui/TformKonto.h"
#include "accounts/ui/TformKontoauswahl.h"
#include "app/Listensicht.h"
#include "app/Rechte.h"
#include "booking/BuchungLaden.h"
#include "booking/Eingabe.h"
#include "booking/MaskenPruefung.h"
#include "booking/Maskenspalten.h"
#include "booking/Maskenstart.h"
#include "booking/Pruefungen.h"
#include "booking/Saldenanzeige.h"
#include "booking/Steuerschluessel.h"
#include "booking/Textschluessel.h"
#include "booking/TextschluesselPflege.h"
#include "booking/Wiederkehrend.h"
#include "booking/Belegnummern.h"
#include "booking/Zahlungsreiter.h"
#include "booking/ui/TBuchungsZeile.h"
#include "booking/ui/TformBemerkung.h"
#include "booking/ui/TformEingabefensterForm.h"
#include "booking/ui/TformTextschluessel.h"
#include "common/Dialoge.h"
#include "common/Kontenarten.h"
#include "common/Kontenbereichsgrenzen.h"
#include "common/ProgrammStatus.h"
#include "common/Texte.h"
#include "payments/Bankdaten.h"
#include "payments/Faelligkeiten.h"
#include "payments/ui/TformZVVerbuchung.h"
#include "payments/ui/TformFaelligkeitAufteilen.h"
#include "payments/ui/TformOPAusgleich.h"
#include "storage/Datenbank.h"
#include "storage/DataModule.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kivo {

namespace {

// Month names for the month menu, read with index m - 1, so entry 0 belongs to menu month 1.
const char16_t* const kMonate[] = {u"Januar", u"Februar", u"März", u"April", u"Mai", u"Juni", u"Juli",
                                   u"August", u"September", u"Oktober", u"November", u"Dezember"};

// Writes the fixed dd.MM.yyyy form that belegdatum parses back, with day and month zero-padded; an
// invalid date gives an empty string, so a date field is blanked instead of showing garbage.
QString datumText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

// The forms saving may open: a new personal account through the account
// form; the settlement of open items keeps nothing until its window exists.
class MaskenRueckfragen : public SpeicherRueckfragen {
public:
    // Only keeps the references; each form is built when its callback fires and is parented to
    // m_eltern, so it opens over the entry frame.
    MaskenRueckfragen(ProgrammStatus& s, storage::TDataModule1& dm, Dialoge& d, QWidget* eltern)
        : m_status(s), m_dm(dm), m_dialoge(d), m_eltern(eltern) {}
    // Opens the account form preset with number, account type and label, and hands the form's
    // result back to whoever asked during saving.
    bool neuesKonto(int konto, int kontoArt, const QString& bezeichnung) override
    {
        TformKonto form(m_status, m_dm, m_dialoge, m_eltern);
        return form.NeuesKonto(konto, kontoArt, bezeichnung);
    }
    // Opens the open-item settlement form for the account with its second argument set to true;
    // the booking goes by reference, so the form can change it before saving goes on.
    bool opAusgleich(int konto, const QDate& datum, Betrag betrag, tBuchung& buchung) override
    {
        TformOPAusgleich form(m_status, m_dm, m_dialoge, m_eltern);
        return form.Oeffnen(konto, true, datum, betrag, buchung);
    }

private:
    // References, not copies: this object must not outlive the status, data module and dialog
    // helper it was given.
    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    // Parent for the forms opened from the callbacks.
    QWidget* m_eltern;
};

} // namespace

// aufbauen creates every child widget here, so the widget pointers used by all other methods are
// set once construction returns.
TframeErfassungsmaske::TframeErfassungsmaske(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
    : QWidget(eltern), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    setObjectName(QStringLiteral("TframeErfassungsmaske"));
    aufbauen();
}

// Gives the caller its own callback object; the forms it opens are parented to this frame.
std::unique_ptr<SpeicherRueckfragen> TframeErfassungsmaske::speicherRueckfragen()
{
    return std::make_unique<MaskenRueckfragen>(m_status, m_dm, m_dialoge, this);
}

// The left column holds, top to bottom, balances, booking row, locked-month notice, error label,
// buttons and tabs; the text-key sidebar is added to the right last.
void TframeErfassungsmaske::aufbauen()
{
    auto* haupt = new QHBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    auto* links = new QVBoxLayout;
    // Stretch 1 gives the left column all spare width; the sidebar keeps its minimum width.
    haupt->addLayout(links, 1);

    links->addWidget(saldenAnlegen());
    BuchungsZeile = new TBuchungsZeile(this);
    links->addWidget(BuchungsZeile);
    laMonatGesperrt = new QLabel(this);
    laMonatGesperrt->setStyleSheet(QStringLiteral("color: #800000; font-weight: bold; padding: 6px;"));
    laMonatGesperrt->hide();
    links->addWidget(laMonatGesperrt);
    // The frame filters events of every cell, so eventFilter sees keys and focus changes before
    // the QLineEdit does.
    for (int i = 0; i < Spalte::Anzahl; ++i)
        BuchungsZeile->zelle(i)->installEventFilter(this);
    // Typing in the text-key cell moves the tree's selection to the first key that starts with the
    // typed text.
    connect(BuchungsZeile->zelle(Spalte::TS), &QLineEdit::textEdited, this, &TframeErfassungsmaske::textschluesselListeFolgen);
    // A new amount first recomputes the discount amount from the rate and only then the payable
    // amount, which reads the discount field.
    connect(BuchungsZeile->zelle(Spalte::Betrag), &QLineEdit::textEdited, this, [this] {
        skontoBetragNeu();
        zahlbetragNeu();
    });
    BuchungFehlerLabel = new QLabel(this);
    BuchungFehlerLabel->setObjectName(QStringLiteral("BuchungFehlerLabel"));
    BuchungFehlerLabel->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    links->addWidget(BuchungFehlerLabel);
    links->addWidget(knoepfeAnlegen());

    // The info tab comes first; BuchungsmaskeLeeren makes it current again whenever it sets the
    // focus.
    Reiter = new QTabWidget(this);
    tsInfo = new QWidget(Reiter);
    auto* li = new QVBoxLayout(tsInfo);
    laKontoInfo = new QLabel(tsInfo);
    laKontoInfo->setWordWrap(true);
    li->addWidget(laKontoInfo);
    li->addStretch();
    Reiter->addTab(tsInfo, QStringLiteral("Info"));
    tsZVDaten = zvReiterAnlegen();
    Reiter->addTab(tsZVDaten, QStringLiteral("ZV-Daten"));
    tsAufteilung = aufteilungsReiterAnlegen();
    Reiter->addTab(tsAufteilung, QStringLiteral("Aufteilung"));
    tsWiederholungen = wiederholungsReiterAnlegen();
    Reiter->addTab(tsWiederholungen, QStringLiteral("Wiederholungen"));
    // Stretch 1 lets the tabs take the height left over by the row, labels and buttons.
    links->addWidget(Reiter, 1);

    haupt->addWidget(seitenleisteAnlegen());
}

QWidget* TframeErfassungsmaske::saldenAnlegen()
{
    auto* w = new QWidget(this);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    pnSalden = new QWidget(w);
    auto* s = new QHBoxLayout(pnSalden);
    s->setContentsMargins(0, 0, 0, 0);
    // Three title/value pairs, matching the three titles and values saldenZeigen writes.
    for (int i = 0; i < 3; ++i) {
        laSaldoTitel[i] = new QLabel(pnSalden);
        laSaldoWert[i] = new QLabel(pnSalden);
        laSaldoWert[i]->setObjectName(QStringLiteral("laSaldoWert%1").arg(i));
        laSaldoWert[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        laSaldoWert[i]->setMinimumWidth(90);
        s->addWidget(laSaldoTitel[i]);
        s->addWidget(laSaldoWert[i]);
    }
    l->addWidget(pnSalden);
    l->addStretch();
    btnJahr = new QToolButton(w);
    // InstantPopup opens the menu on a plain click; the button has no action of its own.
    btnJahr->setPopupMode(QToolButton::InstantPopup);
    btnJahr->setMenu(new QMenu(btnJahr));
    btnMonat = new QToolButton(w);
    btnMonat->setPopupMode(QToolButton::InstantPopup);
    btnMonat->setMenu(new QMenu(btnMonat));
    // Both menus are rebuilt by the same slot just before either opens, so checks, enabled states
    // and lock icons always reflect the current working month and year.
    connect(btnJahr->menu(), &QMenu::aboutToShow, this, &TframeErfassungsmaske::monatsMenuesFuellen);
    connect(btnMonat->menu(), &QMenu::aboutToShow, this, &TframeErfassungsmaske::monatsMenuesFuellen);
    l->addWidget(btnJahr);
    l->addWidget(btnMonat);
    return w;
}

QWidget* TframeErfassungsmaske::knoepfeAnlegen()
{
    pnKnoepfe = new QWidget(this);
    auto* l = new QHBoxLayout(pnKnoepfe);
    l->setContentsMargins(0, 0, 0, 0);
    // Buttons take no focus, so a click leaves the cursor in the booking cell and m_spalte stays
    // in step with the focus.
    auto knopf = [&](const QString& text) {
        auto* k = new QPushButton(text, pnKnoepfe);
        k->setFocusPolicy(Qt::NoFocus);
        l->addWidget(k);
        return k;
    };
    btnVerwerfen = knopf(QStringLiteral("verwerfen"));
    btnSpeichern = knopf(QStringLiteral("speichern"));
    btnBemerkungen = knopf(QStringLiteral("Bemerkungen"));
    btnAufteilen = knopf(QStringLiteral("aufteilen und zurück"));
    btnKlaeren = knopf(QStringLiteral("klären"));
    // The button's checked state mirrors m_klaeren; a click copies it in, while F3 goes through
    // klaerenUmschalten and sets the button from the flag.
    btnKlaeren->setCheckable(true);
    btnKlaeren->setToolTip(QStringLiteral("Schaltet die Erfassung auf unklar/geklärt"));
    btnTSAnlegen = knopf(QStringLiteral("Textschlüssel anlegen"));
    // The sidebar starts visible, so the first label offers to hide it;
    // textschluesselListeUmschalten swaps the text each time.
    btnTSListe = knopf(QStringLiteral("Textschlüsselliste ausblenden"));
    l->addStretch();
    connect(btnVerwerfen, &QPushButton::clicked, this, &TframeErfassungsmaske::verwerfen);
    connect(btnSpeichern, &QPushButton::clicked, this, &TframeErfassungsmaske::speichern);
    connect(btnBemerkungen, &QPushButton::clicked, this, &TframeErfassungsmaske::bemerkungen);
    connect(btnAufteilen, &QPushButton::clicked, this, &TframeErfassungsmaske::aufteilen);
    connect(btnKlaeren, &QPushButton::clicked, this, [this](bool an) { m_klaeren = an; });
    connect(btnTSListe, &QPushButton::clicked, this, &TframeErfassungsmaske::textschluesselListeUmschalten);
    connect(btnTSAnlegen, &QPushButton::clicked, this, &TframeErfassungsmaske::textschluesselAnlegen);
    return pnKnoepfe;
}

QWidget* TframeErfassungsmaske::zvReiterAnlegen()
{
    auto* w = new QWidget(this);
    auto* g = new QGridLayout(w);
    // Fields of the payment tab get this frame as event filter, so Enter moves from field to field
    // there.
    auto feld = [&](const QString& name) {
        auto* e = new QLineEdit(w);
        e->setObjectName(name);
        e->setMaximumWidth(100);
        e->installEventFilter(this);
        return e;
    };
    chkBankeinzug = new QCheckBox(QStringLiteral("Bankeinzug"), w);
    chkBankeinzug->installEventFilter(this);
    // The invoice number is wider than the other fields and limited to 30 characters.
    edRechnungsnummer = feld(QStringLiteral("edRechnungsnummer"));
    edRechnungsnummer->setMaximumWidth(200);
    edRechnungsnummer->setMaxLength(30);
    g->addWidget(new QLabel(QStringLiteral("Rechnungsnummer:"), w), 0, 0);
    g->addWidget(edRechnungsnummer, 0, 1, 1, 2);
    g->addWidget(chkBankeinzug, 0, 3);

    // The discount, value-date and net fields sit in one block so zvSichtbarkeit can hide them
    // together with the direct-debit box.
    pnZVBlock = new QWidget(w);
    auto* b = new QGridLayout(pnZVBlock);
    b->setContentsMargins(0, 0, 0, 0);
    auto blockFeld = [&](const QString& name) {
        auto* e = new QLineEdit(pnZVBlock);
        e->setObjectName(name);
        e->setMaximumWidth(100);
        e->installEventFilter(this);
        return e;
    };
    edSkontoSatz = blockFeld(QStringLiteral("edSkontoSatz"));
    edSkontoBetrag = blockFeld(QStringLiteral("edSkontoBetrag"));
    edSkontoTage = blockFeld(QStringLiteral("edSkontoTage"));
    edSkontoDatum = blockFeld(QStringLiteral("edSkontoDatum"));
    edValutaTage = blockFeld(QStringLiteral("edValutaTage"));
    edValutaDatum = blockFeld(QStringLiteral("edValutaDatum"));
    edNettoTage = blockFeld(QStringLiteral("edNettoTage"));
    edNettoDatum = blockFeld(QStringLiteral("edNettoDatum"));
    b->addWidget(new QLabel(QStringLiteral("Skonto %:"), pnZVBlock), 0, 0);
    b->addWidget(edSkontoSatz, 0, 1);
    b->addWidget(new QLabel(QStringLiteral("Skontobetrag:"), pnZVBlock), 0, 2);
    b->addWidget(edSkontoBetrag, 0, 3);
    b->addWidget(new QLabel(QStringLiteral("Skonto:"), pnZVBlock), 1, 0);
    b->addWidget(edSkontoTage, 1, 1);
    b->addWidget(edSkontoDatum, 1, 2);
    b->addWidget(new QLabel(QStringLiteral("Valuta:"), pnZVBlock), 2, 0);
    b->addWidget(edValutaTage, 2, 1);
    b->addWidget(edValutaDatum, 2, 2);
    b->addWidget(new QLabel(QStringLiteral("Nettofälligkeit:"), pnZVBlock), 3, 0);
    b->addWidget(edNettoTage, 3, 1);
    b->addWidget(edNettoDatum, 3, 2);
    // Starts from two zero amounts; zahlbetragNeu rewrites the label whenever amount or discount
    // changes.
    laZahlbetrag = new QLabel(ZahlbetragText(Betrag(), Betrag()), pnZVBlock);
    laZahlbetrag->setObjectName(QStringLiteral("laZahlbetrag"));
    b->addWidget(laZahlbetrag, 4, 0, 1, 3);
    g->addWidget(pnZVBlock, 1, 0, 1, 4);

    auto* konto = new QFormLayout;
    laKundennummer = new QLabel(QStringLiteral("-"), w);
    laIBAN = new QLabel(QStringLiteral("-"), w);
    laMandatsreferenz = new QLabel(QStringLiteral("-"), w);
    laMandatsunterschrift = new QLabel(QStringLiteral("-"), w);
    konto->addRow(QStringLiteral("Kundennummer:"), laKundennummer);
    konto->addRow(QStringLiteral("IBAN:"), laIBAN);
    konto->addRow(QStringLiteral("Mandatsreferenz:"), laMandatsreferenz);
    konto->addRow(QStringLiteral("Mandatsunterschrift am:"), laMandatsunterschrift);
    // The account's master data sits in column 4, spanning rows 0 to 2, beside the editable
    // fields.
    g->addLayout(konto, 0, 4, 3, 1);
    btnFaelligkeitAufteilen = new QPushButton(QStringLiteral("Fälligkeit aufteilen"), w);
    btnFaelligkeitAufteilen->setFocusPolicy(Qt::NoFocus);
    connect(btnFaelligkeitAufteilen, &QPushButton::clicked, this, &TframeErfassungsmaske::faelligkeitAufteilen);
    btnKontoBearbeiten = new QPushButton(QStringLiteral("Konto bearbeiten (F10)"), w);
    btnKontoBearbeiten->setFocusPolicy(Qt::NoFocus);
    connect(btnKontoBearbeiten, &QPushButton::clicked, this, &TframeErfassungsmaske::kontoBearbeiten);
    g->addWidget(btnFaelligkeitAufteilen, 3, 4);
    g->addWidget(btnKontoBearbeiten, 4, 4);
    g->setColumnStretch(5, 1);
    g->setRowStretch(5, 1);

    // Rate and discount amount are computed from each other: editing one rewrites the other, then
    // the payable amount follows.
    connect(edSkontoSatz, &QLineEdit::textEdited, this, [this] {
        skontoBetragNeu();
        zahlbetragNeu();
    });
    connect(edSkontoBetrag, &QLineEdit::textEdited, this, [this] {
        skontoSatzNeu();
        zahlbetragNeu();
    });
    // Any edit of valuta, discount or net days recomputes all three dates from the receipt date.
    for (QLineEdit* t : {edValutaTage, edSkontoTage, edNettoTage})
        connect(t, &QLineEdit::textEdited, this, &TframeErfassungsmaske::zvTermineNeu);
    // Leaving one of these fields raises the net days to at least the discount days.
    for (QLineEdit* t : {edValutaTage, edSkontoTage, edSkontoDatum})
        connect(t, &QLineEdit::editingFinished, this, &TframeErfassungsmaske::nettotageAnheben);
    for (QLineEdit* d : {edValutaDatum, edSkontoDatum, edNettoDatum}) {
        // The validator lets only digits, dots and commas in; zvDatumGetippt parses and rewrites
        // the text when editing ends.
        d->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), d));
        // Captures the field so one slot can tell which of the three dates was typed.
        connect(d, &QLineEdit::editingFinished, this, [this, d] { zvDatumGetippt(d); });
    }
    // A failed save may point at the invoice number; any change to it clears the old error text.
    connect(edRechnungsnummer, &QLineEdit::textChanged, this, [this] { BuchungFehlerLabel->clear(); });
    return w;
}

QWidget* TframeErfassungsmaske::aufteilungsReiterAnlegen()
{
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    // Columns are account, amount, tax and text; row 0 is the computed remainder, row 1 the first
    // one the user fills.
    AufteilungsListe = new QTableWidget(2, 4, w);
    AufteilungsListe->setObjectName(QStringLiteral("AufteilungsListe"));
    AufteilungsListe->horizontalHeader()->hide();
    AufteilungsListe->verticalHeader()->hide();
    AufteilungsListe->horizontalHeader()->setStretchLastSection(true);
    // Stays disabled until aufteilungAnzeigen shows a started or loaded split.
    AufteilungsListe->setEnabled(false);
    AufteilungsListe->installEventFilter(this);
    // itemChanged also fires on programmatic writes, so every code path that writes cells blocks
    // the table's signals first.
    connect(AufteilungsListe, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { aufteilungZelleGeaendert(item->row(), item->column()); });
    l->addWidget(AufteilungsListe);
    return w;
}

QWidget* TframeErfassungsmaske::wiederholungsReiterAnlegen()
{
    auto* w = new QWidget(this);
    auto* l = new QHBoxLayout(w);
    rbTaeglich = new QRadioButton(QStringLiteral("täglich"), w);
    rbWoechentlich = new QRadioButton(QStringLiteral("wöchentlich"), w);
    rbMonatlich = new QRadioButton(QStringLiteral("monatlich"), w);
    // Monthly with interval 0 is the default that BuchungsmaskeLeeren and wiederholungUmschalten
    // restore.
    rbMonatlich->setChecked(true);
    spIntervall = new QSpinBox(w);
    // The interval may be 0 to 999; the save check decides whether 0 is accepted.
    spIntervall->setRange(0, 999);
    l->addWidget(rbTaeglich);
    l->addWidget(rbWoechentlich);
    l->addWidget(rbMonatlich);
    l->addWidget(new QLabel(QStringLiteral("Jede(n)/Alle"), w));
    l->addWidget(spIntervall);
    laIntervallEinheit = new QLabel(QStringLiteral("Monate"), w);
    l->addWidget(laIntervallEinheit);
    l->addStretch();
    // The unit follows the chosen button.
    const QList<std::pair<QRadioButton*, QString>> einheiten = {
        {rbTaeglich, QStringLiteral("Tage")}, {rbWoechentlich, QStringLiteral("Wochen")}, {rbMonatlich, QStringLiteral("Monate")}};
    // Each of the three buttons rewrites the unit label only when it becomes checked, so the label
    // always names the checked button's unit.
    for (const auto& [knopf, einheit] : einheiten)
        connect(knopf, &QRadioButton::toggled, laIntervallEinheit, [this, einheit = einheit](bool an) {
            if (an)
                laIntervallEinheit->setText(einheit);
        });
    return w;
}

QWidget* TframeErfassungsmaske::seitenleisteAnlegen()
{
    pnSeite = new QWidget(this);
    // Minimum width keeps the three columns of the key tree readable.
    pnSeite->setMinimumWidth(260);
    auto* l = new QVBoxLayout(pnSeite);
    l->setContentsMargins(0, 0, 0, 0);
    TextschluesselListe = new QTreeWidget(pnSeite);
    TextschluesselListe->setObjectName(QStringLiteral("TextschluesselListe"));
    TextschluesselListe->setHeaderLabels({QStringLiteral("TS"), QStringLiteral("Bezeichnung"), QStringLiteral("Konto")});
    TextschluesselListe->setFocusPolicy(Qt::NoFocus);
    TextschluesselListe->setRootIsDecorated(true);
    // Only leaf items are keys; letter groups, the pool of due recurring bookings, an open split
    // and a locked text-key cell all ignore the double click.
    connect(TextschluesselListe, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (!item->parent() || m_ansicht == Ansicht::DauerPool || m_aufteilungsSeite != 0 || !BuchungsZeile->spalteAktiv(Spalte::TS))
            return;
        BuchungsZeile->setText(Spalte::TS, item->text(0));
        // The text-key cell is made current first, so the change that follows runs its leave
        // checks and applies the key as if typed.
        m_spalte = Spalte::TS;
        spalteWechseln(Spalte::TS, Spalte::Betrag);
    });
    // Hidden until shown; steuerlisteNeu fills it with the tax keys allowed for the current
    // accounts.
    SteuerListe = new QListWidget(pnSeite);
    SteuerListe->setObjectName(QStringLiteral("SteuerListe"));
    SteuerListe->setFocusPolicy(Qt::NoFocus);
    SteuerListe->hide();
    // Read-only; zusatztextZeigen shows it at most once per booking, and BuchungsmaskeLeeren hides
    // it again.
    memZusatztext = new QPlainTextEdit(pnSeite);
    memZusatztext->setReadOnly(true);
    memZusatztext->setMaximumHeight(90);
    memZusatztext->hide();
    l->addWidget(TextschluesselListe, 1);
    l->addWidget(SteuerListe, 1);
    l->addWidget(memZusatztext);
    return pnSeite;
}

// ---------------------------------------------------------------- area and month

void TframeErfassungsmaske::bereichSetzen(const tBuchungsbereich* bereich, Ansicht ansicht)
{
    // A null area leaves balances hidden, the split unavailable and the area kind at -1 everywhere
    // it is read.
    m_hatBereich = bereich != nullptr;
    m_bereich = bereich ? *bereich : tBuchungsbereich();
    m_ansicht = ansicht;
    BuchungsZeile->setKopf(Spalte::Datum, ansicht == Ansicht::DauerVorlagen ? QStringLiteral("Startdatum") : QStringLiteral("Bel.Datum"));
    // -1 matches none of the kinds tested below, giving the plain text-key label.
    const int art = m_hatBereich ? m_bereich.Bereichsart : -1;
    // Area kinds 3, 4 and 5 make the button create partner accounts; textschluesselAnlegen tests
    // the same three values and opens the account form instead.
    btnTSAnlegen->setText(art == 3 ? QStringLiteral("Lieferanten anlegen")
                          : art == 4 ? QStringLiteral("Kunden anlegen")
                          : art == 5 ? QStringLiteral("Lieferanten (Kosten) anlegen")
                                     : QStringLiteral("Textschlüssel anlegen"));
    // A new area starts from a fully reset mask with reloaded keys, focus on the first field and a
    // fresh date.
    BuchungsmaskeLeeren(true, true, true);
    SaldenAnzeige();
    monatssperreAnwenden();
}

void TframeErfassungsmaske::monatsMenuesFuellen()
{
    const QDate heute = QDate::currentDate();
    // beginn is the earliest month that may be chosen; only its year is used here, as the lower
    // end of the year menu.
    const QDate beginn = ErsterWaehlbarerMonat(m_status.Firma.ErfassungsBeginn, heute);
    QMenu* monate = btnMonat->menu();
    monate->clear();
    for (int m = 1; m <= 12; ++m) {
        // Each month is checkable and shows the working month checked; months MonatWaehlbar
        // refuses are disabled.
        QAction* a = monate->addAction(QString::fromUtf16(kMonate[m - 1]));
        a->setCheckable(true);
        a->setChecked(m == m_status.ArbeitsMonat);
        a->setEnabled(MonatWaehlbar(m_status.Firma.ErfassungsBeginn, m, m_status.ArbeitsJahr, heute));
        // The lock icon only marks a closed month; it can still be chosen, and
        // monatssperreAnwenden then hides the row.
        if (MonatAbgeschlossen(m_dm, m, m_status.ArbeitsJahr))
            a->setIcon(QIcon(QStringLiteral(":/icons/gesperrt.svg")));
        // The year is read when the entry is clicked, so the current working year is used even if
        // it changed in between.
        connect(a, &QAction::triggered, this, [this, m] { monatWaehlen(m, m_status.ArbeitsJahr); });
    }
    QMenu* jahre = btnJahr->menu();
    jahre->clear();
    // The years run from the later of the first usable year and twenty years back up to the
    // current year, so at most 21 entries.
    for (int j = qMax(beginn.year(), heute.year() - 20); j <= heute.year(); ++j) {
        QAction* a = jahre->addAction(QString::number(j));
        a->setCheckable(true);
        a->setChecked(j == m_status.ArbeitsJahr);
        connect(a, &QAction::triggered, this, [this, j] {
            // A later year starts in January, an earlier one in December.
            if (j != m_status.ArbeitsJahr)
                monatWaehlen(j > m_status.ArbeitsJahr ? 1 : 12, j);
        });
    }
}

void TframeErfassungsmaske::monatWaehlen(int monat, int jahr)
{
    // The old date is read against the old working month and year, before they change, so its day
    // can be carried over.
    const QDate alt = DatumAusText(BuchungsZeile->text(Spalte::Datum), m_status.ArbeitsMonat, m_status.ArbeitsJahr);
    m_status.ArbeitsMonat = monat;
    m_status.ArbeitsJahr = jahr;
    btnJahr->setText(QStringLiteral("Jahr: %1").arg(jahr));
    btnMonat->setText(QStringLiteral("Monat: %1").arg(monat, 2, 10, QLatin1Char('0')));
    // Listeners see the new month and year already set in the status, before the mask is cleared.
    emit monatGewechselt();
    // A new month starts a new booking: receipt prefix and number proposal
    // are the new month's; only the day of the month is carried over.
    BuchungsmaskeLeeren(true, true, true);
    // Clearing wrote a proposed date; this replaces it with the old day placed in the new month by
    // TagImMonat.
    BuchungsZeile->setText(Spalte::Datum, datumText(TagImMonat(alt, monat, jahr)));
    // Value, discount and net dates follow the new receipt date.
    zvTermineNeu();
    SaldenAnzeige();
    monatssperreAnwenden();
}

void TframeErfassungsmaske::monatssperreAnwenden()
{
    btnJahr->setText(QStringLiteral("Jahr: %1").arg(m_status.ArbeitsJahr));
    btnMonat->setText(QStringLiteral("Monat: %1").arg(m_status.ArbeitsMonat, 2, 10, QLatin1Char('0')));
    // Read from storage on every call; a closed month hides row, error label and buttons but
    // leaves tabs and sidebar visible.
    const bool gesperrt = MonatAbgeschlossen(m_dm, m_status.ArbeitsMonat, m_status.ArbeitsJahr);
    BuchungsZeile->setVisible(!gesperrt);
    BuchungFehlerLabel->setVisible(!gesperrt);
    pnKnoepfe->setVisible(!gesperrt);
    // In the line's place: why nothing can be typed.
    laMonatGesperrt->setText(QStringLiteral("Der Monat %1/%2 ist abgeschlossen. Erfassungen dieses Monats können nicht mehr angelegt oder geändert werden.")
                                 .arg(m_status.ArbeitsMonat, 2, 10, QLatin1Char('0'))
                                 .arg(m_status.ArbeitsJahr));
    // Shown only in place of the hidden row, so exactly one of the two is visible.
    laMonatGesperrt->setVisible(gesperrt);
}

void TframeErfassungsmaske::SaldenAnzeige()
{
    // Without an area the stored values are reset too, so SaldenNachtragen finds them not visible
    // and calls this method again.
    if (!m_hatBereich) {
        pnSalden->hide();
        m_salden = SaldenWerte();
        return;
    }
    // Whether the user may see money-account balances is decided here and passed to the
    // calculation.
    const bool recht = HatRecht(m_dm.Bereich(), m_status.MNr, m_status.BenutzerID, m_status.UserStatus, Recht::GeldkontensaldenAnzeigen,
                                Recht::Anzeige);
    saldenZeigen(SaldenAnzeigeBerechnen(m_status, m_dm, m_bereich, recht));
}

void TframeErfassungsmaske::SaldenNachtragen(const SaldenWerte& vorher, int buchungsID)
{
    // Invoice areas: the month's sums less the booking's old share plus its
    // new one; money areas read their balance afresh (it costs days, not rows).
    const SaldenWerte neu = m_ansicht == Ansicht::Erfassungen ? SaldenBeitrag(m_status, m_dm, m_bereich, buchungsID) : SaldenWerte();
    // Whenever the shown or the new values are not visible, the panel is recalculated in full
    // instead of shifted.
    if (!m_hatBereich || !m_salden.sichtbar || !neu.sichtbar) {
        SaldenAnzeige();
        return;
    }
    // Shifts the shown sums by the booking's change: a shown 1000,00 with an old share of 100,00
    // and a new one of 150,00 becomes 1050,00.
    saldenZeigen(SaldenVerschoben(m_salden, vorher, neu));
}

void TframeErfassungsmaske::saldenZeigen(const SaldenWerte& w)
{
    // Kept as the base for the next incremental update in SaldenNachtragen.
    m_salden = w;
    pnSalden->setVisible(w.sichtbar);
    const QString titel[3] = {w.titel1, w.titel2, w.titel3};
    const Betrag wert[3] = {w.wert1, w.wert2, w.wert3};
    for (int i = 0; i < 3; ++i) {
        laSaldoTitel[i]->setText(titel[i]);
        laSaldoWert[i]->setText(wert[i].text());
    }
}

// ---------------------------------------------------------------- clearing and loading

const tBuchungsbereich* TframeErfassungsmaske::arbeitsbereich() const
{
    // The area a loaded booking belongs to is used only while its ID matches m_ersatzBereichID;
    // BuchungsmaskeLeeren sets that to -1, so after clearing the frame's own area applies again.
    if (m_ersatzBereichID >= 0 && m_ersatzBereich.BereichID == m_ersatzBereichID)
        return &m_ersatzBereich;
    return bereich();
}

void TframeErfassungsmaske::BuchungsmaskeLeeren(bool TSLaden, bool TSFocus, bool DatumSetzen)
{
    // The start values come from BuchungsmaskeLeerenWerte, for the frame's own area and view;
    // TSLaden reloads the key tree, TSFocus places the cursor, DatumSetzen takes the proposed
    // date.
    const MaskenStart s = BuchungsmaskeLeerenWerte(m_status, m_dm, bereich(), m_ansicht, DatumSetzen, QDate::currentDate());
    // Read before the cells are overwritten, so it can be put back when DatumSetzen is false.
    const QString altesDatum = BuchungsZeile->text(Spalte::Datum);
    for (int i = 0; i < Spalte::Anzahl; ++i) {
        BuchungsZeile->setText(i, s.zellen[i]);
        BuchungsZeile->setSpalteAktiv(i, s.editierbar[i]);
    }
    // speichern compares the number cell with this to tell a proposed number from a typed one.
    m_nrVorschlag = s.zellen[Spalte::Nr];
    if (!DatumSetzen)
        BuchungsZeile->setText(Spalte::Datum, altesDatum);
    // The account columns are shown or hidden only by the user option.
    BuchungsZeile->setSpalteSichtbar(Spalte::Konto, m_status.Optionen.KontoAnzeige);
    BuchungsZeile->setSpalteSichtbar(Spalte::GKonto, m_status.Optionen.KontoAnzeige);
    // Pool lines are worked on one by one: the line waits for an opened one.
    BuchungsZeile->setEnabled(s.zeileAktiv && m_ansicht != Ansicht::ImportPool && m_ansicht != Ansicht::DauerPool);
    // -1 marks a new booking; textschluesselVerlassen and speichern both read it.
    m_buchungsID = -1;
    // Drops a loaded booking's own area, so arbeitsbereich falls back to the frame's area.
    m_ersatzBereichID = -1;
    m_zvAusdruckID = -1;
    m_tsZuletzt.clear();
    m_bemerkung.clear();
    m_klaeren = false;
    btnKlaeren->setChecked(false);
    m_faelligkeiten.clear();
    // With the list empty this re-enables the discount and net fields and resets the button label.
    faelligkeitenAnwenden();
    m_zusatztextGezeigt = false;
    memZusatztext->hide();
    laKontoInfo->clear();
    BuchungFehlerLabel->clear();
    // Ends an open split; if one was open, the key tree is reloaded with the ordinary keys.
    aufteilungLeeren();
    // Payment fields are reset before zvSichtbarkeit, which reads the counter-account cell already
    // set from the start values.
    zvLeeren();
    edRechnungsnummer->setReadOnly(!s.rechnungsnummerEditierbar);
    Reiter->setTabVisible(Reiter->indexOf(tsZVDaten), s.zvReiter);
    Reiter->setTabVisible(Reiter->indexOf(tsWiederholungen), s.wiederholungsReiter);
    rbMonatlich->setChecked(true);
    spIntervall->setValue(0);
    zvSichtbarkeit();
    if (TSFocus) {
        // The first field comes from the options; when it is locked the next open cell takes the
        // cursor.
        int spalte = ErstesEingabefeldSpalte(m_status.Optionen.ErstesEingabeFeld);
        if (!BuchungsZeile->spalteAktiv(spalte))
            spalte = BuchungsZeile->naechsteSpalte(spalte);
        Reiter->setCurrentWidget(tsInfo);
        m_spalte = spalte;
        BuchungsZeile->spalteFokussieren(spalte);
    }
    // Loaded last, after the split was ended, so the tree lists the keys for an unsplit booking.
    if (TSLaden)
        textschluesselListeLaden();
}

bool TframeErfassungsmaske::BuchungLaden(Ansicht ansicht, int buchungsID)
{
    const int art = m_hatBereich ? m_bereich.Bereichsart : -1;
    GeladeneBuchung g;
    try {
        // The loader gets a callback that opens an input window preset with the given text and
        // returns what the user enters.
        g = BuchungLadenDaten(m_status, m_dm, ansicht, art, buchungsID, [this](const QString& bisher) {
            TformEingabefensterForm form(this);
            return form.eingabe(bisher);
        });
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
        return false;
    }
    // Any status other than Ok is reported and leaves the mask untouched.
    if (g.status != GeladeneBuchung::Ok) {
        m_dialoge.fehler(g.meldung);
        return false;
    }
    // The view is set before clearing, so the start values and tab visibility are those of the new
    // view.
    m_ansicht = ansicht;
    // Cleared without reloading keys, moving focus or setting a date, since the stored cells are
    // written next.
    BuchungsmaskeLeeren(false, false, false);
    m_ersatzBereichID = g.bereichID;
    // The last matching area wins; with no match arbeitsbereich finds a different ID and falls
    // back to the frame's area.
    for (const auto& b : m_status.Buchungsbereiche)
        if (b.BereichID == g.bereichID)
            m_ersatzBereich = b;
    const tBuchungsbereich* arbeit = arbeitsbereich();
    // This overrides the disabled row of the pool views: a loaded booking can be edited whenever
    // its area is known.
    BuchungsZeile->setEnabled(arbeit && arbeit->Bereichsart >= 0);
    m_buchungsID = g.BuchungsID;
    for (int i = 0; i < Spalte::Anzahl; ++i)
        BuchungsZeile->setText(i, g.zellen[i]);
    // Cleared so a stored number is never treated as a proposal when saving.
    m_nrVorschlag.clear();   // a stored number is the booking's own
    // Remembering the loaded key makes textschluesselVerlassen return early for it, so leaving the
    // cell does not overwrite the stored accounts and amount.
    m_tsZuletzt = g.zellen[Spalte::TS];
    TSAuswaehlen(m_tsZuletzt);
    // The account cells stay locked when the loader forbids editing, even with the columns shown.
    BuchungsZeile->setSpalteAktiv(Spalte::Konto, m_status.Optionen.KontoAnzeige && g.kontoEditierbar);
    BuchungsZeile->setSpalteAktiv(Spalte::GKonto, m_status.Optionen.KontoAnzeige && g.gkontoEditierbar);
    m_bemerkung = g.Bemerkung;
    edRechnungsnummer->setText(g.Rechnungsnummer);
    m_klaeren = g.klaeren;
    btnKlaeren->setChecked(g.klaeren);
    m_zvAusdruckID = g.zvAusdruckID;
    if (ansicht == Ansicht::DauerVorlagen) {
        // Option 1 is daily, 2 weekly, any other value monthly; speichern writes 1, 2 or 3 in the
        // same way.
        rbTaeglich->setChecked(g.intervallOption == 1);
        rbWoechentlich->setChecked(g.intervallOption == 2);
        rbMonatlich->setChecked(g.intervallOption != 1 && g.intervallOption != 2);
        spIntervall->setValue(g.intervallWert);
    }
    const int gkonto = g.zellen[Spalte::GKonto].toInt();
    // The counter account's payment master data fills the tab first; stored payment data then
    // overrides it, and a personal account with none stored gets default tZVDaten values.
    ZVDatenEintragen(gkonto);
    if (g.zvGeladen)
        zvAnzeigen(g.zv);
    else if (IstPersonenkonto(gkonto))
        zvAnzeigen(tZVDaten());
    zvSichtbarkeit();
    if (!g.aufteilung.isEmpty()) {
        QList<AufteilungsZeile> zeilen = g.aufteilung;
        tTextschluessel ts;
        // The text key is passed only when it can be read; otherwise the rows are completed
        // without one.
        const bool mitTS = !m_tsZuletzt.isEmpty() && TextschluesselLesen(m_dm, m_tsZuletzt, ts);
        if (m_hatBereich)
            AufteilungskontenErgaenzen(m_dm, m_bereich, gkonto, mitTS ? &ts : nullptr, zeilen);
        // Page 1 marks the split as open, which changes the keys the tree offers and enables the
        // split checks.
        m_aufteilungsSeite = 1;
        m_nichtAufteilungskonto = g.nichtAufteilungskonto;
        aufteilungAnzeigen(zeilen);
        aufteilungNeuRechnen();
        Reiter->setCurrentWidget(tsAufteilung);
    }
    // A due occurrence becomes a booking of the working month with its own receipt number.
    if (ansicht == Ansicht::DauerPool || ansicht == Ansicht::ImportPool) {
        if (const tBuchungsbereich* b = arbeitsbereich()) {
            // A pool entry gets the receipt prefix of the working month and year; a number is
            // drawn from the area's counter except when BelegNrVergabe is 0 or 3.
            BuchungsZeile->setText(Spalte::Bel, BelegMaskeAufloesen(m_status.ArbeitsJahr, m_status.ArbeitsMonat, 0, b->BelegMaske, 0,
                                                                    m_status.Firma.Wirtschaftsbeginn));
            if (b->BelegNrVergabe != 0 && b->BelegNrVergabe != 3)
                BuchungsZeile->setText(Spalte::Nr, m_nrVorschlag = NaechsteBelegnummerBereich(m_status, m_dm, *b));
        }
    }
    m_faelligkeiten = g.faelligkeiten;
    faelligkeitenAnwenden();
    // More than one due part opens the payment tab so the split due date is seen.
    if (m_faelligkeiten.size() > 1)
        Reiter->setCurrentWidget(tsZVDaten);
    // With a stored key the cursor goes to the key cell, otherwise to the amount.
    const int ziel = m_tsZuletzt.isEmpty() ? Spalte::Betrag : Spalte::TS;
    m_spalte = ziel;
    BuchungsZeile->spalteFokussieren(ziel);
    return true;
}

// ---------------------------------------------------------------- keyboard

bool TframeErfassungsmaske::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // Cells are handled first; returning false lets the QLineEdit process the event as usual.
    for (int i = 0; i < Spalte::Anzahl; ++i) {
        if (objekt != BuchungsZeile->zelle(i))
            continue;
        if (ereignis->type() == QEvent::KeyPress)
            return zelleTaste(i, static_cast<QKeyEvent*>(ereignis));
        // m_wechselLaeuft is set while spalteWechseln moves the focus itself, so the FocusIn it
        // causes is not checked a second time.
        if (ereignis->type() == QEvent::FocusIn && !m_wechselLaeuft && m_spalte != i) {
            // A click or Tab into another cell runs the leave checks of the old one.
            const int von = m_spalte;
            // When the old cell's checks fail, spalteWechseln has already put the cursor back, and
            // m_spalte keeps the old cell.
            if (von >= 0 && !spalteWechseln(von, i))
                return false;
            m_spalte = i;
        }
        return false;
    }
    // Keys in the split table are handled by aufteilungTaste.
    if (objekt == AufteilungsListe && ereignis->type() == QEvent::KeyPress)
        return aufteilungTaste(static_cast<QKeyEvent*>(ereignis));
    if (ereignis->type() == QEvent::KeyPress) {
        auto* taste = static_cast<QKeyEvent*>(ereignis);
        // The direct-debit box is a field of the tab too: Enter moves on from it.
        auto* feld = objekt == chkBankeinzug ? static_cast<QWidget*>(chkBankeinzug) : qobject_cast<QLineEdit*>(objekt);
        if (feld && (taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter)) {
            // Enter walks through the payment tab and returns to "Nr.".
            const bool letztes = feld == edNettoDatum || (feld == edRechnungsnummer && !pnZVBlock->isVisible());
            if (letztes) {
                m_spalte = Spalte::Nr;
                BuchungsZeile->spalteFokussieren(Spalte::Nr);
            } else {
                // The next field Tab would reach; labels between fields take no focus.
                QWidget* naechstes = feld->nextInFocusChain();
                // Walks the focus chain to the next visible, enabled widget that takes Tab focus;
                // the loop stops at the field itself if there is none.
                while (naechstes != feld && !((naechstes->focusPolicy() & Qt::TabFocus) && naechstes->isVisible() && naechstes->isEnabled()))
                    naechstes = naechstes->nextInFocusChain();
                naechstes->setFocus(Qt::TabFocusReason);
            }
            return true;
        }
    }
    // All other events get the base class handling.
    return QWidget::eventFilter(objekt, ereignis);
}

bool TframeErfassungsmaske::zelleTaste(int spalte, QKeyEvent* taste)
{
    const int k = taste->key();
    // Keeps m_spalte on the cell that got the key, even when its focus arrived without a checked
    // FocusIn.
    m_spalte = spalte;
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter in the text cell runs its leave checks with no target cell and saves if they pass.
        if (spalte == Spalte::Text) {
            if (zelleVerlassen(spalte, -1))
                speichern();
            return true;
        }
        // Elsewhere Enter moves to the next open cell; from the last one it checks and saves.
        if (const int nach = BuchungsZeile->naechsteSpalte(spalte); nach >= 0)
            spalteWechseln(spalte, nach);
        else if (zelleVerlassen(spalte, -1))
            speichern();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        // Tab moves forward, Backtab back; at either end nothing moves, but the key is still
        // consumed.
        const int nach = BuchungsZeile->naechsteSpalte(spalte, k == Qt::Key_Tab ? 1 : -1);
        if (nach >= 0)
            spalteWechseln(spalte, nach);
        return true;
    }
    // The function keys run the frame's commands and are always consumed: F2 discard, F3 clarify,
    // F4 remarks, F5 split, F6 new key or partner, F8 recurrence tab, F9 save, F10 account, F11
    // edit key.
    case Qt::Key_F2: verwerfen(); return true;
    case Qt::Key_F3: klaerenUmschalten(); return true;
    case Qt::Key_F4: bemerkungen(); return true;
    case Qt::Key_F5: aufteilen(); return true;
    case Qt::Key_F6: textschluesselAnlegen(); return true;
    case Qt::Key_F8: wiederholungUmschalten(); return true;
    case Qt::Key_F9: speichern(); return true;
    case Qt::Key_F10: kontoBearbeiten(); return true;
    case Qt::Key_F11: textschluesselBearbeiten(); return true;
    default: break;
    }
    // Plus and minus step the receipt date with DatumSchritt, which also gets the working month
    // and year; an invalid or unchanged result leaves the cell, and the key is never typed.
    if ((k == Qt::Key_Plus || k == Qt::Key_Minus) && spalte != Spalte::Nr && spalte != Spalte::Text) {
        const QDate d = DatumAusText(BuchungsZeile->text(Spalte::Datum), m_status.ArbeitsMonat, m_status.ArbeitsJahr);
        const QDate neu = DatumSchritt(d, k == Qt::Key_Plus ? 1 : -1, m_status.ArbeitsMonat, m_status.ArbeitsJahr);
        if (neu.isValid() && neu != d) {
            BuchungsZeile->setText(Spalte::Datum, datumText(neu));
            zvTermineNeu();
        }
        return true;
    }
    // Plus in the number cell draws the area's next number, which becomes the proposal, then moves
    // on to the text; without an area only the move happens.
    if (k == Qt::Key_Plus && spalte == Spalte::Nr) {
        if (m_hatBereich)
            BuchungsZeile->setText(Spalte::Nr, m_nrVorschlag = NaechsteBelegnummerBereich(m_status, m_dm, m_bereich));
        spalteWechseln(Spalte::Nr, Spalte::Text);
        return true;
    }
    // Insert in an account cell opens the account chooser with the tabs that fit the area kind;
    // when no tabs fit, nothing opens, and the key is consumed either way.
    if (k == Qt::Key_Insert && (spalte == Spalte::Konto || spalte == Spalte::GKonto)) {
        TformKontoauswahl::Reiter reiter;
        const int art = m_hatBereich ? m_bereich.Bereichsart : -1;
        const bool ok = spalte == Spalte::Konto ? TformKontoauswahl::ReiterFuerKonto(art, reiter)
                                                : TformKontoauswahl::ReiterFuerGegenkonto(art, reiter);
        if (ok) {
            TformKontoauswahl auswahl(m_status, m_dm, m_dialoge, this);
            int konto = 0;
            if (auswahl.KontoAuswahl(konto, reiter))
                BuchungsZeile->setText(spalte, QString::number(konto));
        }
        return true;
    }
    // Up and Down step through the key tree while the cursor stays in the cell.
    if (spalte == Spalte::TS && (k == Qt::Key_Up || k == Qt::Key_Down)) {
        textschluesselListeSchritt(k == Qt::Key_Down ? 1 : -1);
        return true;
    }
    // In the amount cell printable characters other than digits and comma are dropped, so typing
    // "12a,50" leaves "12,50"; Ctrl combinations pass for copy and paste.
    if (spalte == Spalte::Betrag && !taste->text().isEmpty() && !(taste->modifiers() & Qt::ControlModifier)) {
        const QChar c = taste->text().at(0);
        if (c.isPrint() && !c.isDigit() && c != QLatin1Char(','))
            return true;
    }
    auto* zelle = BuchungsZeile->zelle(spalte);
    // Right at the end of the text jumps to the next cell, except in the receipt-prefix and text
    // cells, where the cursor stays.
    if (k == Qt::Key_Right && spalte != Spalte::Bel && spalte != Spalte::Text && zelle->cursorPosition() == zelle->text().size()) {
        if (const int nach = BuchungsZeile->naechsteSpalte(spalte); nach >= 0)
            spalteWechseln(spalte, nach);
        return true;
    }
    // Left at the start of any cell jumps to the previous open cell.
    if (k == Qt::Key_Left && zelle->cursorPosition() == 0) {
        if (const int nach = BuchungsZeile->naechsteSpalte(spalte, -1); nach >= 0)
            spalteWechseln(spalte, nach);
        return true;
    }
    // All other keys are typed into the cell as usual.
    return false;
}

bool TframeErfassungsmaske::spalteWechseln(int von, int nach)
{
    // Set for the whole change so eventFilter ignores the focus events caused here.
    m_wechselLaeuft = true;
    const bool ok = zelleVerlassen(von, nach);
    // Leaving a cell may lock the one the cursor was bound for (a text key
    // fills the counter account): go on to the next open cell.
    if (ok && nach >= 0 && !BuchungsZeile->spalteAktiv(nach)) {
        // The skip goes in the direction of the move: backward when the target lies before the
        // cell left.
        const int weiter = BuchungsZeile->naechsteSpalte(nach, nach < von ? -1 : 1);
        if (weiter >= 0)
            nach = weiter;
    }
    // A check may have cleared the mask and placed the cursor itself.
    if (ok) {
        // The target becomes current only after the checks pass.
        m_spalte = nach;
        BuchungsZeile->spalteFokussieren(nach);
    } else if (m_spalte == von) {
        BuchungsZeile->spalteFokussieren(von);
    }
    m_wechselLaeuft = false;
    return ok;
}

void TframeErfassungsmaske::fehlerZeigen(const QString& text)
{
    // The one place errors are shown; zelleVerlassen clears the label at the start of every leave.
    BuchungFehlerLabel->setText(text);
}

bool TframeErfassungsmaske::zelleVerlassen(int spalte, int nach)
{
    // nach is -1 when the cell is left for saving rather than for another cell; some steps only
    // run when moving on.
    const int art = m_hatBereich ? m_bereich.Bereichsart : -1;
    // Every leave starts afresh; a failing check writes its text again.
    BuchungFehlerLabel->clear();
    ZellenPruefung p;
    switch (spalte) {
    case Spalte::Betrag:
        // The checked amount is written back in its normalized form.
        p = BetragZellePruefen(BuchungsZeile->text(spalte));
        if (p.ok && p.text != BuchungsZeile->text(spalte))
            BuchungsZeile->setText(spalte, p.text);
        // Only when moving on: a zero bank booking against the clearing account may be filled from
        // a payment run.
        if (p.ok && nach >= 0)
            sammlerVerbuchen();
        if (p.ok) {
            skontoBetragNeu();
            zahlbetragNeu();
            // An open split's remainder follows the new amount.
            if (m_aufteilungsSeite != 0)
                aufteilungNeuRechnen();
        }
        break;
    case Spalte::Datum:
        // The date is checked against the working month and year and rewritten normalized; the due
        // dates follow it.
        p = DatumZellePruefen(BuchungsZeile->text(spalte), m_status.ArbeitsMonat, m_status.ArbeitsJahr);
        if (p.ok) {
            BuchungsZeile->setText(spalte, p.text);
            zvTermineNeu();
        }
        break;
    case Spalte::Seite:
        p = SeiteZellePruefen(BuchungsZeile->text(spalte));
        if (p.ok)
            BuchungsZeile->setText(spalte, p.text);
        break;
    case Spalte::Steuer: {
        const QString steuer = BuchungsZeile->text(spalte).trimmed();
        // An empty tax or "0" is accepted unchecked; any other key must fit the current account
        // and counter account.
        if (!steuer.isEmpty() && steuer != QStringLiteral("0")) {
            const SteuerKontext sk{m_dm.Archiv(), m_dm.Stamm(), m_status.Kontenplan, m_status.ArbeitsMonat, m_status.ArbeitsJahr};
            if (!SteuerschluesselPruefen(sk, BuchungsZeile->text(Spalte::Konto), BuchungsZeile->text(Spalte::GKonto), steuer))
                p = {false, steuer, QStringLiteral("Ungültige Steuer!")};
        }
        break;
    }
    case Spalte::Konto:
    case Spalte::GKonto: {
        // The counter account gets an extra check before the general account check, which both
        // account cells share.
        if (spalte == Spalte::GKonto)
            p = GegenkontoGeldkontoPruefen(m_status, BuchungsZeile->text(spalte));
        if (p.ok)
            p = KontoZellePruefen(m_status, m_dm, art, spalte, BuchungsZeile->text(spalte));
        if (!p.ok)
            break;
        const int konto = BuchungsZeile->text(spalte).toInt();
        // Payment data and extra text are loaded only when a personal account was typed anew, so
        // passing through the cell does not overwrite edited payment fields.
        if (konto != 0 && IstPersonenkonto(konto) && BuchungsZeile->zelle(spalte)->isModified()) {
            ZVDatenEintragen(konto);
            zusatztextZeigen(konto);
        }
        // Reset so the next leave without editing skips the reload.
        BuchungsZeile->zelle(spalte)->setModified(false);
        if (spalte == Spalte::GKonto)
            zvSichtbarkeit();   // the counter account decides whether its items are kept
        // Only when moving on: recompute the tax list and offer the account's name as text; an
        // invalid account pair clears the mask.
        if (spalte == Spalte::GKonto && nach >= 0 && !gegenkontoVerlassen())
            return false;
        break;
    }
    case Spalte::TS:
        // An empty key cell passes; a filled one is checked and applied only when moving on.
        if (nach >= 0 && !BuchungsZeile->text(spalte).trimmed().isEmpty() && !textschluesselVerlassen())
            return false;
        break;
    default: break;
    }
    if (!p.ok) {
        fehlerZeigen(p.fehler);
        return false;
    }
    return true;
}

void TframeErfassungsmaske::sammlerVerbuchen()
{
    // A bank booking of 0,00 against the clearing account books a payment run's total.
    const tBuchungsbereich* b = arbeitsbereich();
    // The first number of the clearing-account range, or 0 when none is set up.
    const int verrechnung = KontenbereichGrenzen(m_status, Bereich::Verrechnungskonto).first;
    // All conditions must hold: area kind 2, a clearing account set up, amount zero and the
    // counter account equal to it.
    if (!b || b->Bereichsart != 2 || verrechnung == 0 || !maskenBetrag().istNull()
        || BuchungsZeile->text(Spalte::GKonto).trimmed().toInt() != verrechnung)
        return;
    TformZVVerbuchung form(m_status, m_dm, m_dialoge, this);
    Betrag summe;
    int id = -1;
    if (!form.Execute(false, summe, id))
        return;
    // The sum's sign chooses the side: -250,00 gives amount 250,00 with side E, a non-negative sum
    // side A; " #id" is appended to the text.
    BuchungsZeile->setText(Spalte::Betrag, summe.abs().text());
    BuchungsZeile->setText(Spalte::Seite, !summe.istNegativ() ? QStringLiteral("A") : QStringLiteral("E"));
    BuchungsZeile->setText(Spalte::Text, BuchungsZeile->text(Spalte::Text) + QStringLiteral(" #") + QString::number(id));
    // Kept for saving through the save order.
    m_zvAusdruckID = id;
}

bool TframeErfassungsmaske::steuerlisteNeu(bool maskeLeerenBeiFehler)
{
    const int art = m_hatBereich ? m_bereich.Bereichsart : -1;
    const SteuerKontext sk{m_dm.Archiv(), m_dm.Stamm(), m_status.Kontenplan, m_status.ArbeitsMonat, m_status.ArbeitsJahr};
    const SteuerErgebnis e = SteuerschluesselErmitteln(sk, art, BuchungsZeile->text(Spalte::Konto), BuchungsZeile->text(Spalte::GKonto),
                                                       BuchungsZeile->text(Spalte::Steuer), true);
    // An invalid account pair returns false; only when asked is the whole mask cleared and the
    // error shown.
    if (!e.KontierungGueltig) {
        if (maskeLeerenBeiFehler) {
            BuchungsmaskeLeeren(false, true, true);
            fehlerZeigen(QStringLiteral("Ungültige Kontierung!"));
        }
        return false;
    }
    SteuerListe->clear();
    // Each allowed key is listed as code, space and label.
    for (const auto& s : e.liste)
        SteuerListe->addItem(s.code + QLatin1Char(' ') + s.bezeichnung);
    // The tax cell gets the key SteuerschluesselErmitteln settled on.
    BuchungsZeile->setText(Spalte::Steuer, e.Steuer);
    return true;
}

void TframeErfassungsmaske::textAnbieten(const QString& neuerText)
{
    // An empty offer never changes the text.
    if (neuerText.isEmpty())
        return;
    const QString alt = BuchungsZeile->text(Spalte::Text);
    // Nothing to ask when the text would stay as it is.
    if (alt.trimmed() == neuerText.trimmed())
        return;
    // An empty cell takes the new text without asking; a filled one is replaced only after a yes.
    if (!alt.isEmpty()) {
        const QString frage = QStringLiteral("Möchten Sie den vorhanden Erfassungstext\n\n\"%1\"\n\ndurch dem neuen Text\n\n\"%2\"\n\nersetzen?")
                                  .arg(alt, neuerText);
        if (m_dialoge.frageJaNein(frage) != Antwort::Ja)
            return;
    }
    BuchungsZeile->setText(Spalte::Text, neuerText);
}

bool TframeErfassungsmaske::gegenkontoVerlassen()
{
    // A failed tax check has already cleared the mask, so the leave fails.
    if (!steuerlisteNeu(true))
        return false;
    const int gkonto = BuchungsZeile->text(Spalte::GKonto).toInt();
    // Account 0 has no name to offer.
    if (gkonto != 0)
        textAnbieten(KontoBezeichnungLesen(m_dm.Archiv(), m_status.MNr, gkonto));
    return true;
}

bool TframeErfassungsmaske::textschluesselVerlassen()
{
    const QTreeWidgetItem* gewaehlt = TextschluesselListe->currentItem();
    const QString eingabe = BuchungsZeile->text(Spalte::TS).trimmed();
    // Only a leaf can supply a name; a letter group or no selection leaves it empty.
    QString name = gewaehlt && gewaehlt->parent() ? gewaehlt->text(0) : QString();
    // The typed text must be a case-insensitive prefix of the key the tree follows, so "ab" is
    // accepted and expanded to the full name of the first key starting with it.
    if (name.isEmpty() || !name.startsWith(eingabe, Qt::CaseInsensitive)) {
        fehlerZeigen(QStringLiteral("Ungültiger Textschlüssel!"));
        return false;
    }
    // The same key as before is not applied again, so values already in the mask stay.
    if (name == m_tsZuletzt)
        return true;
    tTextschluessel ts;
    if (!TextschluesselLesen(m_dm, name, ts)) {
        fehlerZeigen(QStringLiteral("Ungültiger Textschlüssel!"));
        return false;
    }
    const int art = m_hatBereich ? m_bereich.Bereichsart : -1;
    // The cell contents go to TextschluesselAnwenden, which may rewrite them from the key.
    MaskenInhalt m;
    m.Konto = BuchungsZeile->text(Spalte::Konto);
    m.GKonto = BuchungsZeile->text(Spalte::GKonto);
    m.Betrag = BuchungsZeile->text(Spalte::Betrag);
    m.Seite = BuchungsZeile->text(Spalte::Seite);
    m.Steuer = BuchungsZeile->text(Spalte::Steuer);
    const QString alterText = BuchungsZeile->text(Spalte::Text);
    m.Buchungstext = alterText;
    // Tells the applier whether the booking is new.
    const bool neu = m_buchungsID == -1;
    TextschluesselAnwenden(ts, art, neu, belegdatum(), m, [this](const QString& bisher) {
        TformEingabefensterForm form(this);
        return form.eingabe(bisher);
    });
    BuchungsZeile->setText(Spalte::TS, ts.TSName);
    BuchungsZeile->setText(Spalte::Konto, m.Konto);
    BuchungsZeile->setText(Spalte::GKonto, m.GKonto);
    BuchungsZeile->setText(Spalte::Betrag, m.Betrag);
    BuchungsZeile->setText(Spalte::Seite, m.Seite);
    BuchungsZeile->setText(Spalte::Steuer, m.Steuer);
    // The tax list is recomputed for the new accounts; an invalid pair clears the mask and fails
    // the leave.
    if (!steuerlisteNeu(true))
        return false;
    // The old text goes back first, so a new text from the key is only offered and the user
    // confirms replacing it.
    BuchungsZeile->setText(Spalte::Text, alterText);
    if (m.Buchungstext != alterText)
        textAnbieten(m.Buchungstext);
    m_tsZuletzt = ts.TSName;
    // Once a key is applied its cell and both account cells are locked; spalteWechseln then skips
    // to the next open cell.
    for (int s : {Spalte::TS, Spalte::Konto, Spalte::GKonto})
        BuchungsZeile->setSpalteAktiv(s, false);
    // Payment defaults of the key's account are loaded only for a new booking; the extra text is
    // shown either way.
    if (neu)
        ZVDatenEintragen(ts.Konto);
    zusatztextZeigen(ts.Konto);
    zvSichtbarkeit();
    return true;
}

// ---------------------------------------------------------------- text-key list

void TframeErfassungsmaske::textschluesselAnlegen()
{
    const int art = m_hatBereich ? m_bereich.Bereichsart : -1;
    // In invoice areas the partner is created instead of a text key.
    const int kontoArt = art == 3 ? KontoArt::Lieferant : art == 4 ? KontoArt::Kunde : art == 5 ? KontoArt::LieferantKosten : KontoArt::Keine;
    if (kontoArt != KontoArt::Keine) {
        TformKonto form(m_status, m_dm, m_dialoge, this);
        // The new account goes into the counter-account cell only if that cell can be edited.
        if (form.NeuesKonto(0, kontoArt, QString()) && BuchungsZeile->spalteAktiv(Spalte::GKonto)) {
            BuchungsZeile->setText(Spalte::GKonto, QString::number(form.gespeichertesKonto()));
            m_spalte = Spalte::GKonto;
            BuchungsZeile->spalteFokussieren(Spalte::GKonto);
        }
        return;
    }
    TformTextschluessel form(m_status, m_dm, m_dialoge, this);
    // The new key is preset with the current text and counter account; a cancelled form changes
    // nothing.
    if (!form.NeuerTexschluessel(QString(), BuchungsZeile->text(Spalte::Text), BuchungsZeile->text(Spalte::GKonto).toInt()))
        return;
    textschluesselListeLaden();
    // The new key's name goes into the cell only if it is open and empty, so a typed key is never
    // overwritten; it is applied when the cell is left.
    if (BuchungsZeile->spalteAktiv(Spalte::TS) && BuchungsZeile->text(Spalte::TS).isEmpty()) {
        BuchungsZeile->setText(Spalte::TS, form.gespeicherterName());
        TSAuswaehlen(form.gespeicherterName());
        m_spalte = Spalte::TS;
        BuchungsZeile->spalteFokussieren(Spalte::TS);
    }
}

void TframeErfassungsmaske::textschluesselBearbeiten()
{
    QString name = BuchungsZeile->text(Spalte::TS).trimmed();
    // Without a typed key the selected leaf is used; with neither nothing opens.
    if (name.isEmpty() && TextschluesselListe->currentItem() && TextschluesselListe->currentItem()->parent())
        name = TextschluesselListe->currentItem()->text(0);
    if (name.isEmpty())
        return;
    TformTextschluessel form(m_status, m_dm, m_dialoge, this);
    // The tree is reloaded only when the edit was saved.
    if (form.TexschluesselBearbeiten(name, false))
        textschluesselListeLaden();
}

void TframeErfassungsmaske::textschluesselListeLaden()
{
    TextschluesselListe->clear();
    const int art = m_hatBereich ? m_bereich.Bereichsart : -1;
    const ListenSicht sicht = ListenSichtErmitteln(m_status, m_dm);
    // One top-level node per uppercase first letter, created when the first key with that letter
    // appears.
    QHash<QChar, QTreeWidgetItem*> gruppen;
    try {
        // The keys as the maintenance list reads them (visibility, restricted ranges, display text).
        for (const auto& ts : TextschluesselPflegeliste(m_dm, m_status.MNr, TSFilter::Alle, false, QString(), sicht.verborgeneBereiche)) {
            const int k = ts.Konto;
            // Nameless keys are skipped, and so are keys TextschluesselInMaske rejects for the
            // area kind, the split state and the key's account.
            if (ts.TSName.isEmpty() || !TextschluesselInMaske(m_status, art, m_aufteilungsSeite != 0, k))
                continue;
            const QChar buchstabe = ts.TSName.at(0).toUpper();
            QTreeWidgetItem*& gruppe = gruppen[buchstabe];
            if (!gruppe) {
                gruppe = new QTreeWidgetItem(TextschluesselListe, {QString(buchstabe)});
                // Letter nodes are enabled but not selectable, so a click cannot make a group
                // current.
                gruppe->setFlags(Qt::ItemIsEnabled);
                gruppe->setExpanded(true);
            }
            auto* item = new QTreeWidgetItem(gruppe, {ts.TSName, ts.Erfassungstext, QString::number(k)});
            // The account column is colored by account kind: green for customers, red for
            // suppliers, blue for cost suppliers, default otherwise.
            const QColor farbe = IstKundenkonto(k) ? QColor(0, 128, 0)
                                 : IstLieferantenkonto(k) ? QColor(192, 0, 0)
                                 : IstKostenLieferantenkonto(k) ? QColor(0, 0, 192) : QColor();
            if (farbe.isValid())
                item->setForeground(2, farbe);
        }
    } catch (const storage::DbFehler& f) {
        // On a database error the tree keeps the keys added before it.
        m_dialoge.fehler(f.meldung());
    }
    TextschluesselListe->expandAll();
    TextschluesselListe->resizeColumnToContents(0);
}

void TframeErfassungsmaske::textschluesselListeFolgen(const QString& text)
{
    const QString t = text.trimmed();
    // An empty cell clears the selection, which textschluesselVerlassen would reject.
    if (t.isEmpty()) {
        TextschluesselListe->setCurrentItem(nullptr);
        return;
    }
    // Searches in tree order, the order in which the maintenance list delivered the keys; the
    // first prefix match wins.
    for (int g = 0; g < TextschluesselListe->topLevelItemCount(); ++g) {
        QTreeWidgetItem* gruppe = TextschluesselListe->topLevelItem(g);
        for (int i = 0; i < gruppe->childCount(); ++i)
            if (gruppe->child(i)->text(0).startsWith(t, Qt::CaseInsensitive)) {
                TextschluesselListe->setCurrentItem(gruppe->child(i));
                TextschluesselListe->scrollToItem(gruppe->child(i));
                return;
            }
    }
    // No match leaves no selection.
    TextschluesselListe->setCurrentItem(nullptr);
}

void TframeErfassungsmaske::textschluesselListeSchritt(int richtung)
{
    QList<QTreeWidgetItem*> alle;
    for (int g = 0; g < TextschluesselListe->topLevelItemCount(); ++g)
        for (int i = 0; i < TextschluesselListe->topLevelItem(g)->childCount(); ++i)
            alle << TextschluesselListe->topLevelItem(g)->child(i);
    if (alle.isEmpty())
        return;
    const int pos = alle.indexOf(TextschluesselListe->currentItem());
    // With no current key the first is taken; otherwise the step is clamped, so Down on the last
    // of five keys stays at index 4.
    const int neu = pos < 0 ? 0 : qBound(0, pos + richtung, int(alle.size()) - 1);
    TextschluesselListe->setCurrentItem(alle[neu]);
    // Only the name is written; the key is applied when the cell is left.
    BuchungsZeile->setText(Spalte::TS, alle[neu]->text(0));
}

void TframeErfassungsmaske::TSAuswaehlen(const QString& name)
{
    // Cleared first, so a name not found leaves no selection.
    TextschluesselListe->setCurrentItem(nullptr);
    if (name.isEmpty())
        return;
    // Searches all levels for an exact name in column 0 and takes the first hit that is a leaf,
    // never a letter group.
    const auto treffer = TextschluesselListe->findItems(name, Qt::MatchExactly | Qt::MatchRecursive, 0);
    for (auto* item : treffer)
        if (item->parent()) {
            TextschluesselListe->setCurrentItem(item);
            return;
        }
}

void TframeErfassungsmaske::textschluesselListeUmschalten()
{
    // Shows or hides the whole sidebar, key tree, tax list and extra text together.
    pnSeite->setVisible(!pnSeite->isVisible());
    btnTSListe->setText(pnSeite->isVisible() ? QStringLiteral("Textschlüsselliste ausblenden")
                                             : QStringLiteral("Textschlüsselliste einblenden"));
}

void TframeErfassungsmaske::zusatztextZeigen(int konto)
{
    tPersonenkonto p;
    // Only personal accounts that can be read have an extra text; anything else leaves the info
    // label as it is.
    if (!IstPersonenkonto(konto) || !PersonenkontoLesen(m_dm.Archiv(), m_status.MNr, konto, p))
        return;
    laKontoInfo->setText(p.ZusatzText);
    // The popup shows only when the account asks for it, has text and none was shown yet for this
    // booking.
    if (p.ZusatztextPopup && !p.ZusatzText.isEmpty() && !m_zusatztextGezeigt) {
        memZusatztext->setPlainText(p.ZusatzText);
        memZusatztext->show();
        m_zusatztextGezeigt = true;
    }
}

// ---------------------------------------------------------------- payment tab

QDate TframeErfassungsmaske::belegdatum() const
{
    // Any text not in dd.MM.yyyy gives an invalid date, and the date-dependent calculations then
    // do nothing.
    return QDate::fromString(BuchungsZeile->text(Spalte::Datum), QStringLiteral("dd.MM.yyyy"));
}

Betrag TframeErfassungsmaske::maskenBetrag() const
{
    Betrag b;
    // The success flag of BetragAusText is not checked here.
    BetragAusText(BuchungsZeile->text(Spalte::Betrag), b);
    return b;
}

// Non-numeric or empty text reads as 0 days.
int TframeErfassungsmaske::tage(QLineEdit* feld) const { return feld->text().trimmed().toInt(); }

void TframeErfassungsmaske::zvSichtbarkeit()
{
    const int gkonto = BuchungsZeile->text(Spalte::GKonto).toInt();
    // The block needs the open-item option and a counter account that keeps open items; a database
    // error hides it.
    bool block = m_status.Optionen.OPOS;
    if (block) {
        try {
            block = KontoHatOPOS(m_dm, m_status.MNr, gkonto);
        } catch (const storage::DbFehler&) {
            block = false;
        }
    }
    chkBankeinzug->setVisible(block);
    pnZVBlock->setVisible(block);
}

void TframeErfassungsmaske::zvLeeren()
{
    // Set while the defaults are written, so the discount helpers do not recompute from half-reset
    // fields.
    m_zvRechnet = true;
    chkBankeinzug->setChecked(false);
    chkBankeinzug->setEnabled(true);
    edRechnungsnummer->clear();
    for (QLineEdit* e : {edSkontoSatz, edSkontoBetrag})
        e->setText(QStringLiteral("0,00"));
    for (QLineEdit* e : {edSkontoTage, edValutaTage, edNettoTage})
        e->setText(QStringLiteral("0"));
    for (QLineEdit* e : {edSkontoDatum, edValutaDatum, edNettoDatum})
        e->clear();
    laZahlbetrag->setText(ZahlbetragText(Betrag(), Betrag()));
    for (QLabel* l : {laKundennummer, laIBAN, laMandatsreferenz, laMandatsunterschrift})
        l->setText(QStringLiteral("-"));
    m_zvRechnet = false;
    pnZVBlock->setEnabled(true);
    // Dates are recomputed once the day fields hold their zeros.
    zvTermineNeu();
}

void TframeErfassungsmaske::ZVDatenEintragen(int konto)
{
    // Account 0 means none; the fields stay as they are.
    if (konto == 0)
        return;
    tKontoZVDaten zv;
    tBankverbindung bank;
    bool kooperation = false;
    try {
        zv = KontoZVDatenLesen(m_dm.Archiv(), m_status.MNr, konto);
        // The last argument is true for accounts that are not personal accounts.
        KontoBankverbindungLesen(m_dm.Archiv(), m_status.MNr, konto, !IstPersonenkonto(konto), bank);
        kooperation = KontoInKooperation(m_dm.Daten(), konto);
    } catch (const storage::DbFehler& f) {
        // On a database error nothing is filled.
        m_dialoge.fehler(f.meldung());
        return;
    }
    // Blank values show as "-", like the cleared labels.
    auto strich = [](const QString& s) { return s.trimmed().isEmpty() ? QStringLiteral("-") : s; };
    laKundennummer->setText(strich(zv.Kundennummer));
    laIBAN->setText(strich(bank.IBAN));
    laMandatsreferenz->setText(strich(zv.Mandatsreferenz));
    laMandatsunterschrift->setText(MandatsunterschriftText(zv.Mandatsreferenz, zv.MandatsunterschriftDatum));
    m_zvRechnet = true;
    // An account in cooperation forces direct debit on and locks the box; otherwise the box
    // follows the account's setting.
    chkBankeinzug->setChecked(kooperation || zv.Bankeinzug);
    chkBankeinzug->setEnabled(!kooperation);
    edSkontoSatz->setText(DezimalText(zv.SkontoSatz));
    edSkontoTage->setText(QString::number(zv.SkontoTage));
    edValutaTage->setText(QStringLiteral("0"));
    // With net due at month end the days are computed from the receipt date; otherwise the
    // account's net days are used.
    edNettoTage->setText(QString::number(zv.NettoFaelligkeitMonatsende ? NettotageMonatsende(belegdatum()) : zv.NettoTage));
    m_zvRechnet = false;
    // After the fill, discount amount, payable amount, the net-day floor and the dates are
    // recomputed in that order.
    skontoBetragNeu();
    zahlbetragNeu();
    nettotageAnheben();
    zvTermineNeu();
}

void TframeErfassungsmaske::zvAnzeigen(const tZVDaten& zv)
{
    m_zvRechnet = true;
    // A locked box, as set for an account in cooperation, keeps its state over the stored value.
    if (chkBankeinzug->isEnabled())
        chkBankeinzug->setChecked(zv.Bankeinzug);
    edSkontoSatz->setText(DezimalText(zv.SkontoSatz));
    edSkontoTage->setText(QString::number(zv.SkontoTage));
    edNettoTage->setText(QString::number(zv.Nettotage));
    edValutaTage->setText(QString::number(zv.Valutatage));
    m_zvRechnet = false;
    skontoBetragNeu();
    zahlbetragNeu();
    zvTermineNeu();
}

void TframeErfassungsmaske::zvTermineNeu()
{
    const QDate d = belegdatum();
    // Without a valid receipt date the date fields are left unchanged.
    if (!d.isValid())
        return;
    const ZVTermine t = ZVTermineBerechnen(d, tage(edValutaTage), tage(edSkontoTage), tage(edNettoTage));
    edValutaDatum->setText(datumText(t.valuta));
    edSkontoDatum->setText(datumText(t.skonto));
    edNettoDatum->setText(datumText(t.netto));
}

void TframeErfassungsmaske::zvDatumGetippt(QLineEdit* feld)
{
    // The payment-date fields read as the open-item windows do; a valid date is written out in full.
    bool gueltig = false;
    // Parsed as in the open-item windows, with today as reference; a valid date is rewritten in
    // full.
    const QDate datum = ZVDatumAusText(feld->text(), QDate::currentDate(), &gueltig);
    if (gueltig)
        feld->setText(datumText(datum));
    QDate basis = belegdatum();
    // Without a receipt date the first of the working month serves as base.
    if (!basis.isValid())
        basis = QDate(m_status.ArbeitsJahr, m_status.ArbeitsMonat, 1);
    QLineEdit* tageFeld = edValutaTage;
    // Valuta counts from the receipt date; discount and net dates count from the receipt date plus
    // the valuta days.
    if (feld != edValutaDatum) {
        basis = basis.addDays(tage(edValutaTage));
        tageFeld = feld == edSkontoDatum ? edSkontoTage : edNettoTage;
    }
    // If TageAusDatum counts the days between, 10 valuta days and a net date 30 days after the
    // receipt date give 20 net days.
    const int t = TageAusDatum(basis, datum);
    // A negative count sets the days to 0, recomputes the dates and keeps the cursor in the field.
    if (t < 0) {
        // A date before its base is no date the user can mean.
        tageFeld->setText(QStringLiteral("0"));
        zvTermineNeu();
        feld->setFocus(Qt::OtherFocusReason);
        return;
    }
    tageFeld->setText(QString::number(t));
    zvTermineNeu();
}

void TframeErfassungsmaske::nettotageAnheben()
{
    // Net days never stay below discount days: with 14 discount and 10 net days, net becomes 14
    // and the dates are recomputed.
    if (tage(edNettoTage) < tage(edSkontoTage)) {
        edNettoTage->setText(edSkontoTage->text().trimmed());
        zvTermineNeu();
    }
}

void TframeErfassungsmaske::skontoBetragNeu()
{
    // Does nothing while a fill sets m_zvRechnet, so each recompute runs only after the fields are
    // complete.
    if (m_zvRechnet)
        return;
    m_zvRechnet = true;
    // The discount amount is computed from the rate and the mask's amount.
    edSkontoBetrag->setText(SkontoBetragAusSatz(DezimalAusText(edSkontoSatz->text()), maskenBetrag()).text());
    m_zvRechnet = false;
}

void TframeErfassungsmaske::skontoSatzNeu()
{
    if (m_zvRechnet)
        return;
    m_zvRechnet = true;
    // The reverse direction: the rate is computed from the typed discount amount and the mask's
    // amount.
    edSkontoSatz->setText(DezimalText(SkontoSatzAusBetrag(BetragAusEuroText(edSkontoBetrag->text()), maskenBetrag())));
    m_zvRechnet = false;
}

void TframeErfassungsmaske::zahlbetragNeu()
{
    // Uses the amount in the booking row and the discount field as they stand.
    laZahlbetrag->setText(ZahlbetragText(maskenBetrag(), BetragAusEuroText(edSkontoBetrag->text())));
}

void TframeErfassungsmaske::faelligkeitAufteilen()
{
    const Betrag betrag = maskenBetrag();
    // The amount must pass the cell check and be nonzero before it can be split.
    if (!BetragZellePruefen(BuchungsZeile->text(Spalte::Betrag)).ok || betrag.istNull()) {
        m_dialoge.fehler(QStringLiteral("Der Rechnungsbetrag ist ungültig!"));
        return;
    }
    QDate valuta = ZVDatumAusText(edValutaDatum->text(), QDate::currentDate());
    TformFaelligkeitAufteilen form(m_dialoge, this);
    // The form edits the due parts in place; they are then applied to the tab.
    form.FaelligkeitenAufteilen(betrag, valuta, m_faelligkeiten);
    faelligkeitenAnwenden();
}

void TframeErfassungsmaske::faelligkeitenAnwenden()
{
    // Each part's own date is its due date: no discount and no net days beside it.
    const bool aufgeteilt = !m_faelligkeiten.isEmpty();
    // The discount and net fields are locked while parts exist; the valuta fields stay open.
    for (QLineEdit* e : {edSkontoSatz, edSkontoBetrag, edSkontoTage, edSkontoDatum, edNettoTage, edNettoDatum})
        e->setEnabled(!aufgeteilt);
    if (aufgeteilt) {
        // Zeroed under the guard, so the discount helpers do not run between the writes.
        m_zvRechnet = true;
        edSkontoSatz->setText(QStringLiteral("0,00"));
        edSkontoBetrag->setText(QStringLiteral("0,00"));
        edSkontoTage->setText(QStringLiteral("0"));
        edNettoTage->setText(QStringLiteral("0"));
        m_zvRechnet = false;
        zahlbetragNeu();
        zvTermineNeu();
    }
    // The button shows how many parts there are.
    btnFaelligkeitAufteilen->setText(aufgeteilt ? QStringLiteral("Fälligkeit aufteilen (%1)").arg(m_faelligkeiten.size())
                                                : QStringLiteral("Fälligkeit aufteilen"));
}

void TframeErfassungsmaske::kontoBearbeiten()
{
    const int gkonto = BuchungsZeile->text(Spalte::GKonto).toInt();
    // Only a personal counter account can be edited from here.
    if (!IstPersonenkonto(gkonto))
        return;
    TformKonto form(m_status, m_dm, m_dialoge, this);
    if (!form.KontoBearbeiten(PersonenkontoArt(gkonto), gkonto))
        return;
    // While the payment box is shown the user chooses whether to take over the changed data; when
    // it is hidden the data is reloaded without asking.
    if (!chkBankeinzug->isHidden()
        && m_dialoge.frageJaNein(QStringLiteral("Möchten Sie die Änderungen der Zahlungsstammdaten in die aktueller Erfassung übernehmen?"))
               != Antwort::Ja)
        return;
    ZVDatenEintragen(gkonto);
}

// ---------------------------------------------------------------- split

void TframeErfassungsmaske::aufteilungLeeren()
{
    const bool warAufgeteilt = m_aufteilungsSeite != 0;
    m_aufteilungsSeite = 0;
    m_nichtAufteilungskonto = 0;
    // Signals are blocked so clearing runs no cell checks; the table goes back to two empty rows
    // and is disabled.
    AufteilungsListe->blockSignals(true);
    AufteilungsListe->clearContents();
    AufteilungsListe->setRowCount(2);
    AufteilungsListe->blockSignals(false);
    AufteilungsListe->setEnabled(false);
    // The text keys offered during a split are the split's; whichever way it
    // ends (saved, discarded, another booking), the ordinary ones come back.
    if (warAufgeteilt)
        textschluesselListeLaden();
}

void TframeErfassungsmaske::aufteilungAnzeigen(const QList<AufteilungsZeile>& zeilen)
{
    AufteilungsListe->blockSignals(true);
    AufteilungsListe->clearContents();
    // At least two rows, so the remainder row and one editable row always exist.
    AufteilungsListe->setRowCount(qMax(2, int(zeilen.size())));
    for (int r = 0; r < zeilen.size(); ++r) {
        const auto& z = zeilen[r];
        // An account of 0 shows as an empty cell.
        const QStringList werte = {z.Konto ? QString::number(z.Konto) : QString(), z.Betrag, z.Steuer, z.Text};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(werte[c]);
            // UserRole keeps the last accepted text, so aufteilungZelleGeaendert can restore a
            // rejected edit.
            item->setData(Qt::UserRole, werte[c]);
            if (r == 0)
                item->setFlags(Qt::ItemIsEnabled);   // the remainder row is computed
            AufteilungsListe->setItem(r, c, item);
        }
    }
    AufteilungsListe->blockSignals(false);
    AufteilungsListe->setEnabled(true);
}

QList<AufteilungsZeile> TframeErfassungsmaske::aufteilungsZeilen() const
{
    QList<AufteilungsZeile> zeilen;
    for (int r = 0; r < AufteilungsListe->rowCount(); ++r) {
        // Cells without an item read as empty, and an empty account reads as 0.
        auto text = [&](int c) { return AufteilungsListe->item(r, c) ? AufteilungsListe->item(r, c)->text() : QString(); };
        zeilen.append({text(0).toInt(), text(1), text(2), text(3)});
    }
    return zeilen;
}

void TframeErfassungsmaske::aufteilungNeuRechnen()
{
    QList<AufteilungsZeile> zeilen = aufteilungsZeilen();
    if (zeilen.isEmpty())
        return;
    // AufteilungDurchRechnen works from the row's amount; only the remainder amount in row 0 is
    // written back.
    AufteilungDurchRechnen(BuchungsZeile->text(Spalte::Betrag), zeilen);
    // Blocked so writing the remainder runs no cell checks.
    const QSignalBlocker sperre(AufteilungsListe);
    if (auto* item = AufteilungsListe->item(0, 1))
        item->setText(zeilen[0].Betrag);
}

void TframeErfassungsmaske::aufteilungZeileAnfuegen()
{
    // Blocked so the new row's empty items run no checks; the items exist so later edits find
    // them.
    const QSignalBlocker sperre(AufteilungsListe);
    const int r = AufteilungsListe->rowCount();
    AufteilungsListe->insertRow(r);
    for (int c = 0; c < 4; ++c)
        AufteilungsListe->setItem(r, c, new QTableWidgetItem);
}

bool TframeErfassungsmaske::aufteilungTaste(QKeyEvent* taste)
{
    const int r = AufteilungsListe->currentRow();
    const int c = AufteilungsListe->currentColumn();
    switch (taste->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter in the text column goes to the first column of the next row, adding a row at the
        // end.
        if (c == 3) {
            if (r == AufteilungsListe->rowCount() - 1)
                aufteilungZeileAnfuegen();
            AufteilungsListe->setCurrentCell(r + 1, 0);
        } else {
            // Elsewhere Enter moves one column right, and never stays in row 0: from row 0, column
            // 1 it lands on row 1, column 2.
            AufteilungsListe->setCurrentCell(qMax(r, 1), c + 1);
        }
        return true;
    case Qt::Key_Down:
        // Down on the last row adds one; on other rows the table moves as usual.
        if (r == AufteilungsListe->rowCount() - 1) {
            aufteilungZeileAnfuegen();
            AufteilungsListe->setCurrentCell(r + 1, c);
            return true;
        }
        return false;
    case Qt::Key_Insert:
        // Insert opens the chooser with ledger and cost accounts, only in the account column of
        // editable rows; the key is consumed anyway.
        if (c == 0 && r > 0) {
            TformKontoauswahl::Reiter reiter;
            reiter.sachkonten = true;
            reiter.kostenkonten = true;
            TformKontoauswahl auswahl(m_status, m_dm, m_dialoge, this);
            int konto = 0;
            if (auswahl.KontoAuswahl(konto, reiter) && AufteilungsListe->item(r, 0))
                AufteilungsListe->item(r, 0)->setText(QString::number(konto));
        }
        return true;
    // F5 switches focus back to the booking row, as the split button does.
    case Qt::Key_F5:
        aufteilen();
        return true;
    default: return false;
    }
}

void TframeErfassungsmaske::aufteilungZelleGeaendert(int zeile, int spalte)
{
    // Row 0 is computed, and nothing is checked while no split is open.
    if (zeile <= 0 || m_aufteilungsSeite == 0)
        return;
    auto zelle = [&](int c) -> QTableWidgetItem* {
        if (!AufteilungsListe->item(zeile, c))
            AufteilungsListe->setItem(zeile, c, new QTableWidgetItem);
        return AufteilungsListe->item(zeile, c);
    };
    // Blocked so writes to other cells of the row do not re-enter this method.
    const QSignalBlocker sperre(AufteilungsListe);
    QTableWidgetItem* item = zelle(spalte);
    // The last accepted text, written to UserRole when a change passes.
    const QString vorher = item->data(Qt::UserRole).toString();
    auto ablehnen = [&](const QString& fehler) {
        fehlerZeigen(fehler);
        item->setText(vorher);
    };
    BuchungFehlerLabel->clear();
    const int art = arbeitsbereich() ? arbeitsbereich()->Bereichsart : -1;
    if (spalte == 0) {
        const QString text = item->text().trimmed();
        if (!text.isEmpty()) {
            bool zahl = false;
            const int konto = text.toInt(&zahl);
            // Money accounts cannot take part in a split row.
            if (zahl && IstGeldkonto(m_status, konto))
                return ablehnen(QStringLiteral("Ungültiges Konto!"));
            tSachkonto sach;
            // A readable ledger account fills the text with its label and the tax only if empty,
            // using "0" when the account has none.
            if (zahl && SachkontoLesen(m_dm.Archiv(), text, sach)) {
                zelle(3)->setText(sach.Bezeichnung);
                if (zelle(2)->text().isEmpty())
                    zelle(2)->setText(sach.Steuer.isEmpty() ? QStringLiteral("0") : sach.Steuer);
            } else {
                // Otherwise the text key the list follows is applied to the row.
                textschluesselListeFolgen(text);
                const QTreeWidgetItem* gewaehlt = TextschluesselListe->currentItem();
                tTextschluessel ts;
                if (!gewaehlt || !gewaehlt->parent() || !TextschluesselLesen(m_dm, gewaehlt->text(0), ts))
                    return ablehnen(QStringLiteral("Ungültiger Textschlüssel!"));
                item->setText(QString::number(ts.Konto));
                zelle(1)->setText(ts.Betrag.text());
                zelle(2)->setText(ts.Steuer);
                zelle(3)->setText(BuchungstextMitPlatzhaltern(ts.Buchungstext, belegdatum(), QDateTime::currentDateTime(),
                                                             [this](const QString& bisher) {
                                                                 TformEingabefensterForm form(this);
                                                                 return form.eingabe(bisher);
                                                             }));
            }
        }
    } else if (spalte == 1) {
        QString text = item->text().trimmed();
        // "100B" takes 100 as net and writes the gross amount for the row's tax key, using the
        // receipt date and the reduced-rate period from the options.
        if (text.endsWith(QLatin1Char('B'), Qt::CaseInsensitive)) {
            // "B" turns the net amount typed into the gross amount of the row's key.
            text.chop(1);
            Betrag netto, brutto;
            if (BetragAusText(text, netto)
                && BruttoAusNetto(netto, zelle(2)->text().trimmed(), belegdatum(), m_status.Optionen.SteuerErmaessigungVon,
                                  m_status.Optionen.SteuerErmaessigungBis, brutto))
                item->setText(brutto.text());
            else
                return ablehnen(QStringLiteral("Ungültiger Betrag!"));
        }
    } else if (spalte == 2) {
        const QString steuer = item->text().trimmed();
        const QString konto = zelle(0)->text().trimmed();
        if (!konto.isEmpty() && !steuer.isEmpty() && steuer != QStringLiteral("0")) {
            const SteuerKontext sk{m_dm.Archiv(), m_dm.Stamm(), m_status.Kontenplan, m_status.ArbeitsMonat, m_status.ArbeitsJahr};
            // The split line books the clearing account against the row's account (mirrored in invoice areas).
            const QString verrechnung = IstRechnungsbereich(art) ? BuchungsZeile->text(Spalte::GKonto) : BuchungsZeile->text(Spalte::Konto);
            const bool ok = IstRechnungsbereich(art) ? SteuerschluesselPruefen(sk, konto, verrechnung, steuer)
                                                     : SteuerschluesselPruefen(sk, verrechnung, konto, steuer);
            if (!ok)
                return ablehnen(QStringLiteral("Ungültige Steuer!"));
        }
    }
    // All four columns are recorded as accepted, then the remainder is recomputed.
    for (int c = 0; c < 4; ++c)
        zelle(c)->setData(Qt::UserRole, zelle(c)->text());
    aufteilungNeuRechnen();
}

void TframeErfassungsmaske::aufteilen()
{
    // Without an area there is nothing to split.
    if (!m_hatBereich)
        return;
    if (m_aufteilungsSeite != 0) {
        // Back and forth between the booking line and the split list.
        if (AufteilungsListe->hasFocus()) {
            m_spalte = Spalte::Nr;
            BuchungsZeile->spalteFokussieren(Spalte::Nr);
        } else {
            Reiter->setCurrentWidget(tsAufteilung);
            AufteilungsListe->setFocus();
            AufteilungsListe->setCurrentCell(1, 1);
        }
        return;
    }
    const int gkonto = BuchungsZeile->text(Spalte::GKonto).toInt();
    // In money areas a customer or supplier counter account is never split.
    if (IstGeldbereich(m_bereich.Bereichsart) && (IstKundenkonto(gkonto) || IstLieferantenkonto(gkonto)))
        return;
    tTextschluessel ts;
    const bool mitTS = !m_tsZuletzt.isEmpty() && TextschluesselLesen(m_dm, m_tsZuletzt, ts);
    AufteilungsStart st;
    try {
        st = AufteilungskontenLaden(m_dm, m_status, m_bereich, BuchungsZeile->text(Spalte::Konto).toInt(), gkonto,
                                    BuchungsZeile->text(Spalte::Betrag), BuchungsZeile->text(Spalte::Steuer), mitTS ? &ts : nullptr);
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
        return;
    }
    // When the split does not start, the cursor returns to the amount.
    if (!st.gestartet) {
        m_spalte = Spalte::Betrag;
        BuchungsZeile->spalteFokussieren(Spalte::Betrag);
        return;
    }
    m_aufteilungsSeite = 1;
    m_nichtAufteilungskonto = st.nichtAufteilungskonto;
    // The clearing account replaces the booking account or the counter account, as the loader
    // decided, and the row's tax becomes 0.
    BuchungsZeile->setText(st.kontoErsetzt ? Spalte::Konto : Spalte::GKonto, QString::number(st.verrechnungskonto));
    BuchungsZeile->setText(Spalte::Steuer, QStringLiteral("0"));
    aufteilungAnzeigen(st.zeilen);
    // False here: an invalid pair must not clear the mask with the split just opened.
    steuerlisteNeu(false);
    // Reloaded because an open split changes which keys fit the mask.
    textschluesselListeLaden();
    Reiter->setCurrentWidget(tsAufteilung);
    AufteilungsListe->setFocus();
    AufteilungsListe->setCurrentCell(1, 1);
}

// ---------------------------------------------------------------- commands

void TframeErfassungsmaske::wiederholungUmschalten()
{
    // Only ordinary entries with recurring entries enabled can turn recurrence on or off.
    if (m_ansicht != Ansicht::Erfassungen || !m_status.Optionen.WiederkErfassungenAktiv)
        return;
    const int index = Reiter->indexOf(tsWiederholungen);
    // The tab's visibility is the recurrence switch; speichern reads it.
    const bool an = !Reiter->isTabVisible(index);
    Reiter->setTabVisible(index, an);
    // Turning it on resets to monthly with interval 0.
    if (an) {
        rbMonatlich->setChecked(true);
        spIntervall->setValue(0);
        Reiter->setCurrentWidget(tsWiederholungen);
    }
}

void TframeErfassungsmaske::ansichtSetzen(Ansicht ansicht)
{
    m_ansicht = ansicht;
    // A new view resets the whole mask, like a new area.
    BuchungsZeile->setKopf(Spalte::Datum, ansicht == Ansicht::DauerVorlagen ? QStringLiteral("Startdatum") : QStringLiteral("Bel.Datum"));
    BuchungsmaskeLeeren(true, true, true);
}

void TframeErfassungsmaske::klaerenUmschalten()
{
    m_klaeren = !m_klaeren;
    btnKlaeren->setChecked(m_klaeren);
}

void TframeErfassungsmaske::bemerkungen()
{
    TformBemerkung form(this);
    // The form edits a copy; only a confirmed edit replaces the stored remark.
    QString text = m_bemerkung;
    if (form.BemerkungBearbeiten(text))
        m_bemerkung = text;
}

bool TframeErfassungsmaske::speichern()
{
    const tBuchungsbereich* bereich = arbeitsbereich();
    // Without a working area, or with a negative area kind, nothing is saved.
    if (!bereich || bereich->Bereichsart < 0)
        return false;
    MaskenInhalt m;
    m.bereich = bereich;
    m.Datum = BuchungsZeile->text(Spalte::Datum);
    m.TSName = BuchungsZeile->text(Spalte::TS);
    m.Konto = BuchungsZeile->text(Spalte::Konto);
    m.GKonto = BuchungsZeile->text(Spalte::GKonto);
    m.Betrag = BuchungsZeile->text(Spalte::Betrag);
    m.Seite = BuchungsZeile->text(Spalte::Seite);
    m.Steuer = BuchungsZeile->text(Spalte::Steuer);
    m.Bel = BuchungsZeile->text(Spalte::Bel);
    m.Nr = BuchungsZeile->text(Spalte::Nr);
    // True only for a nonempty number left exactly as proposed.
    m.NrVorgeschlagen = !m.Nr.trimmed().isEmpty() && m.Nr == m_nrVorschlag;
    m.Buchungstext = BuchungsZeile->text(Spalte::Text);
    m.Rechnungsnummer = edRechnungsnummer->text();
    m.Bemerkung = m_bemerkung;
    // Payment fields are sent only while the tab and block are shown; otherwise they stay at their
    // defaults.
    if (Reiter->isTabVisible(Reiter->indexOf(tsZVDaten)) && !pnZVBlock->isHidden()) {
        m.Bankeinzug = chkBankeinzug->isChecked();
        m.Valutatage = edValutaTage->text();
        m.SkontoTage = edSkontoTage->text();
        m.Nettotage = edNettoTage->text();
        m.SkontoSatz = edSkontoSatz->text();
        m.SkontoBetrag = edSkontoBetrag->text();
    }
    m.aufteilungAktiv = m_aufteilungsSeite != 0;
    // Split rows are sent as texts, with account 0 as empty text.
    if (m.aufteilungAktiv)
        for (const auto& z : aufteilungsZeilen())
            m.aufteilung.append({z.Konto ? QString::number(z.Konto) : QString(), z.Steuer, z.Betrag, z.Text});
    m.wiederholung = Reiter->isTabVisible(Reiter->indexOf(tsWiederholungen));
    m.intervallWert = spIntervall->value();
    for (const auto& f : m_faelligkeiten)
        m.faelligkeiten.append(f.betrag);

    const PruefKontext k{m_status, m_dm, m_dialoge, m_ansicht, bereich->Bereichsart};
    tBuchung b;
    SaldenWerte vorher;
    try {
        // The check fills the booking and, on failure, says where the cursor belongs.
        const MaskenErgebnis e = BuchungPruefenMaske(k, m, m_buchungsID, b);
        if (!e.speichern) {
            fehlerZeigen(e.fehlerLabel);
            switch (e.fokus) {
            case MaskenFokus::Zelle:
                // An editable error column gets the cursor; a number beyond the cells points to
                // the payment tab's invoice number.
                if (BuchungsZeile->spalteAktiv(b.FehlerSpalte)) {
                    m_spalte = b.FehlerSpalte;
                    BuchungsZeile->spalteFokussieren(b.FehlerSpalte);
                } else if (b.FehlerSpalte >= Spalte::Anzahl) {
                    Reiter->setCurrentWidget(tsZVDaten);
                    edRechnungsnummer->setFocus();
                }
                break;
            case MaskenFokus::Nr:
                m_spalte = Spalte::Nr;
                BuchungsZeile->spalteFokussieren(Spalte::Nr);
                break;
            case MaskenFokus::Skontosatz:
                Reiter->setCurrentWidget(tsZVDaten);
                edSkontoSatz->setFocus();
                break;
            case MaskenFokus::Skontotage:
                Reiter->setCurrentWidget(tsZVDaten);
                edSkontoTage->setFocus();
                break;
            case MaskenFokus::Zahlungsreiter:
                Reiter->setCurrentWidget(tsZVDaten);
                edRechnungsnummer->setFocus();
                break;
            case MaskenFokus::Intervall:
                Reiter->setCurrentWidget(tsWiederholungen);
                spIntervall->setFocus();
                break;
            case MaskenFokus::Keiner: break;
            }
            return false;
        }
        SpeicherAuftrag auftrag;
        auftrag.klaeren = m_klaeren;
        auftrag.aufteilungsSeite = m_aufteilungsSeite;
        auftrag.nichtAufteilungskonto = m_nichtAufteilungskonto;
        auftrag.wiederholung = m.wiederholung;
        // 1 daily, 2 weekly, 3 monthly, the values BuchungLaden reads back.
        auftrag.intervallOption = rbTaeglich->isChecked() ? 1 : rbWoechentlich->isChecked() ? 2 : 3;
        auftrag.intervallWert = spIntervall->value();
        auftrag.faelligkeiten = m_faelligkeiten;
        auftrag.zvAusdruckID = m_zvAusdruckID;
        MaskenRueckfragen rueckfragen(m_status, m_dm, m_dialoge, this);
        // The booking's share before saving, so SaldenNachtragen can shift the shown sums.
        if (m_ansicht == Ansicht::Erfassungen)
            vorher = SaldenBeitrag(m_status, m_dm, m_bereich, m_buchungsID);
        // A failed or cancelled save leaves the mask as it is.
        if (!AktuelleBuchungSpeichern(k, b, auftrag, rueckfragen))
            return false;
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
        return false;
    }
    // Read after saving, when the booking has its ID.
    const int id = b.BuchungsID;
    if (m.wiederholung) {
        try {
            // Recurring entries refresh the pool of due bookings; an error there is shown but the
            // save still counts.
            DauerPoolAktualisieren(m_dm, QDate::currentDate(), &m_dialoge);
        } catch (const storage::DbFehler& f) {
            m_dialoge.fehler(f.meldung());
        }
    }
    // The mask is cleared before the balances are updated and listeners are told the booking's ID.
    BuchungsmaskeLeeren(false, true, true);
    SaldenNachtragen(vorher, id);
    emit gespeichert(id);
    return true;
}

} // namespace kivo
