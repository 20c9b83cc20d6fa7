#pragma once
#include "booking/ErfassungenSpeicher.h"
#include "booking/JournalketteSpeicher.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace kivo {
namespace storage { class Datenbank; }

// The tamper-evident journal. Closing a month puts every booking of the
// month into the chain of its fiscal year; a later change or deletion of a
// chained booking by the program appends its new state. Each entry's hash is
// SHA-256(hash of the entry before (32 zero bytes for the first) ‖ format
// version as decimal text and LF ‖ canonical text in UTF-8), so changing,
// inserting or deleting a booked row or an entry shows up on recomputation.
// The entry keeps number, kind, time, user and hash; the text is rebuilt
// from the booking itself. The canonical text is documented for the advisory
// firm; a new format version may change it, and old entries keep verifying
// by their own version. New entries are made with the newest.
inline constexpr int kKettenFormat = 2;

enum KettenArt : int { KetteAbschluss = 0, KetteAenderung = 1, KetteLoeschung = 2 };

// The lines of a booking (main row first): one line per row with date,
// account, counter account, cents, side, tax key, receipt and invoice number,
// text, remark and the user who entered it; version 2 adds the booking area
// after the date and the time of entry and the text key at the end. Fields
// are separated by ";"; "\" , ";" , CR and LF inside a value are written as
// "\\", "\;", "\r", "\n".
QString KettenZeilenText(const QList<ErfassungsZeile>& zeilen, int formatversion = kKettenFormat);
// The first line: number, kind, time (yyyy-MM-ddThh:mm:ss) and user; then the lines.
QString KettenInhalt(int laufnummer, int art, const QDateTime& zeitpunkt, const QString& benutzer, const QString& zeilenText);
// Lower-case hex of the entry's hash.
QString KettenHash(const QString& vorherHex, int formatversion, const QString& inhalt);

// Appends every booking whose main row lies in von..bis to the chain of the
// fiscal year. Runs inside the caller's write transaction (the closing), so
// the numbers are decided there.
int KetteFortschreiben(storage::Datenbank& daten, int geschaeftsjahr, const QDate& von, const QDate& bis, const QDateTime& zeitpunkt,
                       const QString& benutzer);
// After the program changed or deleted a booking: when the booking is in the
// chain and its state differs from the latest entry, the new state (or its
// deletion) is appended. Call it inside the transaction of the change.
void KetteNachtragen(storage::Datenbank& daten, int buchungsID, const QDateTime& zeitpunkt, const QString& benutzer);
// Before the program changes a booking: false when the booking is in the
// chain and no longer matches its latest entry (changed behind the
// program's back); the change would otherwise take that state into the chain.
bool KettenstandBestaetigt(storage::Datenbank& daten, int buchungsID);
inline const QString kKetteAbweichend = QStringLiteral(
    "Die Buchung stimmt nicht mit ihrem Eintrag in der Journalkette überein (sie wurde außerhalb des Programms verändert) "
    "und wird daher nicht geändert. Bitte wenden Sie sich an Ihre Kanzlei.");

struct KettenBefund {
    int anzahl = 0;
    int erste = 0, letzte = 0;
    QString letzterHash;
    int fehlerNummer = 0;          // the first entry that does not verify (0: none)
    QString fehler;                // why, in German
    QList<int> ohneEintrag;        // bookings of closed months the chain does not hold
    bool intakt() const { return fehlerNummer == 0 && ohneEintrag.isEmpty(); }
};
// Recomputes the chain of the fiscal year and compares each booking's latest
// entry with its rows as they stand; bookings dated von..geschlossenBis must
// all be in the chain.
KettenBefund KettePruefen(storage::Datenbank& daten, int geschaeftsjahr, const QDate& von, const QDate& geschlossenBis);
// One line for screens and exports: "Journalkette 2026: Einträge 1–57, letzter Hash …".
QString KettenBefundText(int geschaeftsjahr, const KettenBefund& b);

} // namespace kivo
