/*
 * A dialog that exports cash entries of a date range into three CSV files through
 * KassenDatenExportieren, showing the step and progress while it runs. Execute turns away users of
 * status 2 before the dialog is built. exportieren checks the range. Online installations write
 * into the company's temporary folder and hand the three files to the mail dispatch dialog; all
 * others ask for a local folder. The dialog closes only after a successful export.
 */
#include "reports/ui/TformErfassungenExport.h"
#include "common/Texte.h"
#include "storage/Pfade.h"
#include "transfer/ui/TFormDateiVersand.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "reports/Kassenexport.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace kivo {

TformErfassungenExport::TformErfassungenExport(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* parent)
    : QDialog(parent), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    setWindowTitle(QStringLiteral("Kassenerfassungen exportieren"));
    auto* g = new QGridLayout(this);
    // Both dates start at today, which gives a range of one day.
    dtpVon = new QDateEdit(QDate::currentDate(), this);
    dtpBis = new QDateEdit(QDate::currentDate(), this);
    for (QDateEdit* e : {dtpVon, dtpBis}) {
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        e->setCalendarPopup(true);
    }
    g->addWidget(new QLabel(QStringLiteral("von:"), this), 0, 0);
    g->addWidget(dtpVon, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("bis inkl.:"), this), 1, 0);
    g->addWidget(dtpBis, 1, 1);
    // The step label and the progress bar stay hidden until the first progress callback shows
    // them.
    laSchrittzaehler = new QLabel(QStringLiteral("Schritt 1/3:"), this);
    laSchrittzaehler->hide();
    cxProgressBar1 = new QProgressBar(this);
    cxProgressBar1->hide();
    g->addWidget(laSchrittzaehler, 2, 0);
    g->addWidget(cxProgressBar1, 2, 1);
    btnExport = new QPushButton(QStringLiteral("Exportieren"), this);
    btnExport->setDefault(true);
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    g->addWidget(btnExport, 3, 0);
    g->addWidget(btnAbbrechen, 3, 1);
    connect(btnExport, &QPushButton::clicked, this, &TformErfassungenExport::exportieren);
    connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

void TformErfassungenExport::Execute(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
{
    // The check runs before the dialog exists, so these users never see the form.
    if (status.UserStatus == 2) {
        dialoge.warnung(QStringLiteral("Nur ein Admin-Benutzer darf Kassendaten exportieren!"));
        return;
    }
    TformErfassungenExport form(status, dm, dialoge, eltern);
    form.exec();
}

void TformErfassungenExport::exportieren()
{
    // Equal dates are accepted; only an end before the start is refused.
    if (dtpBis->date() < dtpVon->date()) {
        m_dialoge.fehler(QStringLiteral("Das Enddatum darf nicht kleiner als der Beginn sein!"));
        return;
    }
    if (m_status.Online) {
        // The hosted installation leaves nothing on a local disk: the files go
        // to the company's scratch folder and from there by mail.
        const QString ordner = storage::TempVerzeichnis(m_status.KivoVerzeichnis, m_status.MNr);
        // mkpath also succeeds when the folder already exists, so repeated exports reuse it.
        QDir().mkpath(ordner);
        // When the export fails, the dialog stays open and nothing is mailed.
        if (!DatenExportieren(ordner))
            return;
        // Repaints the dialog after the progress bar was hidden and before the mail dialog opens
        // on top of it.
        repaint();
        const QString basis = MitTrenner(ordner);
        // These three file names match the ones counted in the result message of DatenExportieren.
        TFormDateiVersand(m_status, m_dm, m_dialoge, this)
            .Execute(QStringLiteral("Versand des Kassenexportes"), m_status.Firma.eMailASPZV, basis + QStringLiteral("kasse.csv"),
                     basis + QStringLiteral("kasse_geloescht.csv"), basis + QStringLiteral("kasse_verlauf.csv"), QStringLiteral("Kassenexport"), true);
        accept();
        return;
    }
    const QString ordner = QFileDialog::getExistingDirectory(this, QStringLiteral("Wähle ein Verzeichnis aus:"));
    // If the folder choice is cancelled, the dialog stays open for another attempt.
    if (ordner.isEmpty())
        return;
    if (DatenExportieren(ordner))
        accept();
}

bool TformErfassungenExport::DatenExportieren(const QString& ziel)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const KassenexportErgebnis e = KassenDatenExportieren(m_status, m_dm, m_dialoge, ziel, dtpVon->date(), dtpBis->date(),
                                                          [this](int schritt, qint64 position, qint64 anzahl) {
                                                              laSchrittzaehler->setText(QStringLiteral("Schritt %1/3:").arg(schritt));
                                                              laSchrittzaehler->show();
                                                              // Position and count are qint64 but QProgressBar
                                                              // takes int, so both are clamped to INT_MAX.
                                                              cxProgressBar1->setMaximum(int(qMin<qint64>(anzahl, INT_MAX)));
                                                              cxProgressBar1->setValue(int(qMin<qint64>(position, INT_MAX)));
                                                              cxProgressBar1->show();
                                                              // Events are processed only every 200th row and at
                                                              // the end, to keep the loop fast. For 1000 rows that
                                                              // happens at positions 0, 200, …, 1000. User input
                                                              // is excluded, so no second export can start while
                                                              // the bar redraws.
                                                              if (position % 200 == 0 || position == anzahl)
                                                                  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                                                          });
    cxProgressBar1->hide();
    QApplication::restoreOverrideCursor();
    // zeilen holds the row counts in file order: kasse, kasse_geloescht, kasse_verlauf. ersetzt
    // lists the characters written as "?".
    if (e.ok) {
        QString text = QStringLiteral("Die Kassenerfassungen wurden nach %1 exportiert (kasse.csv: %2, kasse_geloescht.csv: %3, kasse_verlauf.csv: %4 Zeilen).")
                           .arg(ziel).arg(e.zeilen[0]).arg(e.zeilen[1]).arg(e.zeilen[2]);
        if (!e.ersetzt.isEmpty())
            text += QStringLiteral("\nIn Windows-1252 nicht darstellbar und durch \"?\" ersetzt: %1").arg(e.ersetzt.join(QLatin1Char(' ')));
        m_dialoge.information(text);
    }
    return e.ok;
}

} // namespace kivo
