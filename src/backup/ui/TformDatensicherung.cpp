#include "backup/ui/TformDatensicherung.h"
#include "backup/Datensicherung.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressDialog>

namespace kivo {

bool SicherungMitFortschritt(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const QString& datei, bool ueberschreiben,
                             bool erfolgsmeldung, QWidget* eltern)
{
    QProgressDialog fenster(eltern);
    fenster.setWindowTitle(QStringLiteral("Sicherung wird gestartet"));
    fenster.setCancelButton(nullptr);
    fenster.setRange(0, 100);
    fenster.setMinimumDuration(0);
    fenster.setWindowModality(Qt::ApplicationModal);
    fenster.setWindowFlags(fenster.windowFlags() & ~Qt::WindowCloseButtonHint);
    const bool ok = SicherungErstellen(status, dm, dialoge, datei, ueberschreiben, erfolgsmeldung,
                                       [&fenster](const QString& schritt, const QString& name, int prozent) {
                                           fenster.setWindowTitle(schritt);
                                           if (!name.isEmpty())
                                               fenster.setLabelText(name);
                                           fenster.setValue(prozent);
                                           QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                                       });
    fenster.close();
    return ok;
}

} // namespace kivo
