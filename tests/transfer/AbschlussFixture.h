#pragma once
#include "AppFixture.h"
#include "booking/KontosummenSpeicher.h"
#include "transfer/Monatsabschluss.h"

namespace kivo::test {

// Company 50240 from 01.2026 with a cash book (area 1, account 1600, opening
// balance 100,00 on 01.01.2026) and a bank (area 2, account 1800); the
// closing's backup is left out (the backup has tests of its own).
class AbschlussFixture : public AppFixture {
public:
    // The table cases prepare the fixture from outside.
    using AppFixture::dm;
    using AppFixture::status;

    void SetUp() override
    {
        AppFixture::SetUp();
        oeffnen();
        status.BenutzerName = QStringLiteral("Chefin");
        status.Firma.ErfassungsBeginn = QDate(2026, 1, 1);
        status.Firma.Wirtschaftsbeginn = 1;
        dm->Daten().skriptAusfuehren(QStringLiteral(
            "INSERT INTO Buchungsbereiche (BereichID, Konto, Bereichsart, Bezeichnung, Aktiv, Aktiviert) VALUES (1, 1600, 1, 'Kasse', -1, -1);"
            "INSERT INTO Buchungsbereiche (BereichID, Konto, Bereichsart, Bezeichnung, Aktiv, Aktiviert) VALUES (2, 1800, 2, 'Bank', -1, -1);"
));
        for (int konto : {1600, 1800})
            dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo) VALUES (?, ?, ?)"),
                                   {konto, QDate(2026, 1, 1), konto == 1600 ? 100.0 : 0.0});
        ablauf.eMailFrage = [](const QString&) { return true; };
        ablauf.sicherung = [](const QString&) {};
    }
    // A booked row of an area on its money account (the daily sums are rebuilt).
    void buchen(int bereich, int konto, const QDate& tag, double betrag, const char* seite)
    {
        dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen (BuchungsBereich, Belegdatum, Hauptbuchung, Konto, GKonto, Betrag, "
                                              "Buchungsseite, Steuer, Buchungstext) VALUES (?, ?, -1, ?, 4400, ?, ?, '', 'x')"),
                               {bereich, tag, konto, betrag, QString::fromLatin1(seite)});
        // A booking's main row carries its own number, as saving writes it.
        dm->Daten().ausfuehren(QStringLiteral("UPDATE Erfassungen SET BuchungsID=ID WHERE BuchungsID IS NULL"));
        KontosummenSpeicher(dm->Daten()).verwerfen();
    }
    qint64 zahl(const QString& sql, const QVariantList& p = {}) { return dm->Daten().einzelwert(sql, p).toLongLong(); }
    bool abschliessen(int monat = 1, int jahr = 2026) { return MonatAbschliessen(status, *dm, dialoge, monat, jahr, ablauf); }

    AbschlussAblauf ablauf;
};

} // namespace kivo::test
