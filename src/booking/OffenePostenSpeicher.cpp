/*
 * Implements the open-item movements of OffenePostenSpeicher on the OffenePosten table, plus the
 * remaining cooperation queries. One static column list maps each tOPZeile field to its column.
 * Inserts skip its ID, updates use a narrower editable subset, and every read goes through
 * alleLesen or mitBelegLesen. Both select all columns in list order, so rows decode by position.
 * Invoices are matched by account and invoice number, with a NULL number counting as empty text.
 */
#include "booking/OffenePostenSpeicher.h"

#include "storage/Spaltentabelle.h"

namespace kivo {

using storage::Abfrage;
using storage::Feld;
using storage::Spalte;

namespace {

const QString kTabelle = QStringLiteral("OffenePosten");

// The columns of OffenePosten, once; ID first, it is never written.
const QList<Spalte<tOPZeile>>& alleSpalten()
{
    // Built once on first use. This order is the SELECT order, and mitBelegLesen relies on the
    // receipt number coming right after the last of these columns.
    static const QList<Spalte<tOPZeile>> spalten = {
        Feld("ID", &tOPZeile::ID),
        Feld("BuchungsID", &tOPZeile::BuchungsID),
        Feld("Konto", &tOPZeile::Konto),
        Feld("Rechnungsnummer", &tOPZeile::Rechnungsnummer),
        Feld("Bankeinzug", &tOPZeile::Bankeinzug),
        Feld("Belegdatum", &tOPZeile::Belegdatum),
        Feld("RechBetrag", &tOPZeile::RechBetrag),
        Feld("ZahlBetrag", &tOPZeile::ZahlBetrag),
        Feld("NettoTage", &tOPZeile::NettoTage),
        Feld("ValutaTage", &tOPZeile::ValutaTage),
        Feld("SkontoTage", &tOPZeile::SkontoTage),
        Feld("SkontoSatz", &tOPZeile::SkontoSatz),
        Feld("Skonto", &tOPZeile::Skonto),
        Feld("Bemerkung", &tOPZeile::Bemerkung),
        Feld("Ausgeglichen", &tOPZeile::Ausgeglichen),
        Feld("Geloescht", &tOPZeile::Geloescht),
        Feld("ErstelltAm", &tOPZeile::ErstelltAm),
        Feld("ErstelltVon", &tOPZeile::ErstelltVon),
    };
    return spalten;
}

// Copies all entries but the first, so inserts never write ID; this holds only while ID stays
// first in the list.
QList<Spalte<tOPZeile>> ohneID() { return alleSpalten().mid(1); }

// What the open-item window may change on a movement: the terms and
// amounts, the discount amount only where asked.
const QList<Spalte<tOPZeile>>& aenderbar(bool mitSkonto)
{
    // Filters the full list by name and keeps its column order; both variants are built once, so
    // the returned reference stays valid.
    static const auto auswahl = [](bool skonto) {
        const QStringList namen = {QStringLiteral("Belegdatum"), QStringLiteral("Rechnungsnummer"), QStringLiteral("Bankeinzug"),
                                   QStringLiteral("RechBetrag"), QStringLiteral("ZahlBetrag"), QStringLiteral("NettoTage"),
                                   QStringLiteral("ValutaTage"), QStringLiteral("SkontoTage"), QStringLiteral("SkontoSatz")};
        QList<Spalte<tOPZeile>> liste;
        for (const auto& s : alleSpalten())
            if (namen.contains(s.name) || (skonto && s.name == QStringLiteral("Skonto")))
                liste << s;
        return liste;
    };
    static const QList<Spalte<tOPZeile>> mit = auswahl(true), ohne = auswahl(false);
    return mitSkonto ? mit : ohne;
}

QList<tOPZeile> alleLesen(storage::Datenbank& db, const QString& bedingung, const QVariantList& werte)
{
    // The caller's condition is spliced in as text with its ? markers, and werte must match them
    // in number and order; rows come back in ID order.
    Abfrage a(db, storage::Auswahl(alleSpalten(), kTabelle) + QStringLiteral(" WHERE ") + bedingung + QStringLiteral(" ORDER BY ID"));
    a.bindenAlle(werte);
    QList<tOPZeile> liste;
    while (a.naechste())
        liste << storage::ZeileLesen(alleSpalten(), a);
    return liste;
}

// COALESCE lets a NULL invoice number match an empty rechnungsnummer, so movements without a
// number form one invoice per account.
const QString kRechnung = QStringLiteral("Konto=? AND COALESCE(Rechnungsnummer, '')=?");

} // namespace

int OffenePostenSpeicher::anlegen(const tOPZeile& z)
{
    return int(storage::ZeileEinfuegen(m_db, kTabelle, ohneID(), z));
}

bool OffenePostenSpeicher::aendern(const tOPZeile& z, bool mitSkonto)
{
    // Counts first, so a vanished row yields false and no update runs.
    if (m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM OffenePosten WHERE ID=?"), {z.ID}).toLongLong() == 0)
        return false;
    storage::ZeilenSetzen(m_db, kTabelle, aenderbar(mitSkonto), z, QStringLiteral("ID=?"), {z.ID});
    return true;
}

bool OffenePostenSpeicher::lesen(int id, tOPZeile& z)
{
    const QList<tOPZeile> liste = alleLesen(m_db, QStringLiteral("ID=?"), {id});
    if (liste.isEmpty())
        return false;
    z = liste.first();
    return true;
}

QList<tOPZeile> OffenePostenSpeicher::zuBuchung(int buchungsID) { return alleLesen(m_db, QStringLiteral("BuchungsID=?"), {buchungsID}); }

int OffenePostenSpeicher::loeschenZuBuchung(int buchungsID)
{
    m_db.ausfuehren(QStringLiteral("DELETE FROM OffenePosten WHERE BuchungsID=?"), {buchungsID});
    // Reports the count of the DELETE just run, which is 0 when the booking had no movements.
    return m_db.geaenderteZeilen();
}

QList<tOPZeile> OffenePostenSpeicher::zuRechnung(int konto, const QString& rechnungsnummer)
{
    return alleLesen(m_db, kRechnung, {konto, rechnungsnummer});
}

int OffenePostenSpeicher::anzahlZuRechnung(int konto, const QString& rechnungsnummer)
{
    return int(m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM OffenePosten WHERE ") + kRechnung, {konto, rechnungsnummer}).toLongLong());
}

int OffenePostenSpeicher::anzahlZuKonto(int konto)
{
    return int(m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM OffenePosten WHERE Konto=?"), {konto}).toLongLong());
}

int OffenePostenSpeicher::rechnungsBuchung(int konto, const QString& rechnungsnummer)
{
    // Only movements with a non-zero invoice amount and a positive booking ID qualify; the lowest
    // ID wins, and no match gives 0.
    Abfrage a(m_db, QStringLiteral("SELECT BuchungsID FROM OffenePosten WHERE ") + kRechnung
                        + QStringLiteral(" AND RechBetrag<>0 AND BuchungsID>0 ORDER BY ID"));
    a.bindenAlle({konto, rechnungsnummer});
    return a.naechste() ? int(a.ganzzahl(0)) : 0;
}

void OffenePostenSpeicher::alsGeloeschtMarkieren(int id, const QDateTime& am, const QString& von)
{
    m_db.ausfuehren(QStringLiteral("UPDATE OffenePosten SET Geloescht=?, GeloeschtAm=?, GeloeschtVon=? WHERE ID=?"), {true, am, von, id});
}

void OffenePostenSpeicher::rechnungAlsGeloeschtMarkieren(int konto, const QString& rechnungsnummer, const QDateTime& am, const QString& von)
{
    m_db.ausfuehren(QStringLiteral("UPDATE OffenePosten SET Geloescht=?, GeloeschtAm=?, GeloeschtVon=? WHERE ") + kRechnung,
                    {true, am, von, konto, rechnungsnummer});
}

namespace {

QList<OffenePostenSpeicher::MitBeleg> mitBelegLesen(storage::Datenbank& db, const QString& bedingung, const QVariantList& werte)
{
    QStringList namen;
    for (const auto& s : alleSpalten())
        namen << QStringLiteral("o.") + storage::Datenbank::Bezeichner(s.name);
    // The LEFT JOIN keeps movements whose booking row is missing; their receipt number reads as
    // empty text.
    Abfrage a(db, QStringLiteral("SELECT %1, COALESCE(e.Belegnummer, '') FROM OffenePosten o LEFT JOIN Erfassungen e ON e.ID = o.BuchungsID "
                                 "WHERE %2 ORDER BY o.ID")
                      .arg(namen.join(QStringLiteral(", ")), bedingung));
    a.bindenAlle(werte);
    QList<OffenePostenSpeicher::MitBeleg> liste;
    while (a.naechste())
        liste.append({storage::ZeileLesen(alleSpalten(), a), a.text(int(alleSpalten().size()))});
    return liste;
}

} // namespace

QList<OffenePostenSpeicher::MitBeleg> OffenePostenSpeicher::bewegungenMitBeleg(int von, int bis, const QList<int>& konten)
{
    QString bedingung = QStringLiteral("o.Konto BETWEEN ? AND ?");
    QVariantList werte{von, bis};
    // Adds one ? per listed account so the values stay bound. For example, konten {70001, 70005}
    // appends IN (?, ?) after the range. An empty list keeps only the range.
    if (!konten.isEmpty()) {
        QStringList platz;
        for (int k : konten) {
            platz << QStringLiteral("?");
            werte << k;
        }
        bedingung += QStringLiteral(" AND o.Konto IN (%1)").arg(platz.join(QStringLiteral(", ")));
    }
    return mitBelegLesen(m_db, bedingung, werte);
}

QList<OffenePostenSpeicher::MitBeleg> OffenePostenSpeicher::rechnungMitBeleg(int konto, const QString& rechnungsnummer)
{
    return mitBelegLesen(m_db, QStringLiteral("o.Konto=? AND COALESCE(o.Rechnungsnummer, '')=?"), {konto, rechnungsnummer});
}

bool OffenePostenSpeicher::zahlbarePostenVorhanden()
{
    // Groups movements into invoices by account and number. An invoice counts when at least one
    // movement is on an account in 80000–99999 without direct debit, or in 10000–69999 with it,
    // and its invoice total minus payment total, rounded to cents, is not zero. LIMIT 1 stops at
    // the first such invoice, so the outer count is 0 or 1.
    return m_db
        .einzelwert(QStringLiteral(
            "SELECT COUNT(*) FROM (SELECT Konto FROM OffenePosten GROUP BY Konto, Rechnungsnummer HAVING "
            "SUM(CASE WHEN (Konto BETWEEN 80000 AND 99999 AND COALESCE(Bankeinzug, 0)=0) "
            "OR (Konto BETWEEN 10000 AND 69999 AND COALESCE(Bankeinzug, 0)<>0) THEN 1 ELSE 0 END) > 0 "
            "AND ROUND(SUM(COALESCE(RechBetrag, 0)) - SUM(COALESCE(ZahlBetrag, 0)), 2) <> 0 LIMIT 1)"))
        .toLongLong()
           > 0;
}

QList<int> OffenePostenSpeicher::regulierungspartner(int konto)
{
    // Unlike partnerVon, this keeps the regulator's 0 row and has no order, so the list can
    // contain 0.
    storage::Abfrage z(m_db, QStringLiteral("SELECT KPartner FROM Zentralregulierer WHERE KHaupt=?"));
    z.binden(1, konto);
    QList<int> partner;
    while (z.naechste())
        partner << int(z.ganzzahl(0));
    return partner;
}

bool OffenePostenSpeicher::inKooperation(int konto)
{
    return m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Zentralregulierer WHERE KHaupt=? OR KPartner=?"), {konto, konto}).toLongLong() > 0;
}

void OffenePostenSpeicher::kooperationenLoeschen(int konto)
{
    // Removes the account's whole regulator group when it is a regulator, or its partner row when
    // it is a partner.
    m_db.ausfuehren(QStringLiteral("DELETE FROM Zentralregulierer WHERE KHaupt=? OR KPartner=?"), {konto, konto});
}

} // namespace kivo
