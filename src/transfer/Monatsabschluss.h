#pragma once
#include "booking/BereicheSpeicher.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace kivo {
struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// A closed month as the closing screen lists it.
struct AbschlussEintrag {
    QDate Von;                    // first day of the month
    QDate Bis;                    // last day of the month
    QString AbschlussDateiname;   // the month file of its fiscal year
    AbschlussZeile zeile;
};

// The closed months (newest first) and the month to close next.
struct AbschlussListe {
    QList<AbschlussEintrag> eintraege;
    int naechsterMonat = 0;
    int naechstesJahr = 0;
    QString beschriftung;   // "Monat 3/2014 abschließen!"
    bool moeglich = false;  // the month has ended before heute
};
AbschlussListe AbschluesseEintragen(const ProgrammStatus& status, storage::TDataModule1& dm, const QDate& heute);

// The fiscal year a month belongs to, and its first day.
int Geschaeftsjahr(int monat, int jahr, int wirtschaftsbeginn);
QDate GeschaeftsjahrBeginn(const QDate& tag, int wirtschaftsbeginn);
// The first day of the fiscal year that begins in jahr.
QDate GeschaeftsjahrAb(int jahr, int wirtschaftsbeginn);
// <company folder>/Abschluss/<MNr>_<fiscal year>.mdaten
QString MonatsdateiPfad(const ProgrammStatus& status, int monat, int jahr);

// The address test of the closing question: the whole text matches "*?@?*.?*".
bool EMailMusterPasst(const QString& adresse);
// A confirmed, non-empty address becomes the company's (errors are ignored).
void EMailUebernehmen(ProgrammStatus& status, storage::TDataModule1& dm, const QString& adresse);

// The steps of a closing that belong to the caller: the question with the
// e-mail address (true = close now) and the automatic backup before it
// (without one: the backup without a progress window).
struct AbschlussAblauf {
    std::function<bool(const QString& meldung)> eMailFrage;
    std::function<void(const QString& datei)> sicherung;
};

// Text of the closing question.
QString AbschlussFrageText();

// Closes the month: rights, compaction, import pool, question, backup, cash
// books (end balance and day balances), then the closed-month row and every
// active area's month-end balances in one transaction. Messages through the
// dialogs; true when the month is closed. The month file is the caller's next step.
bool MonatAbschliessen(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, int monat, int jahr, const AbschlussAblauf& ablauf);

} // namespace kivo
