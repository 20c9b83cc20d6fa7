/*
 * Stores payment runs. A collector row in ZVBegleitschreiben owns its transfers in
 * ZVUeberweisungen through their ID. Each transfer's AutoID is linked to bookings in
 * ZVUeberweisungBuchungsIDs, and each user has a proposal list in ZVVorschlagslisten. Column lists
 * drive the generic inserts and reads, while the collector list, header and transfer queries read
 * their columns by position. summenBilden writes each payee's total onto that payee's last
 * transfer line, in the order sammlerZeilen shows them. A collector counts as unbooked while its
 * BuchungID is NULL or 0.
 */
#include "booking/ZahlungslaufSpeicher.h"

#include "storage/Spaltentabelle.h"

namespace kivo {

using storage::Abfrage;
using storage::Feld;
using storage::Spalte;

namespace {

// The columns of each table, once; the engine numbers ID and AutoID.
const QList<Spalte<tZVBegleitschreiben>>& sammlerSpalten()
{
    // ID is not listed, so the insert leaves it to the engine; sammlerAnlegen returns what
    // ZeileEinfuegen yields for the new row.
    static const QList<Spalte<tZVBegleitschreiben>> spalten = {
        Feld("AnBank", &tZVBegleitschreiben::AnBank),
        Feld("BereichsBezeichnung", &tZVBegleitschreiben::BereichsBezeichnung),
        Feld("DTausDateiname", &tZVBegleitschreiben::DTausDateiname),
        Feld("SEPADateiname", &tZVBegleitschreiben::SEPADateiname),
        Feld("VolumeID", &tZVBegleitschreiben::VolumeID),
        Feld("ErstelltAm", &tZVBegleitschreiben::ErstelltAm),
        Feld("AusfuehrungsDatum", &tZVBegleitschreiben::AusfuehrungsDatum),
        Feld("AnzahlCSaetze", &tZVBegleitschreiben::AnzahlCSaetze),
        Feld("SummeBankleitzahlen", &tZVBegleitschreiben::SummeBankleitzahlen),
        Feld("SummeKontonummern", &tZVBegleitschreiben::SummeKontonummern),
        Feld("SummeBetraege", &tZVBegleitschreiben::SummeBetraege),
        Feld("Ersteller", &tZVBegleitschreiben::Ersteller),
        Feld("ErstellerBankleitzahl", &tZVBegleitschreiben::ErstellerBankleitzahl),
        Feld("ErstellerKontonummer", &tZVBegleitschreiben::ErstellerKontonummer),
        Feld("ErstellerIBAN", &tZVBegleitschreiben::ErstellerIBAN),
        Feld("ErstellerBIC", &tZVBegleitschreiben::ErstellerBIC),
        Feld("AusgefuehrtVon", &tZVBegleitschreiben::AusgefuehrtVon),
        Feld("BuchungID", &tZVBegleitschreiben::BuchungID),
        Feld("DTausVerzeichnis", &tZVBegleitschreiben::DTausVerzeichnis),
        Feld("SEPAVerzeichnis", &tZVBegleitschreiben::SEPAVerzeichnis),
        Feld("DTausDateiname2", &tZVBegleitschreiben::DTausDateiname2),
        Feld("SEPADateiname2", &tZVBegleitschreiben::SEPADateiname2),
    };
    return spalten;
}

const QList<Spalte<tZVUeberweisung>>& ueberweisungSpalten()
{
    // Here ID is the collector the transfer belongs to, as the joins on u.ID = b.ID show. AutoID
    // is not listed and is numbered by the engine.
    static const QList<Spalte<tZVUeberweisung>> spalten = {
        Feld("ID", &tZVUeberweisung::ID),
        Feld("Bankleitzahl", &tZVUeberweisung::Bankleitzahl),
        Feld("Kontonummer", &tZVUeberweisung::Kontonummer),
        Feld("IBAN", &tZVUeberweisung::IBAN),
        Feld("BIC", &tZVUeberweisung::BIC),
        Feld("Empfaenger", &tZVUeberweisung::Empfaenger),
        Feld("Kundennummer", &tZVUeberweisung::Kundennummer),
        Feld("Belegdatum", &tZVUeberweisung::Belegdatum),
        Feld("Rechnungsnummer", &tZVUeberweisung::Rechnungsnummer),
        Feld("ZahlBetrag", &tZVUeberweisung::ZahlBetrag),
        Feld("Summe", &tZVUeberweisung::Summe),
    };
    return spalten;
}

const QList<Spalte<tZVVorschlag>>& vorschlagSpalten()
{
    // ID is written from the row and sets the order when the list is read back.
    static const QList<Spalte<tZVVorschlag>> spalten = {
        Feld("ID", &tZVVorschlag::ID),
        Feld("BenutzerID", &tZVVorschlag::BenutzerID),
        Feld("Konto", &tZVVorschlag::Konto),
        Feld("Bezeichnung", &tZVVorschlag::Bezeichnung),
        Feld("Rechnungsnummer", &tZVVorschlag::Rechnungsnummer),
        Feld("Belegdatum", &tZVVorschlag::Belegdatum),
        Feld("Faelligkeitsdatum", &tZVVorschlag::Faelligkeitsdatum),
        Feld("zuzahlen", &tZVVorschlag::zuzahlen),
        Feld("RechBetrag", &tZVVorschlag::RechBetrag),
        Feld("Skontodatum", &tZVVorschlag::Skontodatum),
        Feld("SkontoSatz", &tZVVorschlag::SkontoSatz),
        Feld("Skonto", &tZVVorschlag::Skonto),
        Feld("Zahlbetrag", &tZVVorschlag::Zahlbetrag),
        Feld("Summe", &tZVVorschlag::Summe),
        Feld("Geloescht", &tZVVorschlag::Geloescht),
    };
    return spalten;
}

} // namespace

QList<SammlerZeile> ZahlungslaufSpeicher::sammler(bool nurUnverbucht)
{
    // The LEFT JOIN keeps collectors without transfers, and their sum shows as 0.
    QString sql = QStringLiteral(
        "SELECT b.ID, b.ErstelltAm, b.BereichsBezeichnung, b.ErstellerKontonummer, b.ErstellerIBAN, COALESCE(SUM(u.ZahlBetrag), 0), "
        "b.AusgefuehrtVon, COALESCE(b.BuchungID, 0) FROM ZVBegleitschreiben b LEFT JOIN ZVUeberweisungen u ON u.ID = b.ID");
    // Unbooked means BuchungID is NULL or 0.
    if (nurUnverbucht)
        sql += QStringLiteral(" WHERE COALESCE(b.BuchungID, 0) = 0");
    // Every column that is not summed is grouped, and the newest collector (highest ID) comes
    // first.
    sql += QStringLiteral(" GROUP BY b.ID, b.ErstelltAm, b.BereichsBezeichnung, b.ErstellerKontonummer, b.ErstellerIBAN, b.AusgefuehrtVon, "
                          "b.BuchungID ORDER BY b.ID DESC");
    Abfrage a(m_db, sql);
    QList<SammlerZeile> liste;
    while (a.naechste()) {
        SammlerZeile z;
        z.ID = int(a.ganzzahl(0));
        z.ErstelltAm = a.zeitpunkt(1);
        z.BereichsBezeichnung = a.text(2);
        z.ErstellerKontonummer = a.text(3);
        z.ErstellerIBAN = a.text(4);
        z.SummevonZahlBetrag = a.betrag(5);
        z.AusgefuehrtVon = a.text(6);
        z.BuchungID = int(a.ganzzahl(7));
        // A negative total gives ZahlArt 0; zero or a positive total gives -1.
        z.ZahlArt = z.SummevonZahlBetrag.istNegativ() ? 0 : -1;
        liste.append(z);
    }
    return liste;
}

bool ZahlungslaufSpeicher::sammlerKopf(int id, SammlerKopf& k)
{
    // The fields below are read by position 0 to 12, so this column order must match them.
    Abfrage a(m_db, QStringLiteral("SELECT ID, ErstelltAm, AusfuehrungsDatum, AnBank, BereichsBezeichnung, ErstellerBankleitzahl, "
                                   "ErstellerKontonummer, ErstellerIBAN, AusgefuehrtVon, DTausVerzeichnis, SEPAVerzeichnis, DTausDateiname2, "
                                   "SEPADateiname2 FROM ZVBegleitschreiben WHERE ID=?"));
    a.binden(1, id);
    if (!a.naechste())
        return false;
    k.ID = int(a.ganzzahl(0));
    k.ErstelltAm = a.zeitpunkt(1);
    k.AusfuehrungsDatum = a.datum(2);
    k.AnBank = a.text(3);
    k.BereichsBezeichnung = a.text(4);
    k.ErstellerBankleitzahl = a.text(5);
    k.ErstellerKontonummer = a.text(6);
    k.ErstellerIBAN = a.text(7);
    k.AusgefuehrtVon = a.text(8);
    k.DTausVerzeichnis = a.text(9);
    k.SEPAVerzeichnis = a.text(10);
    k.DTausDateiname2 = a.text(11);
    k.SEPADateiname2 = a.text(12);
    return true;
}

QList<UeberweisungsZeile> ZahlungslaufSpeicher::sammlerZeilen(int id)
{
    // The last column is the earliest Belegdatum of the bookings linked to the transfer's AutoID.
    // With no link it is NULL and becomes an invalid QDate. The sort order matches summenBilden,
    // so each payee's Summe sits on the last line of that payee's group.
    Abfrage a(m_db, QStringLiteral("SELECT u.Empfaenger, u.Rechnungsnummer, u.Kundennummer, u.Bankleitzahl, u.Kontonummer, u.IBAN, u.Belegdatum, "
                                   "u.ZahlBetrag, u.Summe, (SELECT MIN(e.Belegdatum) FROM ZVUeberweisungBuchungsIDs l JOIN Erfassungen e "
                                   "ON e.ID = l.BuchungsID WHERE l.ZVUeberweisungID = u.AutoID) "
                                   "FROM ZVUeberweisungen u WHERE u.ID=? ORDER BY u.Empfaenger, u.Belegdatum, u.AutoID"));
    a.binden(1, id);
    QList<UeberweisungsZeile> liste;
    while (a.naechste())
        liste.append({a.text(0), a.text(1), a.text(2), a.text(3), a.text(4), a.text(5), a.datum(6), a.betrag(7), a.betrag(8),
                      a.istNull(9) ? QDate() : a.datum(9)});
    return liste;
}

void ZahlungslaufSpeicher::sammlerBuchungSetzen(int sammlerID, int buchungsID)
{
    // Once a booking is set, the collector drops out of sammler(true).
    m_db.ausfuehren(QStringLiteral("UPDATE ZVBegleitschreiben SET BuchungID=? WHERE ID=?"), {buchungsID, sammlerID});
}

QList<int> ZahlungslaufSpeicher::sammlerBuchungen(int sammlerID)
{
    // Collects the bookings of all transfers of the collector, by booking ID.
    Abfrage a(m_db, QStringLiteral("SELECT l.BuchungsID FROM ZVUeberweisungBuchungsIDs l JOIN ZVUeberweisungen u ON u.AutoID = l.ZVUeberweisungID "
                                   "WHERE u.ID=? ORDER BY l.BuchungsID"));
    a.binden(1, sammlerID);
    QList<int> liste;
    while (a.naechste())
        liste << int(a.ganzzahl(0));
    return liste;
}

int ZahlungslaufSpeicher::sammlerAnlegen(const tZVBegleitschreiben& s)
{
    // The returned ID is the value that transfers of this collector carry in their ID column.
    return int(storage::ZeileEinfuegen(m_db, QStringLiteral("ZVBegleitschreiben"), sammlerSpalten(), s));
}

void ZahlungslaufSpeicher::dateinamenSetzen(int sammlerID, const QString& dtaus, const QString& sepa)
{
    m_db.ausfuehren(QStringLiteral("UPDATE ZVBegleitschreiben SET DTausDateiname2=?, SEPADateiname2=? WHERE ID=?"), {dtaus, sepa, sammlerID});
}

int ZahlungslaufSpeicher::ueberweisungAnlegen(const tZVUeberweisung& u)
{
    // Returns what ZeileEinfuegen yields for the new row.
    return int(storage::ZeileEinfuegen(m_db, QStringLiteral("ZVUeberweisungen"), ueberweisungSpalten(), u));
}

void ZahlungslaufSpeicher::buchungVerknuepfen(int ueberweisungID, int buchungsID)
{
    m_db.ausfuehren(QStringLiteral("INSERT INTO ZVUeberweisungBuchungsIDs (ZVUeberweisungID, BuchungsID) VALUES (?, ?)"),
                    {ueberweisungID, buchungsID});
}

bool ZahlungslaufSpeicher::buchungVerknuepft(int buchungsID)
{
    return m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM ZVUeberweisungBuchungsIDs WHERE BuchungsID=?"), {buchungsID}).toLongLong() > 0;
}

int ZahlungslaufSpeicher::sammlerZurBuchung(int buchungsID)
{
    // If a booking is linked through several transfers, the query has no ORDER BY, so which
    // collector is returned is not defined.
    return m_db
        .einzelwert(QStringLiteral("SELECT u.ID FROM ZVUeberweisungBuchungsIDs l JOIN ZVUeberweisungen u ON u.AutoID = l.ZVUeberweisungID "
                                   "WHERE l.BuchungsID=?"),
                    {buchungsID})
        .toInt();
}

void ZahlungslaufSpeicher::summenBilden(int sammlerID)
{
    // All sums are cleared first, so that afterwards only the last line of each payee holds a
    // value.
    m_db.ausfuehren(QStringLiteral("UPDATE ZVUeberweisungen SET Summe=0 WHERE ID=?"), {sammlerID});
    // A NULL payee is read as empty, so it compares equal to an empty name.
    Abfrage a(m_db, QStringLiteral("SELECT AutoID, COALESCE(Empfaenger, ''), ZahlBetrag FROM ZVUeberweisungen WHERE ID=? "
                                   "ORDER BY Empfaenger, Belegdatum, AutoID"));
    a.binden(1, sammlerID);
    QList<QPair<int, Betrag>> summen;   // last line of each payee, its sum
    QString empfaenger;
    int letzte = -1;
    Betrag summe;
    while (a.naechste()) {
        const QString e = a.text(1);
        // A change of payee closes the previous group. Rows A 100 (AutoID 5), A 50 (7) and B 20
        // (3) give (7, 150) when B is reached, and (3, 20) after the loop.
        if (letzte >= 0 && e != empfaenger) {
            summen.append({letzte, summe});
            summe = Betrag();
        }
        empfaenger = e;
        letzte = int(a.ganzzahl(0));
        summe += a.betrag(2);
    }
    // When there are no rows, letzte stays -1 and nothing is written.
    if (letzte >= 0)
        summen.append({letzte, summe});
    for (const auto& [id, s] : summen)
        m_db.ausfuehren(QStringLiteral("UPDATE ZVUeberweisungen SET Summe=? WHERE AutoID=?"), {s.wert(), id});
}

void ZahlungslaufSpeicher::vorschlagslisteSchreiben(int benutzerID, const QList<tZVVorschlag>& zeilen)
{
    // The user's whole list is replaced.
    m_db.ausfuehren(QStringLiteral("DELETE FROM ZVVorschlagslisten WHERE BenutzerID=?"), {benutzerID});
    for (tZVVorschlag z : zeilen) {
        // z is a copy, so each row is stored under benutzerID whatever the input holds.
        z.BenutzerID = benutzerID;
        storage::ZeileEinfuegen(m_db, QStringLiteral("ZVVorschlagslisten"), vorschlagSpalten(), z);
    }
}

QList<tZVVorschlag> ZahlungslaufSpeicher::vorschlagsliste(int benutzerID)
{
    // The columns come from vorschlagSpalten, so ZeileLesen reads them back in the same order.
    Abfrage a(m_db, storage::Auswahl(vorschlagSpalten(), QStringLiteral("ZVVorschlagslisten")) + QStringLiteral(" WHERE BenutzerID=? ORDER BY ID"));
    a.binden(1, benutzerID);
    QList<tZVVorschlag> liste;
    while (a.naechste())
        liste << storage::ZeileLesen(vorschlagSpalten(), a);
    return liste;
}

} // namespace kivo
