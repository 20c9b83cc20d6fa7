#include "common/ui/Uebersetzungen.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kivo {

void DeutscheStandardtexteLaden(QCoreApplication& app)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString ort = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // qtbase holds the standard dialogs and buttons; the others hold what the print preview uses.
    for (const char* name : {"qtbase_de", "qt_de"}) {
        auto* uebersetzung = new QTranslator(&app);
        if (uebersetzung->load(QString::fromLatin1(name), ort))
            app.installTranslator(uebersetzung);
        else
            delete uebersetzung;
    }
}

} // namespace kivo
