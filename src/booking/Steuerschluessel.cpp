/*
 * Decides which tax keys an account pair may carry and which key to propose, using the accounts'
 * fixed keys and tax areas from the archive and the key tables of the reference file. kontoLesen
 * turns an account text into its fixed key and area; festerSchluessel, imModus and seiteErlaubt
 * are the tests SteuerschluesselErmitteln applies to each candidate key, and
 * SteuerschluesselPruefen and SteuerGegenAutomatikkonto build on the same readings.
 * SteuerAuswahlFuellen fills the combo of a single account, SkontoKontoErmitteln maps an account
 * to its discount account through the program's account areas, and BruttoAusNetto adds tax at a
 * fixed pair of rates.
 */
#include "booking/Steuerschluessel.h"
#include "storage/StammSpeicher.h"
#include "booking/KontenSpeicher.h"
#include "common/ProgrammStatus.h"
#include "common/Texte.h"
#include "storage/Abfrage.h"

#include <algorithm>


namespace kivo {

using storage::Abfrage;

namespace {

// Result of kontoLesen: gefunden is set only when the archive has the general-ledger row, and
// bereich is empty only for an empty, non-numeric or zero account text.
struct Konto {
    bool gefunden = false;
    QString steuer;
    QString bereich;
};

// The account's fixed key and tax area; a text that is no number stays without area.
Konto kontoLesen(storage::Datenbank& archiv, const QString& text)
{
    Konto k;
    bool zahl = false;
    const int nummer = text.trimmed().toInt(&zahl);
    // Account 0 is no account: like an empty cell it has no tax area, so the
    // check of a stored line (0) and the proposal of the mask (empty) agree.
    if (!zahl || nummer == 0)
        return k;
    tSachkonto s;
    if (KontenSpeicher(archiv).sachkontoLesen(nummer, s)) {
        k.gefunden = true;
        k.steuer = s.Steuer;
        k.bereich = s.Steuerbereich;
    }
    // Both an unknown number and a found account without area fall back to "kb"; for example,
    // "4711" without a row gives gefunden false and bereich "kb".
    if (k.bereich.isEmpty())
        k.bereich = QStringLiteral("kb");
    return k;
}

// A fixed key exists only on a found account whose key is neither empty nor "0"; such an account
// is what the rules call an automatic account.
bool festerSchluessel(const Konto& k)
{
    return k.gefunden && !k.steuer.isEmpty() && k.steuer != QStringLiteral("0");
}

// Trimmed integer value of the text, or ersatz when it does not parse; callers pass different
// fallbacks so that two unparsable texts never compare equal.
int ganzzahl(const QString& text, int ersatz)
{
    bool ok = false;
    const int w = text.trimmed().toInt(&ok);
    return ok ? w : ersatz;
}

// Used only when an account of the pair is missing; an unknown mode, for example 0 or -1, accepts
// no key.
bool imModus(int modus, const QString& code)
{
    static const QStringList m12 = {"2", "3", "8", "9", "92", "93"};
    static const QStringList m35 = {"8", "9", "92", "93"};
    static const QStringList m4 = {"2", "3", "8", "9"};
    switch (modus) {
    case 1:
    case 2: return m12.contains(code);
    case 3:
    case 5: return m35.contains(code);
    case 4: return m4.contains(code);
    default: return false;
    }
}

// Account side allows the code: found, area not "S", fixed key "0"/none or equal.
bool seiteErlaubt(const Konto& k, const QString& code)
{
    return k.gefunden && GrossSchreiben(k.bereich) != QStringLiteral("S")
        && (k.steuer.isEmpty() || k.steuer == QStringLiteral("0") || k.steuer == code);
}

} // namespace

SteuerErgebnis SteuerschluesselErmitteln(const SteuerKontext& k, int modus, const QString& konto, const QString& gkonto,
                                         const QString& steuer, bool mitListe)
{
    SteuerErgebnis e;
    e.Steuer = steuer;
    // The fallback is -1 here against -2 for candidate codes below, so a non-numeric incoming key
    // never matches; the numeric comparison lets " 9" or "09" match code "9".
    const int eingangsWert = ganzzahl(steuer, -1);
    // An account counts as missing when it is empty or "0" after trimming; then candidates are
    // judged by the mode instead of by the accounts.
    const bool kontoFehlt = konto.trimmed().isEmpty() || konto.trimmed() == QStringLiteral("0");
    const bool gkontoFehlt = gkonto.trimmed().isEmpty() || gkonto.trimmed() == QStringLiteral("0");
    const Konto s1 = kontoLesen(k.archiv, konto);
    const Konto s2 = kontoLesen(k.archiv, gkonto);

    // With no fixed key on either side, "0" is accepted as it is and offered first in the list.
    if (!festerSchluessel(s1) && !festerSchluessel(s2)) {
        if (steuer == QStringLiteral("0"))
            e.Gefunden = true;
        if (mitListe)
            e.liste << SteuerEintrag{QStringLiteral("0"), QStringLiteral("keine Steuer")};
    }
    // Two automatic accounts with different keys cannot be booked together: the pairing is
    // invalid, the key becomes "0" and no list is returned, even when one was asked for.
    if (festerSchluessel(s1) && festerSchluessel(s2) && s1.steuer != s2.steuer) {
        e.KontierungGueltig = false;
        e.Steuer = QStringLiteral("0");
        e.liste.clear();
        return e;
    }

    storage::StammSpeicher stamm(k.stamm);
    // An empty account text has no tax area at all; a number without row counts as "kb".
    const QString steuerart = stamm.steuerart(k.kontenplan, s1.bereich, s2.bereich);
    // Last day of the working month. For month 2 of 2024, 1 Feb plus one month is 1 Mar, and minus
    // one day gives 29 Feb; the key tables are read as valid on that day.
    const QDate stichtag = QDate(k.arbeitsJahr, k.arbeitsMonat, 1).addMonths(1).addDays(-1);
    QList<SteuerEintrag> kandidaten;
    // Without a tax type for the area pair, the chart's keys are read without a date; otherwise
    // only keys of that type valid on the cut-off day are read.
    for (const auto& st : steuerart.isEmpty() ? stamm.steuerschluessel(k.kontenplan)
                                              : stamm.steuerschluessel(k.kontenplan, steuerart, stichtag))
        kandidaten << SteuerEintrag{st.code, st.bezeichnung};
    for (const auto& c : kandidaten) {
        bool akzeptiert = false;
        // A missing account gives no tax area to test, so acceptance falls back to the mode's code
        // set and the match is textual.
        if (kontoFehlt || gkontoFehlt) {
            akzeptiert = imModus(modus, c.code);
            if (akzeptiert && c.code == steuer)
                e.Gefunden = true;
        } else {
            // With both accounts present, a key is accepted when either side allows it; a found
            // account with area "S" never allows any key.
            akzeptiert = seiteErlaubt(s1, c.code) || seiteErlaubt(s2, c.code);
            if (akzeptiert && ganzzahl(c.code, -2) == eingangsWert)
                e.Gefunden = true;
        }
        if (akzeptiert && mitListe)
            e.liste << c;
    }
    // An allowed key stays; otherwise the key of an automatic account of the
    // pair (it books its tax itself, another key would not be passed on), then
    // the standard key of an invoice area (input tax 9 for incoming invoices
    // and costs, output tax 3 for sales) when it is allowed, else the last
    // listed key, or "0" without a list.
    e.Steuer = QStringLiteral("0");
    // The standard key is 9 for modes 3 and 5, 3 for mode 4 and none otherwise; automatik prefers
    // the account's fixed key over the counter account's.
    const QString ueblich = (modus == 3 || modus == 5) ? QStringLiteral("9") : (modus == 4 ? QStringLiteral("3") : QString());
    const QString automatik = festerSchluessel(s1) ? s1.steuer : (festerSchluessel(s2) ? s2.steuer : QString());
    const auto erlaubt = [&e](const QString& code) {
        return std::any_of(e.liste.cbegin(), e.liste.cend(), [&code](const SteuerEintrag& s) { return s.code == code; });
    };
    // Example in mode 4: an incoming "8" that neither side allows is not found; with no automatic
    // key, "3" is proposed when it is listed, otherwise the last listed key.
    if (e.Gefunden)
        e.Steuer = steuer;
    else if (mitListe && !automatik.isEmpty() && erlaubt(automatik))
        e.Steuer = automatik;
    else if (mitListe && !ueblich.isEmpty() && erlaubt(ueblich))
        e.Steuer = ueblich;
    else if (mitListe && !e.liste.isEmpty())
        e.Steuer = e.liste.last().code;
    // Keeps the caller's list control non-empty; every found case has already listed its key, so
    // an empty list here always comes with the proposal "0".
    if (mitListe && e.liste.isEmpty())
        e.liste << SteuerEintrag{QStringLiteral("0"), QStringLiteral("keine Steuer")};
    return e;
}

AutomatikWiderspruch SteuerGegenAutomatikkonto(const SteuerKontext& k, int konto, int gkonto, const QString& steuer)
{
    AutomatikWiderspruch w;
    const QString s = steuer.trimmed();
    // No key lets the account book its tax; only a different key contradicts it.
    if (s.isEmpty() || s == QStringLiteral("0"))
        return w;
    // The account is checked before the counter account and the first contradiction is returned;
    // keys are compared trimmed and as text, so "09" contradicts a fixed "9", while account number
    // 0 reads as no account and never contradicts.
    for (int nummer : {konto, gkonto}) {
        const Konto a = kontoLesen(k.archiv, QString::number(nummer));
        if (festerSchluessel(a) && a.steuer.trimmed() != s) {
            w.konto = nummer;
            w.schluessel = a.steuer.trimmed();
            return w;
        }
    }
    return w;
}

// Mode 1 without a list reduces the result to Gefunden; when an account is missing, the key must
// be one of 2, 3, 8, 9, 92 or 93.
bool SteuerschluesselPruefen(const SteuerKontext& k, const QString& konto, const QString& gkonto, const QString& steuer)
{
    return SteuerschluesselErmitteln(k, 1, konto, gkonto, steuer, false).Gefunden;
}

SteuerAuswahl SteuerAuswahlFuellen(const SteuerKontext& k, const QString& steuer, int konto, int ersatzKonto,
                                   int sachkontenVon, int sachkontenBis)
{
    SteuerAuswahl ergebnis;
    Konto s;
    // Personal accounts are not read: 90000..99999 act as a found account with key 9 and area "v",
    // and 10000..69999 with key 3 and area "u". Only numbers inside the given general-ledger range
    // are looked up; anything else goes to the substitute account.
    if (konto >= 90000 && konto <= 99999)
        s = {true, QStringLiteral("9"), QStringLiteral("v")};
    else if (konto >= 10000 && konto <= 69999)
        s = {true, QStringLiteral("3"), QStringLiteral("u")};
    else if (konto != 0 && konto >= sachkontenVon && konto <= sachkontenBis)
        s = kontoLesen(k.archiv, QString::number(konto));
    else {
        // An unknown substitute becomes a not-found key "0" without area, which later lists the
        // whole chart.
        s = kontoLesen(k.archiv, QString::number(ersatzKonto));
        if (!s.gefunden)
            s = {false, QStringLiteral("0"), QString()};
    }
    if (s.steuer.isEmpty())
        s.steuer = QStringLiteral("0");
    // Entry 0 is always the empty choice; an account with a fixed key ends with only this entry,
    // so a 9xxxx account shows just "  nicht belegt".
    ergebnis.eintraege << QStringLiteral("  nicht belegt");
    if (s.steuer == QStringLiteral("0"))
        ergebnis.eintraege << QStringLiteral("0 keine Steuer");
    QList<SteuerEintrag> zeilen;
    storage::StammSpeicher stamm(k.stamm);
    // Found accounts get the keys admissible for their area; all others get the full chart.
    for (const auto& st : s.gefunden ? stamm.zulaessigeSteuerschluessel(k.kontenplan, s.bereich) : stamm.steuerschluessel(k.kontenplan))
        zeilen << SteuerEintrag{st.code, st.bezeichnung};
    // Only an account without fixed key and outside area "S" offers the listed keys, each as "code
    // text".
    if (s.steuer == QStringLiteral("0") && GrossSchreiben(s.bereich) != QStringLiteral("S"))
        for (const auto& z : zeilen)
            ergebnis.eintraege << z.code + QLatin1Char(' ') + z.bezeichnung;
    // Each entry's first word is compared with the key and later matches override earlier ones;
    // without a key or without a match, the empty entry 0 is selected.
    if (!steuer.isEmpty())
        for (int i = 0; i < ergebnis.eintraege.size(); ++i)
            if (ergebnis.eintraege[i].section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).trimmed() == steuer)
                ergebnis.auswahl = i;
    if (ergebnis.auswahl < 0 && !ergebnis.eintraege.isEmpty())
        ergebnis.auswahl = 0;
    return ergebnis;
}

int SkontoKontoErmitteln(const ProgrammStatus& status, int bereichsart, int konto, const QString& steuer)
{
    // Selection mode -1 never has a discount account.
    if (bereichsart == -1)
        return 0;
    // KontoVon of the account area with that ID, or 0 when the program status has no such area.
    auto einzelkonto = [&status](int id) {
        for (const auto& b : status.Kontenbereiche)
            if (b.ID == id)
                return b.KontoVon;
        return 0;
    };
    const QString text = QString::number(konto);
    // In mode 3, a four-digit account starting with 5 and key "9", for example 5400, gives the
    // first account of area 112; a key other than 8, 9 or 0 gives 0.
    if (bereichsart == 3 && text.size() == 4 && text.startsWith(QLatin1Char('5'))) {
        if (steuer == QStringLiteral("8")) return einzelkonto(111);
        if (steuer == QStringLiteral("9")) return einzelkonto(112);
        if (steuer == QStringLiteral("0")) return einzelkonto(110);
        return 0;
    }
    // Mode 4 mirrors this for four-digit accounts starting with 4: keys 2, 3 and 0 map to areas
    // 114, 115 and 113.
    if (bereichsart == 4 && text.size() == 4 && text.startsWith(QLatin1Char('4'))) {
        if (steuer == QStringLiteral("2")) return einzelkonto(114);
        if (steuer == QStringLiteral("3")) return einzelkonto(115);
        if (steuer == QStringLiteral("0")) return einzelkonto(113);
        return 0;
    }
    // Any other account, such as a five-digit one, and any other mode is its own discount account.
    return konto;
}

bool BruttoAusNetto(Betrag netto, const QString& steuer, const QDate& datum, const QDate& ermaessigungVon,
                    const QDate& ermaessigungBis, Betrag& brutto)
{
    double ermaessigt = 7.0;
    double voll = 19.0;
    // The reduced-rate period replaces 7/19 with 5/16 only when both bounds are valid; both bounds
    // are inclusive.
    if (ermaessigungVon.isValid() && ermaessigungBis.isValid() && datum >= ermaessigungVon && datum <= ermaessigungBis) {
        ermaessigt = 5.0;
        voll = 16.0;
    }
    // The reduced keys of output tax (2), input tax (8) and intra-EU acquisition (92); no tax (0) adds nothing.
    static const QStringList reduziert = {QStringLiteral("2"), QStringLiteral("8"), QStringLiteral("92")};
    const QString s = steuer.trimmed();
    // Any key other than "0", "2", "8" or "92", including an empty one, gets the standard rate.
    // Net 100.00 with key "8" outside the period gives 107.00; with key "3" inside it gives
    // 116.00. The result is always true.
    const double satz = s == QStringLiteral("0") ? 0.0 : (reduziert.contains(s) ? ermaessigt : voll);
    brutto = netto + netto.mitProzent(satz, Rundung::Kaufmaennisch);
    return true;
}

} // namespace kivo
