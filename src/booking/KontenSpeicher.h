#pragma once
#include "booking/Kontensaetze.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace kivo {
namespace storage { class Datenbank; }

// The account tables of the archive file (Sachkonten, Kunden, Lieferanten,
// KontoZVDaten, KontoBankverbindungen). It lives with the booking module,
// below the account forms and lists, which call it.
class KontenSpeicher {
public:
    explicit KontenSpeicher(storage::Datenbank& archiv) : m_db(archiv) {}

    // The general-ledger account as stored (an empty tax area stays empty); false when there is none.
    bool sachkontoLesen(int konto, tSachkonto& ergebnis);
    // A customer or supplier account the company sees (shared rows first); false when there is none.
    bool personenkontoLesen(const QString& mnr, int konto, tPersonenkonto& ergebnis);
    // The company's payment data of the account; without a row the defaults (suppliers collect).
    tKontoZVDaten zvDatenLesen(const QString& mnr, int konto);
    // The name of a customer or supplier account; empty when there is none.
    QString personenkontoName(int konto);
    // A general-ledger account, or a personal account the company sees.
    bool vorhanden(const QString& mnr, int konto);
    // The company's payment data of the account: open items kept (no row counts as yes), direct debit.
    bool offenePostenGefuehrt(const QString& mnr, int konto);
    bool bankeinzug(const QString& mnr, int konto);


    // --- account form ---
    // The account row of a kind the company sees (shared rows first) into the form; false when there is none.
    bool kontoZeileLesen(const QString& mnr, int kontoArt, int konto, tKontoFormular& f);
    // The company's payment data into the form; the stored standard bank row, -1 without; false without a row.
    bool zvDatenLesen(const QString& mnr, int konto, tKontoFormular& f, int& standard);
    // Bank rows of the account in their order: the company's (the row numbered standard marked),
    // or with an empty mnr every company's.
    QList<tBankzeile> bankzeilenLesen(const QString& mnr, int konto, int standard = -1);
    // The company's bank row that its payment data names as standard.
    bool standardBankzeileLesen(const QString& mnr, int konto, tBankzeile& zeile);
    // Every bank row of the company with the account it belongs to, by account.
    QList<std::pair<int, tBankzeile>> bankzeilenDesBetriebs(const QString& mnr);
    // Customer rows with the number: all, all but one row, or those the company sees.
    qint64 kundenzeilen(int konto);
    qint64 kundenzeilenAusser(int konto, int zeilenID);
    qint64 kundenzeilenSichtbar(const QString& mnr, int konto);
    // "number name" of accounts of a kind whose name matches a LIKE pattern (escape '\'), in a range, by name.
    QStringList bezeichnungenWie(int kontoArt, const QString& muster, int ohneKonto, int von, int bis, int hoechstens);
    // Another account of the range with the company's customer number; 0 when there is none.
    int kontoMitKundennummer(const QString& mnr, const QString& kundennummer, int ohneKonto, int von, int bis);
    QString bezeichnungLesen(int kontoArt, int konto);
    // Inserts (f.ID < 0, sets f.ID) or updates the account row.
    void kontoZeileSchreiben(const QString& mnr, tKontoFormular& f);
    // Inserts or updates the company's payment data of the form.
    void zvDatenSchreiben(const QString& mnr, const tKontoFormular& f, int standard);
    // Replaces the company's bank rows of the account (numbered from 0).
    void bankzeilenErsetzen(const QString& mnr, int konto, const QList<tBankzeile>& zeilen);
    // Replaces the company's first bank row (ID 0) only.
    void ersteBankzeileSetzen(const QString& mnr, int konto, const tBankzeile& zeile);
    // A customer row with its payment data, for accounts the program creates itself.
    void kundeAnlegen(const QString& mnr, int konto, const QString& bezeichnung, bool oeffentlich, bool bankeinzug, bool opos);
    // Any account table holds the number, whichever company or visibility.
    bool nummerVergeben(int konto);
    // Numbers of a kind's table in a range, whichever company or visibility.
    QSet<int> belegteNummern(int kontoArt, int von, int bis);

    // --- lists ---
    // Customer or supplier accounts of a range the company sees, with its payment data and standard bank, by name.
    QList<PersonenkontoZeile> personenkontenListe(const QString& mnr, bool kunden, int von, int bis);
    QList<tSachkonto> sachkontenListe(int von, int bis);
    // Deletes the account the company sees with its payment data and bank rows (every company's
    // when no row of the number is left); true when it was the last row of the number.
    bool personenkontoLoeschen(const QString& mnr, int konto);

    // --- SEPA conversion ---
    // Bank rows of every company not confirmed as checked, in table order.
    struct UngepruefteBankzeile {
        QString MNr;
        int Konto = 0;
        int ID = 0;
        QString Bankleitzahl, Kontonummer;
        QString IBAN, BIC;
    };
    QList<UngepruefteBankzeile> ungepruefteBankzeilen();
    // Sets IBAN and BIC of such a row (it stays unchecked; a checked row is left alone).
    void bankzeileSepaSetzen(const UngepruefteBankzeile& z, const QString& iban, const QString& bic);
    QList<int> alleKunden();
    bool zvDatenVorhanden(const QString& mnr, int konto);
    void zvDatenAnlegen(const QString& mnr, int konto, bool opos);
    // Payment data rows of every company in a range, with their mandate.
    struct MandatsZeile {
        int ID = 0;
        QString MNr;
        int Konto = 0;
        QString Kundennummer, Mandatsreferenz;
        QDate Unterschrift;
    };
    QList<MandatsZeile> mandatsdaten(int von, int bis);
    void mandatSetzen(int zvID, const QString& referenz, const QDate& unterschrift);

    // --- account update from the central catalogue ---
    enum class Katalogtabelle { Sachkonten, Kunden, Lieferanten };
    // The first row of the number in that table; false when there is none.
    bool katalogKontoLesen(Katalogtabelle t, int konto, QString& bezeichnung, QString& suchname);
    // Adds the account: general-ledger with tax key and area, personal accounts shared with every company.
    void katalogKontoAnlegen(Katalogtabelle t, int konto, const QString& bezeichnung, const QString& suchname, const QString& steuer,
                             const QString& steuerbereich);
    void katalogKontoUmbenennen(Katalogtabelle t, int konto, const QString& bezeichnung, const QString& suchname);
    // A bank row of the account for no company in particular.
    void bankzeileOhneBetriebAnlegen(int konto, int id, const QString& bankleitzahl, const QString& kontonummer);
    void updateInfoSchreiben(const KontenUpdateZeile& z);
    QList<QDate> updateInfoDaten();
    QList<KontenUpdateZeile> updateInfo(const QDate& datum);

private:
    storage::Datenbank& m_db;
};

} // namespace kivo
