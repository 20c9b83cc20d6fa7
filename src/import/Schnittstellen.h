#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace kivo {
namespace storage { class Datenbank; }

// An import interface of the reference file (Schnittstellen).
struct tImportFormat {
    int ID = 0;
    QString Schnittstelle;
    int Bereichsart = 0;          // 0: every kind of area
    QString Beschreibung;
    QString SpaltenTrenner;       // empty: fixed-width columns
    int ErsteZeile = 1;
    int UeberschriftZeile = 0;    // below 1: no header line
    QString Dateiname;            // mask for the file dialog
    int SollHabenSpalte = 0;
    bool MT940Format = false, DatevSelfFormat = false, DatevCSVFormat = false, CamtFormat = false;

    bool istDatev() const { return DatevSelfFormat || DatevCSVFormat; }
    bool istKontoauszug() const { return MT940Format || CamtFormat; }
    bool istCsv() const { return !MT940Format && !DatevSelfFormat && !CamtFormat; }
};

// A column of an interface (SchnittstellenSpalten) and, once the file's
// header is known, where it stands in the file.
struct tSpalte {
    int Nummer = 0;
    QString DateiSpalte;
    QString ImportSpalte;
    QString ImportSpaltenName;
    int Laenge = 0;
    int SpalteInImportDatei = 0;  // 1-based; 0 when found by title while reading
};

// Reads the interface definitions of the reference file.
class SchnittstellenSpeicher {
public:
    explicit SchnittstellenSpeicher(storage::Datenbank& stamm) : m_db(stamm) {}
    // Interfaces for the kind of area (and those for every kind), by ID.
    QList<tImportFormat> formate(int bereichsart);
    bool format(int id, tImportFormat& format);
    // The interface's columns in number order, alternatives in table order.
    QList<tSpalte> spalten(int id);

private:
    storage::Datenbank& m_db;
};

// The titles of the header line (the line numbered zeile, 1-based), always
// split at ";" with double quotes grouping a title.
QStringList UeberschriftenLesen(const QString& text, int zeile);

// Resolves the interface's columns against the file's titles: per number
// the first alternative that the file has (an alternative without title
// takes the column at its number). False when a number has none.
bool SpaltenZuordnen(const QList<tSpalte>& definition, const QStringList& titel, bool hatUeberschrift, QList<tSpalte>& benoetigt);

} // namespace kivo
