#pragma once
#include <QDate>
#include <QString>

namespace kivo {
namespace storage { class Datenbank; }

// Fiscal year of a month: months before the fiscal-year start belong to the
// previous calendar year's fiscal year.
int Wirtschaftsjahr(int jahr, int monat, int wirtschaftsbeginn);

// Expands a receipt-number mask: WWWW WW (fiscal year), MM M (month),
// JJJJ JJ (calendar year), and only with a statement or sheet number
// AA A (statement) BB B (sheet); any case, every occurrence, in this order.
QString BelegMaskeAufloesen(int jahr, int monat, int auszug, const QString& maske, int blatt, int wirtschaftsbeginn);

// The largest receipt counter a booking takes.
inline constexpr int kGroessterBelegzaehler = 999999;

// The counter to propose for an expanded mask in its numbering period; past
// the largest counter the first free one.
int BelegZaehlerErmitteln(storage::Datenbank& daten, int monat, int jahr, const QString& maske, int belegNrNeuBeginnen,
                          int belegNrVergabe, int wirtschaftsbeginn);

// Expands the mask and draws the counter unless a fixed number is given; the counter as text.
QString NaechsteBelegnummer(storage::Datenbank& daten, int jahr, int monat, int auszug, int belegNrNeuBeginnen, int belegNrVergabe,
                            int festeNummer, const QString& maske, int blatt, int wirtschaftsbeginn);

// Trailing decimal digits of a receipt number, 0 when none or too long.
int BelegnummerAusText(const QString& text);

} // namespace kivo
