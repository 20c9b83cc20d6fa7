#pragma once
#include "common/Betrag.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

namespace kivo {
namespace storage { class Datenbank; }

// One closed month (table Abschluss).
struct AbschlussZeile {
    int Monat = 0;
    int Jahr = 0;
    QString ErstelltVon;
    QDateTime ErstelltAm;
    bool Uebertragen = false;
    QDateTime UebertragenAm;   // invalid until the first transfer
};

// One row of Buchungsbereiche as stored. Empty columns read as 0 / false /
// "", except AutoBeleg, whose empty value callers read differently (-1).
struct BereichsZeile {
    int BereichID = 0;
    int Bereichsart = 0;
    int Konto = 0;
    QString Bezeichnung;
    bool Aktiv = false;
    bool Aktiviert = false;
    int BelegNrVergabe = 0;
    int AutoBeleg = -1;
    int BelegNrNeuBeginnen = 0;
    QString BelegMaske;
    QString S_H;
    QString ZVVerzeichnis;
    bool KeinHinweisDoppelteBNr = false;
    QString AlternativeIBAN, AlternativeBIC, AlternativeKontonummer, AlternativeBankleitzahl;
    bool AlternativeGeprueft = false;
    bool BelegMaskeAendern = false;
    bool BNrAlsRNr = false;
};

// The company file's tables of booking areas: Buchungsbereiche, their
// monthly status, the balances of money accounts (Salden), the closed
// months (Abschluss) and the split accounts of an area.
class BereicheSpeicher {
public:
    explicit BereicheSpeicher(storage::Datenbank& daten) : m_db(daten) {}

    enum class Auswahl {
        Aktiviert,           // activated areas, by kind and account
        Aktiv,               // active areas, by kind and number
        AktivUndAktiviert,   // both, by kind and number
        Kassen,              // every cash book, by number
    };
    QList<BereichsZeile> bereiche(Auswahl auswahl);
    bool lesen(int bereichID, BereichsZeile& zeile);
    bool vorhanden(int bereichID);
    // The kind of the area; -1 when there is none.
    int bereichsart(int bereichID);
    // The area's account; 0 when there is none.
    int konto(int bereichID);
    // Areas numbered below 50 are the company's own; the next free number.
    int naechsteEigeneID();
    // Active or activated areas other than ohneBereich on the account.
    qint64 andereMitKonto(int konto, int ohneBereich);
    void anlegen(int bereichID, int bereichsart);
    // Writes the settings of the editor (everything but number and kind; the area counts as activated).
    void einstellungenSchreiben(const BereichsZeile& zeile);
    void loeschen(int bereichID);

    // What the import window remembers per area.
    struct ImportEinstellungen {
        int schnittstelle = 0;
        int textwahl = 0;
        QString verzeichnis;
    };
    ImportEinstellungen importEinstellungen(int bereichID);
    void importEinstellungenSchreiben(int bereichID, const ImportEinstellungen& e);
    // The bank connection a file showed, accepted for the area from now on.
    void alternativeBankverbindungSetzen(int bereichID, const QString& bankleitzahl, const QString& kontonummer);

    // Monthly status of an area (0 without a row).
    int status(int monat, int jahr, int bereichID);
    void statusSetzen(int monat, int jahr, int bereichID, int wert);

    // Balance rows of a money account: the earliest (opening), the latest on or before a day.
    bool eroeffnung(int konto, QDate& datum, Betrag& saldo);
    bool saldoBis(int konto, const QDate& tag, QDate& datum, Betrag& saldo);
    qint64 saldenZeilen(int konto);
    // The earliest balance date of any account; invalid without one.
    QDate fruehesterSaldo();
    // Writes the opening balance: a new row, or moves the only row.
    void eroeffnungEinfuegen(int konto, const QDate& datum, const Betrag& saldo);
    void eroeffnungAendern(int konto, const QDate& datum, const Betrag& saldo);

    // Removes the balance rows dated before ab or on/after vor (a cut-down copy of the file).
    void saldenAusserhalbLoeschen(const QDate& ab, const QDate& vor);

    bool monatAbgeschlossen(int monat, int jahr);
    // The first day of the earliest closed month among the days; invalid when
    // all are open. Writers of booked rows ask it inside their write
    // transaction, where no closing can come between the answer and the write.
    QDate abgeschlossenerMonat(const QList<QDate>& tage);
    bool einAbschlussVorhanden();
    // The closed months, newest first.
    QList<AbschlussZeile> abschluesse();
    // Records a closed month (a row already there is renewed).
    void abschlussEintragen(int monat, int jahr, const QString& benutzer, const QDateTime& zeitpunkt);
    // The month file of the month arrived at the firm; false without the month's row.
    bool uebertragenSetzen(int monat, int jahr, const QDateTime& zeitpunkt);
    // Month-end balance of a money account: the month's receipts, payments
    // and end balance on the row of its first day (or, without one, on the
    // row of the next month's first day), and that end balance as the
    // opening balance of the next month.
    void monatsendSaldoSchreiben(int konto, const QDate& monatsanfang, const QDate& folgemonat, const Betrag& einnahmen,
                                 const Betrag& ausgaben, const Betrag& endsaldo);

    // Split accounts of an area in their order.
    QList<int> aufteilungskonten(int bereichID);
    void aufteilungskontenSetzen(int bereichID, const QList<int>& konten);
    // Template rows (account, order) become the area's rows.
    void aufteilungskontenAnlegen(int bereichID, const QList<QPair<int, int>>& kontenMitReihenfolge);

private:
    storage::Datenbank& m_db;
};

} // namespace kivo
