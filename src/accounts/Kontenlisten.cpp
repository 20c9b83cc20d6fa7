/*
 * Builds the personal-account list with its searchable columns, filters rows in memory by one
 * column and operator, and lists general-ledger accounts by range and search term. The column list
 * from PersonenkontenSpalten is also the index space of KontenSuche::spalte, and the operator
 * index follows the order from SuchOperatoren, which ZeilePasst interprets per column kind.
 * Deleting an account is checked across every company directory of the area by opening each data
 * file and counting bookings and open items that use it.
 */
#include "accounts/Kontenlisten.h"
#include "booking/ErfassungenSpeicher.h"
#include "booking/TextschluesselSpeicher.h"
#include "booking/OffenePostenSpeicher.h"
#include "common/Kontenarten.h"
#include "accounts/Kontenbereiche.h"
#include "common/ProgrammStatus.h"
#include "common/Texte.h"
#include "storage/FirmendatenSpeicher.h"
#include "storage/DataModule.h"
#include "storage/Pfade.h"
#include "storage/Sichtbarkeit.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace kivo {


QList<ListenSpalte> PersonenkontenSpalten(bool kunden)
{
    // The order matters: KontenSuche::spalte indexes this list, and the customer column is
    // inserted after the fifteenth entry, so later columns have different indices for customers
    // and suppliers.
    QList<ListenSpalte> s = {
        {QStringLiteral("Konto"), QStringLiteral("Konto"), SuchArt::Ganzzahl},
        {QStringLiteral("Bezeichnung"), QStringLiteral("Bezeichnung"), SuchArt::Text},
        {QStringLiteral("Straße"), QStringLiteral("Strasse"), SuchArt::Text},
        {QStringLiteral("PLZ"), QStringLiteral("PLZ"), SuchArt::Text},
        {QStringLiteral("Ort"), QStringLiteral("Ort"), SuchArt::Text},
        {QStringLiteral("Postfach"), QStringLiteral("Postfach"), SuchArt::Text},
        {QStringLiteral("Telefonnummer"), QStringLiteral("Telefonnummer"), SuchArt::Text},
        {QStringLiteral("Faxnummer"), QStringLiteral("Faxnummer"), SuchArt::Text},
        {QStringLiteral("Mail-Adresse"), QStringLiteral("eMailAdresse"), SuchArt::Text},
        {QStringLiteral("filialübergreifend"), QStringLiteral("Oeffentlich"), SuchArt::JaNein},
        {QStringLiteral("OP-Anlage"), QStringLiteral("nOPOS"), SuchArt::JaNein},
        {QStringLiteral("Bankeinzug"), QStringLiteral("nBankeinzug"), SuchArt::JaNein},
        {QStringLiteral("Skontotage"), QStringLiteral("SkontoTage"), SuchArt::Ganzzahl},
        {QStringLiteral("Skontosatz"), QStringLiteral("SkontoSatz"), SuchArt::Dezimal},
        {QStringLiteral("Nettotage"), QStringLiteral("NettoTage"), SuchArt::Ganzzahl},
    };
    if (kunden)
        s << ListenSpalte{QStringLiteral("Kundennummer"), QStringLiteral("Kundennummer"), SuchArt::Text};
    s << ListenSpalte{QStringLiteral("Kontonummer"), QStringLiteral("Kontonummer"), SuchArt::Text}
      << ListenSpalte{QStringLiteral("Bankleitzahl"), QStringLiteral("Bankleitzahl"), SuchArt::Text}
      << ListenSpalte{QStringLiteral("IBAN"), QStringLiteral("IBAN"), SuchArt::Text}
      << ListenSpalte{QStringLiteral("BIC"), QStringLiteral("BIC"), SuchArt::Text}
      << ListenSpalte{QStringLiteral("Verwendet"), QStringLiteral("Verwendet"), SuchArt::JaNein}
      << ListenSpalte{QStringLiteral("IBAN geprüft"), QStringLiteral("geprueft"), SuchArt::JaNein};
    return s;
}

QStringList SuchOperatoren(SuchArt art)
{
    // Index order defines the meaning in ZeilePasst: text 0 contains, 1 starts with; whole numbers
    // 0 equals, 1 starts with, 2 range; decimals 0 equals, 1 range. Yes/no columns have no
    // operators.
    switch (art) {
    case SuchArt::Text: return {QStringLiteral("enthält"), QStringLiteral("beginnt mit")};
    case SuchArt::Ganzzahl: return {QStringLiteral("entspricht"), QStringLiteral("beginnt mit"), QStringLiteral("von - bis")};
    case SuchArt::Dezimal: return {QStringLiteral("entspricht"), QStringLiteral("von - bis")};
    default: return {};
    }
}

namespace {

qint64 ganzzahlOderNull(const QString& text)
{
    bool ok = false;
    const qint64 w = text.trimmed().toLongLong(&ok);
    // Empty or non-numeric input counts as 0, so an empty "to" value gives a range ending at 0.
    return ok ? w : 0;
}

// Decimals of the lists (rates) compared in hundredths.
qint64 hundertstel(double wert) { return qRound64(wert * 100.0); }
// Rounding to hundredths makes 1.999 and "2.00" compare equal (both 200) and avoids comparing
// doubles directly.
qint64 hundertstelOderNull(const QString& text) { return hundertstel(DezimalAusText(text)); }

bool textPasst(const QString& wert, int operatorIndex, const QString& suche)
{
    const QString w = GrossSchreiben(wert);
    const QString s = GrossSchreiben(suche);
    // Both sides go through GrossSchreiben before comparing; operator 1 tests the start, any other
    // index tests containment.
    return operatorIndex == 1 ? w.startsWith(s) : w.contains(s);
}

} // namespace

bool ZeilePasst(const PersonenkontoZeile& z, const ListenSpalte& spalte, const KontenSuche& suche)
{
    switch (spalte.art) {
    case SuchArt::Text:
        // The name column also matches last name, first name or title, so a search for a person's
        // surname finds rows whose Bezeichnung differs.
        if (spalte.feld == QStringLiteral("Bezeichnung"))
            return textPasst(z.Bezeichnung, suche.operatorIndex, suche.wert1) || textPasst(z.Nachname, suche.operatorIndex, suche.wert1)
                || textPasst(z.Vorname, suche.operatorIndex, suche.wert1) || textPasst(z.Titel, suche.operatorIndex, suche.wert1);
        return textPasst(z.wert(spalte.feld).toString(), suche.operatorIndex, suche.wert1);
    case SuchArt::Ganzzahl: {
        const qint64 w = z.wert(spalte.feld).toLongLong();
        const qint64 a = ganzzahlOderNull(suche.wert1);
        switch (suche.operatorIndex) {
        case 0: return w == a;
        // The prefix is tested on the decimal texts: 12345 matches search 123; an empty search
        // becomes 0 and matches only values starting with the digit 0.
        case 1: return QString::number(w).startsWith(QString::number(a));
        // Any index other than 0 or 1 is a closed range; for example 100..199 keeps 100 and 199.
        default: return w >= a && w <= ganzzahlOderNull(suche.wert2);
        }
    }
    case SuchArt::Dezimal: {
        const qint64 w = hundertstel(z.wert(spalte.feld).toDouble());
        const qint64 a = hundertstelOderNull(suche.wert1);
        if (suche.operatorIndex == 0)
            return w == a;
        // Every index other than 0 is treated as a range on hundredths.
        return w >= a && w <= hundertstelOderNull(suche.wert2);
    }
    case SuchArt::JaNein:
        return z.wert(spalte.feld).toBool() == suche.jaNein;
    }
    // Reached only for a kind not handled above; such a column filters nothing.
    return true;
}

QList<PersonenkontoZeile> PersonenkontenLaden(storage::Datenbank& archiv, const QString& mnr, bool kunden, int von, int bis,
                                              const KontenSuche& suche)
{
    const QList<ListenSpalte> spalten = PersonenkontenSpalten(kunden);
    // A column index outside the list, such as -1, means no search: all rows from von to bis are
    // returned.
    const bool mitSuche = suche.spalte >= 0 && suche.spalte < spalten.size();
    QList<PersonenkontoZeile> liste = KontenSpeicher(archiv).personenkontenListe(mnr, kunden, von, bis);
    if (mitSuche)
        liste.removeIf([&](const PersonenkontoZeile& z) { return !ZeilePasst(z, spalten[suche.spalte], suche); });
    return liste;
}

QList<tSachkonto> SachkontenLaden(storage::Datenbank& archiv, const ProgrammStatus& status, int bereichID, const QString& suchbegriff)
{
    int von = 0;
    int bis = 99999;
    // Area ID 0 stands for all accounts 0..99999; any other ID takes its limits from the ranges in
    // the program state.
    if (bereichID != 0) {
        const auto grenzen = KontenbereichGrenzen(status, bereichID);
        von = grenzen.first;
        bis = grenzen.second;
    }
    // Static, so the pattern is compiled once for all calls.
    static const QRegularExpression ziffern(QStringLiteral("^\\d+$"));
    const QString begriff = suchbegriff.trimmed();
    QList<tSachkonto> liste = KontenSpeicher(archiv).sachkontenListe(von, bis);
    if (!begriff.isEmpty())
        liste.removeIf([&](const tSachkonto& s) {
            // A row stays when its name contains the term, or when the term is all digits and
            // equals the account number; "1200" keeps account 1200 and any name containing "1200".
            return !GrossSchreiben(s.Bezeichnung).contains(GrossSchreiben(begriff))
                && !(ziffern.match(begriff).hasMatch() && begriff.toInt() == s.Konto);
        });
    return liste;
}

bool KontoInBetriebenVerwendet(const QString& root, const QString& bereich, const QString& passwort, int konto, QString& liste)
{
    liste.clear();
    const QDir dir(storage::BereichVerzeichnis(root, bereich));
    // Each subdirectory of the area is a company number, visited in name order; the result text
    // lists hits in that order.
    for (const QString& mnr : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // Names starting with a dot are skipped as well, not only "." and "..".
        if (mnr.startsWith(QLatin1Char('.')))
            continue;
        const QString datei = storage::DatenDateiName(root, bereich, mnr);
        // Directories without a data file are not companies and are skipped.
        if (!QFileInfo::exists(datei))
            continue;
        auto db = storage::Datenbank::oeffnen(datei, passwort);
        const qint64 buchungen = ErfassungenSpeicher(*db).anzahlMitKonto(konto);
        const qint64 posten = OffenePostenSpeicher(*db).anzahlZuKonto(konto);
        // A company is listed when it has bookings or open items with the account, as a line
        // "number name".
        if (buchungen > 0 || posten > 0) {
            const QString name = storage::FirmendatenSpeicher(*db).firmenname();
            liste += mnr + QLatin1Char(' ') + name + QLatin1Char('\n');
        }
    }
    return !liste.isEmpty();
}

QString KontoLoeschenPruefen(const ProgrammStatus& status, const QString& passwort, int konto, const QString& bezeichnung)
{
    // Accounts in these two ranges are refused as predefined, before any company file is opened.
    if ((konto >= 80000 && konto <= 88999) || (konto >= 90000 && konto <= 93999))
        return QStringLiteral("Das Konto \"%1\" kann nicht gelöscht werden, da es von der Fidurant GmbH vorgegeben wurde!").arg(bezeichnung);
    QString liste;
    // Only when the range test passes are all companies of the current area opened with the given
    // password and searched.
    if (KontoInBetriebenVerwendet(status.KivoVerzeichnis, status.Bereich, passwort, konto, liste))
        return QStringLiteral("Das Konto \"%1\" kann nicht gelöscht werden, da bereits Erfassungen bzw. offene Posten in folgenden Betrieben\n\n%2\nvorhanden sind!")
            .arg(bezeichnung, liste);
    return QString();
}

void KontoLoeschen(storage::TDataModule1& dm, const ProgrammStatus& status, int konto)
{
    storage::Datenbank& archiv = dm.Archiv();
    storage::Transaktion t(archiv);
    // The result of deleting the personal account is passed on to the text-key deletion in the
    // same archive transaction.
    const bool letzte = KontenSpeicher(archiv).personenkontoLoeschen(status.MNr, konto);
    TextschluesselSpeicher(archiv).zuKontoLoeschen(konto, status.MNr, letzte);
    t.bestaetigen();
    // The cooperation rows live in the company data file, so they are removed after the archive
    // commit and outside its transaction.
    OffenePostenSpeicher(dm.Daten()).kooperationenLoeschen(konto);
}

} // namespace kivo
