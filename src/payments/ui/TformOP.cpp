/*
 * Dialog that creates, changes or shows one open-item movement of a customer or supplier account.
 * neuVorbereiten or bearbeitenVorbereiten check the right and fill the widgets: m_f holds the
 * record that was read or a fresh one, and m_kontoArt decides customer or supplier wording.
 * Execute and OPBearbeiten add the modal loop. While the user edits, the day fields recompute the
 * three due dates, the date fields recompute day counts, and discount rate and discount amount
 * recompute each other, each time updating the payment label. speichernClick merges the widgets
 * into a copy of m_f and either changes the stored movement or validates and creates a new one.
 */
#include "payments/ui/TformOP.h"

#include "accounts/Konten.h"
#include "accounts/ui/TformKontoauswahl.h"
#include "app/Rechte.h"
#include "booking/Eingabe.h"
#include "booking/Zahlungsreiter.h"
#include "common/Dialoge.h"
#include "common/Kontenarten.h"
#include "common/ProgrammStatus.h"
#include "common/Texte.h"
#include "payments/Faelligkeiten.h"
#include "storage/DataModule.h"
#include "storage/Datenbank.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kivo {

namespace {
// Invalid dates become empty text, so the date fields stay blank instead of showing a malformed
// date.
QString datum(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }
}

TformOP::TformOP(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
    : QDialog(eltern), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    setWindowTitle(QStringLiteral("Neuer offener Posten..."));
    auto* l = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    laKonto = new QLabel(QStringLiteral("Lieferant:"), this);
    laKontoName = new QLabel(this);
    btnKontoauswahl = new QPushButton(QStringLiteral("Lieferantenauswahl"), this);
    g->addWidget(laKonto, 0, 0);
    g->addWidget(laKontoName, 0, 1, 1, 2);
    g->addWidget(btnKontoauswahl, 0, 3);
    cbArt = new QComboBox(this);
    cbArt->addItems({QStringLiteral("Rechnung"), QStringLiteral("Gutschrift"), QStringLiteral("Bezahlung"), QStringLiteral("gezahlte Gutschrift")});
    chkBankeinzug = new QCheckBox(QStringLiteral("Bankeinzug"), this);
    g->addWidget(new QLabel(QStringLiteral("Art:"), this), 1, 0);
    g->addWidget(cbArt, 1, 1);
    g->addWidget(chkBankeinzug, 1, 2);
    auto feld = [this] { return new QLineEdit(this); };
    edBelegdatum = feld();
    edRechnungsnummer = feld();
    edRechnungsnummer->setMaxLength(30);
    edBetrag = feld();
    edValutaTage = feld();
    edValutaDatum = feld();
    edSkontoTage = feld();
    edSkontoDatum = feld();
    edSkontoSatz = feld();
    edSkontoBetrag = feld();
    edNettoTage = feld();
    edNettoDatum = feld();
    // Each tuple holds a label, a field for column 1 and an optional field for column 2. The rows
    // start at 2, below the account and type rows.
    const QList<std::tuple<QString, QLineEdit*, QLineEdit*>> zeilen = {
        {QStringLiteral("Belegdatum:"), edBelegdatum, nullptr}, {QStringLiteral("Rechnungsnummer:"), edRechnungsnummer, nullptr},
        {QStringLiteral("Betrag:"), edBetrag, nullptr}, {QStringLiteral("Valuta:"), edValutaTage, edValutaDatum},
        {QStringLiteral("Skonto:"), edSkontoTage, edSkontoDatum}, {QStringLiteral("Skonto %:"), edSkontoSatz, edSkontoBetrag},
        {QStringLiteral("Nettofälligkeit:"), edNettoTage, edNettoDatum}};
    int r = 2;
    for (const auto& [text, a, b] : zeilen) {
        g->addWidget(new QLabel(text, this), r, 0);
        g->addWidget(a, r, 1);
        if (b)
            g->addWidget(b, r, 2);
        ++r;
    }
    // The label starts with null amounts; zahlbetragNeu replaces the text once amounts are
    // entered.
    laZahlbetrag = new QLabel(ZahlbetragText(Betrag(), Betrag()), this);
    g->addWidget(laZahlbetrag, r, 0, 1, 3);
    l->addLayout(g);
    auto* k = new QHBoxLayout;
    k->addStretch();
    btnAnlegen = new QPushButton(QStringLiteral("Anlegen"), this);
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    k->addWidget(btnAnlegen);
    k->addWidget(btnAbbrechen);
    l->addLayout(k);
    connect(btnAnlegen, &QPushButton::clicked, this, [this] {
        if (speichernClick())
            accept();
    });
    connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnKontoauswahl, &QPushButton::clicked, this, [this] {
        TformKontoauswahl::Reiter reiter;
        // The picker's tabs follow m_kontoArt from the last preparation: customers only for a
        // customer account, otherwise the supplier and cost-supplier tabs.
        reiter.kunden = m_kontoArt == KontoArt::Kunde;
        reiter.lieferanten = reiter.kostenLieferanten = m_kontoArt != KontoArt::Kunde;
        TformKontoauswahl auswahl(m_status, m_dm, m_dialoge, this);
        int konto = 0;
        // The account changes only when the picker is confirmed.
        if (auswahl.KontoAuswahl(konto, reiter))
            kontoSetzen(konto);
    });
    // textEdited fires only for typing, not for setText, so the date fields termineNeu writes
    // cannot call it back. The document date is included so that changing it moves all three due
    // dates.
    for (QLineEdit* t : {edValutaTage, edSkontoTage, edNettoTage, edBelegdatum})
        connect(t, &QLineEdit::textEdited, this, &TformOP::termineNeu);
    for (QLineEdit* d : {edValutaDatum, edSkontoDatum, edNettoDatum})
        connect(d, &QLineEdit::editingFinished, this, [this, d] { datumVerlassen(d); });
    connect(edSkontoSatz, &QLineEdit::textEdited, this, &TformOP::skontoAusSatz);
    connect(edSkontoBetrag, &QLineEdit::textEdited, this, &TformOP::satzAusSkonto);
    // Changing the amount keeps the rate and recomputes the discount amount from it.
    connect(edBetrag, &QLineEdit::textEdited, this, &TformOP::skontoAusSatz);
    resize(520, 420);
}

bool TformOP::recht()
{
    if (HatRecht(m_dm.Bereich(), m_status.MNr, m_status.BenutzerID, m_status.UserStatus, 0, Recht::Zahlungsverkehr))
        return true;
    // A refused right shows the standard message, and the caller then skips the dialog.
    m_dialoge.fehler(QString::fromUtf8(kKeineBerechtigung));
    return false;
}

void TformOP::kontoSetzen(int konto)
{
    m_f.Konto = konto;
    // Account 0 clears the name label; any other account shows its number followed by its
    // description.
    laKontoName->setText(konto ? QStringLiteral("%1 %2").arg(konto).arg(KontoBezeichnungLesen(m_dm.Archiv(), m_status.MNr, konto)) : QString());
}

void TformOP::termineNeu()
{
    const QDate beleg = ZVDatumAusText(edBelegdatum->text(), QDate::currentDate());
    // toInt gives 0 for empty or non-numeric text, so a blank day field counts as zero days.
    const ZVTermine t = ZVTermineBerechnen(beleg, edValutaTage->text().toInt(), edSkontoTage->text().toInt(), edNettoTage->text().toInt());
    edValutaDatum->setText(datum(t.valuta));
    edSkontoDatum->setText(datum(t.skonto));
    edNettoDatum->setText(datum(t.netto));
}

void TformOP::datumVerlassen(QLineEdit* feld)
{
    const QDate heute = QDate::currentDate();
    const QDate beleg = ZVDatumAusText(edBelegdatum->text(), heute);
    const QDate d = ZVDatumAusText(feld->text(), heute);
    // Discount and net days count from the document date plus the valuta days, while valuta days
    // count from the document date itself.
    QDate basis = beleg.addDays(edValutaTage->text().toInt());
    QLineEdit* tage = feld == edSkontoDatum ? edSkontoTage : edNettoTage;
    if (feld == edValutaDatum) {
        basis = beleg;
        tage = edValutaTage;
    }
    // Negative counts, for a date before its base, are stored as 0.
    tage->setText(QString::number(qMax(0, TageAusDatum(basis, d))));
    // Recomputing from the days rewrites all three dates, which also normalises the text just
    // entered.
    termineNeu();
}

void TformOP::skontoAusSatz()
{
    if (m_rechnet)
        return;
    // m_rechnet keeps the rate and amount handlers from running inside each other's update.
    m_rechnet = true;
    edSkontoBetrag->setText(SkontoBetragAusSatz(DezimalAusText(edSkontoSatz->text()), BetragAusEuroText(edBetrag->text())).text());
    m_rechnet = false;
    // The payment label is updated outside the guard, so it reflects the new discount amount.
    zahlbetragNeu();
}

void TformOP::satzAusSkonto()
{
    if (m_rechnet)
        return;
    m_rechnet = true;
    edSkontoSatz->setText(DezimalText(SkontoSatzAusBetrag(BetragAusEuroText(edSkontoBetrag->text()), BetragAusEuroText(edBetrag->text()))));
    m_rechnet = false;
    zahlbetragNeu();
}

void TformOP::zahlbetragNeu()
{
    laZahlbetrag->setText(ZahlbetragText(BetragAusEuroText(edBetrag->text()), BetragAusEuroText(edSkontoBetrag->text())));
}

bool TformOP::neuVorbereiten(int kontoArt, OPArt art, double skontoSatz, bool bankeinzug, Betrag betrag, const QString& rechnungsnummer,
                             int konto)
{
    if (!recht())
        return false;
    // Resetting m_f drops any record loaded in an earlier use, so formular() starts from default
    // values.
    m_f = tOPFormular();
    if (kontoArt == -1)
        kontoArt = IstKundenkonto(konto) ? KontoArt::Kunde : KontoArt::Lieferant;
    m_kontoArt = kontoArt;
    const bool kunde = kontoArt == KontoArt::Kunde;
    laKonto->setText(kunde ? QStringLiteral("Kunde:") : QStringLiteral("Lieferant:"));
    btnKontoauswahl->setText(kunde ? QStringLiteral("Kundenauswahl") : QStringLiteral("Lieferantenauswahl"));
    // An unknown account ends preparation with false and no message; the labels set above have
    // already changed by then.
    if (konto != 0 && !KontoVorhanden(m_dm.Archiv(), m_status.MNr, konto))
        return false;
    kontoSetzen(konto);
    // The combo entries follow the OPArt order: Rechnung, Gutschrift, Bezahlung, gezahlte
    // Gutschrift.
    cbArt->setCurrentIndex(static_cast<int>(art));
    chkBankeinzug->setChecked(bankeinzug);
    edBelegdatum->setText(datum(QDate::currentDate()));
    edRechnungsnummer->setText(rechnungsnummer);
    edBetrag->setText(betrag.text());
    for (QLineEdit* t : {edValutaTage, edSkontoTage, edNettoTage})
        t->setText(QStringLiteral("0"));
    edSkontoSatz->setText(DezimalText(skontoSatz));
    // This derives the discount amount from the given rate and the amount, and refreshes the
    // payment label.
    skontoAusSatz();
    termineNeu();
    return true;
}

bool TformOP::bearbeitenVorbereiten(int id, int buchungsID, bool nurLesen)
{
    // Read-only viewing needs no right. Only changing does.
    if (!nurLesen && !recht())
        return false;
    // OPLesen fills m_f, including the ID that later makes speichernClick take the change path.
    if (!OPLesen(m_dm, id, buchungsID, m_f))
        return false;
    m_kontoArt = IstKundenkonto(m_f.Konto) ? KontoArt::Kunde : KontoArt::Lieferant;
    laKonto->setText(m_kontoArt == KontoArt::Kunde ? QStringLiteral("Kunde:") : QStringLiteral("Lieferant:"));
    kontoSetzen(m_f.Konto);
    btnKontoauswahl->setEnabled(false);   // the account of a movement stays
    cbArt->setCurrentIndex(static_cast<int>(m_f.Art));
    chkBankeinzug->setChecked(m_f.Bankeinzug);
    edBelegdatum->setText(datum(m_f.Belegdatum));
    edRechnungsnummer->setText(m_f.Rechnungsnummer);
    edBetrag->setText(m_f.Betrag.text());
    edValutaTage->setText(QString::number(m_f.ValutaTage));
    edSkontoTage->setText(QString::number(m_f.SkontoTage));
    edNettoTage->setText(QString::number(m_f.NettoTage));
    edSkontoSatz->setText(DezimalText(m_f.SkontoSatz));
    // The stored discount amount is shown as saved, not recomputed from the rate.
    edSkontoBetrag->setText(m_f.SkontoBetrag.text());
    zahlbetragNeu();
    termineNeu();
    setWindowTitle(nurLesen ? QStringLiteral("Offenen Posten anzeigen") : QStringLiteral("Offenen Posten bearbeiten"));
    btnAnlegen->setText(QStringLiteral("Ändern"));
    btnAnlegen->setVisible(!nurLesen);
    btnAbbrechen->setText(nurLesen ? QStringLiteral("Schließen") : QStringLiteral("Abbrechen"));
    // In read-only mode every input is disabled; the account button is already disabled above.
    for (QWidget* w : std::initializer_list<QWidget*>{cbArt, chkBankeinzug, edBelegdatum, edRechnungsnummer, edBetrag, edValutaTage, edValutaDatum,
                                                      edSkontoTage, edSkontoDatum, edSkontoSatz, edSkontoBetrag, edNettoTage, edNettoDatum})
        w->setEnabled(!nurLesen);
    return true;
}

tOPFormular TformOP::formular() const
{
    // Starting from m_f carries over the ID, the account and any fields that have no widget.
    tOPFormular f = m_f;
    f.Art = static_cast<OPArt>(cbArt->currentIndex());
    f.Bankeinzug = chkBankeinzug->isChecked();
    f.Belegdatum = ZVDatumAusText(edBelegdatum->text(), QDate::currentDate());
    f.Rechnungsnummer = edRechnungsnummer->text().trimmed();
    f.Betrag = BetragAusEuroText(edBetrag->text());
    f.ValutaTage = edValutaTage->text().toInt();
    f.SkontoTage = edSkontoTage->text().toInt();
    f.NettoTage = edNettoTage->text().toInt();
    f.SkontoSatz = DezimalAusText(edSkontoSatz->text());
    f.SkontoBetrag = BetragAusEuroText(edSkontoBetrag->text());
    return f;
}

bool TformOP::speichernClick()
{
    const tOPFormular f = formular();
    try {
        // A loaded record (ID ≥ 0) is changed directly; OPFormularPruefen is applied only to new
        // movements.
        if (f.ID >= 0) {
            if (!OPAendern(m_dm, f)) {
                m_dialoge.fehler(QStringLiteral("Fehler beim Ändern des offenen Posten!"));
                return false;
            }
            return true;
        }
        const QString fehler = OPFormularPruefen(f);
        if (!fehler.isEmpty()) {
            m_dialoge.fehler(fehler);
            return false;
        }
        // Storing the new ID means a second save of the same dialog goes down the change path.
        m_f.ID = OPAnlegen(m_status, m_dm, f);
    } catch (const storage::DbFehler& e) {
        m_dialoge.fehler(e.meldung());
        return false;
    }
    return true;
}

bool TformOP::Execute(int kontoArt, OPArt art, double skontoSatz, bool bankeinzug, Betrag betrag, const QString& rechnungsnummer, int konto)
{
    // The modal loop runs only when preparation succeeded. Accept follows only a successful save.
    return neuVorbereiten(kontoArt, art, skontoSatz, bankeinzug, betrag, rechnungsnummer, konto) && exec() == QDialog::Accepted;
}

bool TformOP::OPBearbeiten(int id, int buchungsID, bool nurLesen)
{
    if (!bearbeitenVorbereiten(id, buchungsID, nurLesen))
        return false;
    // Read-only viewing always returns false, since only the hidden save button can accept.
    return exec() == QDialog::Accepted && !nurLesen;
}

} // namespace kivo
