/*
 * Cleans free text and mandate references down to the SEPA character sets, and checks or builds
 * the identifiers of SEPA files: IBAN, BIC and creditor identifier. Text goes through
 * transliteration, then a per-character filter, then truncation. The identifier checks share one
 * path: normalise the input, match its form with a regular expression, look up the country in
 * static tables, turn letters into two-digit numbers and require an ISO 7064 MOD 97-10 remainder
 * of 1. The static tables are built once, on first use.
 */
#include "payments/Sepa.h"
#include "common/Texte.h"

#include <QHash>
#include <QRegularExpression>
#include <stdexcept>

namespace kivo {

namespace {

// German umlauts as German writes them; other Latin letters with diacritics
// as their base letter (é -> e, č -> c), the letters without a decomposition
// by their usual spelling (ł -> l, ø -> o, æ -> ae). What has no Latin form stays
// and is removed by the character filter.
QString umlauteUmschreiben(QString text)
{
    // These replacements must come before the decomposition below. Decomposed, Ä would become A
    // plus a mark and lose its e, and ł, ø or æ have no decomposition, so stripping marks would
    // leave them untouched.
    const struct { const char16_t* von; const char* nach; } tabelle[] = {
        {u"Ä", "Ae"}, {u"Ö", "Oe"}, {u"Ü", "Ue"}, {u"ä", "ae"}, {u"ö", "oe"}, {u"ü", "ue"}, {u"ß", "ss"}, {u"ẞ", "SS"},
        {u"Ł", "L"},  {u"ł", "l"},  {u"Ø", "O"},  {u"ø", "o"},  {u"Đ", "D"},  {u"đ", "d"},  {u"Æ", "AE"}, {u"æ", "ae"},
        {u"Œ", "OE"}, {u"œ", "oe"}, {u"Þ", "TH"}, {u"þ", "th"}, {u"ı", "i"},  {u"Ħ", "H"},  {u"ħ", "h"}};
    for (const auto& e : tabelle)
        text.replace(QString::fromUtf16(e.von), QString::fromLatin1(e.nach));
    QString ohneZeichen;
    // NFD splits é into e and a combining accent; dropping the non-spacing marks keeps the e, and
    // NFC then recomposes whatever remains.
    for (const QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            ohneZeichen += c;
    return ohneZeichen.normalized(QString::NormalizationForm_C);
}

bool imKennungsSatz(QChar c)
{
    const char16_t u = c.unicode();
    // ASCII ranges only: letters outside A-Z and a-z that transliteration did not reduce fail here
    // and are dropped by filtern.
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')
        || QStringLiteral("()+,-./:?").contains(c);
}

bool imSepaSatz(QChar c)
{
    // The free-text set is the identifier set plus blank and apostrophe, so mandate references may
    // contain neither of those two.
    return imKennungsSatz(c) || c == QLatin1Char(' ') || c == QLatin1Char('\'');
}

QString filtern(const QString& text, bool (*erlaubt)(QChar), int maxLaenge)
{
    QString ergebnis;
    for (const QChar c : umlauteUmschreiben(text))
        if (erlaubt(c))
            ergebnis += c;
    // The limit counts characters after transliteration and filtering, so Ä (written Ae) takes two
    // places; zero or a negative limit keeps everything.
    if (maxLaenge > 0 && ergebnis.size() > maxLaenge)
        ergebnis.truncate(maxLaenge);
    return ergebnis;
}

// Replaces every letter by its number 10..35 after the program's upper-casing.
QString ziffernFuerBuchstaben(const QString& text)
{
    QString ergebnis;
    // Example: "DE00" becomes "131400" (D is 13, E is 14); digits and any other character pass
    // unchanged.
    for (const QChar c : GrossSchreiben(text)) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            ergebnis += QString::number(c.unicode() - u'A' + 10);
        else
            ergebnis += c;
    }
    return ergebnis;
}

// IBAN lengths of the registry countries.
const QHash<QString, int>& laengen()
{
    // A country missing here makes IBANGueltig fail on length; BICGueltig treats every key as a
    // known country.
    static const QHash<QString, int> tabelle = {
        {"AD", 24}, {"AE", 23}, {"AL", 28}, {"AT", 20}, {"AZ", 28}, {"BA", 20}, {"BE", 16}, {"BG", 22}, {"BH", 22},
        {"BI", 27}, {"BR", 29}, {"BY", 28}, {"CH", 21}, {"CR", 22}, {"CY", 28}, {"CZ", 24}, {"DE", 22}, {"DJ", 27},
        {"DK", 18}, {"DO", 28}, {"EE", 20}, {"EG", 29}, {"ES", 24}, {"FI", 18}, {"FK", 18}, {"FO", 18}, {"FR", 27},
        {"GB", 22}, {"GE", 22}, {"GI", 23}, {"GL", 18}, {"GR", 27}, {"GT", 28}, {"HN", 28}, {"HR", 21}, {"HU", 28},
        {"IE", 22}, {"IL", 23}, {"IQ", 23}, {"IS", 26}, {"IT", 27}, {"JO", 30}, {"KW", 30}, {"KZ", 20}, {"LB", 28},
        {"LC", 32}, {"LI", 21}, {"LT", 20}, {"LU", 20}, {"LV", 21}, {"LY", 25}, {"MC", 27}, {"MD", 24}, {"ME", 22},
        {"MK", 19}, {"MN", 20}, {"MR", 27}, {"MT", 31}, {"MU", 30}, {"NI", 28}, {"NL", 18}, {"NO", 15}, {"OM", 23},
        {"PK", 24}, {"PL", 28}, {"PS", 29}, {"PT", 25}, {"QA", 29}, {"RO", 24}, {"RS", 22}, {"RU", 33}, {"SA", 24},
        {"SC", 31}, {"SD", 18}, {"SE", 24}, {"SI", 19}, {"SK", 24}, {"SM", 27}, {"SN", 28}, {"SO", 23}, {"ST", 25},
        {"SV", 28}, {"TL", 23}, {"TN", 24}, {"TR", 26}, {"UA", 29}, {"VA", 22}, {"VG", 24}, {"XK", 20}, {"YE", 30},
    };
    return tabelle;
}

// National structure of the BBAN where the program checks it.
const QHash<QString, QRegularExpression>& strukturen()
{
    // Only these five countries get a structural check of the part after the first four
    // characters; every other country passes on length and check digits alone.
    static const QHash<QString, QRegularExpression> tabelle = {
        {QStringLiteral("DE"), QRegularExpression(QStringLiteral("^\\d{18}$"))},
        {QStringLiteral("AT"), QRegularExpression(QStringLiteral("^\\d{16}$"))},
        {QStringLiteral("CH"), QRegularExpression(QStringLiteral("^\\d{5}[0-9A-Z]{12}$"))},
        {QStringLiteral("GB"), QRegularExpression(QStringLiteral("^[A-Z]{4}\\d{14}$"))},
        {QStringLiteral("NL"), QRegularExpression(QStringLiteral("^[A-Z]{4}\\d{10}$"))},
    };
    return tabelle;
}

} // namespace

QString SEPATextBereinigen(const QString& text, int maxLaenge)
{
    return filtern(text, imSepaSatz, maxLaenge);
}

bool MandatsreferenzPruefen(const QString& text)
{
    // Empty text passes; the output of MandatsreferenzBilden always passes, since it keeps only
    // identifier characters and at most 35 of them.
    if (text.size() > 35)
        return false;
    for (const QChar c : text)
        if (!imKennungsSatz(c))
            return false;
    return true;
}

QString MandatsreferenzBilden(const QString& text)
{
    return filtern(text, imKennungsSatz, 35);
}

int Modulo97PruefZiffer(const QString& s)
{
    static const QString alphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    int r = 0;
    for (const QChar c : s) {
        // Only digits and capital letters are found; a lowercase letter or a blank throws.
        const int v = int(alphabet.indexOf(c));
        if (v < 0)
            throw std::invalid_argument(QStringLiteral("Modulo97PruefZiffer(%1): invalid data").arg(s).toStdString());
        // The remainder stays below 97, so long inputs never overflow: a digit shifts by one
        // place, a letter (10-35) by two. Example "A1": A gives r = 10, then 1 gives 101 % 97 = 4.
        r = v < 10 ? (r * 10 + v) % 97 : (r * 100 + v) % 97;
    }
    return r;
}

QString IBANBerechnen(const QString& laenderkennzeichen, const QString& bankleitzahl, const QString& kontonummer)
{
    // Shorter account numbers get leading zeros ("1234" becomes "0000001234"); longer ones stay as
    // they are. Bank code and account are not checked.
    const QString konto = kontonummer.size() < 10 ? kontonummer.rightJustified(10, QLatin1Char('0')) : kontonummer;
    if (laenderkennzeichen.size() != 2)
        return QString();
    const QString bban = bankleitzahl + konto;
    // Same arrangement as the check: BBAN, then country, then 00 as check digits. The remainder r
    // lies in 0..96, so 98 - r is 2..98 and the finished IBAN yields 1. For example, r = 95 gives
    // "03" after padding.
    const int pruefziffer = 98 - Modulo97PruefZiffer(ziffernFuerBuchstaben(bban) + ziffernFuerBuchstaben(laenderkennzeichen)
                                                     + QStringLiteral("00"));
    return laenderkennzeichen + QStringLiteral("%1").arg(pruefziffer, 2, 10, QLatin1Char('0')) + bban;
}

QString IBANNormalisieren(const QString& iban)
{
    QString ergebnis = GrossSchreiben(iban);
    // Only spaces are removed; tabs and other separators stay and make IBANGueltig fail.
    ergebnis.remove(QLatin1Char(' '));
    return ergebnis;
}

bool IBANImSepaRaum(const QString& iban)
{
    // The countries of the SEPA scheme (EU and EEA, Switzerland, the United
    // Kingdom, the small states and the members admitted later).
    static const QStringList laender = {
        QStringLiteral("AT"), QStringLiteral("BE"), QStringLiteral("BG"), QStringLiteral("CY"), QStringLiteral("CZ"), QStringLiteral("DE"),
        QStringLiteral("DK"), QStringLiteral("EE"), QStringLiteral("ES"), QStringLiteral("FI"), QStringLiteral("FR"), QStringLiteral("GR"),
        QStringLiteral("HR"), QStringLiteral("HU"), QStringLiteral("IE"), QStringLiteral("IT"), QStringLiteral("LT"), QStringLiteral("LU"),
        QStringLiteral("LV"), QStringLiteral("MT"), QStringLiteral("NL"), QStringLiteral("PL"), QStringLiteral("PT"), QStringLiteral("RO"),
        QStringLiteral("SE"), QStringLiteral("SI"), QStringLiteral("SK"), QStringLiteral("IS"), QStringLiteral("LI"), QStringLiteral("NO"),
        QStringLiteral("CH"), QStringLiteral("GB"), QStringLiteral("MC"), QStringLiteral("SM"), QStringLiteral("VA"), QStringLiteral("AD"),
        QStringLiteral("GI"), QStringLiteral("AL"), QStringLiteral("MD"), QStringLiteral("ME"), QStringLiteral("MK")};
    // Looks only at the first two characters; the IBAN itself is not checked, so an invalid one
    // from a listed country passes.
    return laender.contains(IBANNormalisieren(iban).left(2));
}

QString BICNormalisieren(const QString& bic)
{
    // Example: " abcd de ff " becomes "ABCDDEFF".
    QString ergebnis = bic.trimmed().toUpper();
    ergebnis.remove(QLatin1Char(' '));
    return ergebnis;
}

bool BICGueltig(const QString& eingabe)
{
    // Four letters of bank code, the two-letter country (capture 1), two letters or digits of
    // location and an optional three of branch: 8 or 11 characters in all.
    static const QRegularExpression form(QStringLiteral("^[A-Z]{4}([A-Z]{2})[A-Z0-9]{2}([A-Z0-9]{3})?$"));
    // Countries beyond the IBAN registry whose banks German companies pay.
    static const QStringList weitere = {QStringLiteral("US"), QStringLiteral("CA"), QStringLiteral("CN"), QStringLiteral("JP"),
                                        QStringLiteral("AU"), QStringLiteral("NZ"), QStringLiteral("IN"), QStringLiteral("SG"),
                                        QStringLiteral("HK"), QStringLiteral("KR"), QStringLiteral("ZA"), QStringLiteral("MX"),
                                        QStringLiteral("AR"), QStringLiteral("CL"), QStringLiteral("CO"), QStringLiteral("ID"),
                                        QStringLiteral("MY"), QStringLiteral("TH"), QStringLiteral("PH"), QStringLiteral("VN"),
                                        QStringLiteral("TW"), QStringLiteral("IM"), QStringLiteral("JE"), QStringLiteral("GG")};
    const auto treffer = form.match(BICNormalisieren(eingabe));
    if (!treffer.hasMatch())
        return false;
    const QString land = treffer.captured(1);
    // Example: "ABCDDEFFXXX" captures DE, a key of the IBAN length table, and passes.
    return laengen().contains(land) || weitere.contains(land);
}

bool GlaeubigerIDGueltig(const QString& eingabe)
{
    const QString id = IBANNormalisieren(eingabe);
    // Captures country, check digits and national part. The three business-code characters in
    // between take no part in the check digits, so changing them keeps the identifier valid.
    static const QRegularExpression form(QStringLiteral("^([A-Z]{2})(\\d{2})[0-9A-Z]{3}([0-9A-Z]{1,28})$"));
    const auto treffer = form.match(id);
    if (!treffer.hasMatch())
        return false;
    const QString land = treffer.captured(1);
    const QString national = treffer.captured(3);
    if (land == QStringLiteral("DE") && !QRegularExpression(QStringLiteral("^\\d{11}$")).match(national).hasMatch())
        return false;
    // Arranged as for the IBAN (national part, country, check digits), with letters as numbers;
    // the remainder must be 1.
    return Modulo97PruefZiffer(ziffernFuerBuchstaben(national + land + treffer.captured(2))) == 1;
}

bool IBANGueltig(const QString& eingabe)
{
    const QString iban = IBANNormalisieren(eingabe);
    static const QRegularExpression form(QStringLiteral("^[A-Z]{2}\\d{2}[0-9A-Z]+$"));
    if (!form.match(iban).hasMatch())
        return false;
    const QString land = iban.left(2);
    // An unknown country yields -1, which no size equals.
    if (laengen().value(land, -1) != iban.size())
        return false;
    const auto struktur = strukturen().constFind(land);
    if (struktur != strukturen().constEnd() && !struktur->match(iban.mid(4)).hasMatch())
        return false;
    // The form already made these two characters digits. 00, 01 and 99 cannot come from
    // IBANBerechnen's 98 minus a remainder of 0..96.
    const int pruefziffer = iban.mid(2, 2).toInt();
    if (pruefziffer < 2 || pruefziffer > 98)
        return false;
    // The first four characters move to the end before the letters become numbers: for DEkk<BBAN>
    // the digits checked are <BBAN>, 1314, kk.
    return Modulo97PruefZiffer(ziffernFuerBuchstaben(iban.mid(4) + iban.left(4))) == 1;
}

} // namespace kivo
