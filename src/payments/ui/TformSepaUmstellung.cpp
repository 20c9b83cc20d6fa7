/*
 * Two dialogs for the SEPA conversion of bank connections. TformSepaUmstellung::Execute checks the
 * permission and lets SepaUmstellungAnbieten stop the process, then explains the conversion and
 * asks where the customers' mandate reference comes from. Starting runs SepaUmstellen over all
 * businesses behind a progress window, shows the result with TformSepaInfo, and finishes with
 * SepaUmstellungAbschliessen. TformSepaInfo lists the connections that failed and, after a
 * conversion, those converted, read from the stored protocol, and can print a report.
 * SepaProtokollZeigen opens it as a plain protocol view.
 */
#include "payments/ui/TformSepaUmstellung.h"

#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "reports/Listenberichte.h"
#include "reports/ui/Berichtsvorschau.h"
#include "storage/DataModule.h"
#include "storage/DbFehler.h"
#include "storage/Verzeichnisse.h"
#include "common/ui/Fortschrittsfenster.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kivo {

TformSepaUmstellung::TformSepaUmstellung(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
    : QDialog(eltern), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    setWindowTitle(QStringLiteral("SEPA-Umstellung"));
    auto* l = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral(
        "SEPA ersetzt Kontonummer und Bankleitzahl durch IBAN und BIC. SEPA-Zahlungsdateien können erst nach der Umstellung erstellt "
        "werden.\n\nDie Umstellung berechnet IBAN und BIC aus den hinterlegten Bankverbindungen. In Sonderfällen kann die berechnete IBAN "
        "falsch sein: Prüfen Sie deshalb vor der ersten SEPA-Überweisung jede Bankverbindung in den Stammdaten und bestätigen Sie sie als "
        "geprüft.\n\nFür eine Übergangszeit werden DTAUS- und SEPA-Dateien nebeneinander erstellt.\n\nWählen Sie unten, woraus die "
        "Mandatsreferenz der Kunden gebildet wird; einzelne Mandatsreferenzen passen Sie danach in den Kundenstammdaten an."),
                            this);
    text->setWordWrap(true);
    l->addWidget(text);
    l->addWidget(new QLabel(QStringLiteral("Bestückung der Kundenstammdaten:"), this));
    auto* form = new QFormLayout;
    cbMandatsreferenz = new QComboBox(this);
    cbMandatsreferenz->addItems({QStringLiteral("Kundennummer"), QStringLiteral("Kundenname (Nachname/Firmenname)")});
    // With no entry chosen, the start button stays disabled until the user picks a source.
    cbMandatsreferenz->setCurrentIndex(-1);
    form->addRow(QStringLiteral("Mandatsreferenz:"), cbMandatsreferenz);
    // The label shows today, and startenClick passes today's date to SepaUmstellen as well.
    laDatum = new QLabel(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")), this);
    form->addRow(QStringLiteral("Datum Mandatsunterschrift:"), laDatum);
    l->addLayout(form);
    auto* knoepfe = new QDialogButtonBox(this);
    btnStarten = knoepfe->addButton(QStringLiteral("starten"), QDialogButtonBox::AcceptRole);
    btnAbbrechen = knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    btnStarten->setEnabled(false);
    l->addWidget(knoepfe);
    // Any valid index enables starting; index -1 disables it again.
    connect(cbMandatsreferenz, &QComboBox::currentIndexChanged, this, [this](int i) { btnStarten->setEnabled(i >= 0); });
    connect(btnStarten, &QPushButton::clicked, this, [this] {
        if (startenClick())
            accept();
    });
    connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

bool TformSepaUmstellung::Execute()
{
    // The permission is checked before any database access. The offer step may decline or throw,
    // and either way the dialog is not shown.
    if (!SepaUmstellungErlaubt(m_status, m_dialoge))
        return false;
    try {
        if (!SepaUmstellungAnbieten(m_status, m_dm, m_dialoge))
            return false;
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
        return false;
    }
    return exec() == QDialog::Accepted;
}

bool TformSepaUmstellung::startenClick()
{
    const int auswahl = cbMandatsreferenz->currentIndex();
    // A false return keeps the dialog open; the button is already disabled in this case.
    if (auswahl < 0)
        return false;
    // The combo order maps onto MandatsreferenzWahl: customer number first, customer name second.
    const auto wahl = static_cast<MandatsreferenzWahl>(auswahl);
    {
        // The error is captured inside the inner scope, so the progress window and wait cursor are
        // gone before the message box appears.
        QString fehler;
        {
            Fortschrittsfenster fortschritt(this, QStringLiteral("SEPA-Umstellung ..."), 3);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            try {
                // The callback resets the progress range to gesamt on every step, replacing the
                // initial range of 3.
                SepaUmstellen(m_dm, wahl, storage::BetriebeAuflisten(m_status.KivoVerzeichnis, m_status.Bereich), QDate::currentDate(),
                              [&fortschritt](int n, int gesamt) {
                                  fortschritt.setzeBereich(0, gesamt);
                                  fortschritt.schritt(QString(), QString(), n);
                              });
            } catch (const storage::DbFehler& f) {
                fehler = f.meldung();
            }
            // Reached both after success and after a caught DbFehler, so the cursor is restored in
            // both cases.
            QApplication::restoreOverrideCursor();
        }
        if (!fehler.isEmpty()) {
            // Returning false keeps the dialog open, so the user can start the conversion again.
            m_dialoge.fehler(QStringLiteral("Die SEPA-Umstellung wurde unterbrochen und kann erneut gestartet werden:\n") + fehler);
            return false;
        }
    }
    // The result is shown modally first, and the conversion is finished only after it has been
    // closed.
    TformSepaInfo info(m_status, m_dm, true, this);
    info.exec();
    SepaUmstellungAbschliessen(m_status, m_dm, wahl);
    return true;
}

namespace {

// A flat list without tree decoration, with the given column headers.
QTreeWidget* liste(QWidget* eltern, const QStringList& spalten)
{
    auto* t = new QTreeWidget(eltern);
    t->setRootIsDecorated(false);
    t->setHeaderLabels(spalten);
    return t;
}

} // namespace

TformSepaInfo::TformSepaInfo(ProgrammStatus& status, storage::TDataModule1& dm, bool nachUmstellung, QWidget* eltern) : QDialog(eltern)
{
    setWindowTitle(nachUmstellung ? QStringLiteral("SEPA-Umstellung Info") : QStringLiteral("SEPA-Umstellung (Protokoll)"));
    resize(760, 560);
    auto* l = new QVBoxLayout(this);
    auto* kopf = new QLabel(QStringLiteral("Protokoll für die SEPA-Umstellung"), this);
    QFont f = kopf->font();
    f.setBold(true);
    kopf->setFont(f);
    l->addWidget(kopf);
    // The protocol is read once, at construction, so the lists do not refresh while the dialog is
    // open.
    const SepaProtokoll p = SepaProtokollLesen(dm);
    l->addWidget(new QLabel(QStringLiteral("Die folgenden Bankverbindungen konnten nicht in das SEPA Format umgewandelt werden:"), this));
    twFehlerhaft = liste(this, {QStringLiteral("Konto"), QStringLiteral("Bezeichnung"), QStringLiteral("IBAN"), QStringLiteral("BIC")});
    for (const auto& z : p.fehlerhaft)
        new QTreeWidgetItem(twFehlerhaft, {QString::number(z.Konto), z.Bezeichnung, z.IBAN, z.BIC});
    l->addWidget(twFehlerhaft);
    twUmgestellt = liste(this, {QStringLiteral("Konto"), QStringLiteral("Bezeichnung"), QStringLiteral("IBAN"), QStringLiteral("BIC"),
                                QStringLiteral("Kontonummer"), QStringLiteral("Bankleitzahl")});
    // The converted list is filled and shown only after a conversion; otherwise it is created but
    // hidden.
    if (nachUmstellung) {
        l->addWidget(new QLabel(QStringLiteral("Die folgenden Bankverbindungen konnten erfolgreich in das SEPA Format umgewandelt werden:"), this));
        for (const auto& z : p.umgestellt)
            new QTreeWidgetItem(twUmgestellt, {QString::number(z.Konto), z.Bezeichnung, z.IBAN, z.BIC, z.Kontonummer, z.Bankleitzahl});
        l->addWidget(twUmgestellt);
        auto* hinweis = new QLabel(QStringLiteral("Hinweis:\nVor erstmaliger Erstellung einer SEPA Datei für den Zahlungsverkehr, muss jede genutzte "
                                                  "Bankverbindung in den Stammdaten von Ihnen als richtig bestätigt werden. Dieses Protokoll "
                                                  "finden Sie anschließend auf der Registerkarte „Start“ unter „SEPA Umstellung (Protokoll)“."),
                                   this);
        hinweis->setWordWrap(true);
        l->addWidget(hinweis);
    } else {
        twUmgestellt->hide();
    }
    auto* knoepfe = new QDialogButtonBox(this);
    btnDrucken = knoepfe->addButton(QStringLiteral("drucken"), QDialogButtonBox::ActionRole);
    btnSchliessen = knoepfe->addButton(QStringLiteral("schließen"), QDialogButtonBox::AcceptRole);
    l->addWidget(knoepfe);
    // The lambda holds status and dm by reference, so both must outlive the dialog. The report is
    // built anew on each click.
    connect(btnDrucken, &QPushButton::clicked, this, [this, &status, &dm] { BerichtsvorschauZeigen(SepaInfoBericht(status, dm), this); });
    connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::accept);
}

void SepaProtokollZeigen(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
{
    // When the protocol cannot be shown, the check handles the user feedback and no dialog opens.
    if (!SepaProtokollAnzeigbar(dm, dialoge))
        return;
    TformSepaInfo info(status, dm, false, eltern);
    info.exec();
}

} // namespace kivo
