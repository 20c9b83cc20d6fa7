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

// The open-item tables' one owner: every statement on the open-item
// movements (OffenePosten) and the central regulators (Zentralregulierer) is here.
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

    // Open items a payment run could take: suppliers' without direct debit, customers' with it.
    bool zahlbarePostenVorhanden();

    // The partners a central regulator settles for.
    QList<int> regulierungspartner(int konto);
    bool inKooperation(int konto);
    void kooperationenLoeschen(int konto);

    // Maintenance of the cooperations. A regulator has one row with partner 0
    // and one per partner; the checks and inserts run in one write transaction
    // so two workstations cannot put a supplier into two cooperations.
    QList<int> zentralregulierer();             // ascending
    QList<int> partnerVon(int haupt);           // ascending, without the 0 row
    bool zentralreguliererAnlegen(int konto);   // false when it already is one
    bool partnerAnlegen(int haupt, int partner); // false when the partner already is in one
    void zentralreguliererLoeschen(int konto);
    void partnerLoeschen(int konto);

private:
    storage::Datenbank& m_db;
};

} // namespace kivo
