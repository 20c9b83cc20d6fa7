#pragma once
#include <QDate>
#include <QList>
#include <QString>

#include "common/Betrag.h"

namespace kivo {

// Payment data of a booking line.
struct tZVDaten {
    bool Bankeinzug = false;
    int SkontoTage = 0;
    int Nettotage = 0;
    int Valutatage = 0;
    Betrag RechBetrag;
    Betrag ZahlBetrag;
    double SkontoSatz = 0.0;   // percent
    Betrag SkontoBetrag;
};

// An open item chosen in the settlement form.
struct tOffenerPosten {
    int Konto = 0;
    QString Rechnungsnummer;
    QDate Belegdatum;
    tZVDaten ZVDaten;
    QString Bemerkung;
};

// One line of a booking: line 0 is the main line, further lines are split lines.
struct tBuchungsListenEintrag {
    int BuchungsbereichID = -1;
    QDate BelegDatum;
    int Konto = 0;
    int GKonto = 0;
    kivo::Betrag Betrag;
    QString BelegMaske;
    QString Belegnummer;
    QString Buchungstext;
    QString Buchungsseite;
    QString Steuer;
    tZVDaten ZVDaten;
    QString Bemerkung;
    QString Rechungsnummer;   // the invoice number
    bool Festgeschrieben = false;
    bool Systembuchung = false;
};

// How the receipt number of a new booking came about. Several workstations
// may draw the same proposal; saving checks the number again inside its write
// transaction and needs to know whether it may replace it.
struct tBelegnummernVergabe {
    bool vorgeschlagen = false;     // the area's proposal, left as it was
    // A number already taken was accepted (asked, or the area does not ask).
    // Only the mask's check clears it: bookings made by the program keep their number.
    bool doppeltErlaubt = true;
    int neuBeginnen = 0;            // the area's numbering period and kind
    int vergabe = 0;
    bool alsRechnungsnummer = false;   // mask and number are the invoice number
};

// The booking on its way from the mask to the database.
struct tBuchung {
    int BuchungsID = -1;
    QString TSName;
    QString BelegMaske;
    QString Belegnummer;
    tBelegnummernVergabe Nummernvergabe;
    tZVDaten ZVDaten;
    QList<tBuchungsListenEintrag> BuchungsListe;
    QList<tOffenerPosten> OPListe;
    int FehlerCode = 0;
    int FehlerSpalte = 0;
    QString FehlerString;

    void fehler(int code, int spalte, const QString& text)
    {
        FehlerCode = code;
        FehlerSpalte = spalte;
        FehlerString = text;
    }
};

// The table the mask works on.
enum class Ansicht { Erfassungen, ImportPool, DauerPool, DauerVorlagen };
QString AnsichtTabelle(Ansicht ansicht);

} // namespace kivo
