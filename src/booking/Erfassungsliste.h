#pragma once
#include "booking/Buchung.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace kivo {
struct ProgrammStatus;
struct tKontenbereich;
namespace storage { class TDataModule1; }

// One row of the booking list.
struct ErfassungsZeile {
    int ID = 0;
    int BuchungsID = 0;
    int BuchungsBereich = 0;
    QString Bereichsname;
    bool Hauptbuchung = true;
    bool BuchungKlaeren = false;
    QDate Belegdatum;
    QString TSName;
    int Konto = 0;
    int GKonto = 0;
    kivo::Betrag Betrag;
    QString Buchungsseite;
    QString Buchungstext;
    QString Steuer;
    QString Belegnummer;
    QString Rechnungsnummer;
    QString Bemerkung;
    QString ErstelltVon;
    QDateTime ErstelltAm;
    QString AenderungVon;
    QDateTime LetzteAenderung;
    int Erfassungskennzeichen = 0;
    int AnzahlAenderungen = 0;
    bool AenderungSteuerRelevant = false;
    int ZVAusdruckID = 0;

    kivo::Betrag Einnahme() const;                  // the amount on side "E", else 0
    kivo::Betrag Ausgabe() const;                   // the amount on side "A", else 0
    kivo::Betrag Rechnung(int bereichsart) const;   // signed invoice amount; reversed in customer-invoice areas
};

// All rows of one booking in a table, the main row first.
QList<ErfassungsZeile> ErfassungszeilenLesen(storage::TDataModule1& dm, const QString& tabelle, int buchungsID);

// Which rows a user may see: a user of status 2 who lacks the right for a
// restricted account range sees other users' bookings only when neither
// account lies in such a range.
struct ListenSicht {
    QString kuerzel;
    QList<tKontenbereich> verborgeneBereiche;   // the restricted ranges the user lacks
    bool aufteilungenZeigen = false;
};

// Sort orders of the list: 0 creation, 1 creation descending (the entry
// views), 2 date then creation, 3 date descending then creation.
QList<ErfassungsZeile> ErfassungenEintragenBereich(storage::TDataModule1& dm, Ansicht ansicht, int bereichID, int sortierung, int jahr,
                                                   int monat, const ListenSicht& sicht);

// Bookings to clarify across all areas in a date range.
QList<ErfassungsZeile> ErfassungenZumKlaeren(storage::TDataModule1& dm, const QDate& von, const QDate& bis, const ListenSicht& sicht);

// Lines of an area waiting in the import pool.
int ImportPoolAnzahl(storage::TDataModule1& dm, int bereichID);

// The due recurring entries of a month (pool) or all templates, across areas, by date.
QList<ErfassungsZeile> ErfassungenEintragenWiederkehrend(storage::TDataModule1& dm, Ansicht ansicht, int jahr, int monat, const ListenSicht& sicht);

// The search over booked or deleted bookings; empty fields do not filter.
struct ErfassungsSuche {
    QDate von, bis;
    QString TSName;
    bool betragVonGesetzt = false, betragBisGesetzt = false;
    Betrag betragVon, betragBis;
    int konto = 0;
    QString Buchungstext, Belegnummer, Rechnungsnummer;
    bool geloeschte = false;
};
QList<ErfassungsZeile> ErfassungenEintragenSuche(storage::TDataModule1& dm, const ErfassungsSuche& suche);

} // namespace kivo
