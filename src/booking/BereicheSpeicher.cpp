/*
 * Data access for booking areas over a storage::Datenbank held by reference. Multi-row reads run
 * through Abfrage; single values and writes go through einzelwert and ausfuehren, each method
 * running its own statements. bereiche and lesen share one column list and one row mapper, so they
 * return identical rows. Inserts that may hit an existing row either count first or try an UPDATE
 * and check geaenderteZeilen before inserting. No method opens a transaction, so sequences that
 * must hold together are wrapped by their callers.
 */
#include "booking/BereicheSpeicher.h"

#include "storage/Abfrage.h"

#include <QDateTime>

#include <algorithm>

namespace kivo {

using storage::Abfrage;

namespace {

// The position of each column here is the index zeileAus reads. A new column needs an entry in
// both places, in the same order.
const QString kSpalten = QStringLiteral(
    "BereichID, Bereichsart, Konto, Bezeichnung, Aktiv, Aktiviert, BelegNrVergabe, AutoBeleg, BelegNrNeuBeginnen, BelegMaske, "
    "S_H, ZVVerzeichnis, KeinHinweisDoppelteBNr, AlternativeIBAN, AlternativeBIC, AlternativeKontonummer, "
    "AlternativeBankleitzahl, AlternativeGeprueft, BelegMaskeAendern, BNrAlsRNr");

BereichsZeile zeileAus(const Abfrage& a)
{
    BereichsZeile z;
    z.BereichID = int(a.ganzzahl(0));
    z.Bereichsart = int(a.ganzzahl(1, 0));
    z.Konto = int(a.ganzzahl(2, 0));
    z.Bezeichnung = a.text(3);
    z.Aktiv = a.janein(4, false);
    z.Aktiviert = a.janein(5, false);
    z.BelegNrVergabe = int(a.ganzzahl(6, 0));
    // AutoBeleg keeps three states: NULL gives -1, a yes value 1, a no value 0.
    z.AutoBeleg = a.istNull(7) ? -1 : (a.janein(7, false) ? 1 : 0);
    z.BelegNrNeuBeginnen = int(a.ganzzahl(8, 0));
    z.BelegMaske = a.text(9);
    z.S_H = a.text(10);
    z.ZVVerzeichnis = a.text(11);
    z.KeinHinweisDoppelteBNr = a.janein(12, false);
    z.AlternativeIBAN = a.text(13);
    z.AlternativeBIC = a.text(14);
    z.AlternativeKontonummer = a.text(15);
    z.AlternativeBankleitzahl = a.text(16);
    z.AlternativeGeprueft = a.janein(17, false);
    z.BelegMaskeAendern = a.janein(18, false);
    z.BNrAlsRNr = a.janein(19, false);
    return z;
}

} // namespace

// Each choice adds a fixed WHERE and ORDER BY. COALESCE counts NULL flags as off. Kassen selects
// kind 1 regardless of flags. No caller text enters the SQL.
QList<BereichsZeile> BereicheSpeicher::bereiche(Auswahl auswahl)
{
    QString bedingung;
    switch (auswahl) {
    case Auswahl::Aktiviert:
        bedingung = QStringLiteral("COALESCE(Aktiviert, 0) <> 0 ORDER BY Bereichsart, Konto");
        break;
    case Auswahl::Aktiv:
        bedingung = QStringLiteral("COALESCE(Aktiv, 0) <> 0 ORDER BY Bereichsart, BereichID");
        break;
    case Auswahl::AktivUndAktiviert:
        bedingung = QStringLiteral("COALESCE(Aktiv, 0) <> 0 AND COALESCE(Aktiviert, 0) <> 0 ORDER BY Bereichsart, BereichID");
        break;
    case Auswahl::Kassen:
        bedingung = QStringLiteral("Bereichsart=1 ORDER BY BereichID");
        break;
    }
    Abfrage a(m_db, QStringLiteral("SELECT %1 FROM Buchungsbereiche WHERE %2").arg(kSpalten, bedingung));
    QList<BereichsZeile> liste;
    while (a.naechste())
        liste << zeileAus(a);
    return liste;
}

bool BereicheSpeicher::lesen(int bereichID, BereichsZeile& zeile)
{
    // Without a row the method returns false and leaves zeile untouched.
    Abfrage a(m_db, QStringLiteral("SELECT %1 FROM Buchungsbereiche WHERE BereichID=?").arg(kSpalten));
    a.binden(1, bereichID);
    if (!a.naechste())
        return false;
    zeile = zeileAus(a);
    return true;
}

BereicheSpeicher::ImportEinstellungen BereicheSpeicher::importEinstellungen(int bereichID)
{
    // Without a row the defaults (0, 0, empty directory) are returned.
    Abfrage a(m_db, QStringLiteral("SELECT snSchnittstelle, snErfassungstext, snDateiVerzeichnis FROM Buchungsbereiche WHERE BereichID=?"));
    a.binden(1, bereichID);
    ImportEinstellungen e;
    if (a.naechste())
        e = {int(a.ganzzahl(0)), int(a.ganzzahl(1)), a.text(2)};
    return e;
}

void BereicheSpeicher::importEinstellungenSchreiben(int bereichID, const ImportEinstellungen& e)
{
    m_db.ausfuehren(QStringLiteral("UPDATE Buchungsbereiche SET snSchnittstelle=?, snErfassungstext=?, snDateiVerzeichnis=? WHERE BereichID=?"),
                    {e.schnittstelle, e.textwahl, e.verzeichnis, bereichID});
}

void BereicheSpeicher::alternativeBankverbindungSetzen(int bereichID, const QString& bankleitzahl, const QString& kontonummer)
{
    m_db.ausfuehren(QStringLiteral("UPDATE Buchungsbereiche SET AlternativeBankleitzahl=?, AlternativeKontonummer=? WHERE BereichID=?"),
                    {bankleitzahl, kontonummer, bereichID});
}

bool BereicheSpeicher::vorhanden(int bereichID)
{
    return m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Buchungsbereiche WHERE BereichID=?"), {bereichID}).toLongLong() > 0;
}

int BereicheSpeicher::bereichsart(int bereichID)
{
    const QVariant art = m_db.einzelwert(QStringLiteral("SELECT Bereichsart FROM Buchungsbereiche WHERE BereichID=?"), {bereichID});
    // An invalid value from einzelwert yields -1; any valid value is converted to int.
    return art.isValid() ? int(art.toLongLong()) : -1;
}

int BereicheSpeicher::konto(int bereichID)
{
    return int(m_db.einzelwert(QStringLiteral("SELECT Konto FROM Buchungsbereiche WHERE BereichID=?"), {bereichID}).toLongLong());
}

int BereicheSpeicher::naechsteEigeneID()
{
    // Only numbers below 50 are considered, so areas from 50 upward never raise the result. With
    // none below 50, COALESCE makes the first own number 1.
    return int(m_db.einzelwert(QStringLiteral("SELECT COALESCE(MAX(BereichID), 0) + 1 FROM Buchungsbereiche WHERE BereichID < 50")).toLongLong());
}

qint64 BereicheSpeicher::andereMitKonto(int konto, int ohneBereich)
{
    // An area counts when it is either active or activated; NULL flags count as off. ohneBereich
    // excludes the area being edited.
    return m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Buchungsbereiche WHERE Konto=? AND BereichID<>? "
                                          "AND (COALESCE(Aktiv, 0) <> 0 OR COALESCE(Aktiviert, 0) <> 0)"),
                           {konto, ohneBereich}).toLongLong();
}

void BereicheSpeicher::anlegen(int bereichID, int bereichsart)
{
    // A new area starts with S_H 'S'; every other column is left to the table's defaults.
    m_db.ausfuehren(QStringLiteral("INSERT INTO Buchungsbereiche (BereichID, Bereichsart, S_H) VALUES (?, ?, 'S')"), {bereichID, bereichsart});
}

void BereicheSpeicher::einstellungenSchreiben(const BereichsZeile& z)
{
    // Aktiviert is always written as true, whatever the row holds. BereichID only selects the row,
    // and Bereichsart is not written.
    m_db.ausfuehren(QStringLiteral("UPDATE Buchungsbereiche SET Konto=?, Bezeichnung=?, Aktiviert=?, Aktiv=?, BelegNrVergabe=?, "
                                   "BelegNrNeuBeginnen=?, BelegMaske=?, ZVVerzeichnis=?, KeinHinweisDoppelteBNr=?, AlternativeIBAN=?, "
                                   "AlternativeBIC=?, AlternativeKontonummer=?, AlternativeBankleitzahl=?, AlternativeGeprueft=?, "
                                   "BelegMaskeAendern=?, BNrAlsRNr=? WHERE BereichID=?"),
                    {z.Konto, z.Bezeichnung, true, z.Aktiv, z.BelegNrVergabe, z.BelegNrNeuBeginnen, z.BelegMaske, z.ZVVerzeichnis,
                     z.KeinHinweisDoppelteBNr, z.AlternativeIBAN, z.AlternativeBIC, z.AlternativeKontonummer,
                     z.AlternativeBankleitzahl, z.AlternativeGeprueft, z.BelegMaskeAendern, z.BNrAlsRNr, z.BereichID});
}

void BereicheSpeicher::loeschen(int bereichID)
{
    m_db.ausfuehren(QStringLiteral("DELETE FROM Buchungsbereiche WHERE BereichID=?"), {bereichID});
}

int BereicheSpeicher::status(int monat, int jahr, int bereichID)
{
    Abfrage a(m_db, QStringLiteral("SELECT Status FROM BuchungsbereicheStatus WHERE Monat=? AND Jahr=? AND BereichID=?"));
    a.bindenAlle({monat, jahr, bereichID});
    // Returns 0 both without a row and for a NULL status.
    return a.naechste() ? int(a.ganzzahl(0, 0)) : 0;
}

void BereicheSpeicher::statusSetzen(int monat, int jahr, int bereichID, int wert)
{
    const QVariantList schluessel = {monat, jahr, bereichID};
    // Counts first, then updates or inserts. These are two separate statements with no transaction
    // of their own.
    if (m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM BuchungsbereicheStatus WHERE Monat=? AND Jahr=? AND BereichID=?"),
                        schluessel).toLongLong() > 0)
        m_db.ausfuehren(QStringLiteral("UPDATE BuchungsbereicheStatus SET Status=? WHERE Monat=? AND Jahr=? AND BereichID=?"),
                        {wert, monat, jahr, bereichID});
    else
        m_db.ausfuehren(QStringLiteral("INSERT INTO BuchungsbereicheStatus (Monat, Jahr, BereichID, Status) VALUES (?, ?, ?, ?)"),
                        {monat, jahr, bereichID, wert});
}

bool BereicheSpeicher::eroeffnung(int konto, QDate& datum, Betrag& saldo)
{
    // Ascending date order makes the first row the earliest one, taken as the opening balance.
    Abfrage a(m_db, QStringLiteral("SELECT Datum, Saldo FROM Salden WHERE Konto=? ORDER BY Datum"));
    a.binden(1, konto);
    if (!a.naechste())
        return false;
    datum = a.datum(0);
    saldo = a.betrag(1);
    return true;
}

bool BereicheSpeicher::saldoBis(int konto, const QDate& tag, QDate& datum, Betrag& saldo)
{
    // Balance rows carry a time of day; every row of the day counts.
    Abfrage a(m_db, QStringLiteral("SELECT Datum, Saldo FROM Salden WHERE Konto=? AND Datum <= ? ORDER BY Datum DESC"));
    // The bound is the day's end at 23:59:59, so rows with a time of day on that date are
    // included. Descending order returns the latest.
    a.bindenAlle({konto, QDateTime(tag, QTime(23, 59, 59))});
    if (!a.naechste())
        return false;
    datum = a.datum(0);
    saldo = a.betrag(1);
    return true;
}

qint64 BereicheSpeicher::saldenZeilen(int konto)
{
    return m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Salden WHERE Konto=?"), {konto}).toLongLong();
}

QDate BereicheSpeicher::fruehesterSaldo()
{
    Abfrage s(m_db, QStringLiteral("SELECT MIN(Datum) FROM Salden"));
    // MIN over an empty table yields one NULL row, hence the check before reading the date.
    if (s.naechste() && !s.istNull(0))
        return s.datum(0);
    return QDate();
}

void BereicheSpeicher::eroeffnungEinfuegen(int konto, const QDate& datum, const Betrag& saldo)
{
    m_db.ausfuehren(QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo) VALUES (?, ?, ?)"), {konto, datum, saldo.wert()});
}

void BereicheSpeicher::eroeffnungAendern(int konto, const QDate& datum, const Betrag& saldo)
{
    // The UPDATE is keyed on the account alone, so it changes every balance row of that account.
    m_db.ausfuehren(QStringLiteral("UPDATE Salden SET Datum=?, Saldo=? WHERE Konto=?"), {datum, saldo.wert(), konto});
}

void BereicheSpeicher::saldenAusserhalbLoeschen(const QDate& ab, const QDate& vor)
{
    // Keeps only the rows dated from ab up to, but not including, vor.
    m_db.ausfuehren(QStringLiteral("DELETE FROM Salden WHERE Datum < ? OR Datum >= ?"), {ab, vor});
}

bool BereicheSpeicher::monatAbgeschlossen(int monat, int jahr)
{
    return m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Abschluss WHERE Monat=? AND Jahr=?"), {monat, jahr}).toLongLong() > 0;
}

QDate BereicheSpeicher::abgeschlossenerMonat(const QList<QDate>& tage)
{
    // Reduces the days to distinct first days of their months, skipping invalid dates. Sorting
    // makes the earliest closed month the one returned. One query runs per month, in order, and
    // stops at the first closed one.
    QList<QDate> monate;
    for (const QDate& t : tage)
        if (t.isValid() && !monate.contains(QDate(t.year(), t.month(), 1)))
            monate << QDate(t.year(), t.month(), 1);
    std::sort(monate.begin(), monate.end());
    for (const QDate& m : monate)
        if (monatAbgeschlossen(m.month(), m.year()))
            return m;
    return QDate();
}

bool BereicheSpeicher::einAbschlussVorhanden()
{
    return m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Abschluss")).toLongLong() > 0;
}

QList<AbschlussZeile> BereicheSpeicher::abschluesse()
{
    Abfrage a(m_db, QStringLiteral("SELECT Monat, Jahr, ErstelltVon, ErstelltAm, Uebertragen, UebertragenAm FROM Abschluss "
                                   "ORDER BY Jahr DESC, Monat DESC"));
    QList<AbschlussZeile> zeilen;
    while (a.naechste())
        zeilen << AbschlussZeile{int(a.ganzzahl(0)), int(a.ganzzahl(1)), a.text(2), a.zeitpunkt(3), a.janein(4, false),
                                 a.istNull(5) ? QDateTime() : a.zeitpunkt(5)};
    return zeilen;
}

void BereicheSpeicher::abschlussEintragen(int monat, int jahr, const QString& benutzer, const QDateTime& zeitpunkt)
{
    m_db.ausfuehren(QStringLiteral("UPDATE Abschluss SET ErstelltVon=?, ErstelltAm=? WHERE Monat=? AND Jahr=?"),
                    {benutzer, zeitpunkt, monat, jahr});
    // When the UPDATE found no row, one is inserted with Uebertragen 0. A renewed row keeps its
    // Uebertragen state and date.
    if (m_db.geaenderteZeilen() == 0)
        m_db.ausfuehren(QStringLiteral("INSERT INTO Abschluss (Monat, Jahr, ErstelltVon, ErstelltAm, Uebertragen) VALUES (?, ?, ?, ?, 0)"),
                        {monat, jahr, benutzer, zeitpunkt});
}

bool BereicheSpeicher::uebertragenSetzen(int monat, int jahr, const QDateTime& zeitpunkt)
{
    m_db.ausfuehren(QStringLiteral("UPDATE Abschluss SET Uebertragen=1, UebertragenAm=? WHERE Monat=? AND Jahr=?"), {zeitpunkt, monat, jahr});
    // False when the month has no row in Abschluss.
    return m_db.geaenderteZeilen() > 0;
}

void BereicheSpeicher::monatsendSaldoSchreiben(int konto, const QDate& monatsanfang, const QDate& folgemonat, const Betrag& einnahmen,
                                              const Betrag& ausgaben, const Betrag& endsaldo)
{
    // Balance rows may carry a time of day: a row "of a day" is any row within it.
    const QString amTag = QStringLiteral(" WHERE Konto=? AND Datum >= ? AND Datum < ?");
    // Binds the half-open range from d up to the next day, so a row with any time of day on d
    // matches.
    auto tag = [&](const QDate& d) { return QVariantList{konto, d, d.addDays(1)}; };
    // First the month's figures go onto the row of its first day. For January 2024 that is the
    // 2024-01-01 row, and the next step works on 2024-02-01.
    m_db.ausfuehren(QStringLiteral("UPDATE Salden SET Einnahmen=?, Ausgaben=?, Endsaldo=?") + amTag,
                    QVariantList{einnahmen.wert(), ausgaben.wert(), endsaldo.wert()} + tag(monatsanfang));
    const bool monatszeile = m_db.geaenderteZeilen() > 0;
    QVariantList werte{endsaldo.wert()};
    QString setzen = QStringLiteral("UPDATE Salden SET Saldo=?");
    // Without a row for the month's first day, the figures go onto the next month's row together
    // with its opening balance.
    if (!monatszeile) {
        setzen += QStringLiteral(", Einnahmen=?, Ausgaben=?, Endsaldo=?");
        werte << einnahmen.wert() << ausgaben.wert() << endsaldo.wert();
    }
    m_db.ausfuehren(setzen + amTag, werte + tag(folgemonat));
    // When the next month's row was updated, the work is done. Otherwise that row is inserted,
    // carrying the month's figures only if they found no row of their own.
    if (m_db.geaenderteZeilen() > 0)
        return;
    if (monatszeile)
        m_db.ausfuehren(QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo) VALUES (?, ?, ?)"), {konto, folgemonat, endsaldo.wert()});
    else
        m_db.ausfuehren(QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo, Einnahmen, Ausgaben, Endsaldo) VALUES (?, ?, ?, ?, ?, ?)"),
                        {konto, folgemonat, endsaldo.wert(), einnahmen.wert(), ausgaben.wert(), endsaldo.wert()});
}

QList<int> BereicheSpeicher::aufteilungskonten(int bereichID)
{
    QList<int> konten;
    // Rows come back ordered by Reihenfolge, which is the order the split list offers them in.
    Abfrage a(m_db, QStringLiteral("SELECT Aufteilungskonto FROM AufteilungskontenBereich WHERE BereichID=? ORDER BY Reihenfolge"));
    a.binden(1, bereichID);
    while (a.naechste())
        konten << int(a.ganzzahl(0));
    return konten;
}

void BereicheSpeicher::aufteilungskontenSetzen(int bereichID, const QList<int>& konten)
{
    // Positions are numbered from 1 in list order. The old rows are deleted before the new ones
    // are inserted, with no transaction of their own.
    QList<QPair<int, int>> zeilen;
    for (int i = 0; i < konten.size(); ++i)
        zeilen.append({konten[i], i + 1});
    m_db.ausfuehren(QStringLiteral("DELETE FROM AufteilungskontenBereich WHERE BereichID=?"), {bereichID});
    aufteilungskontenAnlegen(bereichID, zeilen);
}

void BereicheSpeicher::aufteilungskontenAnlegen(int bereichID, const QList<QPair<int, int>>& kontenMitReihenfolge)
{
    // One prepared statement is reset and rebound for each row.
    Abfrage neu(m_db, QStringLiteral("INSERT INTO AufteilungskontenBereich (BereichID, Aufteilungskonto, Reihenfolge) VALUES (?, ?, ?)"));
    for (const auto& [konto, reihenfolge] : kontenMitReihenfolge) {
        neu.zuruecksetzen();
        neu.bindenAlle({bereichID, konto, reihenfolge});
        neu.ausfuehren();
    }
}

} // namespace kivo
