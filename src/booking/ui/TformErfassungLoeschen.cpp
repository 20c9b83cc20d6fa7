/*
 * A confirmation dialog for deleting one or more bookings, which also asks for a justification
 * when the data layer requires one. ExecuteListe calls vorbereiten, which fills the labels and the
 * Begruendungspflicht flag from LoeschAnzeigeLesen for a single booking, or shows "k. A." for
 * several. While the dialog is open, each text change updates whether "Ja" is enabled. jaClick
 * checks the flag again, calls ErfassungenLoeschen and sets OKiDO, which ExecuteListe returns in
 * place of the exec result.
 */
#include "booking/ui/TformErfassungLoeschen.h"

#include "common/Betrag.h"
#include "booking/Loeschen.h"
#include "common/Dialoge.h"
#include "storage/Datenbank.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kivo {

TformErfassungLoeschen::TformErfassungLoeschen(const PruefKontext& kontext, QWidget* eltern) : QDialog(eltern), m_k(kontext)
{
    setWindowTitle(QStringLiteral("Erfassung löschen"));
    auto* l = new QVBoxLayout(this);
    laFrage = new QLabel(this);
    laFrage->setWordWrap(true);
    l->addWidget(laFrage);
    auto* f = new QFormLayout;
    laBelegdatum = new QLabel(this);
    laBetrag = new QLabel(this);
    laErfassungstext = new QLabel(this);
    memBegruendung = new QPlainTextEdit(this);
    memBegruendung->setObjectName(QStringLiteral("memBegruendung"));
    f->addRow(QStringLiteral("Belegdatum:"), laBelegdatum);
    f->addRow(QStringLiteral("Betrag:"), laBetrag);
    f->addRow(QStringLiteral("Erfassungstext:"), laErfassungstext);
    f->addRow(QStringLiteral("Begründung *:"), memBegruendung);
    l->addLayout(f);
    auto* hinweis = new QLabel(QStringLiteral("* Bei der Löschung von Kundenrechnungen ist eine plausible Begründung zwingend erforderlich."), this);
    hinweis->setWordWrap(true);
    l->addWidget(hinweis);
    auto* k = new QHBoxLayout;
    k->addStretch();
    btnJa = new QPushButton(QStringLiteral("Ja"), this);
    btnNein = new QPushButton(QStringLiteral("Nein"), this);
    k->addWidget(btnJa);
    k->addWidget(btnNein);
    // Enter does not delete.
    btnNein->setDefault(true);
    l->addLayout(k);
    // The dialog closes only when the deletion succeeded; after an error it stays open so the user
    // can retry or cancel.
    connect(btnJa, &QPushButton::clicked, this, [this] {
        if (jaClick())
            accept();
    });
    connect(btnNein, &QPushButton::clicked, this, &QDialog::reject);
    // Each edit of the justification updates the enabled state of "Ja".
    connect(memBegruendung, &QPlainTextEdit::textChanged, this, &TformErfassungLoeschen::jaFreigeben);
    resize(460, 300);
}

void TformErfassungLoeschen::jaFreigeben()
{
    // "Ja" is enabled unless a justification is required and the trimmed text is empty; text made
    // only of spaces counts as empty.
    btnJa->setEnabled(!Begruendungspflicht || !memBegruendung->toPlainText().trimmed().isEmpty());
}

bool TformErfassungLoeschen::vorbereiten(const QList<int>& loeschListe)
{
    LoeschListe = loeschListe;
    // OKiDO is reset so a previous run cannot report a deletion that did not happen this time.
    OKiDO = false;
    if (loeschListe.size() == 1) {
        const LoeschAnzeige a = LoeschAnzeigeLesen(m_k, loeschListe.first());
        if (!a.gefunden) {
            m_k.dialoge.fehler(QStringLiteral("Die Erfassung konnte nicht gefunden werden!"));
            return false;
        }
        laFrage->setText(QStringLiteral("Sind Sie sicher, dass Sie folgende Erfassung löschen möchten?"));
        laBelegdatum->setText(a.Belegdatum.toString(QStringLiteral("dd.MM.yyyy")));
        laBetrag->setText(a.Betrag.text());
        laErfassungstext->setText(a.Buchungstext);
        Begruendungspflicht = a.Begruendungspflicht;
    } else {
        laFrage->setText(QStringLiteral("Sind Sie sicher, dass Sie die ausgewählten Erfassungen löschen möchten?"));
        for (QLabel* la : {laBelegdatum, laBetrag, laErfassungstext})
            la->setText(QStringLiteral("k. A."));
        // With several bookings no justification is required, whatever the individual bookings
        // would demand.
        Begruendungspflicht = false;
    }
    // The text-change signal has not fired yet for this run, so the button state is set here once
    // by hand.
    jaFreigeben();
    return true;
}

bool TformErfassungLoeschen::jaClick()
{
    const QString begruendung = memBegruendung->toPlainText().trimmed();
    // This repeats the button check because jaClick can also be called directly without the
    // button.
    if (Begruendungspflicht && begruendung.isEmpty()) {
        m_k.dialoge.fehler(QStringLiteral("Für das Löschen dieser Erfassung müssen Sie eine Begründung eingeben!"));
        return false;
    }
    try {
        // The trimmed text is what gets passed on, so surrounding whitespace is never stored.
        ErfassungenLoeschen(m_k, LoeschListe, begruendung);
    } catch (const storage::DbFehler& f) {
        m_k.dialoge.fehler(f.meldung());
        return false;
    }
    OKiDO = true;
    return true;
}

bool TformErfassungLoeschen::ExecuteListe(const QList<int>& loeschListe)
{
    // An empty list returns false at once without showing anything.
    if (loeschListe.isEmpty() || !vorbereiten(loeschListe))
        return false;
    // The exec result is ignored; only a successful jaClick sets OKiDO, so "Nein" or closing the
    // window returns false.
    exec();
    return OKiDO;
}

} // namespace kivo
