#include "cli/Befehle.h"
#include "storage/Datenwurzel.h"
#include "storage/DbFehler.h"
#include "storage/StartEinstellungen.h"
#include "common/Texte.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace kivo::cli {

namespace {

QTextStream& aus()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

// The data root: --root, else the one the start settings file names.
QString datenwurzel(const Argumente& a, const storage::StartEinstellungen& start)
{
    const QString root = a.optionen.value(QStringLiteral("root"));
    if (root.isEmpty())
        return start.kivoVerzeichnis;
    return MitTrenner(QDir::cleanPath(QDir::current().absoluteFilePath(root)));
}

} // namespace

QString Hilfetext()
{
    return QStringLiteral(
        "Aufruf: kivo-cli <Befehl> [--root VERZEICHNIS]\n"
        "\n"
        "Befehle:\n"
        "  init   richtet ein Datenverzeichnis ein (Strukturdateien, zhk_stamm.mdb,\n"
        "         zhk_log.mdb, optionen.ini)\n"
        "  check  passt die Struktur aller Datenbankdateien unterhalb des\n"
        "         Datenverzeichnisses an und meldet, was geändert wurde\n"
        "\n"
        "Ohne --root gilt das Datenverzeichnis aus zhk.KIVO_Online.ini neben dem Programm.\n"
        "Das Datenbankkennwort steht in derselben Datei (Abschnitt System, Schlüssel\n"
        "Datenbankkennwort).\n");
}

int BefehlInit(const Argumente& a)
{
    const auto start = storage::StartEinstellungenLesen(a.programmVerzeichnis);
    const QString root = datenwurzel(a, start);
    try {
        for (const QString& zeile : storage::DatenwurzelEinrichten(root, start.datenbankPasswort))
            aus() << zeile << Qt::endl;
        aus() << QStringLiteral("Datenverzeichnis %1 ist eingerichtet.").arg(root) << Qt::endl;
        return 0;
    } catch (const storage::DbFehler& f) {
        err() << QStringLiteral("Das Datenverzeichnis %1 konnte nicht eingerichtet werden: %2").arg(root, f.meldung()) << Qt::endl;
        return 1;
    }
}

int BefehlCheck(const Argumente& a)
{
    const auto start = storage::StartEinstellungenLesen(a.programmVerzeichnis);
    const QString root = datenwurzel(a, start);
    if (!QFileInfo(root + QStringLiteral("mdbdfs")).isDir()) {
        err() << QStringLiteral("%1 ist kein eingerichtetes Datenverzeichnis (mdbdfs fehlt). Zuerst \"kivo-cli init\" aufrufen.").arg(root) << Qt::endl;
        return 2;
    }
    const auto ergebnis = storage::AlleStrukturenAnpassen(root, start.datenbankPasswort);
    for (const QString& zeile : ergebnis.zeilen)
        aus() << zeile << Qt::endl;
    if (ergebnis.fehler > 0) {
        err() << QStringLiteral("Bei %1 Datei(en) ist ein Fehler bei der Aktualisierung der Datenstruktur aufgetreten.").arg(ergebnis.fehler) << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace kivo::cli
