/*
 * Dialog that settles an account's open items against a signed payment amount. An embedded
 * TfrmOffenePosten lists the items and carries out the discount, partial-payment and
 * remainder-as-discount commands, and the dialog enables those buttons from its signals.
 * vorbereiten loads the account's items and sets the amount. ausgleichenClick requires a zero
 * remainder, asks for an invoice number through rechnungsnummerFragen when needed, and builds the
 * booking. Oeffnen places the window, wires the settle button for one run, and stores the position
 * in static members shared by every instance.
 */
#include "payments/ui/TformOPAusgleich.h"

#include "common/Dialoge.h"
#include "common/Kontenarten.h"
#include "common/ProgrammStatus.h"
#include "payments/OPAusgleich.h"
#include "payments/ui/TfrmOffenePosten.h"
#include <QHeaderView>
#include <QScreen>
#include <QTreeWidget>
#include "storage/DataModule.h"
#include "storage/Datenbank.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kivo {

// The last window position is shared by all instances and written after every Oeffnen, including
// after a cancel.
QPoint TformOPAusgleich::s_position;
bool TformOPAusgleich::s_hatPosition = false;

TformOPAusgleich::TformOPAusgleich(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
    : QDialog(eltern), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    auto* l = new QVBoxLayout(this);
    frmPosten = new TfrmOffenePosten(status, dm, dialoge, true, this);
    l->addWidget(frmPosten, 1);
    auto* k = new QHBoxLayout;
    btnRestbetragIstSkonto = new QPushButton(QStringLiteral("Restbetrag ist Skonto"), this);
    btnSkontoeingabe = new QPushButton(QStringLiteral("Skontoeingabe"), this);
    btnTeilzahlung = new QPushButton(QStringLiteral("Teilzahlung"), this);
    for (QPushButton* b : {btnRestbetragIstSkonto, btnSkontoeingabe, btnTeilzahlung}) {
        // With autoDefault off, these command buttons do not become the Enter target when they
        // have focus.
        b->setAutoDefault(false);
        k->addWidget(b);
    }
    connect(btnRestbetragIstSkonto, &QPushButton::clicked, frmPosten, &TfrmOffenePosten::restbetragIstSkonto);
    connect(btnSkontoeingabe, &QPushButton::clicked, frmPosten, &TfrmOffenePosten::skontoeingabe);
    connect(btnTeilzahlung, &QPushButton::clicked, frmPosten, &TfrmOffenePosten::teilzahlung);
    // Offered for the selected item while the remaining amount fits it.
    const auto befehleZeigen = [this] {
        btnRestbetragIstSkonto->setEnabled(frmPosten->restbetragIstSkontoMoeglich());
        const bool gewaehlt = frmPosten->twPosten->currentItem() != nullptr;
        btnSkontoeingabe->setEnabled(gewaehlt);
        btnTeilzahlung->setEnabled(gewaehlt);
    };
    connect(frmPosten, &TfrmOffenePosten::restGeaendert, this, befehleZeigen);
    connect(frmPosten->twPosten, &QTreeWidget::currentItemChanged, this, befehleZeigen);
    k->addStretch();
    btnAusgleichen = new QPushButton(QStringLiteral("Ausgleichen"), this);
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    k->addWidget(btnAusgleichen);
    k->addWidget(btnAbbrechen);
    l->addLayout(k);
    connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // Wide enough for every column of the items, within the screen.
    const int breit = frmPosten->twPosten->header()->length() + 60;
    const QScreen* bildschirm = screen();
    const int verfuegbar = bildschirm ? bildschirm->availableGeometry().width() : breit;
    resize(qMin(breit, verfuegbar), 480);
    // The surplus invoice number: the checked items' numbers offered, any typed.
    rechnungsnummerFragen = [this](const QStringList& vorschlaege) {
        bool ok = false;
        const QString nr = QInputDialog::getItem(this, QStringLiteral("Auswahl der Rechnungsnummer"), QStringLiteral("Rechnungsnummer:"),
                                                 vorschlaege, 0, true, &ok);
        return ok ? nr.trimmed() : QString();
    };
}

void TformOPAusgleich::vorbereiten(int konto, Betrag betrag)
{
    m_konto = konto;
    m_betrag = betrag;
    const QString name = OPKontoname(m_dm, m_status.MNr, konto);
    setWindowTitle(name.isEmpty() ? QStringLiteral("OP-Ausgleich") : QStringLiteral("OP-Ausgleich - ") + name);
    OPFilter f;
    f.konto = konto;
    f.ausgleichsfenster = true;
    // Customers pay what we do not collect; suppliers' collections show on the statement.
    f.mitEinzug = !IstKundenkonto(konto);
    f.ohneEinzug = IstKundenkonto(konto);
    frmPosten->OffenePostenEintragen(f);
    frmPosten->setAusgleichsbetrag(betrag);
}

bool TformOPAusgleich::ausgleichenClick(tBuchung& buchung)
{
    const QList<OPAusgleichWahl> wahl = frmPosten->wahl();
    // The remaining amount follows from the payment and the items and amounts currently chosen.
    const Betrag rest = OPRestzahlbetrag(m_betrag, wahl);
    QString nummer;
    // With Ok, nummer stays empty; an invoice number is asked for only when the check demands one.
    switch (OPAusgleichPruefen(m_konto, m_betrag, rest)) {
    case OPAusgleichPruefung::RestNichtNull:
        m_dialoge.fehler(QStringLiteral("Der Restzahlbetrag muss 0 ergeben!"));
        return false;
    case OPAusgleichPruefung::RechnungsnummerNoetig: {
        QStringList vorschlaege;
        // The suggestions are the chosen items' invoice numbers, in list order, and may repeat.
        for (const auto& w : wahl)
            vorschlaege << w.posten.Rechnungsnummer;
        nummer = rechnungsnummerFragen(vorschlaege);
        // Both cancelling and entering blanks give empty text, which rejects the settlement and
        // keeps the dialog open.
        if (nummer.isEmpty()) {
            m_dialoge.fehler(QStringLiteral("Bitte geben Sie eine Rechnungsnummer ein!"));
            return false;
        }
        break;
    }
    case OPAusgleichPruefung::Ok: break;
    }
    try {
        OPAusgleichAufbauen(m_status, m_dm, buchung, m_konto, m_betrag, wahl, nummer);
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
        return false;
    }
    return true;
}

bool TformOPAusgleich::Oeffnen(int konto, bool letztePosition, const QDate&, Betrag betrag, tBuchung& buchung)
{
    vorbereiten(konto, betrag);
    // The stored position is reused only when asked for and once one exists. Otherwise the window
    // is centred on the primary screen and moved 100 px down.
    if (letztePosition && s_hatPosition) {
        move(s_position);
    } else if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        move(r.center().x() - width() / 2, r.center().y() - height() / 2 + 100);
    }
    bool ausgeglichen = false;
    // The lambda captures locals by reference, so it is connected only for this run and
    // disconnected once exec returns.
    auto verbindung = connect(btnAusgleichen, &QPushButton::clicked, this, [&] {
        if (ausgleichenClick(buchung)) {
            ausgeglichen = true;
            accept();
        }
    });
    exec();
    disconnect(verbindung);
    // The position is kept whether the dialog was accepted or cancelled.
    s_position = pos();
    s_hatPosition = true;
    return ausgeglichen;
}

} // namespace kivo
