#include "accounts/Buchungsbereiche.h"
#include "booking/ErfassungenSpeicher.h"
#include "common/Kontenarten.h"
#include "accounts/Kontenbereiche.h"
#include "booking/Belegnummern.h"
#include "common/ProgrammStatus.h"
#include "common/Texte.h"
#include "payments/Sepa.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"

namespace kivo {

using storage::Abfrage;

QString BereichsartName(int bereichsart)
{
    switch (bereichsart) {
    case 1: return QStringLiteral("Kasse");
    case 2: return QStringLiteral("Bank");
    case 3: return QStringLiteral("Wareneingang");
    case 4: return QStringLiteral("Rechnungsausgang");
    case 5: return QStringLiteral("Kosten");
    default: return QStringLiteral("Sonstige");
    }
}

namespace {

// Earliest balance row of a money account.
bool eroeffnung(storage::Datenbank& daten, int konto, QDate& datum, Betrag& saldo)
{
    Abfrage a(daten, QStringLiteral("SELECT Datum, Saldo FROM Salden WHERE Konto=? ORDER BY Datum"));
    a.binden(1, konto);
    if (!a.naechste())
        return false;
    datum = a.datum(0);
    saldo = a.betrag(1);
    return true;
}

} // namespace

QList<GeldkontoZeile> GeldkontenEintragen(const ProgrammStatus& status, storage::TDataModule1& dm,
                                          const std::function<bool(int)>& bereichErlaubt, bool saldenErlaubt)
{
    QList<GeldkontoZeile> liste;
    storage::Datenbank& daten = dm.Daten();
    Abfrage a(daten, QStringLiteral("SELECT * FROM Buchungsbereiche WHERE Buchungsbereiche.aktiviert <> 0 ORDER BY Bereichsart, Konto"));
    while (a.naechste()) {
        GeldkontoZeile z;
        z.BereichID = int(a.ganzzahl(QStringLiteral("BereichID")));
        if (bereichErlaubt && !bereichErlaubt(z.BereichID))
            continue;
        z.Konto = int(a.ganzzahl(QStringLiteral("Konto"), 0));
        z.Bereichsart = int(a.ganzzahl(QStringLiteral("Bereichsart"), 0));
        z.Bezeichnung = a.text(QStringLiteral("Bezeichnung"));
        z.Aktiv = a.janein(QStringLiteral("Aktiv"), false);
        const bool geldkonto = IstGeldbereich(z.Bereichsart);
        if (z.Aktiv && geldkonto) {
            z.standardZahlbank = z.BereichID == status.Optionen.StandardZahlbank;
            if (eroeffnung(daten, z.Konto, z.Aktivierung, z.Saldo))
                z.saldoAnzeigen = saldenErlaubt;
        }
        liste << z;
    }
    return liste;
}

tGeldkontoFormular GeldkontoNeu(const ProgrammStatus& status, int bereichsart)
{
    tGeldkontoFormular f;
    f.Bereichsart = bereichsart;
    Q_UNUSED(status);
    f.Monat = QDate::currentDate().month();
    f.Jahr = QDate::currentDate().year();
    return f;
}

int NaechsteBereichID(storage::Datenbank& daten)
{
    return int(daten.einzelwert(QStringLiteral("SELECT COALESCE(MAX(BereichID), 0) + 1 FROM Buchungsbereiche WHERE BereichID < 50")).toLongLong());
}

QString GeldkontoLaden(const ProgrammStatus& status, storage::TDataModule1& dm, int bereichID, tGeldkontoFormular& f)
{
    storage::Datenbank& daten = dm.Daten();
    Abfrage a(daten, QStringLiteral("SELECT * FROM Buchungsbereiche WHERE BereichID=?"));
    a.binden(1, bereichID);
    if (!a.naechste())
        return QStringLiteral("Fehler beim Laden des Kontos!");
    f = tGeldkontoFormular();
    f.BereichID = bereichID;
    f.Bereichsart = int(a.ganzzahl(QStringLiteral("Bereichsart"), 0));
    f.Konto = int(a.ganzzahl(QStringLiteral("Konto"), 0));
    f.Bezeichnung = a.text(QStringLiteral("Bezeichnung"));
    f.Aktiv = a.janein(QStringLiteral("Aktiv"), false);
    const int vergabe = int(a.ganzzahl(QStringLiteral("BelegNrVergabe"), 0));
    // The editor reads an empty older flag as off (the navigation reads it as on).
    f.BelegNrVergabe = vergabe != 0 ? vergabe : (a.janein(QStringLiteral("AutoBeleg"), false) ? 1 : 3);
    const int neu = int(a.ganzzahl(QStringLiteral("BelegNrNeuBeginnen"), 1));
    f.BelegNrNeuBeginnen = (neu >= 1 && neu <= 4) ? neu : 1;
    f.BelegMaske = a.text(QStringLiteral("BelegMaske"));
    f.ZVVerzeichnis = a.text(QStringLiteral("ZVVerzeichnis"));
    f.Alternative.IBAN = a.text(QStringLiteral("AlternativeIBAN"));
    f.Alternative.BIC = a.text(QStringLiteral("AlternativeBIC"));
    f.Alternative.Kontonummer = a.text(QStringLiteral("AlternativeKontonummer"));
    f.Alternative.Bankleitzahl = a.text(QStringLiteral("AlternativeBankleitzahl"));
    f.Alternative.Geprueft = a.janein(QStringLiteral("AlternativeGeprueft"), false);
    f.KeinHinweisDoppelteBNr = IstGeldbereich(f.Bereichsart) && a.janein(QStringLiteral("KeinHinweisDoppelteBNr"), false);
    f.BelegMaskeAendern = a.janein(QStringLiteral("BelegMaskeAendern"), false);
    f.BNrAlsRNr = a.janein(QStringLiteral("BNrAlsRNr"), false);
    f.StammAenderbar = ErfassungenSpeicher(daten).anzahlImBereich(bereichID) == 0;
    QDate datum;
    Betrag saldo;
    if (eroeffnung(daten, f.Konto, datum, saldo)) {
        f.Monat = datum.month();
        f.Jahr = datum.year();
        f.Saldo = saldo;
    } else {
        f.Monat = QDate::currentDate().month();
        f.Jahr = QDate::currentDate().year();
    }
    Abfrage b(dm.Archiv(), QStringLiteral("SELECT * FROM KontoBankverbindungen WHERE MNr=? AND Konto=? ORDER BY ID"));
    b.bindenAlle({status.MNr, f.Konto});
    if (b.naechste()) {
        f.Zahlungsbank.IBAN = b.text(QStringLiteral("IBAN"));
        f.Zahlungsbank.BIC = b.text(QStringLiteral("BIC"));
        f.Zahlungsbank.Kontonummer = b.text(QStringLiteral("Kontonummer"));
        f.Zahlungsbank.Bankleitzahl = b.text(QStringLiteral("Bankleitzahl"));
        f.Zahlungsbank.AbweichenderKontoinhaber = b.text(QStringLiteral("AbweichenderKontoinhaber"));
        f.Zahlungsbank.Geprueft = b.janein(QStringLiteral("geprueft"), false);
    }
    return QString();
}

bool BelegNeustartWaehlbar(const QString& maske)
{
    const QString m = GrossSchreiben(maske);
    return !m.contains(QStringLiteral("WW")) && !m.contains(QStringLiteral("JJ")) && !m.contains(QLatin1Char('M'));
}

bool BelegAbstimmungsHinweis(const QString& maske)
{
    return GrossSchreiben(maske) != QStringLiteral("WW_MM_");
}

GeldkontoPruefung GeldkontoPruefen(const ProgrammStatus& status, storage::TDataModule1& dm, const tGeldkontoFormular& f)
{
    const bool geldkonto = IstGeldbereich(f.Bereichsart);
    if (geldkonto && f.StammAenderbar) {
        const int bereich = f.Bereichsart == 1 ? Bereich::Kasse : Bereich::Bank;
        if (!IstImKontenbereich(status, f.Konto, bereich))
            return {QStringLiteral("Das Konto \"%1\" ist ungültig!").arg(f.Konto), false};
        if (dm.Daten().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Buchungsbereiche WHERE Konto=? AND BereichID<>? "
                                                 "AND (COALESCE(Aktiv, 0) <> 0 OR COALESCE(Aktiviert, 0) <> 0)"),
                                  {f.Konto, f.BereichID}).toLongLong() > 0)
            return {QStringLiteral("Das Konto \"%1\" ist bereits vergeben!").arg(f.Konto), false};
    }
    if (f.Bezeichnung.trimmed().isEmpty())
        return {QStringLiteral("Geben Sie bitte eine Bezeichnung ein!"), true};
    if (f.Aktiv && geldkonto) {
        const QDate erster(f.Jahr, f.Monat, 1);
        if (!erster.isValid())
            return {QStringLiteral("Ungültiges Datum!"), false};
        if (f.StammAenderbar && status.Firma.ErfassungsBeginn.isValid() && erster < status.Firma.ErfassungsBeginn)
            return {QStringLiteral("Der erste Buchungsmonat dieses Geldkontos kann nicht vor dem\rErfassungsbeginn des Betriebes liegen!"), false};
        if (f.Bereichsart == 1 && f.Saldo.istNegativ())
            return {QStringLiteral("Ungültiger Saldo!"), false};
    }
    if (!f.BelegMaske.isEmpty() && f.BelegMaske.back().isDigit())
        return {QStringLiteral("Am Ende der Belegnummernmaske darf keine Zahl stehen!"), true};
    if (f.BelegNrVergabe < 1 || f.BelegNrVergabe > 3)
        return {QStringLiteral("Wählen Sie bitte eine Art der Belegnummernvergabe aus!"), true};
    if (BelegNeustartWaehlbar(f.BelegMaske) && (f.BelegNrNeuBeginnen < 1 || f.BelegNrNeuBeginnen > 4))
        return {QStringLiteral("Wählen Sie bitte aus, wann die Belegnummernvergabe neu beginnen soll!"), true};
    return {};
}

QString GeldkontoSpeichern(const ProgrammStatus& status, storage::TDataModule1& dm, tGeldkontoFormular& f)
{
    storage::Datenbank& daten = dm.Daten();
    const bool geldkonto = IstGeldbereich(f.Bereichsart);
    storage::Transaktion t(daten);
    if (f.BereichID < 0) {
        f.BereichID = NaechsteBereichID(daten);
        daten.ausfuehren(QStringLiteral("INSERT INTO Buchungsbereiche (BereichID, Bereichsart, S_H) VALUES (?, ?, 'S')"),
                         {f.BereichID, f.Bereichsart});
    } else if (daten.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Buchungsbereiche WHERE BereichID=?"), {f.BereichID}).toLongLong() == 0) {
        return QStringLiteral("Fehler beim Speichern des Kontos!");
    }
    const int neustart = BelegNeustartWaehlbar(f.BelegMaske) ? f.BelegNrNeuBeginnen : 1;
    daten.ausfuehren(QStringLiteral("UPDATE Buchungsbereiche SET Konto=?, Bezeichnung=?, Aktiviert=?, Aktiv=?, BelegNrVergabe=?, "
                                    "BelegNrNeuBeginnen=?, BelegMaske=?, ZVVerzeichnis=?, KeinHinweisDoppelteBNr=?, AlternativeIBAN=?, "
                                    "AlternativeBIC=?, AlternativeKontonummer=?, AlternativeBankleitzahl=?, AlternativeGeprueft=?, "
                                    "BelegMaskeAendern=?, BNrAlsRNr=? WHERE BereichID=?"),
                     {f.Konto, f.Bezeichnung.trimmed(), true, f.Aktiv, f.BelegNrVergabe, neustart, f.BelegMaske, f.ZVVerzeichnis,
                      geldkonto && f.KeinHinweisDoppelteBNr, IBANNormalisieren(f.Alternative.IBAN), f.Alternative.BIC.toUpper(),
                      f.Alternative.Kontonummer, f.Alternative.Bankleitzahl, f.Alternative.Geprueft, f.BelegMaskeAendern,
                      f.Bereichsart == 4 && f.BNrAlsRNr, f.BereichID});
    if (geldkonto && f.Konto != 0) {
        const qint64 salden = daten.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Salden WHERE Konto=?"), {f.Konto}).toLongLong();
        const QDate datum(f.Jahr, f.Monat, 1);
        if (salden == 0)
            daten.ausfuehren(QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo) VALUES (?, ?, ?)"), {f.Konto, datum, f.Saldo.wert()});
        else if (salden == 1 && f.StammAenderbar)
            daten.ausfuehren(QStringLiteral("UPDATE Salden SET Datum=?, Saldo=? WHERE Konto=?"), {datum, f.Saldo.wert(), f.Konto});
    }
    // The bank row lives in the archive: written after the company file's part
    // succeeded, as its own single step.
    t.bestaetigen();
    if (f.Bereichsart == 2 && f.Konto != 0) {
        storage::Datenbank& archiv = dm.Archiv();
        storage::Transaktion ta(archiv);
        archiv.ausfuehren(QStringLiteral("DELETE FROM KontoBankverbindungen WHERE MNr=? AND Konto=? AND ID=0"), {status.MNr, f.Konto});
        archiv.ausfuehren(QStringLiteral("INSERT INTO KontoBankverbindungen (ID, MNr, Konto, Bankleitzahl, Kontonummer, IBAN, BIC, geprueft) "
                                         "VALUES (0, ?, ?, ?, ?, ?, ?, ?)"),
                          {status.MNr, f.Konto, f.Zahlungsbank.Bankleitzahl, f.Zahlungsbank.Kontonummer,
                           IBANNormalisieren(f.Zahlungsbank.IBAN), f.Zahlungsbank.BIC.toUpper(), f.Zahlungsbank.Geprueft});
        ta.bestaetigen();
    }
    return QString();
}

QString BuchungsbereichLoeschen(storage::TDataModule1& dm, int bereichID)
{
    storage::Datenbank& daten = dm.Daten();
    const int konto = int(daten.einzelwert(QStringLiteral("SELECT Konto FROM Buchungsbereiche WHERE BereichID=?"), {bereichID}).toLongLong());
    if (konto == 0)
        return QStringLiteral("Es ist ein Fehler beim Löschen des Erfassungsbereichs aufgetreten!");
    if (ErfassungenSpeicher(daten).anzahlMitKonto(konto) > 0)
        return QStringLiteral("Für den ausgewählten Erfassungsbereich wurden bereits Erfassungen getätigt.\rDas Löschen des Erfassungsbereichs ist daher nicht möglich!");
    daten.ausfuehren(QStringLiteral("DELETE FROM Buchungsbereiche WHERE BereichID=?"), {bereichID});
    return QString();
}

QString StandardZahlbankSetzen(ProgrammStatus& status, storage::TDataModule1& dm, int bereichID)
{
    if (dm.Daten().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Buchungsbereiche WHERE BereichID=? AND Bereichsart=2"),
                              {bereichID}).toLongLong() == 0)
        return QStringLiteral("Der ausgewählte Bereich konnte nicht als Standardzahlbank gesetzt werden!");
    status.Optionen.StandardZahlbank = status.Optionen.StandardZahlbank == bereichID ? 0 : bereichID;
    return QString();
}

void BuchungsbereichStatusSetzen(const ProgrammStatus& status, storage::TDataModule1& dm, int bereichID, int wert)
{
    storage::Datenbank& daten = dm.Daten();
    storage::Transaktion t(daten);
    const QVariantList schluessel = {status.ArbeitsMonat, status.ArbeitsJahr, bereichID};
    if (daten.einzelwert(QStringLiteral("SELECT COUNT(*) FROM BuchungsbereicheStatus WHERE Monat=? AND Jahr=? AND BereichID=?"),
                         schluessel).toLongLong() > 0)
        daten.ausfuehren(QStringLiteral("UPDATE BuchungsbereicheStatus SET Status=? WHERE Monat=? AND Jahr=? AND BereichID=?"),
                         {wert, status.ArbeitsMonat, status.ArbeitsJahr, bereichID});
    else
        daten.ausfuehren(QStringLiteral("INSERT INTO BuchungsbereicheStatus (Monat, Jahr, BereichID, Status) VALUES (?, ?, ?, ?)"),
                         {status.ArbeitsMonat, status.ArbeitsJahr, bereichID, wert});
    t.bestaetigen();
}

QList<QPair<int, QString>> AktiveBankbereiche(storage::TDataModule1& dm)
{
    storage::Abfrage a(dm.Daten(), QStringLiteral("SELECT BereichID, Bezeichnung FROM Buchungsbereiche WHERE Bereichsart=2 AND Aktiv<>0"));
    QList<QPair<int, QString>> liste;
    while (a.naechste())
        liste.append({int(a.ganzzahl(0)), a.text(1)});
    return liste;
}

} // namespace kivo
