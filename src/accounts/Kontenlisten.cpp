#include "accounts/Kontenlisten.h"
#include "booking/ErfassungenSpeicher.h"
#include "booking/TextschluesselSpeicher.h"
#include "booking/OffenePostenSpeicher.h"
#include "common/Kontenarten.h"
#include "accounts/Kontenbereiche.h"
#include "common/ProgrammStatus.h"
#include "common/Texte.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"
#include "storage/Pfade.h"
#include "storage/Sichtbarkeit.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace kivo {

using storage::Abfrage;

QList<ListenSpalte> PersonenkontenSpalten(bool kunden)
{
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
    switch (art) {
    case SuchArt::Text: return {QStringLiteral("enthält"), QStringLiteral("beginnt mit")};
    case SuchArt::Ganzzahl: return {QStringLiteral("entspricht"), QStringLiteral("beginnt mit"), QStringLiteral("von - bis")};
    case SuchArt::Dezimal: return {QStringLiteral("entspricht"), QStringLiteral("von - bis")};
    default: return {};
    }
}

QVariant PersonenkontoZeile::wert(const QString& feld) const
{
    if (feld == QStringLiteral("Konto")) return Konto;
    if (feld == QStringLiteral("Bezeichnung")) return Bezeichnung;
    if (feld == QStringLiteral("Strasse")) return Strasse;
    if (feld == QStringLiteral("PLZ")) return PLZ;
    if (feld == QStringLiteral("Ort")) return Ort;
    if (feld == QStringLiteral("Postfach")) return Postfach;
    if (feld == QStringLiteral("Telefonnummer")) return Telefonnummer;
    if (feld == QStringLiteral("Faxnummer")) return Faxnummer;
    if (feld == QStringLiteral("eMailAdresse")) return eMailAdresse;
    if (feld == QStringLiteral("Oeffentlich")) return Oeffentlich;
    if (feld == QStringLiteral("nOPOS")) return nOPOS;
    if (feld == QStringLiteral("nBankeinzug")) return nBankeinzug;
    if (feld == QStringLiteral("SkontoTage")) return SkontoTage;
    if (feld == QStringLiteral("SkontoSatz")) return SkontoSatz;
    if (feld == QStringLiteral("NettoTage")) return NettoTage;
    if (feld == QStringLiteral("Kundennummer")) return Kundennummer;
    if (feld == QStringLiteral("Kontonummer")) return Kontonummer;
    if (feld == QStringLiteral("Bankleitzahl")) return Bankleitzahl;
    if (feld == QStringLiteral("IBAN")) return IBAN;
    if (feld == QStringLiteral("BIC")) return BIC;
    if (feld == QStringLiteral("Verwendet")) return Verwendet;
    if (feld == QStringLiteral("geprueft")) return geprueft;
    return QVariant();
}

namespace {

qint64 ganzzahlOderNull(const QString& text)
{
    bool ok = false;
    const qint64 w = text.trimmed().toLongLong(&ok);
    return ok ? w : 0;
}

// Decimals of the lists (rates) compared in hundredths.
qint64 hundertstel(double wert) { return qRound64(wert * 100.0); }
qint64 hundertstelOderNull(const QString& text) { return hundertstel(DezimalAusText(text)); }

bool textPasst(const QString& wert, int operatorIndex, const QString& suche)
{
    const QString w = GrossSchreiben(wert);
    const QString s = GrossSchreiben(suche);
    return operatorIndex == 1 ? w.startsWith(s) : w.contains(s);
}

} // namespace

bool ZeilePasst(const PersonenkontoZeile& z, const ListenSpalte& spalte, const KontenSuche& suche)
{
    switch (spalte.art) {
    case SuchArt::Text:
        if (spalte.feld == QStringLiteral("Bezeichnung"))
            return textPasst(z.Bezeichnung, suche.operatorIndex, suche.wert1) || textPasst(z.Nachname, suche.operatorIndex, suche.wert1)
                || textPasst(z.Vorname, suche.operatorIndex, suche.wert1) || textPasst(z.Titel, suche.operatorIndex, suche.wert1);
        return textPasst(z.wert(spalte.feld).toString(), suche.operatorIndex, suche.wert1);
    case SuchArt::Ganzzahl: {
        const qint64 w = z.wert(spalte.feld).toLongLong();
        const qint64 a = ganzzahlOderNull(suche.wert1);
        switch (suche.operatorIndex) {
        case 0: return w == a;
        case 1: return QString::number(w).startsWith(QString::number(a));
        default: return w >= a && w <= ganzzahlOderNull(suche.wert2);
        }
    }
    case SuchArt::Dezimal: {
        const qint64 w = hundertstel(z.wert(spalte.feld).toDouble());
        const qint64 a = hundertstelOderNull(suche.wert1);
        if (suche.operatorIndex == 0)
            return w == a;
        return w >= a && w <= hundertstelOderNull(suche.wert2);
    }
    case SuchArt::JaNein:
        return z.wert(spalte.feld).toBool() == suche.jaNein;
    }
    return true;
}

QList<PersonenkontoZeile> PersonenkontenLaden(storage::Datenbank& archiv, const QString& mnr, bool kunden, int von, int bis,
                                              const KontenSuche& suche)
{
    const QString tabelle = kunden ? QStringLiteral("Kunden") : QStringLiteral("Lieferanten");
    Abfrage a(archiv, QStringLiteral(
        "SELECT k.ID, k.Konto, k.Bezeichnung, k.Nachname, k.Vorname, k.Titel, k.Strasse, k.PLZ, k.Ort, k.Postfach, "
        "k.Telefonnummer, k.Faxnummer, k.eMailAdresse, k.Oeffentlich, k.Verwendet, k.AngelegtVonMNr, "
        "z.Konto AS zKonto, z.OPOS, z.Bankeinzug, z.SkontoTage, z.SkontoSatz, z.NettoTage, z.Kundennummer, "
        "b.Kontonummer, b.Bankleitzahl, b.IBAN, b.BIC, b.geprueft "
        "FROM %1 k LEFT JOIN KontoZVDaten z ON z.Konto = k.Konto AND z.MNr = ? "
        "LEFT JOIN KontoBankverbindungen b ON b.Konto = k.Konto AND b.MNr = ? AND b.ID = z.StandardBankVerbindung "
        "WHERE k.Konto BETWEEN ? AND ? AND %2 ORDER BY k.Bezeichnung, k.Konto")
        .arg(tabelle, storage::SichtbarkeitsBedingung(QStringLiteral("k"))));
    a.bindenAlle({mnr, mnr, von, bis, mnr});
    const QList<ListenSpalte> spalten = PersonenkontenSpalten(kunden);
    const bool mitSuche = suche.spalte >= 0 && suche.spalte < spalten.size();
    QList<PersonenkontoZeile> liste;
    while (a.naechste()) {
        PersonenkontoZeile z;
        z.ID = int(a.ganzzahl(0));
        z.Konto = int(a.ganzzahl(1));
        z.Bezeichnung = a.text(2);
        z.Nachname = a.text(3);
        z.Vorname = a.text(4);
        z.Titel = a.text(5);
        z.Strasse = a.text(6);
        z.PLZ = a.text(7);
        z.Ort = a.text(8);
        z.Postfach = a.text(9);
        z.Telefonnummer = a.text(10);
        z.Faxnummer = a.text(11);
        z.eMailAdresse = a.text(12);
        z.Oeffentlich = a.janein(13, false);
        z.Verwendet = a.janein(14, false);
        z.AngelegtVonMNr = a.text(15);
        const bool mitZV = !a.istNull(16);
        // Without payment data: open items on; direct debit off for customers, on for suppliers.
        z.nOPOS = mitZV ? a.janein(17, true) : true;
        z.nBankeinzug = mitZV ? a.janein(18, false) : !kunden;
        z.SkontoTage = int(a.ganzzahl(19, 0));
        z.SkontoSatz = a.zahl(20, 0.0);
        z.NettoTage = int(a.ganzzahl(21, 0));
        z.Kundennummer = a.text(22);
        z.Kontonummer = a.text(23);
        z.Bankleitzahl = a.text(24);
        z.IBAN = a.text(25);
        z.BIC = a.text(26);
        z.geprueft = a.janein(27, false);
        if (mitSuche && !ZeilePasst(z, spalten[suche.spalte], suche))
            continue;
        liste << z;
    }
    return liste;
}

QList<tSachkonto> SachkontenLaden(storage::Datenbank& archiv, const ProgrammStatus& status, int bereichID, const QString& suchbegriff)
{
    int von = 0;
    int bis = 99999;
    if (bereichID != 0) {
        const auto grenzen = KontenbereichGrenzen(status, bereichID);
        von = grenzen.first;
        bis = grenzen.second;
    }
    static const QRegularExpression ziffern(QStringLiteral("^\\d+$"));
    const QString begriff = suchbegriff.trimmed();
    QList<tSachkonto> liste;
    Abfrage a(archiv, QStringLiteral("SELECT Konto, Bezeichnung, Steuer, Steuerbereich FROM Sachkonten WHERE Konto BETWEEN ? AND ? ORDER BY Konto"));
    a.bindenAlle({von, bis});
    while (a.naechste()) {
        tSachkonto s{int(a.ganzzahl(0)), a.text(1), a.text(2), a.text(3)};
        if (!begriff.isEmpty() && !GrossSchreiben(s.Bezeichnung).contains(GrossSchreiben(begriff))
            && !(ziffern.match(begriff).hasMatch() && begriff.toInt() == s.Konto))
            continue;
        liste << s;
    }
    return liste;
}

bool KontoInBetriebenVerwendet(const QString& root, const QString& bereich, const QString& passwort, int konto, QString& liste)
{
    liste.clear();
    const QDir dir(storage::BereichVerzeichnis(root, bereich));
    for (const QString& mnr : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (mnr.startsWith(QLatin1Char('.')))
            continue;
        const QString datei = storage::DatenDateiName(root, bereich, mnr);
        if (!QFileInfo::exists(datei))
            continue;
        auto db = storage::Datenbank::oeffnen(datei, passwort);
        const qint64 buchungen = ErfassungenSpeicher(*db).anzahlMitKonto(konto);
        const qint64 posten = OffenePostenSpeicher(*db).anzahlZuKonto(konto);
        if (buchungen > 0 || posten > 0) {
            const QString name = db->einzelwert(QStringLiteral("SELECT Firmenname FROM Firmendaten")).toString();
            liste += mnr + QLatin1Char(' ') + name + QLatin1Char('\n');
        }
    }
    return !liste.isEmpty();
}

QString KontoLoeschenPruefen(const ProgrammStatus& status, const QString& passwort, int konto, const QString& bezeichnung)
{
    if ((konto >= 80000 && konto <= 88999) || (konto >= 90000 && konto <= 93999))
        return QStringLiteral("Das Konto \"%1\" kann nicht gelöscht werden, da es von der Fidurant GmbH vorgegeben wurde!").arg(bezeichnung);
    QString liste;
    if (KontoInBetriebenVerwendet(status.KivoVerzeichnis, status.Bereich, passwort, konto, liste))
        return QStringLiteral("Das Konto \"%1\" kann nicht gelöscht werden, da bereits Erfassungen bzw. offene Posten in folgenden Betrieben\n\n%2\nvorhanden sind!")
            .arg(bezeichnung, liste);
    return QString();
}

void KontoLoeschen(storage::TDataModule1& dm, const ProgrammStatus& status, int konto)
{
    const QString tabelle = storage::Datenbank::Bezeichner(PersonenkontoTabelle(PersonenkontoArt(konto)));
    storage::Datenbank& archiv = dm.Archiv();
    storage::Transaktion t(archiv);
    // The account the company sees: the shared row or its own one. Another
    // company's own account with the same number is a different account and stays.
    archiv.ausfuehren(QStringLiteral("DELETE FROM %1 WHERE Konto=? AND %2").arg(tabelle, storage::SichtbarkeitsBedingung()), {konto, status.MNr});
    const bool letzte = archiv.einzelwert(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Konto=?").arg(tabelle), {konto}).toLongLong() == 0;
    for (const char* t2 : {"KontoBankverbindungen", "KontoZVDaten"}) {
        if (letzte)
            archiv.ausfuehren(QStringLiteral("DELETE FROM %1 WHERE Konto=?").arg(QLatin1String(t2)), {konto});
        else
            archiv.ausfuehren(QStringLiteral("DELETE FROM %1 WHERE Konto=? AND MNr=?").arg(QLatin1String(t2)), {konto, status.MNr});
    }
    TextschluesselSpeicher(archiv).zuKontoLoeschen(konto, status.MNr, letzte);
    t.bestaetigen();
    dm.Daten().ausfuehren(QStringLiteral("DELETE FROM Zentralregulierer WHERE KHaupt=? OR KPartner=?"), {konto, konto});
}

} // namespace kivo
