#include "app/ui/TformHauptForm.h"
#include "common/ProgrammStatus.h"

#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

namespace kivo {

TformHauptForm::TformHauptForm(ProgrammStatus& status, QWidget* eltern) : QMainWindow(eltern), m_status(status)
{
    setWindowTitle(QStringLiteral("KIVO-Online – Belegerfassung"));
    auto* mitte = new QWidget(this);
    auto* layout = new QVBoxLayout(mitte);
    auto* titel = new QLabel(QStringLiteral("<h2>Belegerfassung</h2>"), mitte);
    laVersion = new QLabel(QStringLiteral("Version %1").arg(m_status.ProgrammVersion), mitte);
    layout->addWidget(titel);
    layout->addWidget(laVersion);
    layout->addStretch();
    setCentralWidget(mitte);
    statusBar()->showMessage(QStringLiteral("Datenverzeichnis: %1").arg(m_status.KivoVerzeichnis));
    resize(900, 600);
}

} // namespace kivo
