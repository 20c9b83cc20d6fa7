#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <Qt>

namespace kivo {

struct ProgrammStatus;
namespace storage { class TDataModule1; }

enum class tsnTyp { tyInteger, tyDouble, tyDate, tyTime, tyDateTime, tyString, tyBoolean };

// One column of the booking line.
struct tBuchungsZeilenDaten {
    QString Bezeichnung;
    Qt::Alignment Alignment = Qt::AlignLeft;
    tsnTyp inputTyp = tsnTyp::tyString;
    int Breite = 50;
    bool enabled = true;
};

// Columns of the booking line.
namespace Spalte {
constexpr int Datum = 0, TS = 1, Konto = 2, GKonto = 3, Betrag = 4, Seite = 5, Steuer = 6, Bel = 7, Nr = 8, Text = 9;
constexpr int Anzahl = 10;
}

// The column table of the booking line, built once.
const QList<tBuchungsZeilenDaten>& BuchungsZeilenSpalten();

// The column the cursor starts in for the option "first input field".
int ErstesEingabefeldSpalte(int erstesEingabefeld);

// "+"/"-" on the booking line: one day forward or back, only while the
// result stays in the working month; otherwise the date stays.
QDate DatumSchritt(const QDate& datum, int tage, int arbeitsMonat, int arbeitsJahr);

// The same day in another month; the last day where it does not exist.
QDate TagImMonat(const QDate& datum, int monat, int jahr);

// Result of leaving a cell of the booking line: refused with a text for the
// error label, or accepted with the cell's text rewritten.
struct ZellenPruefung {
    bool ok = true;
    QString text;     // the cell's new text when ok
    QString fehler;   // error label text when refused
};

// The checks that need no database: amount (4), date (0), side (5).
ZellenPruefung BetragZellePruefen(const QString& text);
ZellenPruefung DatumZellePruefen(const QString& text, int arbeitsMonat, int arbeitsJahr);
ZellenPruefung SeiteZellePruefen(const QString& text);
// The counter account may not be a money account (cash or bank range).
ZellenPruefung GegenkontoGeldkontoPruefen(const ProgrammStatus& status, const QString& text);
// Account (spalte 2) or counter account (3) by the area's kind: which
// accounts exist and may be used there. 0 and empty always pass.
ZellenPruefung KontoZellePruefen(const ProgrammStatus& status, storage::TDataModule1& dm, int bereichsart, int spalte,
                                 const QString& text);

} // namespace kivo
