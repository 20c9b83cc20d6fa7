#include "import/ImportSpeicher.h"
#include "storage/Datenbank.h"

namespace kivo {

int ImportSpeicher::einfuegen(const ImportPoolZeile& z)
{
    m_db.ausfuehren(QStringLiteral(
                        "INSERT INTO Erfassungen_Import (BuchungsBereich, Belegdatum, Hauptbuchung, Konto, Betrag, Buchungsseite, Buchungstext, "
                        "mt940_BuchungstextUrsprung, Belegnummer, Steuer, ErstelltAm, ErstelltVon, mt940_Auszug, mt940_Blatt, mt940_Bankleitzahl, "
                        "mt940_Kontonummer, mt940_Buchungstext, mt940_Empfaenger, mt940_Verwendung, mt940_Saldo, BelegnummerErhoehen, "
                        "BelegnummerVergeben, BelegnummerNichtVergeben) VALUES (?, ?, -1, ?, ?, ?, ?, ?, '', '0', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0)"),
                    {z.bereich, z.belegdatum, z.konto, QVariant::fromValue(z.betrag), z.seite, z.buchungstext, z.buchungstext, z.erstelltAm,
                     z.erstelltVon, z.auszug, z.blatt, z.bankleitzahl, z.kontonummer, z.vorgangstext, z.empfaenger, z.verwendung,
                     QVariant::fromValue(z.saldo)});
    const int id = int(m_db.letzteId());
    m_db.ausfuehren(QStringLiteral("UPDATE Erfassungen_Import SET BuchungsID=? WHERE ID=?"), {id, id});
    return id;
}

bool ImportSpeicher::dateiImportiert(const QString& name, const QDateTime& geaendert, qint64 groesse, int monat, int jahr)
{
    return m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM ImportierteDateien WHERE DateiName=? AND DateiDatum=? AND DateiGroesse=? "
                                          "AND Monat=? AND Jahr=?"),
                           {name, geaendert, groesse, monat, jahr})
               .toLongLong()
        > 0;
}

void ImportSpeicher::dateiEintragen(const QString& name, const QDateTime& geaendert, qint64 groesse, int monat, int jahr, const QDateTime& jetzt)
{
    m_db.ausfuehren(QStringLiteral("INSERT INTO ImportierteDateien (DateiName, DateiDatum, DateiGroesse, Monat, Jahr, ImportDatum) "
                                   "VALUES (?, ?, ?, ?, ?, ?)"),
                    {name, geaendert, groesse, monat, jahr, jetzt});
}

} // namespace kivo
