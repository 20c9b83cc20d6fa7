#pragma once
#include "common/Betrag.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace kivo {
namespace storage { class Datenbank; }

// One payment run's collector with the total of its lines.
struct SammlerZeile {
    int ID = 0;
    QDateTime ErstelltAm;
    QString BereichsBezeichnung;
    QString ErstellerKontonummer;
    QString ErstellerIBAN;
    Betrag SummevonZahlBetrag;
    QString AusgefuehrtVon;
    int BuchungID = 0;
    int ZahlArt = -1;   // 0 direct debits (sum below 0), -1 payments
};

// A collector's head and one of its transfer lines, as the bank collector list prints them.
struct SammlerKopf {
    int ID = 0;
    QDateTime ErstelltAm;
    QDate AusfuehrungsDatum;
    QString AnBank, BereichsBezeichnung, ErstellerBankleitzahl, ErstellerKontonummer, ErstellerIBAN, AusgefuehrtVon;
    QString DTausVerzeichnis, SEPAVerzeichnis, DTausDateiname2, SEPADateiname2;
};
struct UeberweisungsZeile {
    QString Empfaenger, Rechnungsnummer, Kundennummer, Bankleitzahl, Kontonummer, IBAN;
    QDate Belegdatum;
    Betrag ZahlBetrag, Summe;
    QDate Rechnungsdatum;   // the date of the paid invoice's booking; invalid when none is linked
};

// The run row ("Sammler") as a payment run writes it.
struct tZVBegleitschreiben {
    int ID = 0;
    QString AnBank, BereichsBezeichnung;
    QString DTausDateiname = QStringLiteral("dtaus1"), SEPADateiname = QStringLiteral("sepa.xml"), VolumeID;
    QDateTime ErstelltAm;
    QDate AusfuehrungsDatum;
    int AnzahlCSaetze = 0;
    QString SummeBankleitzahlen, SummeKontonummern;
    Betrag SummeBetraege;
    QString Ersteller, ErstellerBankleitzahl, ErstellerKontonummer, ErstellerIBAN, ErstellerBIC, AusgefuehrtVon;
    int BuchungID = 0;
    QString DTausVerzeichnis, SEPAVerzeichnis, DTausDateiname2, SEPADateiname2;
};

// One paid item of a run.
struct tZVUeberweisung {
    int AutoID = 0;
    int ID = 0;   // the run
    QString Bankleitzahl, Kontonummer, IBAN, BIC, Empfaenger, Kundennummer;
    QDate Belegdatum;
    QString Rechnungsnummer;
    Betrag ZahlBetrag, Summe;
};

// One row of the proposal list's print buffer.
struct tZVVorschlag {
    int ID = 0;
    int BenutzerID = 0;
    int Konto = 0;
    QString Bezeichnung, Rechnungsnummer;
    QDate Belegdatum, Faelligkeitsdatum, Skontodatum;
    Betrag zuzahlen, RechBetrag;
    double SkontoSatz = 0.0;
    Betrag Skonto, Zahlbetrag, Summe;
    bool Geloescht = false;
};

// The one owner of the payment-run tables of a company file: the collectors
// (ZVBegleitschreiben), their lines (ZVUeberweisungen), the links of lines to
// the invoice bookings they paid (ZVUeberweisungBuchungsIDs) and the proposal
// list's print buffer (ZVVorschlagslisten). It lives with the booking module
// because saving a collector's booking marks the collector booked.
class ZahlungslaufSpeicher {
public:
    explicit ZahlungslaufSpeicher(storage::Datenbank& daten) : m_db(daten) {}

    // Collectors with the total of their lines, newest first.
    QList<SammlerZeile> sammler(bool nurUnverbucht);
    bool sammlerKopf(int id, SammlerKopf& kopf);
    // The collector's lines by recipient, then date.
    QList<UeberweisungsZeile> sammlerZeilen(int id);
    // The booking of a collector: its ID, or -1 to take it out of the choice.
    void sammlerBuchungSetzen(int sammlerID, int buchungsID);
    // The invoice bookings a collector paid.
    QList<int> sammlerBuchungen(int sammlerID);

    // --- a run being recorded ---
    int sammlerAnlegen(const tZVBegleitschreiben& s);
    void dateinamenSetzen(int sammlerID, const QString& dtaus, const QString& sepa);
    int ueberweisungAnlegen(const tZVUeberweisung& u);
    void buchungVerknuepfen(int ueberweisungID, int buchungsID);
    bool buchungVerknuepft(int buchungsID);
    // The run that paid through this invoice booking; 0 when none.
    int sammlerZurBuchung(int buchungsID);

    // Per payee (lines by recipient and date) the last line holds the payee's sum, the others 0.
    void summenBilden(int sammlerID);

    // The user's rows of the print buffer replaced by these.
    void vorschlagslisteSchreiben(int benutzerID, const QList<tZVVorschlag>& zeilen);
    QList<tZVVorschlag> vorschlagsliste(int benutzerID);

private:
    storage::Datenbank& m_db;
};

} // namespace kivo
