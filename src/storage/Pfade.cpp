/*
 * Builds the fixed file and folder names below the data root by joining strings. Each name starts
 * from MitTrenner(root), and the per-area and per-company names build on BereichVerzeichnis and
 * BetriebVerzeichnis.
 */
#include "storage/Pfade.h"
#include "common/Texte.h"

namespace kivo::storage {

QString StammDateiName(const QString& root) { return MitTrenner(root) + QStringLiteral("zhk_stamm.mdb"); }
QString LogDateiName(const QString& root) { return MitTrenner(root) + QStringLiteral("zhk_log.mdb"); }
QString MdbdfVerzeichnis(const QString& root) { return MitTrenner(root) + QStringLiteral("mdbdfs"); }
QString MdbdfDateiName(const QString& root, const QString& name) { return MitTrenner(root) + QStringLiteral("mdbdfs/") + name; }
// Area folders lie under "daten/"; the area name is used as given.
QString BereichVerzeichnis(const QString& root, const QString& bereich) { return MitTrenner(root) + QStringLiteral("daten/") + bereich; }
QString BereichDateiName(const QString& root, const QString& bereich) { return BereichVerzeichnis(root, bereich) + QStringLiteral("/bereich.mdb"); }
QString AltArchivDateiName(const QString& root, const QString& bereich) { return BereichVerzeichnis(root, bereich) + QStringLiteral("/archiv.mdb"); }

QString ArchivDateiName(const QString& root, const QString& bereich, int kontenplan)
{
    // The plan number becomes part of the name, for example archiv_77.mdb for plan 77.
    return BereichVerzeichnis(root, bereich) + QStringLiteral("/archiv_") + QString::number(kontenplan) + QStringLiteral(".mdb");
}

QString BetriebVerzeichnis(const QString& root, const QString& bereich, const QString& mnr) { return BereichVerzeichnis(root, bereich) + QLatin1Char('/') + mnr; }
// With bereich "A" and mnr "123", the file is "daten/A/123/daten.mdb" below the root.
QString DatenDateiName(const QString& root, const QString& bereich, const QString& mnr) { return BetriebVerzeichnis(root, bereich, mnr) + QStringLiteral("/daten.mdb"); }
QString ImportVerzeichnis(const QString& root, const QString& bereich, const QString& mnr) { return BetriebVerzeichnis(root, bereich, mnr) + QStringLiteral("/import"); }
QString TempVerzeichnis(const QString& root, const QString& name) { return MitTrenner(root) + QStringLiteral("TEMP/") + name; }
QString SicherungsVerzeichnis(const QString& root, const QString& name) { return MitTrenner(root) + QStringLiteral("Sicherungen/") + name; }
QString OptionenDateiName(const QString& root) { return MitTrenner(root) + QStringLiteral("optionen.ini"); }
QString SupportDateiName(const QString& root) { return MitTrenner(root) + QStringLiteral("support.csv"); }

// Only 0 is mapped to 77; every other value, including a negative one, is returned unchanged.
int KontenplanNormalisieren(int kontenplan) { return kontenplan == 0 ? 77 : kontenplan; }

} // namespace kivo::storage
