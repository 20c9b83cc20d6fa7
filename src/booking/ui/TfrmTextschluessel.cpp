/*
 * Maintains the text keys in a QTreeWidget. The filter combo, the used-only checkbox and the
 * search field each trigger TextschluesselEintragen, which queries TextschluesselPflegeliste again
 * and refills the tree. New, edit and delete go through TformTextschluessel or a confirmation,
 * then refill and emit geaendert. The current key is identified by the name in column 0.
 */
#include "booking/ui/TfrmTextschluessel.h"
#include "reports/Listenberichte.h"
#include "reports/ui/Berichtsvorschau.h"

#include "app/Listensicht.h"
#include "common/Betrag.h"
#include "booking/TextschluesselPflege.h"
#include "booking/ui/TformTextschluessel.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "storage/Datenbank.h"
#include "storage/DataModule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kivo {

TfrmTextschluessel::TfrmTextschluessel(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
    : QWidget(eltern), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    setObjectName(QStringLiteral("TfrmTextschluessel"));
    auto* l = new QVBoxLayout(this);
    auto* oben = new QHBoxLayout;
    cbFilter = new QComboBox(this);
    // The combo's index is cast straight to TSFilter when the list is filled, so these entries
    // must stay in the enum's order.
    cbFilter->addItems({QStringLiteral("alle anzeigen"), QStringLiteral("Lieferanten"), QStringLiteral("Lieferanten (Kosten)"),
                        QStringLiteral("Kunden"), QStringLiteral("Sonstige"), QStringLiteral("ohne Konto")});
    chkNurVerwendete = new QCheckBox(QStringLiteral("nur verwendete anzeigen"), this);
    edSuche = new QLineEdit(this);
    edSuche->setPlaceholderText(QStringLiteral("Suche"));
    edSuche->setClearButtonEnabled(true);
    // The filter lets Escape in the search field clear it.
    edSuche->installEventFilter(this);
    oben->addWidget(cbFilter);
    oben->addWidget(chkNurVerwendete);
    oben->addWidget(edSuche, 1);
    l->addLayout(oben);
    auto* knoepfe = new QHBoxLayout;
    btnNeu = new QPushButton(QStringLiteral("Neuer Textschlüssel"), this);
    btnBearbeiten = new QPushButton(QStringLiteral("Textschlüssel bearbeiten"), this);
    btnLoeschen = new QPushButton(QStringLiteral("Textschlüssel löschen"), this);
    knoepfe->addWidget(btnNeu);
    knoepfe->addWidget(btnBearbeiten);
    knoepfe->addWidget(btnLoeschen);
    auto* drucken = new QPushButton(QStringLiteral("Textschlüssel drucken"), this);
    drucken->setObjectName(QStringLiteral("btnDrucken"));
    connect(drucken, &QPushButton::clicked, this, [this] { BerichtsvorschauZeigen(TextschluesselBericht(m_status, m_dm), this); });
    knoepfe->addWidget(drucken);
    knoepfe->addStretch();
    l->addLayout(knoepfe);
    twTextschluessel = new QTreeWidget(this);
    twTextschluessel->setRootIsDecorated(false);
    // gewaehlterName reads column 0, so the key name must stay first.
    twTextschluessel->setHeaderLabels({QStringLiteral("Textschlüssel"), QStringLiteral("Erfassungstext"), QStringLiteral("Betrag"),
                                       QStringLiteral("Erfassungsseite"), QStringLiteral("Steuer"), QStringLiteral("Konto"),
                                       QStringLiteral("Konto2"), QStringLiteral("öffentlich"), QStringLiteral("Verwendet")});
    twTextschluessel->header()->resizeSection(1, 260);
    l->addWidget(twTextschluessel, 1);
    // Each change queries the database again, including every keystroke in the search field.
    connect(cbFilter, &QComboBox::currentIndexChanged, this, &TfrmTextschluessel::TextschluesselEintragen);
    connect(chkNurVerwendete, &QCheckBox::toggled, this, &TfrmTextschluessel::TextschluesselEintragen);
    connect(edSuche, &QLineEdit::textChanged, this, &TfrmTextschluessel::TextschluesselEintragen);
    connect(btnNeu, &QPushButton::clicked, this, &TfrmTextschluessel::neu);
    connect(btnBearbeiten, &QPushButton::clicked, this, &TfrmTextschluessel::bearbeiten);
    connect(btnLoeschen, &QPushButton::clicked, this, &TfrmTextschluessel::loeschen);
    connect(twTextschluessel, &QTreeWidget::itemDoubleClicked, this, &TfrmTextschluessel::bearbeiten);
}

bool TfrmTextschluessel::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // Returning true consumes Escape. Clearing the field emits textChanged, which refills the
    // list.
    if (objekt == edSuche && ereignis->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ereignis)->key() == Qt::Key_Escape) {
        edSuche->clear();
        return true;
    }
    return QWidget::eventFilter(objekt, ereignis);
}

void TfrmTextschluessel::TextschluesselEintragen()
{
    // The name is read before the tree is cleared, because clear removes the current item.
    const QString gewaehlt = gewaehlterName();
    twTextschluessel->clear();
    QList<TextschluesselZeile> zeilen;
    // On a database error the message is shown and the list stays empty, so the count reports 0.
    try {
        zeilen = TextschluesselPflegeliste(m_dm, m_status.MNr, static_cast<TSFilter>(cbFilter->currentIndex()), chkNurVerwendete->isChecked(),
                                           edSuche->text(), ListenSichtErmitteln(m_status, m_dm).verborgeneBereiche);
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
    }
    for (const auto& z : zeilen) {
        // A zero amount and zero accounts give empty cells, and the two flags show "Ja" only when
        // set.
        auto* item = new QTreeWidgetItem(twTextschluessel,
                                         {z.TSName, z.Erfassungstext, !z.Betrag.istNull() ? z.Betrag.text() : QString(), z.Buchungsseite,
                                          z.Steuer, z.Konto ? QString::number(z.Konto) : QString(),
                                          z.Konto2 ? QString::number(z.Konto2) : QString(), z.Oeffentlich ? QStringLiteral("Ja") : QString(),
                                          z.Verwendet ? QStringLiteral("Ja") : QString()});
        // If several rows had the same name, the last one would become current.
        if (z.TSName == gewaehlt)
            twTextschluessel->setCurrentItem(item);
    }
    emit anzahlGeaendert(QStringLiteral("%1 Textschlüssel").arg(zeilen.size()));
}

QString TfrmTextschluessel::gewaehlterName() const
{
    return twTextschluessel->currentItem() ? twTextschluessel->currentItem()->text(0) : QString();
}

void TfrmTextschluessel::neu()
{
    TformTextschluessel form(m_status, m_dm, m_dialoge, this);
    // The list is refilled and the signal sent only when the form reports that it saved.
    if (form.NeuerTexschluessel(QString(), QString(), 0)) {
        TextschluesselEintragen();
        emit geaendert();
    }
}

void TfrmTextschluessel::bearbeiten()
{
    const QString name = gewaehlterName();
    if (name.isEmpty())
        return;
    TformTextschluessel form(m_status, m_dm, m_dialoge, this);
    if (form.TexschluesselBearbeiten(name, false)) {
        TextschluesselEintragen();
        emit geaendert();
    }
}

void TfrmTextschluessel::loeschen()
{
    const QString name = gewaehlterName();
    if (name.isEmpty())
        return;
    // Read-only users are stopped before any database access.
    if (m_status.NurLesen) {
        m_dialoge.fehler(QStringLiteral("Sie haben hierfür keine Berechtigung!"));
        return;
    }
    try {
        tTextschluesselFormular f;
        // If the key is no longer found, the method returns without a message.
        if (!TextschluesselFormularLesen(m_dm, name, f))
            return;
        // The question names the learning entries and bookings linked to the key, and the default
        // answer is No.
        const QString frage = TextschluesselLoeschenFrage(name, LerneintraegeZumTextschluessel(m_dm, f.ID), ErfassungenZumTextschluessel(m_dm, name));
        if (m_dialoge.frageJaNein(frage, MeldungsArt::Warnung, Antwort::Nein) != Antwort::Ja)
            return;
        TextschluesselLoeschen(m_dm, f.ID);
    } catch (const storage::DbFehler& e) {
        m_dialoge.fehler(e.meldung());
        // After an error the method leaves without refilling and without sending geaendert.
        return;
    }
    TextschluesselEintragen();
    emit geaendert();
}

} // namespace kivo
