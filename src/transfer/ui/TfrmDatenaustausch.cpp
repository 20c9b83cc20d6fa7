/*
 * Builds the month-closing page and runs its actions: it lists the closed months from the data
 * module, closes the next month, transfers or copies the selected month's file, and sends a
 * notification after a successful transfer. AbschluesseEintragen rebuilds m_liste and the tree
 * rows in the same order, so a row index maps straight to a list entry; ausgewaehlt relies on
 * that. Each action reads the selection through ausgewaehlt, and the closing and transfer actions
 * first pass AenderungErlaubt. The hooks speicherDialog, ordnerDialog and mailProgramm let tests
 * stand in for the file dialogs and the mail program.
 */
#include "transfer/ui/TfrmDatenaustausch.h"
#include "common/Schreibrecht.h"
#include "backup/ui/TformDatensicherung.h"
#include "common/Datum.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "transfer/Monatsdatei.h"
#include "transfer/MonatsdateiUebertragen.h"
#include "transfer/ui/TFormDateiVersand.h"
#include "transfer/ui/TformMailOhneProgramm.h"
#include "transfer/ui/TformMonatsabschlussFrage.h"
#include "common/ui/Fortschrittsfenster.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace kivo {

namespace {

// Shows the wait cursor for its lifetime; the destructor restores it on every exit path, including
// early returns and exceptions from the wrapped call.
class Sanduhr {
public:
    Sanduhr() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sanduhr() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TfrmDatenaustausch::TfrmDatenaustausch(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* parent)
    : QWidget(parent), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    auto* v = new QVBoxLayout(this);
    laUeberschrift = new QLabel(QStringLiteral("Monatsabschluss"), this);
    laUeberschrift->setObjectName(QStringLiteral("laUeberschrift"));
    laUeberschrift->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold;"));
    v->addWidget(laUeberschrift);
    auto* paMenue = new QToolBar(this);
    paMenue->setToolButtonStyle(Qt::ToolButtonTextOnly);
    acMonatAbschliessen = paMenue->addAction(QStringLiteral("Monat abschließen"));
    acDatenOnlineUebertragen = paMenue->addAction(QStringLiteral("Daten online übertragen"));
    acDatenKopieren = paMenue->addAction(QStringLiteral("Daten kopieren"));
    paMenue->addSeparator();
    acDatevExport = paMenue->addAction(QStringLiteral("DATEV-Export"));
    acGobdExport = paMenue->addAction(QStringLiteral("Datenüberlassung (GoBD)"));
    v->addWidget(paMenue);
    v->addWidget(new QLabel(QStringLiteral("Wählen Sie die zu übertragenen Monate aus:"), this));
    lvAbschlussListe = new QTreeWidget(this);
    lvAbschlussListe->setRootIsDecorated(false);
    lvAbschlussListe->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvAbschlussListe->setHeaderLabels({QString(), QStringLiteral("Jahr"), QStringLiteral("Monat"), QStringLiteral("Erstellt am"),
                                       QStringLiteral("Erstellt von"), QStringLiteral("Übertragen am")});
    lvAbschlussListe->header()->setSectionsClickable(false);
    // One width per column, in the order of the six header labels above; the loop bound must match
    // the size of this array.
    const int breiten[] = {25, 60, 80, 140, 120, 140};
    for (int i = 0; i < 6; ++i)
        lvAbschlussListe->setColumnWidth(i, breiten[i]);
    v->addWidget(lvAbschlussListe, 1);
    laKette = new QLabel(this);
    laKette->setWordWrap(true);
    laKette->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(laKette);
    connect(acMonatAbschliessen, &QAction::triggered, this, &TfrmDatenaustausch::acMonatAbschliessenExecute);
    connect(acDatenOnlineUebertragen, &QAction::triggered, this, &TfrmDatenaustausch::acDatenOnlineUebertragenExecute);
    connect(acDatenKopieren, &QAction::triggered, this, &TfrmDatenaustausch::acDatenKopierenExecute);
    connect(acDatevExport, &QAction::triggered, this, &TfrmDatenaustausch::acDatevExportExecute);
    connect(acGobdExport, &QAction::triggered, this, &TfrmDatenaustausch::acGobdExportExecute);
    // A change of the current row may move to another fiscal year, so the chain label is
    // refreshed; KettenstandAnzeigen itself skips the work when the year is unchanged.
    connect(lvAbschlussListe, &QTreeWidget::currentItemChanged, this, &TfrmDatenaustausch::KettenstandAnzeigen);
    // Default hooks: the folder dialog returns an empty string on cancel, which the export actions
    // treat as abort. speicherDialog stays empty, so acDatenKopierenExecute falls back to its own
    // save dialog.
    ordnerDialog = [this](const QString& titel) { return QFileDialog::getExistingDirectory(this, titel); };
    mailProgramm = [](const QUrl& adresse) { return QDesktopServices::openUrl(adresse); };
}

void TfrmDatenaustausch::AbschluesseEintragen()
{
    // Copying the file by hand is only offered when the program is not working online.
    acDatenKopieren->setVisible(!m_status.Online);
    // Rebuilt from the data module with today's date; the tree rows below are created in the order
    // of m_liste.eintraege, which ausgewaehlt depends on.
    m_liste = kivo::AbschluesseEintragen(m_status, m_dm, QDate::currentDate());
    lvAbschlussListe->clear();
    for (const AbschlussEintrag& e : m_liste.eintraege) {
        const AbschlussZeile& z = e.zeile;
        auto* zeile = new QTreeWidgetItem(lvAbschlussListe, {QString(), QString::number(z.Jahr), MonatsName(z.Monat),
                                                             z.ErstelltAm.date().toString(QStringLiteral("dd.MM.yyyy")), z.ErstelltVon,
                                                             z.UebertragenAm.isValid() ? z.UebertragenAm.date().toString(QStringLiteral("dd.MM.yyyy"))
                                                                                       : QString()});
        // A month not yet sent keeps its mark.
        if (!z.Uebertragen)
            zeile->setText(0, QStringLiteral("●"));
        // Columns 1, 3 and 5 hold the year and the two dates, right-aligned so the digits line up.
        for (int spalte : {1, 3, 5})
            zeile->setTextAlignment(spalte, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Selecting the first row fires currentItemChanged and thus KettenstandAnzeigen with the old
    // cached year; an empty list leaves no current row, and ausgewaehlt then returns null.
    if (lvAbschlussListe->topLevelItemCount() > 0) {
        lvAbschlussListe->setCurrentItem(lvAbschlussListe->topLevelItem(0));
        lvAbschlussListe->setFocus();
    }
    // When the closing list brings an empty label the generic text is shown; otherwise the text
    // names the month to close, in the form "Monat <month>/<year> abschließen!".
    acMonatAbschliessen->setText(m_liste.beschriftung.isEmpty() ? QStringLiteral("Monat abschließen") : QStringLiteral("Monat %1/%2 abschließen!")
                                                                                                          .arg(m_liste.naechsterMonat)
                                                                                                          .arg(m_liste.naechstesJahr));
    acMonatAbschliessen->setEnabled(m_liste.moeglich);
    // Resetting the cached year forces the next call to recompute even when the selected year did
    // not change, because a closing may have added bookings to that year's chain.
    m_kettenjahr = 0;   // a closing may have added entries
    KettenstandAnzeigen();
}

const AbschlussEintrag* TfrmDatenaustausch::ausgewaehlt() const
{
    // Maps the current row to its list entry by position; no current row or an index outside
    // m_liste gives null, which every caller checks or passes on.
    const int zeile = lvAbschlussListe->currentItem() ? lvAbschlussListe->indexOfTopLevelItem(lvAbschlussListe->currentItem()) : -1;
    return zeile >= 0 && zeile < m_liste.eintraege.size() ? &m_liste.eintraege[zeile] : nullptr;
}

bool TfrmDatenaustausch::Datenexportieren()
{
    Sanduhr sanduhr;
    return kivo::Datenexportieren(m_status, m_dm, m_dialoge, ausgewaehlt());
}

void TfrmDatenaustausch::acMonatAbschliessenExecute()
{
    // The action is enabled from m_liste.moeglich, but a triggered signal is checked again here
    // together with the write permission.
    if (!m_liste.moeglich || !AenderungErlaubt(m_status, m_dialoge))
        return;
    AbschlussAblauf ablauf;
    // Both steps of the closing are handed in as callbacks: the e-mail question opens a modal
    // dialog, and the backup runs with a progress window parented to this page.
    ablauf.eMailFrage = [this](const QString& meldung) { return TformMonatsabschlussFrage(m_status, m_dm, m_dialoge, this).Execute(meldung); };
    ablauf.sicherung = [this](const QString& datei) { SicherungMitFortschritt(m_status, m_dm, m_dialoge, datei, true, false, this); };
    if (!MonatAbschliessen(m_status, m_dm, m_dialoge, m_liste.naechsterMonat, m_liste.naechstesJahr, ablauf))
        return;
    // The list is rebuilt first so the new closing is listed and the first row is selected before
    // the export reads the selection.
    AbschluesseEintragen();
    Datenexportieren();
    // Online the transfer always follows; offline the user decides. The short-circuit means no
    // question is asked when online.
    if (m_status.Online
        || m_dialoge.frageJaNein(QStringLiteral("Möchten Sie die Monatsdatei jetzt online übertragen?"), MeldungsArt::Bestaetigung) == Antwort::Ja)
        acDatenOnlineUebertragenExecute();
}

void TfrmDatenaustausch::acDatenOnlineUebertragenExecute()
{
    if (!AenderungErlaubt(m_status, m_dialoge))
        return;
    // The entry is copied because AbschluesseEintragen at the end rebuilds m_liste; the copy keeps
    // the month for the notification. Without a selection a null entry goes to the transfer.
    const AbschlussEintrag* e = ausgewaehlt();
    const AbschlussEintrag eintrag = e ? *e : AbschlussEintrag{};
    bool ok = false;
    {
        Fortschrittsfenster fenster(this, QStringLiteral("Monatsdaten werden vorbereitet..."), 3);
        fenster.setzeMindestbreite(500);
        Sanduhr sanduhr;
        ok = MonatsdateiUebertragen(m_status, m_dm, m_dialoge, e ? &eintrag : nullptr,
                                    [&](const QString& text, int stand) { fenster.schritt(text, QString(), stand); });
    }
    if (ok)
        benachrichtigen(eintrag);
    AbschluesseEintragen();
}

void TfrmDatenaustausch::benachrichtigen(const AbschlussEintrag& e)
{
    // Month and year come from the entry's start date Von.
    const int monat = e.Von.month(), jahr = e.Von.year();
    // Online the notification goes out through the dispatch form to the clerk's stored e-mail
    // address, without asking first.
    if (m_status.Online) {
        TFormDateiVersand(m_status, m_dm, m_dialoge, this)
            .ExecuteBenachrichtigung(QString::fromUtf16(kVersandBenachrichtigung), m_status.Firma.FDSachbearbeiterEMail, monat, jahr);
        return;
    }
    if (m_dialoge.frageJaNein(QStringLiteral("Möchten Sie nun eine E-Mail-Benachrichtigung an Ihren Fidurant-Sachbearbeiter schicken?"),
                              MeldungsArt::Bestaetigung)
        != Antwort::Ja)
        return;
    // One timestamp is shared by the mailto address and the fallback draft, so both describe the
    // same message.
    const QDateTime jetzt = QDateTime::currentDateTime();
    // Without a mail program the "Ja" would do nothing visible: the user gets the mail to copy.
    if (!mailProgramm(QUrl(BenachrichtigungMailto(m_status, monat, jahr, jetzt), QUrl::TolerantMode)))
        TformMailOhneProgramm(BenachrichtigungEntwurf(m_status, monat, jahr, jetzt), this).exec();
}

void TfrmDatenaustausch::acDatenKopierenExecute()
{
    // A read-only session gets an error message instead of a copy.
    if (m_status.NurLesen) {
        m_dialoge.fehler(QStringLiteral("Sie haben hierfür keine Berechtigung!"));
        return;
    }
    const AbschlussEintrag* e = ausgewaehlt();
    if (!e) {
        m_dialoge.fehler(QStringLiteral("Wählen Sie bitte einen Monat zum Exportieren aus!"));
        return;
    }
    // The month's file is exported first; if that fails, no save dialog is shown.
    if (!Datenexportieren())
        return;
    const QString vorschlag = QFileInfo(e->AbschlussDateiname).fileName();
    // The save dialog suggests the bare file name of the closing file and does not itself ask
    // about overwriting; an empty result means cancelled.
    const QString ziel = speicherDialog ? speicherDialog(vorschlag)
                                        : QFileDialog::getSaveFileName(this, QString(), vorschlag, QStringLiteral("Monatsdaten (*.mdaten)"), nullptr,
                                                                       QFileDialog::DontConfirmOverwrite);
    if (ziel.isEmpty())
        return;
    MonatsdateiKopieren(m_dialoge, e->AbschlussDateiname, ziel);
}

} // namespace kivo
