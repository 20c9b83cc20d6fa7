/*
 * Reads import interface definitions and their column lists from the reference file, and matches
 * those columns against a file's header titles. formatSpalten builds the select list and checks,
 * once per database, whether the CamtFormat column exists. If it does not, the literal 0 stands in
 * its place, so that field reads as false. formate and format share that list with formatLesen,
 * which reads by position. UeberschriftenLesen extracts a header line, whose titles
 * SpaltenZuordnen resolves per column number.
 */
#include "import/Schnittstellen.h"
#include "import/CsvLeser.h"
#include "storage/Abfrage.h"

#include <QMap>

namespace kivo {

namespace {
// A reference file built before camt statements existed has no CamtFormat column.
QString formatSpalten(storage::Datenbank& db)
{
    // The column check runs only while nothing is remembered under this key; later calls reuse the
    // stored column name or "0".
    if (!db.gemerkt(QStringLiteral("Schnittstellen.CamtFormat"))) {
        bool vorhanden = false;
        // Column names are compared case-insensitively.
        for (const auto& s : db.spalten(QStringLiteral("Schnittstellen")))
            vorhanden = vorhanden || s.name.compare(QLatin1String("CamtFormat"), Qt::CaseInsensitive) == 0;
        db.merken(QStringLiteral("Schnittstellen.CamtFormat"), vorhanden ? QStringLiteral("CamtFormat") : QStringLiteral("0"));
    }
    return QStringLiteral("ID, Schnittstelle, Bereichsart, Beschreibung, SpaltenTrenner, ErsteZeile, UeberschriftZeile, Dateiname, "
                          "SollHabenSpalte, MT940Format, DatevSelfFormat, DatevCSVFormat, ")
        + db.gemerkterWert(QStringLiteral("Schnittstellen.CamtFormat"));
}

// Positions 0 to 12 follow the order of formatSpalten's list; changing one requires changing the
// other.
tImportFormat formatLesen(const storage::Abfrage& a)
{
    tImportFormat f;
    f.ID = int(a.ganzzahl(0));
    f.Schnittstelle = a.text(1);
    f.Bereichsart = int(a.ganzzahl(2));
    f.Beschreibung = a.text(3);
    f.SpaltenTrenner = a.text(4);
    f.ErsteZeile = int(a.ganzzahl(5, 1));
    f.UeberschriftZeile = int(a.ganzzahl(6));
    f.Dateiname = a.text(7);
    f.SollHabenSpalte = int(a.ganzzahl(8));
    f.MT940Format = a.janein(9, false);
    f.DatevSelfFormat = a.janein(10, false);
    f.DatevCSVFormat = a.janein(11, false);
    f.CamtFormat = a.janein(12, false);
    return f;
}
} // namespace

QList<tImportFormat> SchnittstellenSpeicher::formate(int bereichsart)
{
    // Interfaces with Bereichsart 0 apply to every kind of area and are always included.
    storage::Abfrage a(m_db, QStringLiteral("SELECT %1 FROM Schnittstellen WHERE Bereichsart=? OR Bereichsart=0 ORDER BY ID").arg(formatSpalten(m_db)));
    a.binden(1, bereichsart);
    QList<tImportFormat> liste;
    while (a.naechste())
        liste << formatLesen(a);
    return liste;
}

bool SchnittstellenSpeicher::format(int id, tImportFormat& format)
{
    storage::Abfrage a(m_db, QStringLiteral("SELECT %1 FROM Schnittstellen WHERE ID=?").arg(formatSpalten(m_db)));
    a.binden(1, id);
    // When no row exists, false is returned and format is left as the caller passed it.
    if (!a.naechste())
        return false;
    format = formatLesen(a);
    return true;
}

QList<tSpalte> SchnittstellenSpeicher::spalten(int id)
{
    // rowid keeps the table order of alternatives with the same number.
    storage::Abfrage a(m_db, QStringLiteral("SELECT Nummer, DateiSpalte, ImportSpalte, ImportSpaltenName, Groesse FROM SchnittstellenSpalten "
                                            "WHERE ID=? ORDER BY Nummer, rowid"));
    a.binden(1, id);
    QList<tSpalte> liste;
    while (a.naechste())
        liste << tSpalte{int(a.ganzzahl(0)), a.text(1), a.text(2), a.text(3), int(a.ganzzahl(4)), 0};
    return liste;
}

QStringList UeberschriftenLesen(const QString& text, int zeile)
{
    qsizetype anfang = 0;
    // Skips zeile - 1 line breaks; for zeile 3 it starts after the second newline. A zeile of 1 or
    // below reads the first line. A text with too few lines gives an empty list.
    for (int n = 1; n < zeile; ++n) {
        const qsizetype ende = text.indexOf(QLatin1Char('\n'), anfang);
        if (ende < 0)
            return {};
        anfang = ende + 1;
    }
    qsizetype ende = text.indexOf(QLatin1Char('\n'), anfang);
    // A last line without a newline runs to the end of the text.
    if (ende < 0)
        ende = text.size();
    return CsvFelder(QStringView(text).mid(anfang, ende - anfang), QLatin1Char(';'));
}

bool SpaltenZuordnen(const QList<tSpalte>& definition, const QStringList& titel, bool hatUeberschrift, QList<tSpalte>& benoetigt)
{
    benoetigt.clear();
    // QMap iterates numbers in ascending order, and each number's alternatives keep the
    // definition's order, which spalten reads by rowid.
    QMap<int, QList<tSpalte>> nachNummer;
    for (const tSpalte& s : definition)
        nachNummer[s.Nummer].append(s);
    for (auto it = nachNummer.cbegin(); it != nachNummer.cend(); ++it) {
        bool gefunden = false;
        for (tSpalte s : it.value()) {
            // Columns without a title, or files without a header, use the column's own number as
            // its position.
            if (s.DateiSpalte.isEmpty()) {
                s.SpalteInImportDatei = s.Nummer;
            } else if (!hatUeberschrift) {
                s.SpalteInImportDatei = s.Nummer;
            } else {
                const qsizetype pos = titel.indexOf(s.DateiSpalte);
                if (pos < 0)
                    continue;
                // Titles ["Datum", "Betrag"] with DateiSpalte "Betrag" give pos 1, which becomes
                // column 2 because positions are 1-based.
                s.SpalteInImportDatei = int(pos) + 1;
            }
            benoetigt << s;
            gefunden = true;
            break;
        }
        // A single number with no matching alternative fails the whole match; benoetigt is then
        // left partly filled.
        if (!gefunden)
            return false;
    }
    // An empty definition yields false.
    return !benoetigt.isEmpty();
}

} // namespace kivo
