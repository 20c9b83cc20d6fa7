/*
 * Puts a TfrmOffenePosten list of customer or supplier open items under a row of command buttons.
 * Each button either opens an edit dialog or deletes something. oeffnen has to run first: it sets
 * the side, resets the code check, switches multi-selection and loads the list. Every command
 * takes its selection from frmPosten. After each successful change the list is reloaded and
 * geaendert is emitted. The access code for deleting several items is obtained through the public
 * codeAbfragen, so another caller can replace the password prompt.
 */
#include "payments/ui/TfrmOPListe.h"
#include "reports/Listenberichte.h"
#include "reports/ui/Berichtsvorschau.h"

#include "app/Passwort.h"
#include "app/Rechte.h"
#include "common/Dialoge.h"
#include "common/Kontenarten.h"
#include "common/ProgrammStatus.h"
#include "payments/OPBewegung.h"
#include "payments/ui/TformOP.h"
#include "payments/ui/TfrmOffenePosten.h"
#include "storage/DataModule.h"
#include "storage/Datenbank.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kivo {

TfrmOPListe::TfrmOPListe(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
    : QWidget(eltern), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    setObjectName(QStringLiteral("TfrmOPListe"));
    auto* l = new QVBoxLayout(this);
    auto* k = new QHBoxLayout;
    // The lambda captures the button layout k by reference, so it is only usable inside this
    // constructor.
    auto knopf = [&](const QString& text) {
        auto* b = new QPushButton(text, this);
        k->addWidget(b);
        return b;
    };
    btnNeu = knopf(QStringLiteral("Offener Posten"));
    btnZumKonto = knopf(QStringLiteral("Offener Posten zum Konto"));
    btnZurRechnung = knopf(QStringLiteral("Offener Posten zur Rechnung"));
    btnBearbeiten = knopf(QStringLiteral("Offenen Posten bearbeiten"));
    btnAusgleichen = knopf(QStringLiteral("Offenen Posten ausgleichen"));
    btnLoeschen = knopf(QStringLiteral("Offenen Posten löschen"));
    btnMehrfachLoeschen = knopf(QStringLiteral("löschen"));
    btnMehrfachLoeschen->hide();
    auto* drucken = knopf(QStringLiteral("Drucken"));
    drucken->setObjectName(QStringLiteral("btnDrucken"));
    // The report uses m_kunden as it is when the button is clicked, so it follows the side chosen
    // by the last oeffnen.
    connect(drucken, &QPushButton::clicked, this, [this] { BerichtsvorschauZeigen(OPListeBericht(m_status, m_dm, m_kunden), this); });
    k->addStretch();
    l->addLayout(k);
    // Passing false means list mode: the filter panel is visible, and rows get no check boxes and
    // no editable cells.
    frmPosten = new TfrmOffenePosten(status, dm, dialoge, false, this);
    l->addWidget(frmPosten, 1);
    connect(btnNeu, &QPushButton::clicked, this, [this] { neuerPosten(false, false); });
    connect(btnZumKonto, &QPushButton::clicked, this, [this] { neuerPosten(true, false); });
    connect(btnZurRechnung, &QPushButton::clicked, this, [this] { neuerPosten(true, true); });
    connect(btnBearbeiten, &QPushButton::clicked, this, &TfrmOPListe::bearbeiten);
    connect(btnAusgleichen, &QPushButton::clicked, this, &TfrmOPListe::ausgleichen);
    connect(btnLoeschen, &QPushButton::clicked, this, &TfrmOPListe::loeschen);
    connect(btnMehrfachLoeschen, &QPushButton::clicked, this, &TfrmOPListe::mehrfachLoeschen);
    // The default prompt returns an empty string when the password dialog is cancelled.
    // mehrfachLoeschen treats that as "stop".
    codeAbfragen = [this] {
        QString code;
        return m_dialoge.passwortAbfragen(QStringLiteral("PW-Eingabe"), QStringLiteral("Passwort:"), code) ? code : QString();
    };
}

void TfrmOPListe::oeffnen(bool kunden, bool mehrfach)
{
    m_kunden = kunden;
    // The flag is reset so that every opening asks for the code again before a multiple delete.
    m_codeGeprueft = false;
    OPFilter f;
    f.bereich = kunden ? OPFilter::Kunden : OPFilter::Lieferanten;
    frmPosten->setMehrfachauswahl(mehrfach);
    btnMehrfachLoeschen->setVisible(mehrfach);
    frmPosten->OffenePostenEintragen(f);
}

void TfrmOPListe::neuerPosten(bool zumKonto, bool zurRechnung)
{
    const OPPosten* p = frmPosten->gewaehlterPosten();
    // "zum Konto" and "zur Rechnung" need a selected item, while "Offener Posten" does not. The
    // buttons always pass zumKonto as true together with zurRechnung, so p is never dereferenced
    // while null.
    if ((zumKonto || zurRechnung) && !p)
        return;
    TformOP form(m_status, m_dm, m_dialoge, this);
    // The account kind follows the side chosen in oeffnen.
    const int art = m_kunden ? KontoArt::Kunde : KontoArt::Lieferant;
    if (form.Execute(art, OPArt::Rechnung, 0.0, false, Betrag(), zurRechnung ? p->Rechnungsnummer : QString(), zumKonto ? p->Konto : 0)) {
        frmPosten->neuLaden();
        emit geaendert();
    }
}

void TfrmOPListe::bearbeiten()
{
    // Editing acts on the current movement in the lower list, not on the item. A value of -1 means
    // no movement is current.
    const int id = frmPosten->gewaehlteBewegung();
    if (id < 0)
        return;
    TformOP form(m_status, m_dm, m_dialoge, this);
    if (form.OPBearbeiten(id, -1, false)) {
        frmPosten->neuLaden();
        emit geaendert();
    }
}

void TfrmOPListe::ausgleichen()
{
    const OPPosten* p = frmPosten->gewaehlterPosten();
    if (!p)
        return;
    // A payment of the balance; customers' items are collected.
    TformOP form(m_status, m_dm, m_dialoge, this);
    // The form is prefilled with the item's discount rate, its balance as a positive amount, its
    // invoice number and its account. If neuVorbereiten returns false, no form is shown.
    if (!form.neuVorbereiten(-1, OPArt::Bezahlung, p->SkontoSatzZiehen, IstKundenkonto(p->Konto), p->Saldo.abs(), p->Rechnungsnummer,
                             p->Konto))
        return;
    form.chkBankeinzug->setEnabled(!IstKundenkonto(p->Konto));
    if (form.exec() == QDialog::Accepted) {
        frmPosten->neuLaden();
        emit geaendert();
    }
}

void TfrmOPListe::loeschen()
{
    const int id = frmPosten->gewaehlteBewegung();
    if (id < 0)
        return;
    // Deleting a single movement needs the payment-transactions right in the current area. It also
    // needs a confirmation that defaults to "Nein".
    if (!HatRecht(m_dm.Bereich(), m_status.MNr, m_status.BenutzerID, m_status.UserStatus, 0, Recht::Zahlungsverkehr)) {
        m_dialoge.fehler(QString::fromUtf8(kKeineBerechtigung));
        return;
    }
    if (m_dialoge.frageJaNein(QStringLiteral("Möchten Sie den ausgewählten Posten wirklich löschen?"), MeldungsArt::Bestaetigung, Antwort::Nein)
        != Antwort::Ja)
        return;
    try {
        // A failed delete shows the message and returns without reloading or emitting geaendert.
        OPLoeschen(m_status, m_dm, id);
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
        return;
    }
    frmPosten->neuLaden();
    emit geaendert();
}

void TfrmOPListe::mehrfachLoeschen()
{
    const auto posten = frmPosten->markiertePosten();
    if (posten.isEmpty())
        return;
    if (!HatRecht(m_dm.Bereich(), m_status.MNr, m_status.BenutzerID, m_status.UserStatus, 0, Recht::Zahlungsverkehr)) {
        m_dialoge.fehler(QString::fromUtf8(kKeineBerechtigung));
        return;
    }
    if (m_dialoge.frageJaNein(QStringLiteral("Wollen Sie wirklich alle ausgewählten Posten löschen?"), MeldungsArt::Bestaetigung, Antwort::Nein)
        != Antwort::Ja)
        return;
    // The code is asked for only once per oeffnen. An empty answer, an installation without
    // OPLoeschCode, or a code that does not match all end the command without a message.
    if (!m_codeGeprueft) {
        // The support code of the installation; without one set nobody deletes several items at once.
        const QString code = codeAbfragen();
        if (code.isEmpty() || m_status.OPLoeschCode.isEmpty() || !PasswortPruefen(code, m_status.OPLoeschCode))
            return;
        m_codeGeprueft = true;
    }
    // Items are deleted by account and invoice number, one call each, using keys taken from the
    // marked rows. A database error stops at that item, and the calls made before it are not
    // undone here. The list is reloaded either way.
    QList<QPair<int, QString>> schluessel;
    for (const OPPosten* p : posten)
        schluessel.append({p->Konto, p->Rechnungsnummer});
    try {
        for (const auto& [konto, nummer] : schluessel)
            OPPostenLoeschen(m_status, m_dm, konto, nummer);
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
    }
    frmPosten->neuLaden();
    emit geaendert();
}

} // namespace kivo
