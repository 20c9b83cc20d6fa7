/*
 * Sets up and maintains a data root: the folder tree, the shipped definition files and help page
 * taken from the compiled-in resources, the reference file, the log file and a default settings
 * file. The set-up first runs SchluesselPruefen, which opens every database file already present
 * with the key, so a wrong key throws before anything is created or overwritten.
 * AlleStrukturenAnpassen compares each definition file on disk byte for byte with the shipped
 * text. Only when all of them match does it bring the log file and each area's files up to their
 * definitions. It collects one line per change and counts failures instead of stopping at the
 * first.
 */
#include "storage/Datenwurzel.h"
#include "storage/Datenbank.h"
#include "storage/DbFehler.h"
#include "storage/Pfade.h"
#include "storage/Stammdaten.h"
#include "storage/StrukturAnpassen.h"
#include "storage/Verzeichnisse.h"
#include "common/IniDatei.h"
#include "common/Dateirechte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Registers the resource bundle so that the ":/mdbdfs/..." and ":/hilfe/..." paths resolve; both
// public entry points call it before they read from it.
static void ressourcenLaden()
{
    Q_INIT_RESOURCE(stammdaten);
}

namespace kivo::storage {

// Built once on first use; the set-up copies exactly these names and the structure check compares
// exactly these names.
const QStringList& MdbdfNamen()
{
    static const QStringList namen = {QStringLiteral("bereich.mdbdf"), QStringLiteral("daten.mdbdf"),
                                      QStringLiteral("archiv.mdbdf"), QStringLiteral("zhk_log.mdbdf")};
    return namen;
}

namespace {

void verzeichnisAnlegen(const QString& pfad)
{
    if (!OrdnerAnlegen(pfad))
        throw DbFehler(QStringLiteral("Das Verzeichnis \"%1\" kann nicht angelegt werden.").arg(pfad));
}

// The whole source is read into memory. Truncate keeps a shorter new text from leaving the tail of
// a longer old file behind. The rights are set after writing, and a source that cannot be opened
// is reported as a missing shipped file.
void dateiSchreiben(const QString& quelle, const QString& ziel)
{
    QFile ein(quelle);
    if (!ein.open(QIODevice::ReadOnly))
        throw DbFehler(QStringLiteral("Die mitgelieferte Datei \"%1\" fehlt.").arg(quelle));
    QFile aus(ziel);
    if (!aus.open(QIODevice::WriteOnly | QIODevice::Truncate) || aus.write(ein.readAll()) < 0)
        throw DbFehler(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(ziel));
    DateirechteSetzen(ziel);
}

// The file is shown relative to the root, so root "/d" and file "/d/daten/x.mdb" appear as
// "daten/x.mdb". A false result means the definition file is missing, and a DbFehler is recorded;
// both count as errors without throwing, so the caller goes on with the next file.
void anpassen(const QString& root, const QString& definition, const QString& datei, const QString& passwort,
              StrukturPruefung& ergebnis)
{
    const QString anzeige = QDir(root).relativeFilePath(datei);
    try {
        StrukturBericht bericht;
        if (!StrukturAnpassen(MdbdfDateiName(root, definition), datei, passwort, &bericht)) {
            ergebnis.zeilen << QStringLiteral("%1: Strukturdatei %2 fehlt").arg(anzeige, definition);
            ++ergebnis.fehler;
            return;
        }
        if (bericht.aenderungen.isEmpty())
            ergebnis.zeilen << QStringLiteral("%1: keine Änderung").arg(anzeige);
        for (const auto& zeile : bericht.aenderungen)
            ergebnis.zeilen << QStringLiteral("%1: %2").arg(anzeige, zeile);
    } catch (const DbFehler& f) {
        ergebnis.zeilen << QStringLiteral("%1: Fehler: %2").arg(anzeige, f.meldung());
        ++ergebnis.fehler;
    }
}

// The database files of the areas with the definition each follows: area
// file, archives, company files (scratch folders of an interrupted set-up are no data).
QList<QPair<QString, QString>> bereichsdateien(const QString& root)
{
    // For each area, in this order: the area file if it exists, the files matching "archiv_*.mdb"
    // sorted by name, then each company's data file that exists; missing ones are skipped
    // silently.
    QList<QPair<QString, QString>> dateien;
    for (const QString& bereich : BereicheAuflisten(root)) {
        const QString bereichDatei = BereichDateiName(root, bereich);
        if (QFileInfo::exists(bereichDatei))
            dateien.append({QStringLiteral("bereich.mdbdf"), bereichDatei});
        const QDir dir(BereichVerzeichnis(root, bereich));
        for (const QString& archiv : dir.entryList({QStringLiteral("archiv_*.mdb")}, QDir::Files, QDir::Name))
            dateien.append({QStringLiteral("archiv.mdbdf"), dir.filePath(archiv)});
        for (const QString& mnr : BetriebeAuflisten(root, bereich))
            if (QFileInfo::exists(DatenDateiName(root, bereich, mnr)))
                dateien.append({QStringLiteral("daten.mdbdf"), DatenDateiName(root, bereich, mnr)});
    }
    return dateien;
}

// Every database file already in the data root, where the program keeps them.
QStringList vorhandeneDatenbanken(const QString& root)
{
    // The loose "*.mdb" files directly in the root come first, then every area file from
    // bereichsdateien with its definition name dropped.
    QStringList dateien;
    for (const QString& name : QDir(root).entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name))
        dateien << QDir(root).filePath(name);
    for (const auto& [definition, datei] : bereichsdateien(root))
        dateien << datei;
    return dateien;
}

} // namespace

void SchluesselPruefen(const QString& root, const QString& passwort)
{
    // Each connection is opened and dropped at once, which closes it again. The first file that
    // fails stops the check, and the error is rethrown with the relative path and the original
    // code, with the original message as details.
    for (const QString& datei : vorhandeneDatenbanken(root)) {
        try {
            Datenbank::oeffnen(datei, passwort);
        } catch (const DbFehler& f) {
            throw DbFehler(QStringLiteral("Die vorhandene Datei \"%1\" lässt sich mit dem eingestellten Datenbankkennwort nicht öffnen. "
                                          "Es wurde nichts geändert.")
                               .arg(QDir(root).relativeFilePath(datei)),
                           f.code(), f.meldung());
        }
    }
}

QStringList DatenwurzelEinrichten(const QString& root, const QString& passwort)
{
    ressourcenLaden();
    // Files kept under another key lock every workstation out once rebuilt: check first, write after.
    SchluesselPruefen(root, passwort);
    QStringList protokoll;
    // The empty entry creates the root itself before its subfolders.
    for (const QString& unter : {QString(), QStringLiteral("daten"), QStringLiteral("mdbdfs"), QStringLiteral("logs"),
                                 QStringLiteral("TEMP"), QStringLiteral("Sicherungen")})
        verzeichnisAnlegen(QDir(root).filePath(unter));

    // The definition files are written over on every set-up, so a damaged one is replaced by the
    // shipped text.
    for (const QString& name : MdbdfNamen())
        dateiSchreiben(QStringLiteral(":/mdbdfs/") + name, MdbdfDateiName(root, name));
    protokoll << QStringLiteral("Strukturdateien nach %1 geschrieben").arg(MdbdfVerzeichnis(root));

    verzeichnisAnlegen(QDir(root).filePath(QStringLiteral("hilfe")));
    dateiSchreiben(QStringLiteral(":/hilfe/index.html"), QDir(root).filePath(QStringLiteral("hilfe/index.html")));

    StammdatenAufbauen(StammDateiName(root), passwort);
    protokoll << QStringLiteral("Stammdatei %1 aufgebaut").arg(StammDateiName(root));

    StrukturAnpassen(MdbdfDateiName(root, QStringLiteral("zhk_log.mdbdf")), LogDateiName(root), passwort);
    protokoll << QStringLiteral("Protokolldatei %1 angepasst").arg(LogDateiName(root));

    const QString optionen = OptionenDateiName(root);
    // An existing settings file is kept as it is; the defaults are written only when none exists.
    if (!QFileInfo::exists(optionen)) {
        IniDatei ini;
        ini.setzen(QStringLiteral("System"), QStringLiteral("Online"), QStringLiteral("0"));
        ini.setzen(QStringLiteral("System"), QStringLiteral("FidurantMailVerschluesselung"), QStringLiteral("0"));
        // The reduced rates of the second half of 2020, as the law set them.
        ini.setzen(QStringLiteral("System"), QStringLiteral("SteuerErmaessigungVon"), QStringLiteral("01.07.2020"));
        ini.setzen(QStringLiteral("System"), QStringLiteral("SteuerErmaessigungBis"), QStringLiteral("31.12.2020"));
        if (!ini.schreiben(optionen))
            throw DbFehler(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(optionen));
        protokoll << QStringLiteral("Einstellungsdatei %1 angelegt").arg(optionen);
    }
    return protokoll;
}

StrukturPruefung AlleStrukturenAnpassen(const QString& root, const QString& passwort)
{
    StrukturPruefung ergebnis;
    // The definition files are the program's own: one that differs from the
    // shipped text was cut or written over and would define too little.
    ressourcenLaden();
    for (const QString& name : MdbdfNamen()) {
        QFile mitgeliefert(QStringLiteral(":/mdbdfs/") + name);
        QFile vorhanden(MdbdfDateiName(root, name));
        // A definition absent from disk, or a shipped one that cannot be opened, is skipped rather
        // than reported.
        if (!vorhanden.exists() || !mitgeliefert.open(QIODevice::ReadOnly))
            continue;
        // A present file that cannot be opened counts as damaged, just like one whose content
        // differs.
        if (!vorhanden.open(QIODevice::ReadOnly) || vorhanden.readAll() != mitgeliefert.readAll()) {
            ergebnis.zeilen << QStringLiteral("mdbdfs/%1: Fehler: Die Strukturdatei ist beschädigt (sie weicht von der mitgelieferten "
                                              "Fassung ab); \"kivo-cli init\" schreibt sie neu.").arg(name);
            ++ergebnis.fehler;
        }
    }
    // No database file is adapted while any definition file differs.
    if (ergebnis.fehler > 0)
        return ergebnis;
    // The log file comes first, then the area, archive and company files in the order of
    // bereichsdateien.
    anpassen(root, QStringLiteral("zhk_log.mdbdf"), LogDateiName(root), passwort, ergebnis);
    for (const auto& [definition, datei] : bereichsdateien(root))
        anpassen(root, definition, datei, passwort, ergebnis);
    return ergebnis;
}

} // namespace kivo::storage
