#pragma once
#include "booking/Aufteilung.h"
#include "booking/Buchung.h"
#include "booking/Maskenspalten.h"
#include "booking/Platzhalter.h"
#include "booking/Speichern.h"

#include <QStringList>

namespace kivo {

struct ProgrammStatus;
namespace storage { class TDataModule1; }

// A stored booking as the mask takes it for editing or posting.
struct GeladeneBuchung {
    enum Status { Ok, KeineBerechtigung, NichtGefunden, Festgeschrieben } status = Ok;
    QString meldung;                 // what the user is told when not Ok
    int BuchungsID = -1;
    int bereichID = 0;               // the substitute area
    QStringList zellen = QStringList(Spalte::Anzahl, QString());
    bool kontoEditierbar = true;
    bool gkontoEditierbar = true;
    QString Bemerkung;
    QString Rechnungsnummer;
    bool klaeren = false;
    int intervallOption = 3;
    int intervallWert = 0;
    bool zvGeladen = false;          // the payment fields below come from the booking
    tZVDaten zv;
    QList<AufteilungsZeile> aufteilung;
    int aufteilungsSeite = 0;
    int nichtAufteilungskonto = 0;
    QList<FaelligkeitsTeil> faelligkeiten;   // more than one open item: the due-date split
    int zvAusdruckID = -1;
};

// Reads the booking's rows of the view's table, main row first: the line,
// the split rows, the remark and, in the entry view, the payment data of its
// open items. Placeholders in the text are expanded (not in the import pool).
GeladeneBuchung BuchungLadenDaten(const ProgrammStatus& status, storage::TDataModule1& dm, Ansicht ansicht, int bereichsart,
                                  int buchungsID, const ManuelleEingabe& eingabe,
                                  const QDateTime& jetzt = QDateTime::currentDateTime());

} // namespace kivo
