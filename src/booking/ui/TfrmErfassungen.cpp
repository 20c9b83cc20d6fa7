/*
 * Hosts the booking screen of one area: a tab bar on top (booked entries or import pool, or, in
 * the recurring area, due entries or templates), then a vertical splitter with the scrollable
 * import panel, the scrollable entry mask and the entry list. The open area and the mask's view
 * decide what ErfassungenEintragenBereich() reads into the list. Most commands end by calling it
 * again; after a save in the booked view only the saved booking is replaced. A posting pass
 * through the import pool is held in m_verbuchung: verbuchen() posts, loads a row that waits into
 * the mask, and the mask's gespeichert signal carries the pass on. Database errors are caught at
 * each step and shown as messages.
 */
#include "booking/ui/TfrmErfassungen.h"
#include "booking/Belegnummern.h"
#include "reports/Auswertungen.h"
#include "reports/Listenberichte.h"
#include "reports/ui/Berichtsvorschau.h"
#include "reports/ui/TfrmKontenstatistik.h"

#include "accounts/ui/TformKonto.h"
#include "accounts/ui/TformSachkonto.h"
#include "booking/ui/TformTextschluessel.h"
#include "common/Kontenbereichsgrenzen.h"
#include "app/Benutzereinstellungen.h"
#include "app/Listensicht.h"
#include "app/Navigation.h"
#include "booking/Erfassungsinfo.h"
#include "booking/Erfassungsliste.h"
#include "booking/Loeschen.h"
#include "common/Schreibrecht.h"
#include "booking/Pruefungen.h"
#include "booking/Verschieben.h"
#include "booking/ui/TformErfassungLoeschen.h"
#include "booking/ui/TformErfassungsVerlauf.h"
#include "booking/ui/TframeErfassungsmaske.h"
#include "booking/ui/TfrmErfassungsliste.h"
#include "import/ImportSpeicher.h"
#include "import/LernBetrieb.h"
#include "import/Verbuchung.h"
#include "import/Sammlerbuchung.h"
#include "import/ui/TformImportAuswahl.h"
#include "booking/ui/TfrmErfassungenImport.h"
#include "import/ui/TframeBuchungsinfo.h"
#include "payments/ui/TformZVVerbuchung.h"
#include "common/Dialoge.h"
#include "common/Kontenarten.h"
#include "common/ProgrammStatus.h"
#include "storage/Datenbank.h"
#include "storage/DataModule.h"

#include <QApplication>
#include <QProgressBar>
#include <QHeaderView>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>
#include <QScrollArea>
#include <QSplitter>
#include <QTabBar>
#include <QVBoxLayout>

namespace kivo {

TfrmErfassungen::TfrmErfassungen(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
    : QWidget(eltern), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    setObjectName(QStringLiteral("TfrmErfassungen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // The first tab set; the import pool fills its second tab once statements can be imported.
    ansichten = new QTabBar(this);
    ansichten->addTab(QStringLiteral("Erfassungen"));
    ansichten->addTab(QStringLiteral("Import-Pool (0)"));
    ansichten->setVisible(false);
    l->addWidget(ansichten);
    connect(ansichten, &QTabBar::currentChanged, this, [this](int tab) {
        // Without an area this tab bar does nothing, and the recurring area uses its own tab bar
        // instead.
        if (!m_hatBereich || wiederkehrend())
            return;
        if (tab == 1) {
            // A month whose state cannot be read counts as closed.
            bool gesperrt = true;
            try {
                gesperrt = MonatAbgeschlossen(m_dm, m_status.ArbeitsMonat, m_status.ArbeitsJahr);
            } catch (const storage::DbFehler& f) {
                m_dialoge.fehler(f.meldung());
                // The blocker keeps the jump back to tab 0 from running this handler a second
                // time.
                const QSignalBlocker sperre(ansichten);
                ansichten->setCurrentIndex(0);
                return;
            }
            if (gesperrt) {
                m_dialoge.information(QStringLiteral("Der aktuelle Erfassungsmonat ist bereits abgeschlossen!"));
                const QSignalBlocker sperre(ansichten);
                ansichten->setCurrentIndex(0);
                return;
            }
        }
        // The view is set before the list is read, because ErfassungenEintragenBereich() asks the
        // mask for its view.
        maske->ansichtSetzen(tab == 1 ? Ansicht::ImportPool : Ansicht::Erfassungen);
        m_importRahmen->setVisible(tab == 1);
        // Queued until control returns to the event loop, so the splitter is divided after the
        // panel's show or hide has been processed.
        QTimer::singleShot(0, this, &TfrmErfassungen::teilerAufteilen);
        if (tab != 1) {
            // Leaving the pool ends any posting pass and resets the panel's run state.
            m_verbuchung.laeuft = false;
            importPanel->verbuchungLaeuft(false);
        }
        importPanel->bereichsartSetzen(m_bereich.Bereichsart);
        // Entering the pool first applies the learned entries, which reloads the list as well;
        // leaving it only reloads.
        if (tab == 1)
            lerneintraegeZuordnen();
        else
            ErfassungenEintragenBereich();
    });
    ansichtenWiederkehrend = new QTabBar(this);
    ansichtenWiederkehrend->addTab(QStringLiteral("Fällige Erfassungen"));
    ansichtenWiederkehrend->addTab(QStringLiteral("Vorlagen"));
    ansichtenWiederkehrend->setVisible(false);
    l->addWidget(ansichtenWiederkehrend);
    connect(ansichtenWiederkehrend, &QTabBar::currentChanged, this, [this](int tab) {
        if (!wiederkehrend())
            return;
        // Tab 0 shows the due recurring entries and tab 1 the templates; the list is read again
        // for the new view.
        maske->ansichtSetzen(tab == 0 ? Ansicht::DauerPool : Ansicht::DauerVorlagen);
        ErfassungenEintragenBereich();
    });
    // Pool panel, mask and list share the height in a splitter; the panel and the
    // mask scroll when the window is small, so the list keeps the space that is left.
    auto* teiler = new QSplitter(Qt::Vertical, this);
    m_teiler = teiler;
    teiler->setChildrenCollapsible(false);
    // Wraps a widget in a frameless, resizable scroll area and appends it to the splitter, so the
    // splitter's indices are 0 for the panel, 1 for the mask and 2 for the list.
    auto rollbar = [teiler](QWidget* inhalt) {
        auto* rahmen = new QScrollArea(teiler);
        rahmen->setFrameShape(QFrame::NoFrame);
        rahmen->setWidgetResizable(true);
        rahmen->setWidget(inhalt);
        teiler->addWidget(rahmen);
        return rahmen;
    };
    // Created without a parent; setWidget() in rollbar hands it to its scroll area.
    importPanel = new TfrmErfassungenImport;
    buchungsinfo = new TframeBuchungsinfo(status, dm, dialoge, importPanel);
    importPanel->layout()->addWidget(buchungsinfo);
    m_importRahmen = rollbar(importPanel);
    m_importRahmen->setVisible(false);
    maske = new TframeErfassungsmaske(status, dm, dialoge);
    rollbar(maske);
    liste = new TfrmErfassungsliste(teiler);
    teiler->addWidget(liste);
    // Index 2 is the list, so height gained when the window grows goes to the list.
    teiler->setStretchFactor(2, 1);
    l->addWidget(teiler, 1);

    connect(maske, &TframeErfassungsmaske::gespeichert, this, [this](int id) {
        // A pool line the user completed during a posting pass: the pass goes on with the next line.
        if (maske->ansicht() == Ansicht::ImportPool && m_verbuchung.laeuft) {
            emit erfassungenGeaendert();
            // With weiter set the pass starts again with the same options; otherwise the list is
            // only reloaded and the next step is up to the user.
            if (m_verbuchung.weiter)
                verbuchen(m_verbuchung.sofort, m_verbuchung.weiter);
            else
                ErfassungenEintragenBereich();
            return;
        }
        // Outside a posting pass the saved booking's lines replace its old ones and it is
        // selected.
        buchungNachtragen(id);
        liste->buchungAuswaehlen(id);
        emit erfassungenGeaendert();
    });
    connect(maske, &TframeErfassungsmaske::monatGewechselt, this, [this] {
        ErfassungenEintragenBereich();
        emit monatGewechselt();
    });
    connect(liste, &TfrmErfassungsliste::bearbeitenAngefordert, this, &TfrmErfassungen::bearbeiten);
    connect(importPanel, &TfrmErfassungenImport::importieren, this, &TfrmErfassungen::dateiImportieren);
    connect(importPanel, &TfrmErfassungenImport::loeschen, this, &TfrmErfassungen::loeschen);
    connect(importPanel, &TfrmErfassungenImport::sammler, this, &TfrmErfassungen::sammlerbuchung);
    connect(importPanel, &TfrmErfassungenImport::verbuchen, this, &TfrmErfassungen::verbuchen);
    connect(importPanel, &TfrmErfassungenImport::stoppen, this, [this] {
        m_verbuchung.laeuft = false;
        importPanel->verbuchungLaeuft(false);
        // The pass ends and the mask is emptied with TSLaden off and TSFocus and DatumSetzen on.
        maske->BuchungsmaskeLeeren(false, true, true);
    });
    connect(liste->tvErfassungen->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { lerneintraegeZeigen(); });
    connect(buchungsinfo, &TframeBuchungsinfo::poolGeaendert, this, [this](bool zuordnen) {
        // A pool change with zuordnen set applies the learned entries first; both branches reload
        // the list before the panel is refreshed.
        if (zuordnen)
            lerneintraegeZuordnen();
        else
            ErfassungenEintragenBereich();
        lerneintraegeZeigen();
    });
    // The arrows beside the panel move to the line before or after the current one.
    auto nachbar = [this](int schritt) {
        const int n = liste->zeilenAnzahl();
        QModelIndex jetzt = liste->tvErfassungen->currentIndex();
        if (jetzt.parent().isValid())
            jetzt = jetzt.parent();   // a split row counts as its booking's line
        if (n > 0)
            liste->zeileSetzen(jetzt.isValid() ? qBound(0, jetzt.row() + schritt, n - 1) : 0);
    };
    connect(buchungsinfo, &TframeBuchungsinfo::vorigeZeile, this, [nachbar] { nachbar(-1); });
    connect(buchungsinfo, &TframeBuchungsinfo::naechsteZeile, this, [nachbar] { nachbar(1); });
    connect(liste, &TfrmErfassungsliste::menueAngefordert, this, [this](const QPoint& p) {
        QMenu menue(this);
        menueAufbauen(menue);
        menue.exec(p);
    });
    layoutLaden();
    // The layout is stored a moment after the user changed it, for the user whose layout it is.
    auto* layoutTimer = new QTimer(this);
    layoutTimer->setSingleShot(true);
    layoutTimer->setInterval(1000);
    connect(layoutTimer, &QTimer::timeout, this, [this] {
        try {
            // Stored only while the signed-in user is the one whose layout was loaded, so after a
            // change of user one user's layout is never written for another.
            if (m_layoutBenutzer == m_status.BenutzerID)
                ErfassungslisteLayoutSpeichern(m_dm.Bereich(), m_layoutBenutzer, liste->layout());
        } catch (const storage::DbFehler&) {
            // Not stored: the next start shows the default layout.
        }
    });
    auto* kopf = liste->tvErfassungen->header();
    // Each resize, move or change in the number of columns restarts the one-second timer, so
    // dragging a column stores the layout once, a second after the last change.
    connect(kopf, &QHeaderView::sectionResized, layoutTimer, qOverload<>(&QTimer::start));
    connect(kopf, &QHeaderView::sectionMoved, layoutTimer, qOverload<>(&QTimer::start));
    connect(kopf, &QHeaderView::sectionCountChanged, layoutTimer, qOverload<>(&QTimer::start));
}

void TfrmErfassungen::layoutLaden()
{
    // Records whose layout the list shows; bereichOeffnen() and the store timer compare it with
    // the signed-in user.
    m_layoutBenutzer = m_status.BenutzerID;
    try {
        liste->layoutSetzen(ErfassungslisteLayoutLesen(m_dm.Bereich(), m_status.BenutzerID));
    } catch (const storage::DbFehler&) {
        // A layout that cannot be read leaves the default one.
    }
}

PruefKontext TfrmErfassungen::kontext() const
{
    // Bundles status, data module, dialogs, the mask's view and the area kind for the check,
    // delete and move functions.
    return {m_status, m_dm, m_dialoge, maske->ansicht(), bereichsart()};
}

// -1 stands for no open area.
int TfrmErfassungen::bereichsart() const { return m_hatBereich ? m_bereich.Bereichsart : -1; }

bool TfrmErfassungen::wiederkehrend() const { return m_hatBereich && m_bereich.BereichID == kBereichWiederkehrend; }

void TfrmErfassungen::bereichOeffnen(const tBuchungsbereich& bereich)
{
    // After a change of user the list shows the signed-in user's layout.
    if (m_layoutBenutzer != m_status.BenutzerID)
        layoutLaden();
    m_bereich = bereich;
    m_hatBereich = true;
    // The pool tab bar appears only when data import is switched on and the area is not the
    // recurring one.
    ansichten->setVisible(m_status.Optionen.DatenImportAktiv && !wiederkehrend());
    {
        // Blocked so that going back to tab 0 does not run the tab handler while the mask still
        // holds the previous area.
        const QSignalBlocker sperre(ansichten);
        ansichten->setCurrentIndex(0);
    }
    ansichtenWiederkehrend->setVisible(wiederkehrend());
    if (wiederkehrend()) {
        const QSignalBlocker sperre(ansichtenWiederkehrend);
        ansichtenWiederkehrend->setCurrentIndex(0);
    }
    // The recurring area opens on its due entries, any other area on its booked entries.
    maske->bereichSetzen(&m_bereich, wiederkehrend() ? Ansicht::DauerPool : Ansicht::Erfassungen);
    m_importRahmen->setVisible(false);
    QTimer::singleShot(0, this, &TfrmErfassungen::teilerAufteilen);
    ErfassungenEintragenBereich();
}

void TfrmErfassungen::ErfassungenEintragenBereich()
{
    if (!m_hatBereich)
        return;
    const ListenSicht sicht = listenSicht();
    try {
        // The working month's first day; the clarify list runs from it to the month's last day, so
        // for month 4 the range is day 1 to day 30.
        const QDate erster(m_status.ArbeitsJahr, m_status.ArbeitsMonat, 1);
        // The pseudo-area "Erfassungen klären" lists what is to be clarified in every area.
        QList<ErfassungsZeile> zeilen;
        if (m_bereich.BereichID == kBereichKlaeren)
            zeilen = ErfassungenZumKlaeren(m_dm, erster, QDate(erster.year(), erster.month(), erster.daysInMonth()), sicht);
        else if (wiederkehrend())
            zeilen = ErfassungenEintragenWiederkehrend(m_dm, maske->ansicht(), m_status.ArbeitsJahr, m_status.ArbeitsMonat, sicht);
        else
            // The import pool is worked through in date order, the entries newest first.
        {
            // The booked entries are sorted once, by the list (newest first
            // unless the user chose another column); the import pool comes in date order.
            const bool pool = maske->ansicht() == Ansicht::ImportPool;
            zeilen = kivo::ErfassungenEintragenBereich(m_dm, maske->ansicht(), m_bereich.BereichID, pool ? 2 : kUnsortiert,
                                                       m_status.ArbeitsJahr, m_status.ArbeitsMonat, sicht);
        }
        // The pool count in the tab title is refreshed on each reload, except in the recurring
        // area and for negative area IDs.
        if (!wiederkehrend() && m_bereich.BereichID >= 0) {
            ansichten->setTabText(1, QStringLiteral("Import-Pool (%1)").arg(ImportPoolAnzahl(m_dm, m_bereich.BereichID)));
        }
        liste->importPoolFarben(maske->ansicht() == Ansicht::ImportPool);
        // The area and the business-year start are copied into the function, so the function the
        // list keeps does not read m_bereich later.
        const tBuchungsbereich bereich = m_bereich;
        const int wb = m_status.Firma.Wirtschaftsbeginn;
        // Without a receipt mask the list gets an empty function; otherwise each line's shown
        // number comes from the mask resolved for the year and month of its receipt date.
        liste->importBelegnummern(bereich.BelegMaske.isEmpty() ? std::function<QString(const ErfassungsZeile&)>()
                                                               : [bereich, wb](const ErfassungsZeile& z) {
                                                                     const QString maske = BelegMaskeAufloesen(
                                                                         z.Belegdatum.year(), z.Belegdatum.month(), 0, bereich.BelegMaske, 0, wb);
                                                                     return ImportBelegnummerAnzeige(z, bereich.BelegNrVergabe, maske);
                                                                 });
        liste->zeilenSetzen(std::move(zeilen), m_bereich.Bereichsart, sicht.aufteilungenZeigen);
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
    }
}

ListenSicht TfrmErfassungen::listenSicht() const
{
    ListenSicht sicht = ListenSichtErmitteln(m_status, m_dm);
    // The split display follows the options rather than what ListenSichtErmitteln returns.
    sicht.aufteilungenZeigen = m_status.Optionen.AufteilungInBuchungsListeAnzeigen;
    return sicht;
}

void TfrmErfassungen::buchungNachtragen(int buchungsID)
{
    // The booked list of an area takes the saved booking in its place; the
    // others (import pool, recurring, to clarify) are read again.
    if (!m_hatBereich || m_bereich.BereichID == kBereichKlaeren || wiederkehrend() || maske->ansicht() != Ansicht::Erfassungen) {
        ErfassungenEintragenBereich();
        return;
    }
    const ListenSicht sicht = listenSicht();
    try {
        // Reads only the saved booking's lines for the working month and swaps them into the list
        // in place, keeping the rest of the list and its order.
        liste->buchungAktualisieren(buchungsID, ErfassungenEinerBuchung(m_dm, maske->ansicht(), m_bereich.BereichID, m_status.ArbeitsJahr,
                                                                        m_status.ArbeitsMonat, sicht, buchungsID));
        ansichten->setTabText(1, QStringLiteral("Import-Pool (%1)").arg(ImportPoolAnzahl(m_dm, m_bereich.BereichID)));
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
    }
}

void TfrmErfassungen::bearbeiten()
{
    // Rows are gathered by booking, so a main line selected together with its split rows counts as
    // one; rows of two bookings give a message.
    const auto auswahl = liste->auswahl();
    QSet<int> buchungen;
    for (const auto& a : auswahl)
        buchungen.insert(a.BuchungsID);
    if (buchungen.size() != 1) {
        m_dialoge.information(QStringLiteral("Wählen Sie bitte genau eine Erfassung aus!"));
        return;
    }
    const int id = *buchungen.begin();
    try {
        // Only the booked view is refused for a closed month; a month whose state cannot be read
        // ends in the catch with the error message.
        if (maske->ansicht() == Ansicht::Erfassungen && MonatAbgeschlossen(m_dm, m_status.ArbeitsMonat, m_status.ArbeitsJahr)) {
            m_dialoge.fehler(QStringLiteral("Der Monat %1/%2 ist bereits abgeschlossen!\nSie können daher keine Erfassungen in diesem Monat bearbeiten.")
                                 .arg(m_status.ArbeitsMonat)
                                 .arg(m_status.ArbeitsJahr));
            return;
        }
        // In invoice areas, a booking for which RechnungBezahlt returns true is not loaded.
        if (IstRechnungsbereich(bereichsart()) && RechnungBezahlt(m_dm, m_dialoge, id, true))
            return;
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
        return;
    }
    // The booking is loaded for the same view the list was read with.
    maske->BuchungLaden(maske->ansicht(), id);
}

void TfrmErfassungen::loeschen()
{
    // Pool rows are deleted directly, after the write check and a question that defaults to No;
    // split rows add no second copy of an ID, and an empty selection returns without asking.
    if (maske->ansicht() == Ansicht::ImportPool) {
        if (!AenderungErlaubt(m_status, m_dialoge))
            return;
        QList<int> ids;
        for (const auto& a : liste->auswahl())
            if (!ids.contains(a.BuchungsID))
                ids << a.BuchungsID;
        if (ids.isEmpty()
            || m_dialoge.frageJaNein(QStringLiteral("Möchten Sie wirklich die ausgewählten Erfassungen aus dem Import-Pool löschen?"), MeldungsArt::Warnung,
                                     Antwort::Nein)
                != Antwort::Ja)
            return;
        try {
            ImportSpeicher(m_dm.Daten()).loeschen(ids);
        } catch (const storage::DbFehler& f) {
            m_dialoge.fehler(f.meldung());
        }
        // Reloaded even after a failed delete, so the list shows what the database holds.
        ErfassungenEintragenBereich();
        return;
    }
    const PruefKontext k = kontext();
    QList<int> loeschListe;
    try {
        // LoeschListeErmitteln decides from the selection which bookings are offered for deletion;
        // an empty result ends here without opening the form.
        loeschListe = LoeschListeErmitteln(k, liste->auswahl());
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
        return;
    }
    if (loeschListe.isEmpty())
        return;
    TformErfassungLoeschen form(k, this);
    if (!form.ExecuteListe(loeschListe))
        return;
    // Only when the form's ExecuteListe returns true are the list, the sums and the mask
    // refreshed.
    ErfassungenEintragenBereich();
    maske->SaldenAnzeige();
    maske->BuchungsmaskeLeeren(false, true, true);
    emit erfassungenGeaendert();
}

void TfrmErfassungen::verschieben(int monat, int jahr)
{
    // Each booking is moved once, however many of its rows are selected.
    QList<int> ids;
    for (const auto& a : liste->auswahl())
        if (!ids.contains(a.BuchungsID))
            ids << a.BuchungsID;
    try {
        // A false result leaves list and sums untouched.
        if (!ErfassungenVerschieben(kontext(), ids, Monat{monat, jahr}))
            return;
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
        return;
    }
    ErfassungenEintragenBereich();
    maske->SaldenAnzeige();
    emit erfassungenGeaendert();
}

void TfrmErfassungen::bemerkungLoeschen()
{
    // Acts on the first selected row only.
    const ErfassungsZeile* z = liste->ersteAuswahl();
    if (!z)
        return;
    try {
        if (BemerkungLoeschen(kontext(), z->BuchungsID))
            ErfassungenEintragenBereich();
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
    }
}

void TfrmErfassungen::erfassungsinfo()
{
    const ErfassungsZeile* z = liste->ersteAuswahl();
    if (!z)
        return;
    try {
        const QString text = ErfassungsInfoText(m_dm, AnsichtTabelle(maske->ansicht()), z->BuchungsID);
        // An empty info text shows nothing.
        if (!text.isEmpty())
            m_dialoge.information(text);
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
    }
}

void TfrmErfassungen::erfassungsverlauf()
{
    const ErfassungsZeile* z = liste->ersteAuswahl();
    // Only main lines have a history; a split row or an empty selection returns.
    if (!z || !z->Hauptbuchung)
        return;
    TformErfassungsVerlauf form(m_dm, m_dialoge, this);
    form.ErfassungsVerlaufOeffnen(z->BuchungsID);
}

void TfrmErfassungen::dateiImportieren()
{
    if (!m_hatBereich || !AenderungErlaubt(m_status, m_dialoge))
        return;
    bool importiert = false;
    try {
        // DatenImportieren gets the working month and the open area; when it reports nothing
        // imported, the rest is skipped.
        importiert = DatenImportieren(m_status, m_dm, m_dialoge, m_bereich, m_status.ArbeitsMonat, m_status.ArbeitsJahr, this);
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
    }
    if (!importiert)
        return;
    // The learned entries are applied to the new pool rows, which reloads the list, before the
    // tab's count is updated.
    lerneintraegeZuordnen();
    ansichten->setTabText(1, QStringLiteral("Import-Pool (%1)").arg(ImportPoolAnzahl(m_dm, m_bereich.BereichID)));
    emit erfassungenGeaendert();
}

void TfrmErfassungen::aufteilungUmschalten()
{
    // In memory only: the next saving of the options stores it.
    m_status.Optionen.AufteilungInBuchungsListeAnzeigen = !m_status.Optionen.AufteilungInBuchungsListeAnzeigen;
    ErfassungenEintragenBereich();
}

void TfrmErfassungen::lerneintraegeZuordnen()
{
    if (!m_hatBereich)
        return;
    try {
        // Assigning writes the pool rows; a read-only user sees them as they are.
        if (!m_status.NurLesen)
            LernEintraegeAnwenden(m_status, m_dm, m_bereich.BereichID, m_status.ArbeitsMonat, m_status.ArbeitsJahr);
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
    }
    // The list is reloaded even after an error or for a read-only user.
    ErfassungenEintragenBereich();
}

void TfrmErfassungen::verbuchen(bool sofortSpeichern, bool weiter)
{
    if (!m_hatBereich)
        return;
    // If PoolVerbuchen throws, v keeps its default-constructed values for the checks below.
    Verbuchungsstand v;
    // The mask's gespeichert handler reads these three values to decide whether a save carries the
    // pass on.
    m_verbuchung = {true, sofortSpeichern, weiter};
    importPanel->verbuchungLaeuft(true);
    // A range of 0 to 0 turns the progress bar into a busy indicator.
    importPanel->pbVerbuchung->setRange(0, 0);
    importPanel->pbVerbuchung->setVisible(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The mask's follow-up forms are handed to the posting; the object lives only until the
        // end of this block.
        const auto rueckfragen = maske->speicherRueckfragen();
        v = PoolVerbuchen(m_status, m_dm, m_dialoge, *rueckfragen, m_bereich, sofortSpeichern, weiter);
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
    }
    // Cursor and bar are restored on both paths, because the catch does not return.
    QApplication::restoreOverrideCursor();
    importPanel->pbVerbuchung->setVisible(false);
    ErfassungenEintragenBereich();
    ansichten->setTabText(1, QStringLiteral("Import-Pool (%1)").arg(ImportPoolAnzahl(m_dm, m_bereich.BereichID)));
    // The posted lines moved the area's sums; the panel shows a line only while one is selected.
    if (v.gebucht > 0)
        maske->SaldenAnzeige();
    lerneintraegeZeigen();
    if (v.gebucht > 0)
        emit erfassungenGeaendert();
    // The row that waits is loaded into the mask with the reason; without one the pass ends.
    if (v.wartet < 0) {
        m_verbuchung.laeuft = false;
        importPanel->verbuchungLaeuft(false);
        return;
    }
    // Selecting the waiting row first makes bearbeiten() load exactly that booking, and it still
    // applies its month and paid-invoice checks.
    liste->buchungAuswaehlen(v.wartet);
    bearbeiten();
    if (!v.grund.isEmpty())
        m_dialoge.information(v.grund);
}

// Both save at once; only the automatic pass (weiter true) carries on after a completed line.
void TfrmErfassungen::verbuchungAutomatisch() { verbuchen(true, true); }
void TfrmErfassungen::verbuchungEinzelschritt() { verbuchen(true, false); }

void TfrmErfassungen::lerneintraegeZeigen()
{
    const QList<const ErfassungsZeile*> auswahl = liste->ausgewaehlteZeilen();
    // One selected line is shown; none or several empty the panel.
    if (!importPanel->isVisible() || auswahl.size() != 1)
        buchungsinfo->zeileZeigen(-1, QDate(), m_bereich.Bereichsart);
    else
        buchungsinfo->zeileZeigen(auswahl.first()->ID, auswahl.first()->Belegdatum, m_bereich.Bereichsart);
}

void TfrmErfassungen::sammlerbuchung()
{
    if (!AenderungErlaubt(m_status, m_dialoge))
        return;
    QList<SammlerZeileAuswahl> auswahl;
    QList<int> ids;
    for (const ErfassungsZeile* a : liste->ausgewaehlteZeilen())
        if (a->Hauptbuchung && !ids.contains(a->ID)) {
            ids << a->ID;
            auswahl << SammlerZeileAuswahl{a->Belegdatum, a->Buchungsseite, a->Betrag};
        }
    Betrag summe;
    // SammlerSummePruefen fills summe and returns a message when the lines cannot be combined; an
    // empty message lets the form open.
    const QString fehler = SammlerSummePruefen(auswahl, summe);
    if (!fehler.isEmpty()) {
        m_dialoge.fehler(fehler);
        return;
    }
    TformZVVerbuchung form(m_status, m_dm, m_dialoge, this);
    int sammlerID = -1;
    // The form returns the ID of the collective booking through sammlerID; a cancel ends here.
    if (!form.Execute(true, summe, sammlerID))
        return;
    try {
        // The pool rows are linked to that ID together with the first account number of the
        // clearing-account range.
        ImportSpeicher(m_dm.Daten()).sammlerSetzen(ids, sammlerID, KontenbereichGrenzen(m_status, Bereich::Verrechnungskonto).first);
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
    }
    ErfassungenEintragenBereich();
}

void TfrmErfassungen::belegnummernMarke(int marke)
{
    if (!AenderungErlaubt(m_status, m_dialoge))
        return;
    QList<int> ids;
    for (const ErfassungsZeile* z : liste->ausgewaehlteZeilen())
        if (z->Hauptbuchung)
            ids << z->ID;
    try {
        ImportSpeicher(m_dm.Daten()).belegnummernMarkeSetzen(ids, marke);
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
    }
    ErfassungenEintragenBereich();
}

void TfrmErfassungen::halteMarkierung(bool setzen)
{
    if (!AenderungErlaubt(m_status, m_dialoge))
        return;
    const ErfassungsZeile* z = liste->ersteAuswahl();
    // The hold mark is set or cleared on the first selected row only.
    if (!z)
        return;
    try {
        ImportSpeicher(m_dm.Daten()).stopMarkierungSetzen(z->ID, setzen);
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
    }
    ErfassungenEintragenBereich();
}

void TfrmErfassungen::menueAufbauen(QMenu& menue)
{
    const ErfassungsZeile* z = liste->ersteAuswahl();
    const bool haupt = z && z->Hauptbuchung;
    // A month whose state cannot be read counts as open here, so the menu is built as for an open
    // month, unlike the pool tab, which treats it as closed.
    bool gesperrt = false;
    try {
        gesperrt = MonatAbgeschlossen(m_dm, m_status.ArbeitsMonat, m_status.ArbeitsJahr);
    } catch (const storage::DbFehler&) {
    }
    // Adds an action, enabled or greyed as aktiv says, and connects it; funktion may be a member
    // pointer or a lambda, so it is taken as auto.
    auto eintrag = [&](const QString& text, auto funktion, bool aktiv) {
        QAction* a = menue.addAction(text);
        a->setEnabled(aktiv);
        connect(a, &QAction::triggered, this, funktion);
        return a;
    };
    if (maske->ansicht() == Ansicht::ImportPool) {
        eintrag(QStringLiteral("Datei importieren..."), &TfrmErfassungen::dateiImportieren, !gesperrt);
        eintrag(QStringLiteral("Lerneinträge zuordnen"), &TfrmErfassungen::lerneintraegeZuordnen, !gesperrt);
        eintrag(QStringLiteral("Verbuchung automatisch"), &TfrmErfassungen::verbuchungAutomatisch, !gesperrt);
        eintrag(QStringLiteral("Verbuchung Einzelschritt"), &TfrmErfassungen::verbuchungEinzelschritt, !gesperrt);
        // The hold entries need a selected row and an open month.
        eintrag(QStringLiteral("Halte-Markierung setzen"), [this] { halteMarkierung(true); }, z != nullptr && !gesperrt);
        eintrag(QStringLiteral("Halte-Markierung entfernen"), [this] { halteMarkierung(false); }, z != nullptr && !gesperrt);
        // Receipt-number marks only while the month's lines carry no imported numbers.
        bool ohneImportierteNummern = false;
        try {
            // A read error leaves the flag false, so no numbering submenu is added.
            ohneImportierteNummern = ImportSpeicher(m_dm.Daten()).belegnummernStand(m_bereich.BereichID, m_status.ArbeitsMonat, m_status.ArbeitsJahr)
                != ImportSpeicher::Belegnummern::Vorhanden;
        } catch (const storage::DbFehler&) {
        }
        if (ohneImportierteNummern) {
            QMenu* marken = menue.addMenu(QStringLiteral("Belegnummernvergabe"));
            marken->setEnabled(z != nullptr && !gesperrt);
            const int vergabe = m_bereich.BelegNrVergabe;
            // An entry is added only when offered; example: with BelegNrVergabe 2 the submenu
            // holds "Standard", "Belegnummer hier nicht vergeben" and "Belegnummer ab hier
            // erhöhen".
            auto marke = [&](const QString& text, int art, bool angeboten) {
                if (angeboten)
                    connect(marken->addAction(text), &QAction::triggered, this, [this, art] { belegnummernMarke(art); });
            };
            marke(QStringLiteral("Standard"), 0, true);
            marke(QStringLiteral("Belegnummer hier vergeben"), 3, vergabe == 3);
            marke(QStringLiteral("Belegnummer hier nicht vergeben"), 1, vergabe != 3);
            marke(QStringLiteral("Belegnummer ab hier erhöhen"), 2, vergabe == 2);
        }
        menue.addSeparator();
    }
    // In a closed month editing is hidden rather than greyed; deleting is hidden as well in the
    // clarify area.
    eintrag(QStringLiteral("bearbeiten"), &TfrmErfassungen::bearbeiten, haupt)->setVisible(!gesperrt);
    eintrag(QStringLiteral("löschen"), &TfrmErfassungen::loeschen, haupt)->setVisible(!gesperrt && m_bereich.BereichID != kBereichKlaeren);
    QMenu* ziel = menue.addMenu(QStringLiteral("verschieben"));
    ziel->setEnabled(z != nullptr);
    QList<Monat> monate;
    try {
        // Target months run from the entry start to the current date; without any, a "(keine)"
        // entry explains why when chosen.
        monate = OffeneZielMonate(m_dm, m_status.Firma.ErfassungsBeginn, QDate::currentDate());
    } catch (const storage::DbFehler&) {
    }
    if (monate.isEmpty()) {
        QAction* a = ziel->addAction(QStringLiteral("(keine)"));
        connect(a, &QAction::triggered, this, [this] {
            m_dialoge.information(QStringLiteral("Es gibt keine weiteren offenen Monate, in den die Erfassungen verschoben werden können!"));
        });
    }
    for (const Monat& m : monate) {
        QAction* a = ziel->addAction(QStringLiteral("%1/%2").arg(m.monat).arg(m.jahr));
        connect(a, &QAction::triggered, this, [this, m] { verschieben(m.monat, m.jahr); });
    }
    menue.addSeparator();
    eintrag(QStringLiteral("Bemerkungen"), [this] { maske->bemerkungen(); }, true);
    eintrag(QStringLiteral("Bemerkung löschen"), &TfrmErfassungen::bemerkungLoeschen, haupt)->setVisible(!gesperrt);
    eintrag(QStringLiteral("Erfassungsinfo"), &TfrmErfassungen::erfassungsinfo, z != nullptr);
    eintrag(QStringLiteral("Erfassungsverlauf"), &TfrmErfassungen::erfassungsverlauf, haupt);
    eintrag(QStringLiteral("Aufteilungen anzeigen"), [this] { liste->aufteilungenUmschalten(); }, true);
    eintrag(QStringLiteral("Aufteilung an/aus"), &TfrmErfassungen::aufteilungUmschalten, true);
    eintrag(QStringLiteral("Spalten verwalten"), [this] { liste->spaltenVerwalten(); }, true);
    const QDate erster(m_status.ArbeitsJahr, m_status.ArbeitsMonat, 1);
    const QDate letzter(erster.year(), erster.month(), erster.daysInMonth());
    eintrag(QStringLiteral("Druckansicht"), [this, erster, letzter] {
        BerichtsvorschauZeigen(BereichsdruckErstellen(m_status, m_dm, ListenSichtErmitteln(m_status, m_dm), m_bereich, erster, letzter, 2), this);
        m_status.LetzteDruckBereichsart = m_bereich.Bereichsart;
    }, m_hatBereich && m_bereich.BereichID > 0);
    // The row's ZV print ID is captured when the menu is built, so a later change of selection
    // does not alter what is printed; enabled only for IDs above 0.
    eintrag(QStringLiteral("ZV-Ausdruck"), [this, id = z ? z->ZVAusdruckID : 0] {
        if (const auto b = BankensammlerBericht(m_status, m_dm, id))
            BerichtsvorschauZeigen(*b, this);
    }, z && z->ZVAusdruckID > 0);
    if (z) {
        QMenu* statistik = menue.addMenu(QStringLiteral("Kontenstatistik"));
        // The statistics cover the working month, once for the row's account and once for its
        // counter account.
        for (const auto& [text, konto] : {std::pair{QStringLiteral("Konto"), z->Konto}, std::pair{QStringLiteral("Gegenkonto"), z->GKonto}}) {
            QAction* a = statistik->addAction(text);
            connect(a, &QAction::triggered, this, [this, k = konto, erster, letzter] {
                TfrmKontenstatistik::KontenstatistikFenster(m_status, m_dm, m_dialoge, k, erster, letzter, this);
            });
        }
    }
    if (z) {
        QMenu* suche = menue.addMenu(QStringLiteral("Suche"));
        QAction* a = suche->addAction(QStringLiteral("Suche nach Belegnummer"));
        connect(a, &QAction::triggered, this, [this, nr = z->Belegnummer] { emit belegnummerSuchen(nr); });
        QMenu* stamm = menue.addMenu(QStringLiteral("Stammdaten"));
        if (!z->TSName.isEmpty()) {
            QAction* a = stamm->addAction(QStringLiteral("Textschlüssel bearbeiten"));
            connect(a, &QAction::triggered, this, [this, name = z->TSName] {
                TformTextschluessel form(m_status, m_dm, m_dialoge, this);
                if (form.TexschluesselBearbeiten(name, false))
                    maske->TextschluesselLaden();
            });
        }
        for (const auto& [text, konto] : {std::pair{QStringLiteral("Eigenschaften (Konto)"), z->Konto},
                                          std::pair{QStringLiteral("Eigenschaften (Gegenkonto)"), z->GKonto}}) {
            // Properties are offered only for ledger accounts.
            if (!IstImKontenbereich(m_status, konto, Bereich::Sachkonten))
                continue;
            QAction* a = stamm->addAction(text);
            connect(a, &QAction::triggered, this, [this, k = konto] {
                TformSachkonto form(m_status, m_dm, m_dialoge, this);
                form.Execute(k);
            });
        }
        for (const auto& [text, konto] : {std::pair{QStringLiteral("Konto bearbeiten (Konto)"), z->Konto},
                                          std::pair{QStringLiteral("Konto bearbeiten (Gegenkonto)"), z->GKonto}}) {
            // Account editing is offered only for supplier or cost-supplier accounts, with the
            // kind taken from the account number.
            if (!IstLieferantenkonto(konto) && !IstKostenLieferantenkonto(konto))
                continue;
            QAction* a = stamm->addAction(text);
            connect(a, &QAction::triggered, this, [this, k = konto] {
                TformKonto form(m_status, m_dm, m_dialoge, this);
                form.KontoBearbeiten(PersonenkontoArt(k), k);
            });
        }
        // The Stammdaten submenu is hidden when none of its entries applied.
        stamm->menuAction()->setVisible(!stamm->isEmpty());
    }
}

void TfrmErfassungen::teilerAufteilen()
{
    // What the user reads in the pool are its lines and the panel of the selected one:
    // the panel gets at most two fifths, the list at least a third, and the mask (shut
    // until a line is edited) what is left; each part scrolls what it cannot show.
    const int hoehe = m_teiler->height();
    // Before the splitter has a height nothing is set.
    if (hoehe <= 0)
        return;
    const int panel = m_importRahmen->isVisible() ? std::min(importPanel->sizeHint().height(), hoehe * 2 / 5) : 0;
    const int maskeHoehe = std::max(0, std::min(maske->sizeHint().height(), hoehe - panel - hoehe / 3));
    // Example: height 900 with the panel shown and a panel hint of 500 gives panel min(500, 360) =
    // 360; a mask hint of 400 gives min(400, 900 - 360 - 300) = 240; the list gets 900 - 360 - 240
    // = 300.
    m_teiler->setSizes({panel, maskeHoehe, std::max(0, hoehe - panel - maskeHoehe)});
}

} // namespace kivo
