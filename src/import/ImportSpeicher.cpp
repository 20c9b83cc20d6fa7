#include "import/ImportSpeicher.h"
#include "storage/Abfrage.h"

namespace kivo {

int ImportSpeicher::einfuegen(const ImportPoolZeile& z)
{
    // The row is its own booking: its number is known before the insert, so
    // one statement writes both. Inside the write transaction no other
    // workstation can take the number meanwhile.
    if (m_naechsteId == 0)
        m_naechsteId = int(m_db.einzelwert(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM Erfassungen_Import")).toLongLong());
    m_db.ausfuehren(QStringLiteral(
                        "INSERT INTO Erfassungen_Import (BuchungsBereich, Belegdatum, Hauptbuchung, Konto, GKonto, Betrag, Buchungsseite, Buchungstext, "
                        "mt940_BuchungstextUrsprung, Belegnummer, Rechnungsnummer, Steuer, SkontoSatz, Bankeinzug, ZVDatenAusImport, BuchungKlaeren, "
                        "ErstelltAm, ErstelltVon, mt940_Auszug, mt940_Blatt, mt940_Bankleitzahl, mt940_Kontonummer, mt940_Buchungstext, "
                        "mt940_Empfaenger, mt940_Verwendung, mt940_Saldo, BelegnummerErhoehen, BelegnummerVergeben, BelegnummerNichtVergeben, "
                        "ID, BuchungsID) VALUES (?, ?, -1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?)"),
                    {z.bereich, z.belegdatum, z.konto, z.gkonto, QVariant::fromValue(z.betrag), z.seite, z.buchungstext, z.buchungstext,
                     z.belegnummer, z.rechnungsnummer, z.steuer, z.skontosatz, z.bankeinzug, z.zvAusImport, z.erstelltAm, z.erstelltVon,
                     z.auszug, z.blatt, z.bankleitzahl, z.kontonummer, z.vorgangstext, z.empfaenger, z.verwendung, QVariant::fromValue(z.saldo),
                     m_naechsteId, m_naechsteId});
    return m_naechsteId++;
}

ImportSpeicher::Belegnummern ImportSpeicher::belegnummernStand(int bereichID, int monat, int jahr)
{
    const QDate von(jahr, monat, 1);
    storage::Abfrage a(m_db, QStringLiteral("SELECT COUNT(*), MAX(Belegnummer) FROM Erfassungen_Import WHERE BuchungsBereich=? "
                                            "AND Belegdatum>=? AND Belegdatum<?"));
    a.bindenAlle({bereichID, von, von.addMonths(1)});
    if (!a.naechste() || a.ganzzahl(0) == 0)
        return Belegnummern::KeineZeilen;
    return a.text(1).isEmpty() ? Belegnummern::Leer : Belegnummern::Vorhanden;
}

QDateTime ImportSpeicher::importiertAm(const QString& name, const QDateTime& geaendert, qint64 groesse, int monat, int jahr)
{
    storage::Abfrage a(m_db, QStringLiteral("SELECT ImportDatum FROM ImportierteDateien WHERE DateiName=? AND DateiDatum=? AND DateiGroesse=? "
                                            "AND Monat=? AND Jahr=?"));
    a.bindenAlle({name, geaendert, groesse, monat, jahr});
    // A row without time still says the file was imported.
    return a.naechste() ? a.zeitpunkt(0, QDateTime(QDate(2000, 1, 1), QTime())) : QDateTime();
}

void ImportSpeicher::dateiEintragen(const QString& name, const QDateTime& geaendert, qint64 groesse, int monat, int jahr, const QDateTime& jetzt)
{
    m_db.ausfuehren(QStringLiteral("UPDATE ImportierteDateien SET ImportDatum=? WHERE DateiName=? AND DateiDatum=? AND DateiGroesse=? "
                                   "AND Monat=? AND Jahr=?"),
                    {jetzt, name, geaendert, groesse, monat, jahr});
    if (m_db.geaenderteZeilen() > 0)
        return;
    m_db.ausfuehren(QStringLiteral("INSERT INTO ImportierteDateien (DateiName, DateiDatum, DateiGroesse, Monat, Jahr, ImportDatum) "
                                   "VALUES (?, ?, ?, ?, ?, ?)"),
                    {name, geaendert, groesse, monat, jahr, jetzt});
}

} // namespace kivo
