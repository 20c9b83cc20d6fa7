/*
 * Form logic for customer and supplier accounts. KontoFormularNeu and KontoLaden fill a
 * tKontoFormular. BezeichnungsPruefung and KundennummerHinweis give hints about similar names and
 * duplicate customer numbers. KontoPruefen collects every red field with its reason and asks its
 * questions through Dialoge. KontoSpeichern writes the account, payment data, bank rows and, for a
 * new account, its text key in one transaction. KontoSpeichern repeats only the text-key name
 * check, so the other rules hold only when KontoPruefen ran first and its result was ok(). Both
 * functions replace Bezeichnung of a person with the composed name.
 */
#include "accounts/KontoFormular.h"
#include "booking/KontenSpeicher.h"
#include "booking/TextschluesselSpeicher.h"
#include "common/Kontenarten.h"
#include "accounts/Kontonummern.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "common/Texte.h"
#include "payments/Sepa.h"
#include "storage/Datenbank.h"

#include <QRegularExpression>

namespace kivo {

using storage::Datenbank;

namespace {

// The column width of an account's name in the archive file.
constexpr int kBezeichnungMax = 50;

// The first row flagged Standard wins, and any later flags are ignored; -1 means no standard bank,
// which KontoPruefen reports when a bank connection is required.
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
    // Direct debit starts off for customers and on for every other kind.
    f.Bankeinzug = kontoArt != KontoArt::Kunde;
    f.OPOS = konto != kKontoOhneOPOS;
    // Without a number the name counts as unconfirmed until the user presses one of the buttons;
    // KontoPruefen reports it otherwise.
    f.BezeichnungBestaetigt = konto != 0;
    return f;
}

bool PostleitzahlZulaessig(const QString& plz)
{
    // Digits alone are a German (five) or an Austrian or Swiss (four)
    // postcode; one with letters is taken as typed. The field holds five characters.
    static const QRegularExpression ziffern(QStringLiteral("^\\d+$"));
    const QString p = plz.trimmed();
    // Examples: "80331" and "1010" pass, "123" and "123456" fail, "SW1A" passes because it has
    // letters, and an empty field passes.
    return p.size() <= 5 && (p.isEmpty() || !ziffern.match(p).hasMatch() || p.size() >= 4);
}

QString KontoLaden(Datenbank& archiv, const QString& mnr, int kontoArt, int konto, tKontoFormular& f)
{
    // Resets the form first, so no field of a previously loaded account survives a failed or
    // partial read.
    f = tKontoFormular();
    f.KontoArt = kontoArt;
    KontenSpeicher konten(archiv);
    if (!konten.kontoZeileLesen(mnr, kontoArt, konto, f))
        return QStringLiteral("Das Konto konnte nicht gefunden werden!");
    // Supplier and cost-supplier accounts outside their own number ranges get a locked name.
    f.NameGesperrt = (kontoArt == KontoArt::Lieferant && !IstEigenerLieferantenbereich(konto))
        || (kontoArt == KontoArt::LieferantKosten && !IstEigenerKostenbereich(konto));
    // Person mode is derived from a filled last name, not stored separately.
    f.Person = !f.Nachname.isEmpty();
    int standard = -1;
    // Without payment data the direct-debit default of a new form applies; standard receives the
    // index of the standard bank row.
    if (!konten.zvDatenLesen(mnr, konto, f, standard))
        f.Bankeinzug = kontoArt != KontoArt::Kunde;
    if (konto == kKontoOhneOPOS)
        f.OPOS = false;
    // The company's bank rows; without any, the rows of every company (they
    // become this company's on the next save).
    f.Bankverbindungen = konten.bankzeilenLesen(mnr, konto, standard);
    if (f.Bankverbindungen.isEmpty())
        f.Bankverbindungen = konten.bankzeilenLesen(QString(), konto);
    f.AnzahlTextschluessel = TextschluesselSpeicher(archiv).anzahlZuKonto(konto);
    // A loaded account's name counts as confirmed, so the confirmation check applies only to new
    // accounts.
    f.BezeichnungBestaetigt = true;
    return QString();
}

// zeilenID >= 0 means an existing row: it can be made shared only if no other row of that number
// exists. A new company-only account is refused when the number is already visible to the company.
// A new shared one is refused when any row of that number exists at all.
QString FilialPruefung(Datenbank& archiv, const QString& mnr, int zeilenID, int konto, bool oeffentlich)
{
    if (zeilenID >= 0) {
        if (!oeffentlich)
            return QString();
        if (KontenSpeicher(archiv).kundenzeilenAusser(konto, zeilenID) > 0)
            return QStringLiteral("Dieses Konto kann nicht filialübergreifend geschlüsselt werden, da dieses Konto bereits in anderen Filialen vorhanden ist!");
        return QString();
    }
    if (!oeffentlich) {
        if (KontenSpeicher(archiv).kundenzeilenSichtbar(mnr, konto) > 0)
            return QStringLiteral("Dieses Konto kann nicht angelegt werden, da dieses Konto bereits in diesem Betrieb vorhanden ist!");
        return QString();
    }
    if (KontenSpeicher(archiv).kundenzeilen(konto) > 0)
        return QStringLiteral("Dieses Konto kann nicht filialübergreifend angelegt werden, da dieses Konto bereits filialübergreifend oder in anderen Betrieben vorhanden ist!");
    return QString();
}

// Searches first for names starting with the whole name (state 0 when found). It then searches for
// names containing any word of four or more letters that is not a filler word (state 1). It
// returns state 2 when neither search finds anything. Up to 10 distinct lines are collected, and
// an empty name returns state 0 with no hint.
NamensPruefung BezeichnungsPruefung(Datenbank& archiv, int kontoArt, const QString& bezeichnung, int konto)
{
    NamensPruefung p;
    const QString name = bezeichnung.trimmed();
    if (name.isEmpty())
        return p;
    const auto bereich = PersonenkontoBereich(kontoArt);
    KontenSpeicher konten(archiv);
    QStringList zeilen;
    auto sammeln = [&](const QString& muster) {
        for (const QString& zeile : konten.bezeichnungenWie(kontoArt, muster, konto, bereich.first, bereich.second, 100)) {
            if (zeilen.size() >= 10)
                break;
            if (!zeilen.contains(zeile))
                zeilen << zeile;
        }
    };
    // Escapes the backslash first, so the escapes added for % and _ are not escaped twice; this
    // makes typed % or _ match literally.
    auto maskiert = [](QString t) {
        t.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('%'), QStringLiteral("\\%")).replace(QLatin1Char('_'), QStringLiteral("\\_"));
        return t;
    };
    auto hinweis = [&] {
        QString text = QStringLiteral("Ähnliche Konten:");
        for (const auto& z : zeilen)
            text += QLatin1Char('\n') + z;
        // "..." is appended whenever the limit of 10 is reached.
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
        // Filler words are compared upper-cased, so "GmbH" is skipped like "GMBH"; once 10 lines
        // are collected, the remaining words are passed over.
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
    KontenSpeicher konten(archiv);
    // The form's own number is excluded, and 0 means no other account of this kind and company has
    // the number.
    const int konto = konten.kontoMitKundennummer(mnr, f.Kundennummer.trimmed(), f.Konto, bereich.first, bereich.second);
    if (konto == 0)
        return QString();
    const QString name = konten.bezeichnungLesen(f.KontoArt, konto);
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
    case KontoFeld::Konto: return QStringLiteral("Kontonummer");
    }
    // Reached only for a value outside the enumerators.
    return QString();
}

// Runs every check and collects all red fields, instead of stopping at the first. The exception is
// the question about a standard bank without direct debit: any answer other than Yes returns at
// once with abgebrochen set, keeping the reds found so far and skipping the rest. Some failures
// also show a message box.
KontoPruefung KontoPruefen(Datenbank& archiv, const ProgrammStatus& status, tKontoFormular& f, Dialoge& dialoge,
                           const QString& knopfUebernehmen, const QString& knopfAendern)
{
    KontoPruefung p;
    // The composed name is set before the checks, so the character and length rules below see what
    // will be saved.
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
    // Asked only for customers with a standard bank row but no direct debit.
    if (kunde && !f.Bankeinzug && standard >= 0
        && dialoge.frageJaNein(QStringLiteral("Sie haben eine Standardbankverbindung gesetzt, aber Bankeinzug nicht geschlüsselt!\r"
                                              "Möchten Sie diese Einstellungen so übernehmen?")) != Antwort::Ja) {
        p.abgebrochen = true;
        return p;
    }
    if (!PostleitzahlZulaessig(f.PLZ))
        p.rot(KontoFeld::PLZ, QStringLiteral("fünf Ziffern (in Österreich und der Schweiz vier)"));
    if (f.bankverbindungNoetig() && f.Kundennummer.trimmed().isEmpty())
        p.rot(KontoFeld::Kundennummer, QStringLiteral("fehlt (nötig, sobald eine Bankverbindung oder Bankeinzug angegeben ist)"));
    if (f.bankverbindungNoetig() && f.Bankverbindungen.isEmpty())
        p.rot(KontoFeld::Bankverbindungen, QStringLiteral("fehlt"));
    // A new account needs a free text-key name without + - ? * %. An existing account needs at
    // least one text key.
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
    // Above 100 % is always red. Between 5 % and 100 % the user is asked, and only Yes accepts the
    // value.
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
    // Account lists and exports are lines of ";"-separated fields.
    static const QRegularExpression trenner(QStringLiteral("[;\\x00-\\x1f\\x7f]"));
    if (trenner.match(f.Bezeichnung).hasMatch())
        p.rot(f.Person ? KontoFeld::Nachname : KontoFeld::Bezeichnung, QStringLiteral("darf keine Zeilenumbrüche, Steuerzeichen oder \";\" enthalten"));
    else if (!f.Person && f.Bezeichnung.size() > kBezeichnungMax)
        p.rot(f.Person ? KontoFeld::Nachname : KontoFeld::Bezeichnung, QStringLiteral("höchstens %1 Zeichen").arg(kBezeichnungMax));
    // A number typed for a new account must lie in the range of its kind.
    if (f.istNeu() && f.Konto != 0 && PersonenkontoArt(f.Konto) != f.KontoArt) {
        const auto [von, bis] = PersonenkontoBereich(f.KontoArt);
        p.rot(KontoFeld::Konto, QStringLiteral("%1 liegt nicht im Nummernbereich %2 bis %3 dieser Kontenart").arg(f.Konto).arg(von).arg(bis));
    }
    if (!f.eMailAdresse.isEmpty() && !PasstMuster(f.eMailAdresse, QStringLiteral("*@*.*")))
        p.rot(KontoFeld::eMail, QStringLiteral("keine gültige E-Mail-Adresse"));
    if (kunde && !MandatsreferenzPruefen(f.Mandatsreferenz)) {
        dialoge.fehler(QStringLiteral("Nur folgende Zeichen dürfen in der Mandatsreferenz verwendet werden:\r\r0..9 A..Z a..z : ? , - ( + . ) /"));
        p.rot(KontoFeld::Mandatsreferenz, QStringLiteral("nur 0..9 A..Z a..z : ? , - ( + . ) / und höchstens 35 Zeichen"));
    }
    return p;
}

// Any early return leaves the transaction unconfirmed. The number is assigned first, so the text
// key and bank rows refer to it; f.Konto and f.Bezeichnung are updated in place for the caller.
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
        // Checked again inside the transaction, because the name may have been taken since
        // KontoPruefen ran.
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
        // Only cost suppliers get a tax code on the new key; customers book on side E, all others
        // on side A.
        ts.Steuer = f.KontoArt == KontoArt::LieferantKosten ? QStringLiteral("9") : QString();
        TextschluesselSpeicher(archiv).anlegen(ts);
    }
    KontenSpeicher konten(archiv);
    konten.kontoZeileSchreiben(status.MNr, f);
    konten.zvDatenSchreiben(status.MNr, f, standardZeile(f));
    // Normalises a copy, so the form keeps the IBAN and BIC as typed while the stored rows get the
    // normalised form.
    QList<tBankzeile> bankzeilen = f.Bankverbindungen;
    for (tBankzeile& b : bankzeilen) {
        b.IBAN = IBANNormalisieren(b.IBAN);
        b.BIC = b.BIC.toUpper();
    }
    konten.bankzeilenErsetzen(status.MNr, f.Konto, bankzeilen);
    t.bestaetigen();
    return QString();
}

} // namespace kivo
