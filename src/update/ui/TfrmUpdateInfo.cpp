/*
 * A two-tab widget. The first tab lists the change notes shipped with the program, filtered by
 * version and kind, and starts the program update. The second shows the account update protocol by
 * date and filter and starts an account update. anzeigen prepares the form before it is shown: it
 * refuses read-only users, fills the version and kind boxes and resets the account tab. Database
 * errors are caught in each filling step and shown through Dialoge, leaving the lists as far as
 * they got.
 */
#include "update/ui/TfrmUpdateInfo.h"

#include "accounts/Kontenupdate.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "storage/DataModule.h"
#include "storage/DbFehler.h"
#include "update/Programmupdate.h"
#include "update/UpdateInfoSpeicher.h"
#include "common/ui/Fortschrittsfenster.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QLocale>
#include <QElapsedTimer>
#include <QTime>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace kivo {

TfrmUpdateInfo::TfrmUpdateInfo(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
    : QWidget(eltern), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    auto* aussen = new QVBoxLayout(this);
    seiten = new QTabWidget(this);
    aussen->addWidget(seiten);
    auto* programm = new QWidget(seiten);
    seiten->addTab(programm, QStringLiteral("Programmupdate"));
    auto* l = new QVBoxLayout(programm);
    auto* kopf = new QHBoxLayout;
    auto* form = new QFormLayout;
    cbVersionsListe = new QComboBox(this);
    cbAenderungsArtenListe = new QComboBox(this);
    form->addRow(QStringLiteral("Update-Version:"), cbVersionsListe);
    form->addRow(QStringLiteral("Änderungen:"), cbAenderungsArtenListe);
    kopf->addLayout(form);
    kopf->addStretch();
    btnProgrammupdate = new QPushButton(QStringLiteral("Programmupdate starten"), this);
    btnProgrammupdate->setToolTip(QStringLiteral("Startet das Programmupdate"));
    kopf->addWidget(btnProgrammupdate);
    l->addLayout(kopf);
    grid = new QTreeWidget(this);
    grid->setRootIsDecorated(false);
    grid->setWordWrap(true);
    grid->setHeaderLabels({QStringLiteral("Version"), QStringLiteral("Wichtig"), QStringLiteral("Datum"), QStringLiteral("Art"),
                           QStringLiteral("Betreff"), QStringLiteral("Beschreibung")});
    l->addWidget(grid, 1);
    // Any change of either box rebuilds the grid from the database.
    connect(cbVersionsListe, &QComboBox::currentIndexChanged, this, &TfrmUpdateInfo::gridFuellen);
    connect(cbAenderungsArtenListe, &QComboBox::currentIndexChanged, this, &TfrmUpdateInfo::gridFuellen);
    connect(btnProgrammupdate, &QPushButton::clicked, this, &TfrmUpdateInfo::UpdateStarten);

    auto* konten = new QWidget(seiten);
    seiten->addTab(konten, QStringLiteral("Kontenupdate"));
    auto* k = new QVBoxLayout(konten);
    auto* kForm = new QFormLayout;
    cbUpdateDatum = new QComboBox(konten);
    cbKontenFilter = new QComboBox(konten);
    cbKontenFilter->addItems({QStringLiteral("alle Neuerungen anzeigen"), QStringLiteral("Fehler bei Textschlüsselanlage"),
                              QStringLiteral("geänderte Konten"), QStringLiteral("neue Lieferanten"), QStringLiteral("neue Kunden"),
                              QStringLiteral("neue sonstige Konten")});
    kForm->addRow(QStringLiteral("Update-Datum:"), cbUpdateDatum);
    kForm->addRow(QStringLiteral("Anzeige:"), cbKontenFilter);
    auto* kKopf = new QHBoxLayout;
    kKopf->addLayout(kForm);
    kKopf->addStretch();
    btnKontenupdate = new QPushButton(QStringLiteral("Kontenupdate starten"), konten);
    kKopf->addWidget(btnKontenupdate);
    k->addLayout(kKopf);
    lvKontenupdate = new QTreeWidget(konten);
    lvKontenupdate->setRootIsDecorated(false);
    lvKontenupdate->setHeaderLabels({QStringLiteral("Konto"), QStringLiteral("Bezeichnung"), QStringLiteral("Textschlüssel"), QStringLiteral("Bemerkung")});
    k->addWidget(lvKontenupdate, 1);
    laKeineElemente = new QLabel(QStringLiteral("Keine Elemente vorhanden..."), konten);
    k->addWidget(laKeineElemente);
    connect(cbUpdateDatum, &QComboBox::currentIndexChanged, this, &TfrmUpdateInfo::kontenupdateFuellen);
    connect(cbKontenFilter, &QComboBox::currentIndexChanged, this, &TfrmUpdateInfo::kontenupdateFuellen);
    // The account tab loads its data when opened with an empty date box.
    connect(seiten, &QTabWidget::currentChanged, this, [this](int seite) {
        if (seite == 1 && cbUpdateDatum->count() == 0)
            kontenupdateFuellen();
    });
    // Clearing the date box after an account update makes kontenupdateFuellen reload the dates, so
    // the date of the new run appears.
    connect(btnKontenupdate, &QPushButton::clicked, this, [this] {
        KontenUpdatePruefen(m_status, m_dm, m_dialoge);
        cbUpdateDatum->clear();
        kontenupdateFuellen();
    });
}

void TfrmUpdateInfo::kontenupdateFuellen()
{
    try {
        if (cbUpdateDatum->count() == 0) {
            // Signals are blocked while dates are added; otherwise the first addItem would
            // re-enter this method through currentIndexChanged before the list is complete.
            const QSignalBlocker sperre(cbUpdateDatum);
            for (const QDate& d : KontenUpdateDaten(m_dm))
                cbUpdateDatum->addItem(d.toString(QStringLiteral("dd.MM.yyyy")), d);
        }
        lvKontenupdate->clear();
        // With no dates, currentData holds no valid date and the list stays empty.
        const QDate datum = cbUpdateDatum->currentData().toDate();
        if (datum.isValid())
            for (const KontenUpdateZeile& z : KontenUpdateProtokoll(m_dm, datum))
                if (KontenUpdateFilter(z, cbKontenFilter->currentIndex()))
                    new QTreeWidgetItem(lvKontenupdate, {QString::number(z.Konto), z.Bezeichnung, z.FDSuchname, KontenUpdateBemerkung(z)});
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
    }
    // The hint is set last, so it also shows when an error left the list empty.
    laKeineElemente->setVisible(lvKontenupdate->topLevelItemCount() == 0);
}

bool TfrmUpdateInfo::anzeigen()
{
    if (m_status.NurLesen) {
        m_dialoge.fehler(QStringLiteral("Sie haben hierfür keine Berechtigung!"));
        return false;
    }
    // The blockers keep clear and addItems from rebuilding the grid on every change; gridFuellen
    // runs once below instead.
    const QSignalBlocker a(cbVersionsListe), b(cbAenderungsArtenListe);
    cbVersionsListe->clear();
    cbAenderungsArtenListe->clear();
    // "alle Änderungen" sits at index 0, which gridFuellen reads as no filter.
    cbAenderungsArtenListe->addItem(QStringLiteral("alle Änderungen"));
    try {
        AenderungshinweisSpeicher s(m_dm.Stamm());
        cbVersionsListe->addItems(s.versionen());
        cbAenderungsArtenListe->addItems(s.aenderungsarten());
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
    }
    // The hosted (Online) installation does not get the program update button.
    btnProgrammupdate->setVisible(!m_status.Online);
    gridFuellen();
    cbUpdateDatum->clear();
    seiten->setCurrentIndex(0);
    return true;
}

void TfrmUpdateInfo::gridFuellen()
{
    grid->clear();
    // Index 0 leaves art empty, and then every kind passes the filter.
    const QString art = cbAenderungsArtenListe->currentIndex() > 0 ? cbAenderungsArtenListe->currentText() : QString();
    try {
        for (const Aenderungshinweis& h : AenderungshinweisSpeicher(m_dm.Stamm()).hinweise(cbVersionsListe->currentText())) {
            if (!art.isEmpty() && h.Aenderungsart != art)
                continue;
            auto* item = new QTreeWidgetItem(grid, {h.Version, QString(), QLocale().toString(h.Datum, QLocale::ShortFormat), h.Aenderungsart,
                                                    h.Kurzbeschreibung, h.Gesamtbeschreibung});
            // Important notes are marked only by a warning icon in the otherwise empty "Wichtig"
            // column.
            if (h.Wichtig)
                item->setIcon(1, style()->standardIcon(QStyle::SP_MessageBoxWarning));
        }
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
    }
}

void TfrmUpdateInfo::UpdateStarten()
{
    // The lambdas below capture these locals by reference, so they may be used only during the
    // update call. The window is closed by reset right after that call.
    auto fenster = std::make_unique<Fortschrittsfenster>(this, QStringLiteral("Update..."));
    fenster->dialog()->setLabelText(QStringLiteral("Programmupdateinfo..."));
    UpdateAblauf ablauf;
    QElapsedTimer uhr;
    QString ueberschrift;
    ablauf.schritt = [&fenster, &uhr, &ueberschrift](const QString& t) {
        ueberschrift = t;
        // The timer restarts at each step, so the remaining-time estimate refers to the current
        // transfer only.
        uhr.start();
        fenster->schritt(QString(), t);
    };
    ablauf.fortschritt = [&fenster, &uhr, &ueberschrift](qint64 geladen, qint64 gesamt) {
        if (gesamt > 0 && geladen > 0) {
            const QLocale l;
            // The remaining time extrapolates the rate so far. Example: 2000 ms for 256 of 1024 kB
            // gives 2000 × 768 / 256 = 6000 ms. The value is capped at 86399000 ms (23:59:59) so
            // the QTime stays within one day.
            const qint64 restMs = uhr.elapsed() * (gesamt - geladen) / geladen;
            fenster->setzeBereich(0, 100);
            fenster->schritt(QString(),
                             ueberschrift + QStringLiteral("\n\nBisher geladen: %1 kb\nGesamtgröße: %2 kb\nRestdauer: %3")
                                                .arg(l.toString(double(geladen) / 1024.0, 'f', 2), l.toString(double(gesamt) / 1024.0, 'f', 2),
                                                     QTime(0, 0).addMSecs(int(qMin<qint64>(restMs, 86399000))).toString(QStringLiteral("HH:mm:ss"))),
                             int(geladen * 100 / gesamt));
        } else {
            // Without a known total, or before the first bytes arrive, no figures are shown.
            fenster->schritt(QString());
        }
    };
    // nurPruefen is false here, so the call goes on past the check to fetching and installing.
    const UpdateErgebnis r = kivo::UpdateStarten(m_status, m_dm, m_dialoge, false, ablauf);
    fenster.reset();
    // When the update requires the program to end, the signal leaves that to whoever listens, so
    // the new files can take effect.
    if (r.beenden)
        emit programmBeenden();
}

} // namespace kivo
