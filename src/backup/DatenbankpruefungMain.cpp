// Checks one database of an unpacked backup in a process of its own (see
// DatenbankPruefenGetrennt): kivo-dbpruefung FILE, password on standard input.
#include "backup/Datenbankpruefung.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList argumente = app.arguments();
    if (argumente.size() != 2)
        return 2;
    return kivo::DatenbankPruefprogrammAusfuehren(argumente.at(1));
}
