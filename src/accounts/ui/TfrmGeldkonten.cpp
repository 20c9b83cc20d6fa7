/*
 * Shows the booking areas as a toolbar over a five-column, single-selection table.
 * GeldkontenEintragen fills both m_zeilen and the table rows, so row i always stands for
 * m_zeilen[i]. gewaehlt reads the selected entry from that parallel list. Every action starts from
 * gewaehlt and does nothing when no row is selected. After a successful create, edit or delete,
 * the action reloads the table and emits bereicheGeaendert. auswahlGeaendert keeps the button
 * states in step with the selection.
 */
#include "accounts/ui/TfrmGeldkonten.h"
#include "accounts/ui/TformGeldkonto.h"
#include "app/Optionen.h"
#include "app/Rechte.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "storage/DataModule.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kivo {

TfrmGeldkonten::TfrmGeldkonten(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
    : QWidget(eltern), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    auto* l = new QVBoxLayout(this);
    auto* leiste = new QHBoxLayout;
    btnNeueKasse = new QPushButton(QStringLiteral("Neue Kasse"), this);
    btnNeueBank = new QPushButton(QStringLiteral("Neue Bank"), this);
    btnBearbeiten = new QPushButton(QStringLiteral("Bearbeiten"), this);
    btnLoeschen = new QPushButton(QStringLiteral("löschen"), this);
    btnStandardzahlbank = new QPushButton(QStringLiteral("Standardzahlbank setzen"), this);
    btnAufteilungskonten = new QPushButton(QStringLiteral("Aufteilungskonten"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{btnNeueKasse, btnNeueBank, btnBearbeiten, btnLoeschen, btnStandardzahlbank, btnAufteilungskonten})
        leiste->addWidget(w);
    leiste->addStretch();
    l->addLayout(leiste);
    // Column 0 holds only the status icon, so its header label is empty.
    lvBereiche = new QTableWidget(0, 5, this);
    lvBereiche->setHorizontalHeaderLabels({QString(), QStringLiteral("Konto"), QStringLiteral("Bezeichnung"),
                                           QStringLiteral("Aktivierung am"), QStringLiteral("Saldo")});
    lvBereiche->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvBereiche->setSelectionMode(QAbstractItemView::SingleSelection);
    lvBereiche->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvBereiche->verticalHeader()->hide();
    lvBereiche->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    l->addWidget(lvBereiche);

    // Passes art 1 for a new cash book and 2 for a new bank. The table reloads and the signal is
    // emitted only when the dialog reports success.
    auto neu = [this](int art) {
        TformGeldkonto dialog(m_status, m_dm, m_dialoge, this);
        if (dialog.NeuesGeldkonto(art)) {
            GeldkontenEintragen();
            emit bereicheGeaendert();
        }
    };
    connect(btnNeueKasse, &QPushButton::clicked, this, [neu] { neu(1); });
    connect(btnAufteilungskonten, &QPushButton::clicked, this, [this] {
        if (const GeldkontoZeile* z = gewaehlt())
            emit aufteilungskontenAngefordert(z->BereichID);
    });
    connect(btnNeueBank, &QPushButton::clicked, this, [neu] { neu(2); });
    // Shared by the button and by double-click. The row and column passed by cellDoubleClicked are
    // dropped, so the current row decides which area is edited.
    auto bearbeiten = [this] {
        const GeldkontoZeile* z = gewaehlt();
        if (!z)
            return;
        TformGeldkonto dialog(m_status, m_dm, m_dialoge, this);
        if (dialog.GeldkontoBearbeiten(z->BereichID)) {
            GeldkontenEintragen();
            emit bereicheGeaendert();
        }
    };
    connect(btnBearbeiten, &QPushButton::clicked, this, bearbeiten);
    connect(lvBereiche, &QTableWidget::cellDoubleClicked, this, bearbeiten);
    connect(btnLoeschen, &QPushButton::clicked, this, [this] {
        const GeldkontoZeile* z = gewaehlt();
        // Only banks (Bereichsart 2) can be deleted. The button is also disabled for other rows,
        // but this check holds even if the handler is reached another way.
        if (!z || z->Bereichsart != 2)
            return;
        // The read-only check comes before the confirmation, so a user without write rights is
        // never asked.
        if (m_status.NurLesen) {
            m_dialoge.fehler(QString::fromUtf8(kKeineBerechtigung));
            return;
        }
        if (m_dialoge.frageJaNein(QStringLiteral("Möchte Sie den ausgewählten Erfassungsbereich wirklich löschen?"), MeldungsArt::Bestaetigung,
                                  Antwort::Nein) != Antwort::Ja)
            return;
        // An empty string means the deletion succeeded. Otherwise the message is shown and the
        // table is left as it was.
        const QString fehler = BuchungsbereichLoeschen(m_dm, z->BereichID);
        if (!fehler.isEmpty()) {
            m_dialoge.fehler(fehler);
            return;
        }
        GeldkontenEintragen();
        emit bereicheGeaendert();
    });
    connect(btnStandardzahlbank, &QPushButton::clicked, this, [this] {
        const GeldkontoZeile* z = gewaehlt();
        if (!z)
            return;
        // On error the options are not saved. On success they are saved and only the table is
        // reloaded so the check-mark icon moves; no bereicheGeaendert is emitted.
        const QString fehler = StandardZahlbankSetzen(m_status, m_dm, z->BereichID);
        if (!fehler.isEmpty()) {
            m_dialoge.fehler(fehler);
            return;
        }
        OptionenSpeichern(m_status, m_dm);
        GeldkontenEintragen();
    });
    connect(lvBereiche, &QTableWidget::itemSelectionChanged, this, &TfrmGeldkonten::auswahlGeaendert);
}

void TfrmGeldkonten::GeldkontenEintragen()
{
    // A per-area permission callback that the loader can call with each area ID.
    auto erlaubt = [this](int bereichID) {
        return HatRecht(m_dm.Bereich(), m_status.MNr, m_status.BenutzerID, m_status.UserStatus, bereichID, Recht::Buchungsbereich);
    };
    // Decides once for the whole list whether balances may be displayed.
    const bool salden = HatRecht(m_dm.Bereich(), m_status.MNr, m_status.BenutzerID, m_status.UserStatus,
                                 Recht::GeldkontensaldenAnzeigen, Recht::Anzeige);
    // Replaces the whole row list. The table below is rebuilt to match it index for index.
    m_zeilen = kivo::GeldkontenEintragen(m_status, m_dm, erlaubt, salden);
    lvBereiche->setRowCount(int(m_zeilen.size()));
    for (int i = 0; i < m_zeilen.size(); ++i) {
        const GeldkontoZeile& z = m_zeilen[i];
        // Icon precedence: inactive beats standard paying bank, which beats bank, which beats
        // Bereichsart above 2. For example, an inactive standard bank shows the locked icon, and a
        // cash book (Bereichsart 1) keeps the cash icon.
        QString symbol = QStringLiteral(":/icons/kasse.svg");
        if (!z.Aktiv)
            symbol = QStringLiteral(":/icons/gesperrt.svg");
        else if (z.standardZahlbank)
            symbol = QStringLiteral(":/icons/fertig.svg");
        else if (z.Bereichsart == 2)
            symbol = QStringLiteral(":/icons/bank.svg");
        else if (z.Bereichsart > 2)
            symbol = QStringLiteral(":/icons/kosten.svg");
        auto* bild = new QTableWidgetItem(QIcon(symbol), QString());
        lvBereiche->setItem(i, 0, bild);
        // An account number of 0 is shown as an empty cell.
        lvBereiche->setItem(i, 1, new QTableWidgetItem(z.Konto != 0 ? QString::number(z.Konto) : QString()));
        lvBereiche->setItem(i, 2, new QTableWidgetItem(z.Bezeichnung));
        lvBereiche->setItem(i, 3, new QTableWidgetItem(z.Aktivierung.isValid() ? z.Aktivierung.toString(QStringLiteral("dd.MM.yyyy")) : QString()));
        // Left blank when the row may not show its balance.
        auto* saldo = new QTableWidgetItem(z.saldoAnzeigen ? z.Saldo.text() + QStringLiteral(" €  ") : QString());
        saldo->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lvBereiche->setItem(i, 4, saldo);
    }
    // Called after the rebuild so the buttons reflect whatever selection survives the reload.
    auswahlGeaendert();
}

const GeldkontoZeile* TfrmGeldkonten::gewaehlt() const
{
    const int z = lvBereiche->currentRow();
    // Needs both a current row inside m_zeilen and an actual selection, because the current row
    // can stay set after the selection is cleared. With currentRow 3 and only 2 rows, the result
    // is nullptr.
    return z >= 0 && z < m_zeilen.size() && lvBereiche->selectionModel()->hasSelection() ? &m_zeilen[z] : nullptr;
}

void TfrmGeldkonten::auswahlGeaendert()
{
    const GeldkontoZeile* z = gewaehlt();
    // Editing is allowed for any selected area; delete and set standard are allowed only for
    // banks.
    btnBearbeiten->setEnabled(z);
    const bool bank = z && z->Bereichsart == 2;
    btnLoeschen->setEnabled(bank);
    btnStandardzahlbank->setEnabled(bank);
}

} // namespace kivo
