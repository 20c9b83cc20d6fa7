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

// The booking on its way from the mask to the database.
struct tBuchung {
    int BuchungsID = -1;
    QString TSName;
    QString BelegMaske;
    QString Belegnummer;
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
