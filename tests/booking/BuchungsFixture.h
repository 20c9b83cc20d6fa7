/*
 * Shared base for the booking tests. SetUp opens the company through AppFixture, loads the account
 * ranges into status and sets the working month and user. It then inserts the three booking areas
 * into the data database and the supplier and customers into the archive. KeineRueckfragen stands
 * in for saving's interactive questions, and kontext and zahl give tests a check context and
 * single query values.
 */
#pragma once
#include "accounts/Kontenbereiche.h"
#include "booking/Speichern.h"
#include "AppFixture.h"

namespace kivo::test {

// Saving's forms answered plainly: accounts are created, settlements keep nothing.
class KeineRueckfragen : public SpeicherRueckfragen {
public:
    // Accepts the creation of every new account asked about.
    bool neuesKonto(int, int, const QString&) override { return true; }
    // Agrees to every settlement without changing the booking passed in.
    bool opAusgleich(int, const QDate&, Betrag, tBuchung&) override { return true; }
};

// Company 50240 opened in working month 3/2026 by user "AK", with a cash
// area (1, account 1600), a goods-in area (3) and a customer-invoice area (4),
// supplier 94000 and customers 20110 and 20200.
class BuchungsFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        oeffnen();
        KontenbereicheLaden(status, dm->Stamm());
        status.ArbeitsMonat = 3;
        status.ArbeitsJahr = 2026;
        status.Kuerzel = QStringLiteral("AK");
        status.BenutzerName = QStringLiteral("Chefin");
        // In the flag columns -1 stands for set, as the tests also write Hauptbuchung as -1 or 0.
        dm->Daten().skriptAusfuehren(QStringLiteral(
            "INSERT INTO Buchungsbereiche (BereichID, Konto, Bereichsart, Bezeichnung, Aktiv, Aktiviert) VALUES (1, 1600, 1, 'Kasse', -1, -1);"
            "INSERT INTO Buchungsbereiche (BereichID, Konto, Bereichsart, Bezeichnung, Aktiv, Aktiviert) VALUES (3, 0, 3, 'WE', -1, -1);"
            "INSERT INTO Buchungsbereiche (BereichID, Konto, Bereichsart, Bezeichnung, Aktiv, Aktiviert) VALUES (4, 0, 4, 'RA', -1, -1);"));
        dm->Archiv().skriptAusfuehren(QStringLiteral(
            "INSERT INTO Lieferanten (Konto, Bezeichnung, Oeffentlich) VALUES (94000, 'Mühle', -1);"
            "INSERT INTO Kunden (Konto, Bezeichnung, Oeffentlich, AngelegtVonMNr) VALUES (20110, 'Bar', -1, '50240');"
            "INSERT INTO Kunden (Konto, Bezeichnung, Oeffentlich, AngelegtVonMNr) VALUES (20200, 'Café', -1, '50240');"));
    }
    // By default the context uses area kind 3 (goods-in) and the entries view; pass 1 for the cash
    // area.
    PruefKontext kontext(int bereichsart = 3, Ansicht ansicht = Ansicht::Erfassungen) { return {status, *dm, dialoge, ansicht, bereichsart}; }
    // Returns the first value of the query on the data database; a null or non-numeric value reads
    // as 0.
    qint64 zahl(const QString& sql, const QVariantList& p = {}) { return dm->Daten().einzelwert(sql, p).toLongLong(); }
};

} // namespace kivo::test
