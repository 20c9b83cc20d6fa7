// The main window's payment commands: the three runs, the overview of the
// collectors and the SEPA conversion with its protocol.
#include "accounts/ui/TformGeldkonto.h"
#include "accounts/ui/TformKonto.h"
#include "app/Rechte.h"
#include "app/ui/TformHauptForm.h"
#include "backup/ui/TformDatensicherung.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "payments/ui/TformSepaUmstellung.h"
#include "payments/ui/TfrmZVAusdrucke.h"
#include "payments/ui/TfrmZahlungsverkehrNeu.h"
#include "reports/Listenberichte.h"
#include "reports/PdfAusgabe.h"
#include "reports/ui/Berichtsvorschau.h"
#include "storage/DataModule.h"
#include "storage/Pfade.h"
#include "transfer/ui/TFormDateiVersand.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

namespace kivo {

// Creates the two payment panels once, hidden, and wires the menu actions, the panels' signals and
// the run's callbacks. Each action is looked up by name once, here, and the connection stays bound
// to the action found at that time.
void TformHauptForm::zahlungsverkehrEinrichten()
{
    frmZahlungsverkehr = new TfrmZahlungsverkehrNeu(m_status, m_dm, m_dialoge, this);
    frmZahlungsverkehr->hide();
    frmZVAusdrucke = new TfrmZVAusdrucke(m_status, m_dm, m_dialoge, this);
    frmZVAusdrucke->hide();
    // Holds the three run actions; they share one handler that differs only in its ZVLaufArt, so
    // another run needs only another row.
    const struct {
        const char* aktion;
        ZVLaufArt art;
    } laeufe[] = {{"acZahlLieferantenueberweisung", ZVLaufArt::Lieferanten},
                  {"acZahlKundenlastschrift", ZVLaufArt::Kunden},
                  {"acZahlKundenrueckzahlung", ZVLaufArt::Rueckzahlung}};
    for (const auto& l : laeufe) {
        const QString name = QString::fromLatin1(l.aktion);
        // The name and the run type are captured by value, because l refers to a table element
        // that is only valid inside the loop.
        connect(aktion(name), &QAction::triggered, this, [this, name, art = l.art] {
            // The right is checked each time the action fires, not during setup, and the action
            // name is passed along with it.
            if (!rechtJetzt(Recht::Zahlungsverkehr, name))
                return;
            panelZeigen(frmZahlungsverkehr, ZVUeberschrift(art));
            // The panel is shown under the run's heading before the open items for that run type
            // are entered.
            frmZahlungsverkehr->OffenePostenEintragen(art);
        });
    }
    connect(aktion(QStringLiteral("acZahlZVUebersicht")), &QAction::triggered, this, [this] {
        if (!rechtJetzt(Recht::Zahlungsverkehr, QStringLiteral("acZahlZVUebersicht")))
            return;
        panelZeigen(frmZVAusdrucke, QStringLiteral("ZV-Übersicht"));
        frmZVAusdrucke->UeberweisungenEintragen(true);
    });
    connect(aktion(QStringLiteral("acSEPAUmstellung")), &QAction::triggered, this, [this] {
        TformSepaUmstellung form(m_status, m_dm, m_dialoge, this);
        // The SEPA hint is updated only when the conversion dialog returns true.
        if (form.Execute())
            sepaHinweisAnzeigen();
    });
    connect(aktion(QStringLiteral("acSEPAProtokoll")), &QAction::triggered, this,
            [this] { SepaProtokollZeigen(m_status, m_dm, m_dialoge, this); });

    // A request from the panel to start the conversion fires the menu action, so it goes through
    // the same handler as the menu.
    connect(frmZahlungsverkehr, &TfrmZahlungsverkehrNeu::sepaUmstellungStarten, aktion(QStringLiteral("acSEPAUmstellung")), &QAction::trigger);
    connect(frmZahlungsverkehr, &TfrmZahlungsverkehrNeu::kontoBearbeiten, this, [this](int kontoArt, int konto) {
        TformKonto form(m_status, m_dm, m_dialoge, this);
        // After an account is saved, the run is evaluated again so its figures reflect the change.
        if (form.KontoBearbeiten(kontoArt, konto))
            frmZahlungsverkehr->auswerten();
    });
    connect(frmZahlungsverkehr, &TfrmZahlungsverkehrNeu::zahlbankBearbeiten, this, [this](int bereichID) {
        TformGeldkonto form(m_status, m_dm, m_dialoge, this);
        // After the paying bank account is saved, the panel reloads its banks.
        if (form.GeldkontoBearbeiten(bereichID))
            frmZahlungsverkehr->bankenNeuLaden();
    });
    connect(frmZahlungsverkehr, &TfrmZahlungsverkehrNeu::geaendert, this, &TformHauptForm::faelligkeitenAnzeigen);
    connect(frmZahlungsverkehr, &TfrmZahlungsverkehrNeu::statusText, this, [this](const QString& t) { statusBar()->showMessage(t); });
    frmZahlungsverkehr->ablauf.versand = [this](const QStringList& dateien) {
        zahlungsdateienVersenden(QStringLiteral("Versand der Zahlungsdatei"), dateien);
    };
    // From the run, the collector list is always shown as a preview and never mailed.
    frmZahlungsverkehr->ablauf.bankensammler = [this](int id) { bankensammlerAusgeben(id, false); };
    // The backup before the run, with its progress window.
    frmZahlungsverkehr->ablauf.sicherung = [this](const QString& datei) { SicherungMitFortschritt(m_status, m_dm, m_dialoge, datei, true, false, this); };
    connect(frmZVAusdrucke, &TfrmZVAusdrucke::bankensammlerDrucken, this, [this](int id) { bankensammlerAusgeben(id, false); });
    connect(frmZVAusdrucke, &TfrmZVAusdrucke::bankensammlerZuschicken, this, [this](int id) { bankensammlerAusgeben(id, true); });
    connect(frmZVAusdrucke, &TfrmZVAusdrucke::dateienZuschicken, this,
            [this](const QStringList& dateien) { zahlungsdateienVersenden(QStringLiteral("Versand der Zahlungsdatei(en)"), dateien); });
}

void TformHauptForm::zahlungsdateienVersenden(const QString& titel, const QStringList& dateien)
{
    TFormDateiVersand versand(m_status, m_dm, m_dialoge, this);
    // dateien.value(i) gives an empty string past the end of the list, so a single file leaves the
    // second and third slots empty, and files after the third are not passed.
    versand.Execute(titel, m_status.Firma.eMailASPZV, dateien.value(0), dateien.value(1), dateien.value(2), QStringLiteral("Zahlungsdatei"), true);
}

void TformHauptForm::bankensammlerAusgeben(int sammlerID, bool mail)
{
    // An empty optional means there is no report to give, and the method returns without a
    // message.
    const std::optional<Bericht> bericht = BankensammlerBericht(m_status, m_dm, sammlerID);
    if (!bericht)
        return;
    if (!mail) {
        BerichtsvorschauZeigen(*bericht, this);
        return;
    }
    // By mail: the list as a PDF in the company's scratch folder, sent with the file-sending window.
    const QString ordner = storage::TempVerzeichnis(m_status.KivoVerzeichnis, QStringLiteral("Bankensammler"));
    // The scratch folder is created, with any missing parent folders, before the PDF is written.
    QDir().mkpath(ordner);
    // There is one file name per collector, for example ID 12 gives "Bankensammler_12.pdf".
    const QString pdf = QDir(ordner).filePath(QStringLiteral("Bankensammler_%1.pdf").arg(sammlerID));
    QString fehler;
    if (!BerichtAlsPdf(*bericht, pdf, fehler)) {
        m_dialoge.fehler(fehler);
        return;
    }
    TFormDateiVersand versand(m_status, m_dm, m_dialoge, this);
    versand.Execute(QStringLiteral("Versand des Bankensammlers"), m_status.Firma.eMailASPZV, pdf, QString(), QString(),
                    QStringLiteral("Bankensammler"), true);
    // The PDF is deleted once the sending window returns, so it exists only while that window is
    // open.
    QFile::remove(pdf);
}

void TformHauptForm::sepaHinweisAnzeigen()
{
    // The button and the label are visible only while SEPAInfo.Umgestellt is false; the null
    // checks let either widget be absent.
    const bool zeigen = !m_status.Optionen.SEPAInfo.Umgestellt;
    if (btnSepaUmstellung)
        btnSepaUmstellung->setVisible(zeigen);
    if (laSepa)
        laSepa->setVisible(zeigen);
}

} // namespace kivo
