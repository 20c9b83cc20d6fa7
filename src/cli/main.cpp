#include "cli/Befehle.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace kivo::cli;

namespace {

bool auswerten(const QStringList& woerter, Argumente& a, QString& fehler)
{
    for (int i = 1; i < woerter.size(); ++i) {
        const QString& wort = woerter[i];
        if (wort.startsWith(QStringLiteral("--"))) {
            const QString name = wort.mid(2);
            const int gleich = name.indexOf(QLatin1Char('='));
            if (gleich > 0) {
                a.optionen.insert(name.left(gleich), name.mid(gleich + 1));
            } else if (i + 1 < woerter.size()) {
                a.optionen.insert(name, woerter[++i]);
            } else {
                fehler = QStringLiteral("Zur Option %1 fehlt der Wert.").arg(wort);
                return false;
            }
        } else if (a.befehl.isEmpty()) {
            a.befehl = wort;
        } else {
            a.rest << wort;
        }
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    Argumente a;
    a.programmVerzeichnis = QCoreApplication::applicationDirPath();
    QString fehler;
    if (!auswerten(app.arguments(), a, fehler)) {
        err << fehler << Qt::endl;
        return 2;
    }
    if (a.befehl.isEmpty() || a.befehl == QStringLiteral("hilfe") || a.befehl == QStringLiteral("help")) {
        QTextStream(a.befehl.isEmpty() ? stderr : stdout) << Hilfetext();
        return a.befehl.isEmpty() ? 2 : 0;
    }
    if (a.befehl == QStringLiteral("init"))
        return BefehlInit(a);
    if (a.befehl == QStringLiteral("check"))
        return BefehlCheck(a);
    if (a.befehl == QStringLiteral("setup"))
        return BefehlSetup(a);
    if (a.befehl == QStringLiteral("konten"))
        return BefehlKonten(a);
    if (a.befehl == QStringLiteral("konto-anlegen"))
        return BefehlKontoAnlegen(a);
    if (a.befehl == QStringLiteral("bereiche"))
        return BefehlBereiche(a);
    if (a.befehl == QStringLiteral("bereich-anlegen"))
        return BefehlBereichAnlegen(a);
    if (a.befehl == QStringLiteral("buchen"))
        return BefehlBuchen(a);
    if (a.befehl == QStringLiteral("erfassungen"))
        return BefehlErfassungen(a);
    if (a.befehl == QStringLiteral("offene-posten"))
        return BefehlOffenePosten(a);
    if (a.befehl == QStringLiteral("zahlungsdatei"))
        return BefehlZahlungsdatei(a);
    err << QStringLiteral("Unbekannter Befehl \"%1\".").arg(a.befehl) << Qt::endl << Hilfetext();
    return 2;
}
