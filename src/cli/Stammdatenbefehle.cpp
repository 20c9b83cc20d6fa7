/*
 * Command handlers for master data: listing and creating accounts and booking areas, showing and
 * changing company data, running the accounts update, and managing cooperation accounts and
 * branches. The creating commands read and check their options before Sitzung::anmelden, so bad
 * input ends with exit code 2 before any password prompt. Checks that need the data, the save and
 * its error text come after sign-in and end with 1. Lists go to aus() one record per line with ';'
 * between fields, which is why text options refuse ';'.
 */
#include "accounts/Buchungsbereiche.h"
#include "accounts/Firmendaten.h"
#include "accounts/Kontenupdate.h"
#include "accounts/Kooperationen.h"
#include "common/Kontenarten.h"
#include "accounts/Kontenlisten.h"
#include "accounts/KontoFormular.h"
#include "app/Rechte.h"
#include "cli/Befehle.h"
#include "cli/Ausgabe.h"
#include "cli/Optionsleser.h"
#include "cli/Sitzung.h"
#include "payments/Bankdaten.h"
#include "payments/Bankverbindung.h"
#include "payments/Sepa.h"

#include <QTextStream>

#include <algorithm>
#include <string_view>
#include <tuple>

namespace kivo::cli {

namespace {

// Singular and plural both name customers and suppliers. Any other text, including an empty one,
// gives KontoArt::Keine, which callers report as an error.
int kontoArtAusText(const QString& text)
{
    if (text == QStringLiteral("kunde") || text == QStringLiteral("kunden"))
        return KontoArt::Kunde;
    if (text == QStringLiteral("lieferant") || text == QStringLiteral("lieferanten"))
        return KontoArt::Lieferant;
    if (text == QStringLiteral("kosten"))
        return KontoArt::LieferantKosten;
    return KontoArt::Keine;
}

// The texts and numbers of a new account as its form takes them; false
// after the message naming the option.
bool kontoOptionenLesen(const Argumente& a, tKontoFormular& f)
{
    // ";" would split the account lists' lines.
    const QList<std::tuple<const char*, int, QString*>> texte = {
        {"name", 50, &f.Bezeichnung},   {"tsname", 20, &f.TSName},     {"strasse", 50, &f.Strasse},
        {"plz", 5, &f.PLZ},             {"ort", 50, &f.Ort},           {"email", 60, &f.eMailAdresse},
        {"kundennummer", 30, &f.Kundennummer}, {"mandat", 35, &f.Mandatsreferenz}};
    // Each entry holds the option name, the maximum length and the form field it fills. Only
    // --name must not be blank, and no field may contain ';'.
    for (const auto& [name, laenge, feld] : texte)
        if (!TextLesen(a, name, Textregeln{laenge, std::string_view(name) != "name", false}, *feld))
            return false;
    // The day counts accept 0 to 999 and keep the form's values when absent.
    if (!GanzzahlLesen(a, "nettotage", 0, 999, f.NettoTage) || !GanzzahlLesen(a, "skontotage", 0, 999, f.SkontoTage))
        return false;
    Betrag satz;
    if (!BetragLesen(a, "skonto", OhneKomma::Euro, satz))
        return false;
    // The rate is read as an amount, so "2,5" is 250 cent. Anything above 10000 cent (100 percent)
    // or below zero is refused.
    if (satz.istNegativ() || satz.cent() > 10000) {
        err() << QStringLiteral("--skonto: Der Skontosatz liegt zwischen 0 und 100.") << Qt::endl;
        return false;
    }
    // 250 cent becomes 2.5 here.
    f.SkontoSatz = double(satz.cent()) / 100.0;
    return true;
}

// The option that fills a field of the account form, for the messages.
QString kontoFeldOption(KontoFeld feld)
{
    // Both name fields map to --name. Textschluessel has no option and yields an empty string, so
    // its message starts directly with the field name.
    switch (feld) {
    case KontoFeld::Bezeichnung:
    case KontoFeld::Nachname: return QStringLiteral("--name");
    case KontoFeld::Konto: return QStringLiteral("--konto");
    case KontoFeld::Kundennummer: return QStringLiteral("--kundennummer");
    case KontoFeld::Bankverbindungen: return QStringLiteral("--iban");
    case KontoFeld::Mandatsreferenz: return QStringLiteral("--mandat");
    case KontoFeld::MandatsunterschriftDatum: return QStringLiteral("--mandatsdatum");
    case KontoFeld::PLZ: return QStringLiteral("--plz");
    case KontoFeld::TSName: return QStringLiteral("--tsname");
    case KontoFeld::SkontoSatz: return QStringLiteral("--skonto");
    case KontoFeld::eMail: return QStringLiteral("--email");
    case KontoFeld::Oeffentlich: return QStringLiteral("--oeffentlich");
    case KontoFeld::Textschluessel: break;
    }
    return QString();
}

// An IBAN option: normalised and checked; false after the message.
bool ibanLesen(const Argumente& a, QString& iban)
{
    // The error below shows the text as typed, not the normalised form.
    iban = IBANNormalisieren(a.optionen.value(QStringLiteral("iban")));
    if (IBANGueltig(iban))
        return true;
    err() << QStringLiteral("--iban: Die IBAN \"%1\" ist ungültig.").arg(a.optionen.value(QStringLiteral("iban"))) << Qt::endl;
    return false;
}

} // namespace

int BefehlKonten(const Argumente& a)
{
    Sitzung s;
    if (!s.anmelden(a))
        return 1;
    // Without --art the customer list is shown.
    const QString art = a.optionen.value(QStringLiteral("art"), QStringLiteral("kunden"));
    if (art == QStringLiteral("sachkonten")) {
        // Ledger accounts have their own loader and columns: number, name, tax and tax area.
        for (const auto& k : SachkontenLaden(s.dm->Archiv(), s.status, 0, a.optionen.value(QStringLiteral("suche"))))
            aus() << k.Konto << ';' << k.Bezeichnung << ';' << k.Steuer << ';' << k.Steuerbereich << Qt::endl;
        return 0;
    }
    const int kontoArt = kontoArtAusText(art);
    if (kontoArt == KontoArt::Keine) {
        err() << QStringLiteral("Unbekannte Kontenart \"%1\" (kunden, lieferanten, kosten, sachkonten).").arg(art) << Qt::endl;
        return 2;
    }
    // Without --suche the default KontenSuche is passed unchanged.
    KontenSuche suche;
    if (a.optionen.contains(QStringLiteral("suche"))) {
        suche.spalte = 1;   // Bezeichnung, "enthält"
        suche.wert1 = a.optionen.value(QStringLiteral("suche"));
    }
    // The kind maps to an account-number range, which is passed to the loader as its two bounds.
    const auto bereich = PersonenkontoBereich(kontoArt);
    for (const auto& z : PersonenkontenLaden(s.dm->Archiv(), s.status.MNr, kontoArt == KontoArt::Kunde, bereich.first, bereich.second, suche))
        aus() << z.Konto << ';' << z.Bezeichnung << ';' << z.Ort << ';' << z.IBAN << ';' << z.BIC << Qt::endl;
    return 0;
}

int BefehlKontoAnlegen(const Argumente& a)
{
    // All options are checked before sign-in, so a typing error ends with exit code 2 and no
    // password prompt.
    const int kontoArt = kontoArtAusText(a.optionen.value(QStringLiteral("art")));
    if (kontoArt == KontoArt::Keine) {
        err() << QStringLiteral("Geben Sie mit --art kunde, lieferant oder kosten die Kontenart an.") << Qt::endl;
        return 2;
    }
    // Without --konto the number stays 0 and goes to KontoFormularNeu as such.
    int konto = 0;
    if (!KontonummerLesen(a, "konto", konto))
        return 2;
    tKontoFormular f = KontoFormularNeu(kontoArt, konto, QString());
    if (!kontoOptionenLesen(a, f))
        return 2;
    if (a.optionen.contains(QStringLiteral("mandatsdatum"))) {
        f.MandatsunterschriftDatum = QDate::fromString(a.optionen.value(QStringLiteral("mandatsdatum")), QStringLiteral("dd.MM.yyyy"));
        if (!f.MandatsunterschriftDatum.isValid()) {
            err() << QStringLiteral("--mandatsdatum: Geben Sie das Datum als TT.MM.JJJJ an.") << Qt::endl;
            return 2;
        }
    }
    Sitzung s;
    if (!s.anmelden(a))
        return 1;
    f.BezeichnungBestaetigt = true;
    // Only the exact value "ja" turns the flag on and any other value turns it off. Without the
    // option the form's default stays.
    if (a.optionen.contains(QStringLiteral("bankeinzug")))
        f.Bankeinzug = a.optionen.value(QStringLiteral("bankeinzug")) == QStringLiteral("ja");
    if (a.optionen.contains(QStringLiteral("oeffentlich")))
        f.Oeffentlich = a.optionen.value(QStringLiteral("oeffentlich")) == QStringLiteral("ja");
    if (a.optionen.contains(QStringLiteral("iban"))) {
        tBankzeile b;
        if (!ibanLesen(a, b.IBAN))
            return 2;
        // For a German IBAN the bank code is characters 4 to 11, and the account number is the
        // rest without leading zeros. Example: DE + two check digits + 12345678 + 0000123456 gives
        // 12345678 and 123456.
        if (b.IBAN.startsWith(QStringLiteral("DE"))) {
            b.Bankleitzahl = b.IBAN.mid(4, 8);
            b.Kontonummer = QString::number(b.IBAN.mid(12).toLongLong());
        }
        // --bic wins; otherwise the BIC is looked up from the bank code, which is empty for a
        // non-German IBAN.
        b.BIC = BICNormalisieren(a.optionen.value(QStringLiteral("bic"), BICZurBankleitzahl(s.dm->Stamm(), b.Bankleitzahl)));
        if (const QString fehler = BICFehler(b.BIC); !fehler.isEmpty()) {
            err() << fehler << Qt::endl;
            return 2;
        }
        // The row is added as checked and as the default connection, since it is the only one.
        b.Geprueft = true;
        b.Standard = true;
        f.Bankverbindungen << b;
    }
    // KontoPruefen receives s.dialoge, so any question it asks is answered by --fragen.
    const KontoPruefung p = KontoPruefen(s.dm->Archiv(), s.status, f, s.dialoge);
    if (!p.ok()) {
        // The fields the form would mark red, each with its reason.
        for (const auto& [feld, grund] : p.gruende) {
            const QString option = kontoFeldOption(feld);
            err() << (option.isEmpty() ? QString() : option + QLatin1Char(' ')) << KontoFeldName(feld) << QStringLiteral(": ") << grund << Qt::endl;
        }
        // A failed check without reasons still gets a general hint, so the user sees why nothing
        // was saved.
        if (p.gruende.isEmpty())
            err() << kRotHinweis << Qt::endl;
        return 1;
    }
    const QString fehler = KontoSpeichern(s.dm->Archiv(), s.status, f);
    if (!fehler.isEmpty()) {
        err() << fehler << Qt::endl;
        return 1;
    }
    aus() << QStringLiteral("Konto %1 \"%2\" angelegt.").arg(f.Konto).arg(f.Bezeichnung) << Qt::endl;
    return 0;
}

int BefehlBereiche(const Argumente& a)
{
    Sitzung s;
    if (!s.anmelden(a))
        return 1;
    // Passed to GeldkontenEintragen as the right test for each area ID.
    auto erlaubt = [&s](int id) {
        return HatRecht(s.dm->Bereich(), s.status.MNr, s.status.BenutzerID, s.status.UserStatus, id, Recht::Buchungsbereich);
    };
    // Whether balances may be shown; rows without saldoAnzeigen get an empty last column.
    const bool salden = HatRecht(s.dm->Bereich(), s.status.MNr, s.status.BenutzerID, s.status.UserStatus,
                                 Recht::GeldkontensaldenAnzeigen, Recht::Anzeige);
    for (const auto& z : GeldkontenEintragen(s.status, *s.dm, erlaubt, salden))
        aus() << z.BereichID << ';' << BereichsartName(z.Bereichsart) << ';' << z.Konto << ';' << z.Bezeichnung << ';'
              << (z.Aktiv ? "aktiv" : "inaktiv") << ';' << (z.Aktivierung.isValid() ? z.Aktivierung.toString(QStringLiteral("dd.MM.yyyy")) : QString())
              << ';' << (z.saldoAnzeigen ? z.Saldo.textMitPunkt() : QString()) << Qt::endl;
    return 0;
}

int BefehlBereichAnlegen(const Argumente& a)
{
    int art = 0;
    // A missing --art and one outside 1 to 5 both get the usage line. A bad number also gets
    // GanzzahlLesen's own message first.
    if (!a.optionen.contains(QStringLiteral("art")) || !GanzzahlLesen(a, "art", 1, 5, art)) {
        err() << QStringLiteral("Geben Sie mit --art 1 (Kasse), 2 (Bank), 3 (Wareneingang), 4 (Rechnungsausgang) oder 5 (Kosten) die Art an.") << Qt::endl;
        return 2;
    }
    int konto = 0;
    QString name, maske;
    // The name must not be blank, and neither text may contain ';'. An absent --name leaves the
    // name empty, which the explicit check below catches for kinds 3 to 5.
    if (!KontonummerLesen(a, "konto", konto) || !TextLesen(a, "name", Textregeln{50, false, false}, name)
        || !TextLesen(a, "maske", Textregeln{30, true, false}, maske))
        return 2;
    QString iban;
    if (a.optionen.contains(QStringLiteral("iban")) && !ibanLesen(a, iban))
        return 2;
    Sitzung s;
    if (!s.anmelden(a))
        return 1;
    tGeldkontoFormular f = GeldkontoNeu(s.status, art);
    f.Konto = konto;
    f.Bezeichnung = name;
    // The area is active unless --aktiv is given with a value other than "ja".
    f.Aktiv = a.optionen.value(QStringLiteral("aktiv"), QStringLiteral("ja")) == QStringLiteral("ja");
    // --ab takes MM.JJJJ, and "01." is put in front to parse a full date, so "03.2024" gives month
    // 3 and year 2024. An absent or wrong value leaves the form's month and year.
    const QDate ab = QDate::fromString(QStringLiteral("01.") + a.optionen.value(QStringLiteral("ab")), QStringLiteral("dd.MM.yyyy"));
    if (ab.isValid()) {
        f.Monat = ab.month();
        f.Jahr = ab.year();
    }
    // Without --saldo the opening balance is 0. Unlike the other options it is checked only after
    // sign-in.
    const QString saldoText = a.optionen.value(QStringLiteral("saldo"), QStringLiteral("0"));
    const auto saldo = Betrag::ausEingabeStreng(saldoText, OhneKomma::Euro);
    if (!saldo) {
        err() << QStringLiteral("Der Saldo \"%1\" ist kein gültiger Betrag.").arg(saldoText) << Qt::endl;
        return 2;
    }
    f.Saldo = *saldo;
    if (a.optionen.contains(QStringLiteral("maske")))
        f.BelegMaske = maske;
    if (a.optionen.contains(QStringLiteral("iban"))) {
        f.Zahlungsbank.IBAN = iban;
        if (f.Zahlungsbank.IBAN.startsWith(QStringLiteral("DE"))) {
            f.Zahlungsbank.Bankleitzahl = f.Zahlungsbank.IBAN.mid(4, 8);
            f.Zahlungsbank.Kontonummer = QString::number(f.Zahlungsbank.IBAN.mid(12).toLongLong());
        }
        // There is no --bic here; the BIC always comes from the bank-code lookup.
        f.Zahlungsbank.BIC = BICZurBankleitzahl(s.dm->Stamm(), f.Zahlungsbank.Bankleitzahl);
    }
    // Kinds 1 and 2 (cash and bank) go through GeldkontoPruefen; the others only need a non-blank
    // name.
    if (art <= 2) {
        const GeldkontoPruefung p = GeldkontoPruefen(s.status, *s.dm, f);
        if (!p.meldung.isEmpty()) {
            err() << p.meldung << Qt::endl;
            return 1;
        }
    } else if (f.Bezeichnung.trimmed().isEmpty()) {
        err() << QStringLiteral("Geben Sie bitte eine Bezeichnung ein!") << Qt::endl;
        return 1;
    }
    const QString fehler = GeldkontoSpeichern(s.status, *s.dm, f);
    if (!fehler.isEmpty()) {
        err() << fehler << Qt::endl;
        return 1;
    }
    aus() << QStringLiteral("Erfassungsbereich %1 \"%2\" angelegt.").arg(f.BereichID).arg(f.Bezeichnung) << Qt::endl;
    return 0;
}

int BefehlFirmendaten(const Argumente& a)
{
    Sitzung s;
    if (!s.anmelden(a))
        return 1;
    const auto hat = [&a](const char* name) { return a.optionen.contains(QString::fromLatin1(name)); };
    // Any of the four options makes this a change; otherwise the data are only printed.
    const bool aendern = hat("glaeubiger-id") || hat("firma") || hat("datev-berater") || hat("datev-mandant");
    if (aendern) {
        // Reading rights and the read-only flag were checked at sign-in.
        tFirma neu = s.status.Firma;
        // The company name may contain ';' but must not be blank. The creditor ID may be blank but
        // must not contain ';'. Both are trimmed before saving.
        if (!TextLesen(a, "firma", Textregeln{100, false, true}, neu.Firmenname)
            || !TextLesen(a, "glaeubiger-id", Textregeln{35, true, false}, neu.GlaeubigerID))
            return 2;
        neu.GlaeubigerID = neu.GlaeubigerID.trimmed();
        neu.Firmenname = neu.Firmenname.trimmed();
        const QDate beginn = s.status.Firma.ErfassungsBeginn;
        // Capture start month and year and Wirtschaftsbeginn are passed on unchanged from the
        // current company data.
        const QString fehler = FirmendatenSpeichern(s.status, *s.dm, neu, beginn.month(), QString::number(beginn.year()), s.status.Firma.Wirtschaftsbeginn);
        if (!fehler.isEmpty()) {
            err() << fehler << Qt::endl;
            return 1;
        }
        if (hat("datev-berater") || hat("datev-mandant")) {
            // A missing one of the two numbers is filled with its current value as text, so
            // changing one keeps the other.
            const QString fehlerDatev = DatevNummernSpeichern(s.status, *s.dm, a.optionen.value(QStringLiteral("datev-berater"), QString::number(s.status.Firma.DatevBeraternummer)),
                                                              a.optionen.value(QStringLiteral("datev-mandant"), QString::number(s.status.Firma.DatevMandantennummer)));
            if (!fehlerDatev.isEmpty()) {
                err() << fehlerDatev << Qt::endl;
                return 1;
            }
        }
    }
    aus() << QStringLiteral("Firma: %1").arg(s.status.Firma.Firmenname) << Qt::endl
          << QStringLiteral("Gläubiger-ID: %1").arg(s.status.Firma.GlaeubigerID) << Qt::endl
          << QStringLiteral("DATEV-Beraternummer: %1").arg(s.status.Firma.DatevBeraternummer) << Qt::endl
          << QStringLiteral("DATEV-Mandantennummer: %1").arg(s.status.Firma.DatevMandantennummer) << Qt::endl;
    return 0;
}


int BefehlKontenupdate(const Argumente& a)
{
    Sitzung s;
    if (!s.anmelden(a))
        return 1;
    // The read-only flag is checked here explicitly before the update runs.
    if (s.status.NurLesen) {
        err() << QString::fromUtf8(kKeineBerechtigung) << Qt::endl;
        return 1;
    }
    const bool gelaufen = KontenUpdatePruefen(s.status, *s.dm, s.dialoge);
    aus() << (gelaufen ? QStringLiteral("Kontenupdate durchgeführt.") : QStringLiteral("Kein neues Kontenupdate.")) << Qt::endl;
    // Only the first date in the list is shown with its log.
    const QList<QDate> daten = KontenUpdateDaten(*s.dm);
    if (daten.isEmpty())
        return 0;
    aus() << QStringLiteral("Update-Datum: %1").arg(daten.first().toString(QStringLiteral("dd.MM.yyyy"))) << Qt::endl;
    for (const KontenUpdateZeile& z : KontenUpdateProtokoll(*s.dm, daten.first()))
        aus() << z.Konto << ';' << z.Bezeichnung << ';' << z.FDSuchname << ';' << KontenUpdateBemerkung(z) << Qt::endl;
    return 0;
}

int BefehlKooperation(const Argumente& a)
{
    QMap<QString, int> konten;
    // All five account options are read first, and absent ones stay 0 in the map.
    for (const char* name : {"neu", "entfernen", "haupt", "partner", "partner-entfernen"}) {
        int konto = 0;
        if (!KontonummerLesen(a, name, konto))
            return 2;
        konten.insert(QLatin1String(name), konto);
    }
    const auto zahl = [&konten](const char* name) { return konten.value(QLatin1String(name)); };
    Sitzung s;
    if (!s.anmelden(a))
        return 1;
    bool ok = true;
    // At most one action runs, in the order --neu, --entfernen, --partner, --partner-entfernen.
    // --haupt is used only with --partner.
    if (a.optionen.contains(QStringLiteral("neu")))
        ok = ZentralreguliererAnlegen(*s.dm, s.status, s.dialoge, zahl("neu"));
    else if (a.optionen.contains(QStringLiteral("entfernen")))
        ok = ZentralreguliererEntfernen(*s.dm, s.dialoge, zahl("entfernen"));
    else if (a.optionen.contains(QStringLiteral("partner")))
        ok = KooperationsPartnerHinzufuegen(*s.dm, s.status, s.dialoge, zahl("haupt"), zahl("partner"));
    else if (a.optionen.contains(QStringLiteral("partner-entfernen")))
        ok = KooperationsPartnerEntfernen(*s.dm, s.dialoge, zahl("partner-entfernen"));
    // The cooperations are listed even after a failed action, each partner indented under its main
    // account. The exit code reflects the action.
    for (const KooperationsKonto& h : KooperationenEintragen(*s.dm, s.status)) {
        aus() << h.konto << ';' << h.bezeichnung << Qt::endl;
        for (const KooperationsKonto& p : KooperationsPartnerEintragen(*s.dm, s.status, h.konto))
            aus() << "  " << p.konto << ';' << p.bezeichnung << Qt::endl;
    }
    return ok ? 0 : 1;
}

int BefehlNiederlassung(const Argumente& a)
{
    tNiederlassung n;
    // Each entry holds the option, the maximum length and the field. Only --neu, the name, must
    // not be blank, and no value may contain ';'.
    const QList<std::tuple<const char*, int, QString*>> texte = {{"neu", 100, &n.Bezeichnung}, {"kennzeichen", 5, &n.Kennzeichen},
                                                                 {"strasse", 100, &n.Strasse}, {"plz", 10, &n.PLZ},
                                                                 {"ort", 100, &n.Ort},         {"telefon", 50, &n.Telefonnummer}};
    for (const auto& [name, laenge, feld] : texte)
        if (!TextLesen(a, name, Textregeln{laenge, std::string_view(name) != "neu", false}, *feld))
            return 2;
    const bool neu = a.optionen.contains(QStringLiteral("neu"));
    // Skips the first entry, so any option except --neu counts as a detail that needs --neu.
    const bool angaben = std::any_of(texte.cbegin() + 1, texte.cend(), [&a](const auto& t) { return a.optionen.contains(QLatin1String(std::get<0>(t))); });
    if (!neu && angaben) {
        err() << QStringLiteral("Die Angaben zur Niederlassung gelten nur mit --neu BEZEICHNUNG.") << Qt::endl;
        return 2;
    }
    Sitzung s;
    if (!s.anmelden(a))
        return 1;
    if (neu) {
        // A branch without --kennzeichen gets "NL".
        if (n.Kennzeichen.isEmpty())
            n.Kennzeichen = QStringLiteral("NL");
        const QString fehler = NiederlassungAnlegen(s.status, *s.dm, n);
        if (!fehler.isEmpty()) {
            err() << fehler << Qt::endl;
            return 1;
        }
        aus() << QStringLiteral("Niederlassung %1 \"%2\" angelegt.").arg(n.ID).arg(n.Bezeichnung) << Qt::endl;
    }
    // All branches are listed, either after a creation or on their own.
    for (const tNiederlassung& z : NiederlassungenLesen(s.dm->Stamm()))
        aus() << QStringList{QString::number(z.ID), z.Kennzeichen, z.Bezeichnung, z.Strasse, z.PLZ, z.Ort, z.Telefonnummer}.join(QLatin1Char(';'))
              << Qt::endl;
    return 0;
}

} // namespace kivo::cli
