#include "accounts/KontoFormular.h"
#include "booking/TextschluesselSpeicher.h"
#include "common/Kontenarten.h"
#include "accounts/Kontonummern.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "common/Texte.h"
#include "payments/Sepa.h"
#include "storage/Abfrage.h"

#include <QRegularExpression>

namespace kivo {

using storage::Abfrage;
using storage::Datenbank;

namespace {

QString tabelleVon(int kontoArt)
{
    return Datenbank::Bezeichner(PersonenkontoTabelle(kontoArt));
}

int standardZeile(const tKontoFormular& f)
{
    for (int i = 0; i < f.Bankverbindungen.size(); ++i)
        if (f.Bankverbindungen[i].Standard)
            return i;
    return -1;
}

bool textschluesselVergeben(Datenbank& archiv, const QString& name)
{
    return TextschluesselSpeicher(archiv).nameVergeben(name);
}

} // namespace

QString tKontoFormular::zusammengesetzteBezeichnung() const
{
    if (!Person)
        return Bezeichnung;
    QString name = Nachname.trimmed();
    if (!Titel.trimmed().isEmpty())
        name += QLatin1Char(' ') + Titel.trimmed();
    if (!Vorname.trimmed().isEmpty())
        name += QStringLiteral(", ") + Vorname.trimmed();
    return name;
}

bool tKontoFormular::bankverbindungNoetig() const
{
    return KontoArt == KontoArt::Kunde ? Bankeinzug : !Bankeinzug;
}

bool PasstMuster(const QString& text, const QString& muster)
{
    return QRegularExpression(QRegularExpression::wildcardToRegularExpression(muster, QRegularExpression::UnanchoredWildcardConversion)
                                  .prepend(QLatin1Char('^')).append(QLatin1Char('$')))
        .match(text).hasMatch();
}

tKontoFormular KontoFormularNeu(int kontoArt, int konto, const QString& bezeichnung)
{
    tKontoFormular f;
    f.KontoArt = kontoArt;
    f.Konto = konto;
    f.Bezeichnung = bezeichnung;
    // Customers 10000..69998 default to company-only, everything else is shared.
    f.Oeffentlich = !(konto >= 10000 && konto <= 69998) && !(konto == 0 && kontoArt == KontoArt::Kunde);
    f.Bankeinzug = kontoArt != KontoArt::Kunde;
    f.OPOS = konto != kKontoOhneOPOS;
    f.BezeichnungBestaetigt = konto != 0;
    return f;
}

QString KontoLaden(Datenbank& archiv, const QString& mnr, int kontoArt, int konto, tKontoFormular& f)
{
    f = tKontoFormular();
    f.KontoArt = kontoArt;
    Abfrage a(archiv, QStringLiteral("SELECT * FROM %1 WHERE Konto=? AND (COALESCE(Oeffentlich, 0) <> 0 OR AngelegtVonMNr=?) "
                                     "ORDER BY Oeffentlich").arg(tabelleVon(kontoArt)));
    a.bindenAlle({konto, mnr});
    if (!a.naechste())
        return QStringLiteral("Das Konto konnte nicht gefunden werden!");
    f.ID = int(a.ganzzahl(QStringLiteral("ID")));
    f.Konto = konto;
    f.NameGesperrt = (kontoArt == KontoArt::Lieferant && !IstEigenerLieferantenbereich(konto))
        || (kontoArt == KontoArt::LieferantKosten && !IstEigenerKostenbereich(konto));
    f.Bezeichnung = a.text(QStringLiteral("Bezeichnung"));
    f.Titel = a.text(QStringLiteral("Titel"));
    f.Nachname = a.text(QStringLiteral("Nachname"));
    f.Vorname = a.text(QStringLiteral("Vorname"));
    f.Person = !f.Nachname.isEmpty();
    f.Bezeichnung2 = a.text(QStringLiteral("Bezeichnung2"));
    f.Bezeichnung3 = a.text(QStringLiteral("Bezeichnung3"));
    f.Strasse = a.text(QStringLiteral("Strasse"));
    f.PLZ = a.text(QStringLiteral("PLZ"));
    f.Ort = a.text(QStringLiteral("Ort"));
    f.Postfach = a.text(QStringLiteral("Postfach"));
    f.Telefonnummer = a.text(QStringLiteral("Telefonnummer"));
    f.Faxnummer = a.text(QStringLiteral("Faxnummer"));
    f.eMailAdresse = a.text(QStringLiteral("eMailAdresse"));
    f.Zusatztext = a.text(QStringLiteral("Zusatztext"));
    f.ZusatztextPopup = a.janein(QStringLiteral("ZusatztextPopup"), false);
    f.Oeffentlich = a.janein(QStringLiteral("Oeffentlich"), false);

    int standard = -1;
    Abfrage z(archiv, QStringLiteral("SELECT * FROM KontoZVDaten WHERE MNr=? AND Konto=?"));
    z.bindenAlle({mnr, konto});
    if (z.naechste()) {
        f.Kundennummer = z.text(QStringLiteral("Kundennummer"));
        f.SkontoSatz = qRound(z.zahl(QStringLiteral("SkontoSatz"), 0.0) * 100.0) / 100.0;
        f.SkontoTage = int(z.ganzzahl(QStringLiteral("SkontoTage"), 0));
        f.NettoTage = int(z.ganzzahl(QStringLiteral("NettoTage"), 0));
        f.NettoFaelligkeitMonatsende = z.janein(QStringLiteral("NettoFaelligkeitMonatsende"), false);
        f.Bankeinzug = z.janein(QStringLiteral("Bankeinzug"), false);
        f.OPOS = z.janein(QStringLiteral("OPOS"), true);
        f.ZVBank = int(z.ganzzahl(QStringLiteral("ZVBank"), 0));
        f.Mandatsreferenz = z.text(QStringLiteral("Mandatsreferenz"));
        f.MandatsunterschriftDatum = z.datum(QStringLiteral("MandatsunterschriftDatum"));
        standard = int(z.ganzzahl(QStringLiteral("StandardBankVerbindung"), -1));
    } else {
        f.Bankeinzug = kontoArt != KontoArt::Kunde;
    }
    if (konto == kKontoOhneOPOS)
        f.OPOS = false;

    // The company's bank rows; without any, the rows of every company (they
    // become this company's on the next save).
    auto bankzeilen = [&](bool nurBetrieb) {
        Abfrage b(archiv, nurBetrieb ? QStringLiteral("SELECT * FROM KontoBankverbindungen WHERE MNr=? AND Konto=? ORDER BY ID")
                                     : QStringLiteral("SELECT * FROM KontoBankverbindungen WHERE Konto=? ORDER BY ID"));
        if (nurBetrieb)
            b.bindenAlle({mnr, konto});
        else
            b.bindenAlle({konto});
        while (b.naechste()) {
            tBankzeile zeile;
            zeile.IBAN = b.text(QStringLiteral("IBAN"));
            zeile.BIC = b.text(QStringLiteral("BIC"));
            zeile.Bankleitzahl = b.text(QStringLiteral("Bankleitzahl"));
            zeile.Kontonummer = b.text(QStringLiteral("Kontonummer"));
            zeile.AbweichenderKontoinhaber = b.text(QStringLiteral("AbweichenderKontoinhaber"));
            zeile.Geprueft = b.janein(QStringLiteral("geprueft"), false);
            zeile.Standard = nurBetrieb && int(b.ganzzahl(QStringLiteral("ID"), -2)) == standard;
            f.Bankverbindungen << zeile;
        }
    };
    bankzeilen(true);
    if (f.Bankverbindungen.isEmpty())
        bankzeilen(false);
    f.AnzahlTextschluessel = TextschluesselSpeicher(archiv).anzahlZuKonto(konto);
    f.BezeichnungBestaetigt = true;
    return QString();
}

QString FilialPruefung(Datenbank& archiv, const QString& mnr, int zeilenID, int konto, bool oeffentlich)
{
    if (zeilenID >= 0) {
        if (!oeffentlich)
            return QString();
        if (archiv.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Kunden WHERE Konto=? AND ID<>?"), {konto, zeilenID}).toLongLong() > 0)
            return QStringLiteral("Dieses Konto kann nicht filialübergreifend geschlüsselt werden, da dieses Konto bereits in anderen Filialen vorhanden ist!");
        return QString();
    }
    if (!oeffentlich) {
        if (archiv.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Kunden WHERE Konto=? AND (COALESCE(Oeffentlich, 0) <> 0 OR AngelegtVonMNr=?)"),
                              {konto, mnr}).toLongLong() > 0)
            return QStringLiteral("Dieses Konto kann nicht angelegt werden, da dieses Konto bereits in diesem Betrieb vorhanden ist!");
        return QString();
    }
    if (archiv.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Kunden WHERE Konto=?"), {konto}).toLongLong() > 0)
        return QStringLiteral("Dieses Konto kann nicht filialübergreifend angelegt werden, da dieses Konto bereits filialübergreifend oder in anderen Betrieben vorhanden ist!");
    return QString();
}

NamensPruefung BezeichnungsPruefung(Datenbank& archiv, int kontoArt, const QString& bezeichnung, int konto)
{
    NamensPruefung p;
    const QString name = bezeichnung.trimmed();
    if (name.isEmpty())
        return p;
    const QString tabelle = tabelleVon(kontoArt);
    const auto bereich = PersonenkontoBereich(kontoArt);
    QStringList zeilen;
    auto sammeln = [&](const QString& muster) {
        Abfrage a(archiv, QStringLiteral("SELECT Konto, Bezeichnung FROM %1 WHERE Bezeichnung LIKE ? ESCAPE '\\' AND Konto<>? "
                                         "AND Konto BETWEEN ? AND ? ORDER BY Bezeichnung").arg(tabelle));
        a.bindenAlle({muster, konto, bereich.first, bereich.second});
        while (a.naechste() && zeilen.size() < 10) {
            const QString zeile = QStringLiteral("%1 %2").arg(a.ganzzahl(0)).arg(a.text(1));
            if (!zeilen.contains(zeile))
                zeilen << zeile;
        }
    };
    auto maskiert = [](QString t) {
        t.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('%'), QStringLiteral("\\%")).replace(QLatin1Char('_'), QStringLiteral("\\_"));
        return t;
    };
    auto hinweis = [&] {
        QString text = QStringLiteral("Ähnliche Konten:");
        for (const auto& z : zeilen)
            text += QLatin1Char('\n') + z;
        if (zeilen.size() >= 10)
            text += QStringLiteral("\n...");
        return text;
    };
    sammeln(maskiert(name) + QLatin1Char('%'));
    if (!zeilen.isEmpty()) {
        p.zustand = 0;
        p.hinweis = hinweis();
        return p;
    }
    static const QStringList fuellwoerter = {QStringLiteral("GMBH"), QStringLiteral("PHARMA"), QStringLiteral("DEUTSCHLAND"),
                                             QStringLiteral("ARZNEIMITTEL")};
    for (const QString& wort : name.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (wort.size() < 4 || fuellwoerter.contains(GrossSchreiben(wort)) || zeilen.size() >= 10)
            continue;
        sammeln(QLatin1Char('%') + maskiert(wort) + QLatin1Char('%'));
    }
    if (zeilen.isEmpty()) {
        p.zustand = 2;
        return p;
    }
    p.zustand = 1;
    p.hinweis = hinweis();
    return p;
}

QString KundennummerHinweis(Datenbank& archiv, const QString& mnr, const tKontoFormular& f)
{
    if (f.Kundennummer.trimmed().isEmpty())
        return QString();
    const auto bereich = PersonenkontoBereich(f.KontoArt);
    Abfrage a(archiv, QStringLiteral("SELECT z.Konto FROM KontoZVDaten z WHERE z.MNr=? AND z.Kundennummer=? AND z.Konto<>? "
                                     "AND z.Konto BETWEEN ? AND ?"));
    a.bindenAlle({mnr, f.Kundennummer.trimmed(), f.Konto, bereich.first, bereich.second});
    if (!a.naechste())
        return QString();
    const int konto = int(a.ganzzahl(0));
    const QString name = archiv.einzelwert(QStringLiteral("SELECT Bezeichnung FROM %1 WHERE Konto=?").arg(tabelleVon(f.KontoArt)),
                                           {konto}).toString();
    return QStringLiteral("Folgendes Konto ist mit der Kundennummer \"%1\" bereits angelegt:\n\n\"%2\"").arg(f.Kundennummer.trimmed(), name);
}

QString KontoFeldName(KontoFeld feld)
{
    switch (feld) {
    case KontoFeld::Bezeichnung: return QStringLiteral("Bezeichnung");
    case KontoFeld::Nachname: return QStringLiteral("Nachname");
    case KontoFeld::Kundennummer: return QStringLiteral("Kundennummer");
    case KontoFeld::Bankverbindungen: return QStringLiteral("Bankverbindung");
    case KontoFeld::Mandatsreferenz: return QStringLiteral("Mandatsreferenz");
    case KontoFeld::MandatsunterschriftDatum: return QStringLiteral("Datum der Mandatsunterschrift");
    case KontoFeld::PLZ: return QStringLiteral("PLZ");
    case KontoFeld::TSName: return QStringLiteral("Textschlüsselname");
    case KontoFeld::Textschluessel: return QStringLiteral("Textschlüssel");
    case KontoFeld::SkontoSatz: return QStringLiteral("Skontosatz");
    case KontoFeld::eMail: return QStringLiteral("E-Mail");
    case KontoFeld::Oeffentlich: return QStringLiteral("öffentlich");
    }
    return QString();
}

KontoPruefung KontoPruefen(Datenbank& archiv, const ProgrammStatus& status, tKontoFormular& f, Dialoge& dialoge,
                           const QString& knopfUebernehmen, const QString& knopfAendern)
{
    KontoPruefung p;
    if (f.Person)
        f.Bezeichnung = f.zusammengesetzteBezeichnung();
    const bool kunde = f.KontoArt == KontoArt::Kunde;
    const int standard = standardZeile(f);

    if (f.istNeu() && !f.BezeichnungBestaetigt) {
        const QString text = QStringLiteral("Bitte bestätigen Sie die Kontenbezeichnung durch Klick auf die Schaltfläche \"%1\" oder \"%2\"!")
                                 .arg(knopfUebernehmen, knopfAendern);
        dialoge.fehler(text);
        p.rot(KontoFeld::Bezeichnung, text);
    }
    if (f.Konto >= 10000 && f.Konto <= 69999) {
        const QString meldung = FilialPruefung(archiv, status.MNr, f.ID, f.Konto, f.Oeffentlich);
        if (!meldung.isEmpty()) {
            dialoge.fehler(meldung);
            p.rot(KontoFeld::Oeffentlich, meldung);
        }
    }
    if (f.bankverbindungNoetig() && standard < 0) {
        dialoge.fehler(QStringLiteral("Definieren Sie bitte eine Standardbank!"));
        p.rot(KontoFeld::Bankverbindungen, QStringLiteral("Definieren Sie bitte eine Standardbank!"));
    }
    if (kunde && f.Bankeinzug) {
        if (f.Mandatsreferenz.trimmed().isEmpty())
            p.rot(KontoFeld::Mandatsreferenz, QStringLiteral("fehlt (Bankeinzug ist geschlüsselt)"));
        if (!f.MandatsunterschriftDatum.isValid())
            p.rot(KontoFeld::MandatsunterschriftDatum, QStringLiteral("fehlt (Bankeinzug ist geschlüsselt)"));
    }
    if (kunde && !f.Bankeinzug && standard >= 0
        && dialoge.frageJaNein(QStringLiteral("Sie haben eine Standardbankverbindung gesetzt, aber Bankeinzug nicht geschlüsselt!\r"
                                              "Möchten Sie diese Einstellungen so übernehmen?")) != Antwort::Ja) {
        p.abgebrochen = true;
        return p;
    }
    static const QRegularExpression plz(QStringLiteral("^\\d{5}$"));
    if (!f.PLZ.isEmpty() && !plz.match(f.PLZ).hasMatch())
        p.rot(KontoFeld::PLZ, QStringLiteral("fünf Ziffern"));
    if (f.bankverbindungNoetig() && f.Kundennummer.trimmed().isEmpty())
        p.rot(KontoFeld::Kundennummer, QStringLiteral("fehlt (nötig, sobald eine Bankverbindung oder Bankeinzug angegeben ist)"));
    if (f.bankverbindungNoetig() && f.Bankverbindungen.isEmpty())
        p.rot(KontoFeld::Bankverbindungen, QStringLiteral("fehlt"));
    if (f.istNeu()) {
        static const QRegularExpression verboten(QStringLiteral("[+\\-?*%]"));
        if (f.TSName.trimmed().isEmpty())
            p.rot(KontoFeld::TSName, QStringLiteral("fehlt"));
        else if (verboten.match(f.TSName).hasMatch())
            p.rot(KontoFeld::TSName, QStringLiteral("darf + - ? * % nicht enthalten"));
        else if (textschluesselVergeben(archiv, f.TSName.trimmed()))
            p.rot(KontoFeld::TSName, QStringLiteral("\"%1\" ist bereits vergeben").arg(f.TSName.trimmed()));
    } else if (f.AnzahlTextschluessel < 1) {
        p.rot(KontoFeld::Textschluessel, QStringLiteral("das Konto braucht mindestens einen Textschlüssel"));
    }
    if (f.SkontoSatz > 100.0)
        p.rot(KontoFeld::SkontoSatz, QStringLiteral("höchstens 100 %"));
    else if (f.SkontoSatz > 5.0
             && dialoge.frageJaNein(QStringLiteral("Sie haben einen Skontosatz über 5 % eingegeben. Möchten Sie die Stammdaten trotzdem speichern?"),
                                    MeldungsArt::Warnung) != Antwort::Ja)
        p.rot(KontoFeld::SkontoSatz, QStringLiteral("über 5 % nicht bestätigt"));
    if (f.Person ? f.Nachname.trimmed().isEmpty() : f.Bezeichnung.trimmed().isEmpty())
        p.rot(f.Person ? KontoFeld::Nachname : KontoFeld::Bezeichnung, QStringLiteral("fehlt"));
    static const QRegularExpression zeichen(QStringLiteral("[?*%]"));
    if (zeichen.match(f.Bezeichnung).hasMatch()) {
        dialoge.fehler(QStringLiteral("Folgende Zeichen dürfen in der Kontenbezeichnung nicht verwendet werden:\r\r? * %"));
        p.rot(KontoFeld::Bezeichnung, QStringLiteral("darf ? * % nicht enthalten"));
    }
    if (!f.eMailAdresse.isEmpty() && !PasstMuster(f.eMailAdresse, QStringLiteral("*@*.*")))
        p.rot(KontoFeld::eMail, QStringLiteral("keine gültige E-Mail-Adresse"));
    if (kunde && !MandatsreferenzPruefen(f.Mandatsreferenz)) {
        dialoge.fehler(QStringLiteral("Nur folgende Zeichen dürfen in der Mandatsreferenz verwendet werden:\r\r0..9 A..Z a..z : ? , - ( + . ) /"));
        p.rot(KontoFeld::Mandatsreferenz, QStringLiteral("nur 0..9 A..Z a..z : ? , - ( + . ) / und höchstens 35 Zeichen"));
    }
    return p;
}

QString KontoSpeichern(Datenbank& archiv, const ProgrammStatus& status, tKontoFormular& f)
{
    const bool neu = f.istNeu();
    const bool kunde = f.KontoArt == KontoArt::Kunde;
    // Account, payment data, bank rows and text key land together or not at all.
    storage::Transaktion t(archiv);
    if (neu && f.Konto == 0) {
        f.Konto = NaechsteKontonummer(archiv, f.KontoArt, f.zusammengesetzteBezeichnung());
        if (f.Konto == 0)
            return QStringLiteral("Es ist keine Anlage von Konten mehr möglich! Maximalanzahl erreicht!");
    }
    if (f.Person)
        f.Bezeichnung = f.zusammengesetzteBezeichnung();
    if (neu) {
        if (textschluesselVergeben(archiv, f.TSName.trimmed()))
            return QStringLiteral("Der Textschlüsselname \"%1\" ist bereits vergeben!").arg(f.TSName.trimmed());
        // Every new account comes with its text key, booking on the account.
        tTextschluessel ts;
        ts.TSName = f.TSName.trimmed();
        ts.Buchungstext = f.Bezeichnung.left(255);
        ts.Konto = f.Konto;
        ts.Oeffentlich = f.Oeffentlich;
        ts.AngelegtVonMNr = status.MNr;
        ts.Buchungsseite = kunde ? QStringLiteral("E") : QStringLiteral("A");
        ts.Steuer = f.KontoArt == KontoArt::LieferantKosten ? QStringLiteral("9") : QString();
        TextschluesselSpeicher(archiv).anlegen(ts);
    }
    const QString tabelle = tabelleVon(f.KontoArt);
    const QVariantList werte = {f.Konto, f.Bezeichnung, f.Person ? f.Titel : QString(), f.Person ? f.Nachname : QString(),
                                f.Person ? f.Vorname : QString(), f.Bezeichnung2, f.Bezeichnung3, f.Strasse, f.PLZ, f.Ort,
                                f.Postfach, f.Telefonnummer, f.Faxnummer, f.eMailAdresse, f.ZusatztextPopup, f.Zusatztext,
                                f.Oeffentlich, status.MNr};
    const QString spalten = QStringLiteral("Konto, Bezeichnung, Titel, Nachname, Vorname, Bezeichnung2, Bezeichnung3, Strasse, PLZ, Ort, "
                                           "Postfach, Telefonnummer, Faxnummer, eMailAdresse, ZusatztextPopup, Zusatztext, Oeffentlich, "
                                           "AngelegtVonMNr");
    if (neu) {
        archiv.ausfuehren(QStringLiteral("INSERT INTO %1 (%2, Verwendet) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)")
                              .arg(tabelle, spalten),
                          werte);
        f.ID = int(archiv.letzteId());
    } else {
        QStringList setzen;
        for (const QString& s : spalten.split(QStringLiteral(", ")))
            setzen << s + QStringLiteral("=?");
        QVariantList mitID = werte;
        mitID << f.ID;
        archiv.ausfuehren(QStringLiteral("UPDATE %1 SET %2 WHERE ID=?").arg(tabelle, setzen.join(QStringLiteral(", "))), mitID);
    }

    const int standard = standardZeile(f);
    const QVariantList zv = {f.Kundennummer.trimmed(), f.SkontoSatz, f.SkontoTage, f.NettoTage, f.Bankeinzug, f.ZVBank, standard,
                             f.Konto == kKontoOhneOPOS ? false : f.OPOS,
                             kunde ? f.Mandatsreferenz.trimmed() : QString(),
                             kunde && f.MandatsunterschriftDatum.isValid() ? QVariant(f.MandatsunterschriftDatum) : QVariant(),
                             f.NettoFaelligkeitMonatsende, status.MNr, f.Konto};
    const bool zvVorhanden = archiv.einzelwert(QStringLiteral("SELECT COUNT(*) FROM KontoZVDaten WHERE MNr=? AND Konto=?"),
                                               {status.MNr, f.Konto}).toLongLong() > 0;
    if (zvVorhanden)
        archiv.ausfuehren(QStringLiteral("UPDATE KontoZVDaten SET Kundennummer=?, SkontoSatz=?, SkontoTage=?, NettoTage=?, Bankeinzug=?, "
                                         "ZVBank=?, StandardBankVerbindung=?, OPOS=?, Mandatsreferenz=?, MandatsunterschriftDatum=?, "
                                         "NettoFaelligkeitMonatsende=? WHERE MNr=? AND Konto=?"),
                          zv);
    else
        archiv.ausfuehren(QStringLiteral("INSERT INTO KontoZVDaten (Kundennummer, SkontoSatz, SkontoTage, NettoTage, Bankeinzug, ZVBank, "
                                         "StandardBankVerbindung, OPOS, Mandatsreferenz, MandatsunterschriftDatum, "
                                         "NettoFaelligkeitMonatsende, MNr, Konto) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          zv);
    archiv.ausfuehren(QStringLiteral("DELETE FROM KontoBankverbindungen WHERE Konto=? AND MNr=?"), {f.Konto, status.MNr});
    for (int i = 0; i < f.Bankverbindungen.size(); ++i) {
        const tBankzeile& b = f.Bankverbindungen[i];
        archiv.ausfuehren(QStringLiteral("INSERT INTO KontoBankverbindungen (ID, MNr, Konto, IBAN, BIC, Bankleitzahl, Kontonummer, "
                                         "AbweichenderKontoinhaber, geprueft) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {i, status.MNr, f.Konto, IBANNormalisieren(b.IBAN), b.BIC.toUpper(), b.Bankleitzahl, b.Kontonummer,
                           b.AbweichenderKontoinhaber, b.Geprueft});
    }
    t.bestaetigen();
    return QString();
}

} // namespace kivo
