#pragma once
#include "common/Betrag.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace kivo {
namespace storage { class Datenbank; }

// One row of OffenePosten: a movement of an open item (invoice, payment,
// discount). Amounts carry their sign: suppliers positive, customers negative.
struct tOPZeile {
    int ID = -1;
    int BuchungsID = -1;
    int Konto = 0;
    QString Rechnungsnummer;
    bool Bankeinzug = false;
    QDate Belegdatum;
    Betrag RechBetrag;
    Betrag ZahlBetrag;
    int NettoTage = 0;
    int ValutaTage = 0;
    int SkontoTage = 0;
    double SkontoSatz = 0.0;
    Betrag Skonto;
    QString Bemerkung;
    bool Ausgeglichen = false;
    bool Geloescht = false;
    QDateTime ErstelltAm;
    QString ErstelltVon;
};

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
    QString AnBank, ErstellerBankleitzahl, ErstellerKontonummer, ErstellerIBAN, AusgefuehrtVon;
};
struct UeberweisungsZeile {
    QString Empfaenger, Rechnungsnummer, Kundennummer, Bankleitzahl, Kontonummer, IBAN;
    QDate Belegdatum;
    Betrag ZahlBetrag, Summe;
};

// The open-item tables' one owner: every statement on the open-item
// movements (OffenePosten), the collectors of payment runs
// (ZVBegleitschreiben) and the central regulators (Zentralregulierer) is here.
// It lives with the booking module because saving a booking writes its
// open items in the booking's own transaction; payments build on it.
class OffenePostenSpeicher {
public:
    explicit OffenePostenSpeicher(storage::Datenbank& daten) : m_db(daten) {}

    // Inserts a movement (its ID is ignored); returns the new ID.
    int anlegen(const tOPZeile& z);
    // Writes the editable fields of a movement by its ID; the discount
    // amount only when mitSkonto. False when the row is gone.
    bool aendern(const tOPZeile& z, bool mitSkonto);
    bool lesen(int id, tOPZeile& z);
    QList<tOPZeile> zuBuchung(int buchungsID);
    int loeschenZuBuchung(int buchungsID);   // how many rows went
    // Movements of one invoice of an account, oldest first.
    QList<tOPZeile> zuRechnung(int konto, const QString& rechnungsnummer);
    int anzahlZuRechnung(int konto, const QString& rechnungsnummer);
    int anzahlZuKonto(int konto);
    // The booking that made the invoice (first movement with an invoice amount); 0 when none.
    int rechnungsBuchung(int konto, const QString& rechnungsnummer);
    void alsGeloeschtMarkieren(int id, const QDateTime& am, const QString& von);
    void rechnungAlsGeloeschtMarkieren(int konto, const QString& rechnungsnummer, const QDateTime& am, const QString& von);

    // Movements of the accounts from..to (or of the listed accounts among
    // them) with the receipt number of their booking, oldest first.
    struct MitBeleg {
        tOPZeile zeile;
        QString belegnummer;
    };
    QList<MitBeleg> bewegungenMitBeleg(int von, int bis, const QList<int>& konten);
    QList<MitBeleg> rechnungMitBeleg(int konto, const QString& rechnungsnummer);

    // Collectors of payment runs with the total of their lines, newest first.
    QList<SammlerZeile> sammler(bool nurUnverbucht);
    bool sammlerKopf(int id, SammlerKopf& kopf);
    // The collector's lines by recipient, then date.
    QList<UeberweisungsZeile> sammlerZeilen(int id);
    // The booking of a collector: its ID, or -1 to take it out of the choice.
    void sammlerBuchungSetzen(int sammlerID, int buchungsID);

    // The partners a central regulator settles for.
    QList<int> regulierungspartner(int konto);
    bool inKooperation(int konto);
    void kooperationenLoeschen(int konto);

private:
    storage::Datenbank& m_db;
};

} // namespace kivo
