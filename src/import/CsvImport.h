#pragma once
#include "import/ImportKontext.h"
#include "import/Mt940Import.h"
#include "import/Schnittstellen.h"
#include "import/StagingSpeicher.h"

namespace kivo {

// The analysis of a delimited file (plain CSV or a DATEV booking batch):
// the rows that may go into the pool as staging rows, and the file's
// statistics. fehler is set (and nothing returned) when a DATEV batch
// does not name one booking year.
struct CsvErgebnis {
    Bankstatistik statistik;
    QList<StagingZeile> zeilen;
    QString fehler;
    // The faulty lines (counted in statistik.fehlerhaft), each "Zeile N: what";
    // a file with any is not imported.
    QStringList unlesbar;
};
CsvErgebnis CsvAnalyse(const ImportKontext& k, const tImportFormat& format, const QList<tSpalte>& benoetigt, const QString& text);

// The booking text by the choice for delimited files: 0 the payee (column
// 7), 1 the purpose lines, 2 the booking text (column 2), 3 payee and
// purpose, 4 none; an empty result other than 4 falls back to column 2.
QString CsvBuchungstext(int textwahl, const QString& spalte2, const QString& spalte7, const QString& zweck);

} // namespace kivo
