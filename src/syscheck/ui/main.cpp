// zhk_SysCheck: checks a computer before the program is used on it the first time.
#include "common/ui/Uebersetzungen.h"
#include "syscheck/ui/TformSystemCheck.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    kivo::DeutscheStandardtexteLaden(app);
    QApplication::setApplicationName(QStringLiteral("zhk.SystemCheck"));
    const QStringList argumente = QApplication::arguments();
    // The switch is compared as written: "/AUTOSTART" does not hide the start button.
    const bool autostart = argumente.size() > 1 && argumente.at(1) == QStringLiteral("/autostart");
    kivo::TformSystemCheck fenster(QApplication::applicationDirPath(), autostart);
    fenster.show();
    if (const QScreen* s = fenster.screen())
        fenster.move(s->availableGeometry().center() - fenster.rect().center());
    return app.exec();
}
