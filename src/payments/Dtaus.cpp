/*
 * Builds DTAUS transfer files in memory and renders them as fixed-width Latin-1 text. Callers fill
 * a tDTAUSUeberweisung in order: DTAUSLeeren, then DTAUSSatzA for the header, then DTAUSSatzC for
 * each payment, then DTAUSSatzE. DTAUSSatzC copies the orderer's bank code, account and name from
 * the A record, so A must come first. DTAUSSatzE counts and sums over the C records present.
 * DTAUSDaten concatenates all records without line breaks, and DTAUSDateiSchreiben writes only
 * when DTAUSFehler finds nothing.
 */
#include "payments/Dtaus.h"
#include "common/Bankdatendatei.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace kivo {

namespace {

QString zahl(qint64 wert, int breite)
{
    // Zero-padded on the left; longer values are truncated to their leading digits. zahl(42, 4)
    // gives "0042", and zahl(123456, 4) gives "1234".
    return QString::number(wert).rightJustified(breite, QLatin1Char('0'), true);
}

// Amounts in cents without separator or sign.
QString betrag(Betrag wert, int breite)
{
    // The sign is lost: -12,34 € and 12,34 € both become "00000001234" in width 11.
    return zahl(wert.abs().cent(), breite);
}

QString text27(const QString& t)
{
    // Cleaned by DTAUSText, then padded with blanks or cut to exactly 27 characters.
    return DTAUSText(t).leftJustified(27, QLatin1Char(' '), true);
}

QString transaktion(tTransaktion t)
{
    switch (t) {
    case tTransaktion::LastschriftenBank: return QStringLiteral("LB");
    case tTransaktion::LastschriftenKunde: return QStringLiteral("LK");
    case tTransaktion::GutschriftenBank: return QStringLiteral("GB");
    case tTransaktion::GutschriftenKunde: return QStringLiteral("GK");
    }
    return QString();
}

// EURO writes "1", and DM writes a blank.
QString waehrung(tWaehrung w) { return w == tWaehrung::EURO ? QStringLiteral("1") : QStringLiteral(" "); }

// A date that is not given stays blank in its width.
QString datum(const QDate& d, const QString& format, int breite)
{
    // The blank run must equal the format's width (6 for ddMMyy, 8 for ddMMyyyy) to keep later
    // columns aligned.
    return d.isValid() ? d.toString(format) : QString(breite, QLatin1Char(' '));
}

qint64 pflichtZahl(const QString& text)
{
    bool ok = false;
    // Surrounding blanks are tolerated. Anything else that does not parse throws, which stops the
    // header from being built.
    const qint64 w = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw std::invalid_argument("'" + text.toStdString() + "' is not a valid integer value");
    return w;
}

qint64 zahlOderNull(const QString& text)
{
    bool ok = false;
    const qint64 w = text.trimmed().toLongLong(&ok);
    // An unreadable payee code or account becomes 0, and enters the E record's control sums as 0.
    return ok ? w : 0;
}

} // namespace

QString DTAUSText(const QString& text)
{
    // Uppercasing both before and after the replacement turns the spelled-out pairs into capitals:
    // "Müller" becomes "MÜLLER", then "MUeLLER", then "MUELLER".
    QString t = text.toUpper();
    const std::pair<QChar, const char*> ersatz[] = {{QChar(0xC4), "Ae"}, {QChar(0xD6), "Oe"}, {QChar(0xDC), "Ue"}, {QChar(0xE4), "ae"},
                                                    {QChar(0xF6), "oe"}, {QChar(0xFC), "ue"}, {QChar(0xDF), "ss"}};
    for (const auto& [zeichen, neu] : ersatz)
        t.replace(zeichen, QLatin1String(neu));
    t = t.toUpper();
    QString ergebnis;
    // Characters outside the allowed set, such as ':', are dropped rather than replaced, so the
    // text can get shorter.
    for (QChar c : t) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == u'$' || u == u'%' || u == u'&' || u == u'*' || u == u'+' || u == u',' || u == u'-' || u == u'.' || u == u'/'
            || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z'))
            ergebnis += c;
    }
    return ergebnis;
}

// Only the C records are cleared; the A and E records keep their values until DTAUSSatzA and
// DTAUSSatzE overwrite them.
void DTAUSLeeren(tDTAUSUeberweisung& d) { d.DTAUSZahlungC.clear(); }

void DTAUSSatzA(tDTAUSUeberweisung& d, tTransaktion art, const QString& name, tWaehrung w, const QDate& ausfuehrung, const QDate& erstellung,
                const QString& kontonummer, const QString& bankleitzahl)
{
    tDTAUSZahlungA a;
    a.f03_Transaktion = art;
    // Both numbers are parsed before anything is assigned to d, so a throw leaves the previous A
    // record in place.
    a.f04_Bankleitzahl = pflichtZahl(bankleitzahl);
    a.f09_Kontonummer = pflichtZahl(kontonummer);
    // Only uppercased here; umlauts and other characters are cleaned later, when text27 renders
    // the name.
    a.f06_Name = name.toUpper();
    a.f07_Datum = erstellung;
    a.f11b_Ausfuehrungsdatum = ausfuehrung;
    a.f12_Waehrung = w;
    d.DTAUSZahlungA = a;
}

void DTAUSSatzC(tDTAUSUeberweisung& d, const QString& name, const QString& bankleitzahl, const tErweiterungen& erweiterungen, tWaehrung w,
                const QString& textschluessel, const QString& verwendung, const QString& kontonummer, Betrag betragEuro, Betrag betragDM)
{
    // A payment whose amounts are both zero or negative is skipped without notice.
    if (!betragEuro.istPositiv() && !betragDM.istPositiv())
        return;
    tDTAUSZahlungC c;
    // 187 plus 29 for each extension (2 for the type plus 27 for the text): two extensions give
    // 245.
    c.f01_Laenge = 187 + 29 * int(erweiterungen.size());
    c.f03_BankleitzahlAuftraggeber = d.DTAUSZahlungA.f04_Bankleitzahl;
    c.f10_BankleitzahlAuftraggeber = d.DTAUSZahlungA.f04_Bankleitzahl;
    c.f11_KontonummerAuftraggeber = d.DTAUSZahlungA.f09_Kontonummer;
    c.f04_BankleitzahlKunde = zahlOderNull(bankleitzahl);
    c.f05_KontonummerKunde = zahlOderNull(kontonummer);
    // The text key's first two characters, zero-padded on the right, followed by "000": "5"
    // becomes "50000", and "51" becomes "51000".
    c.f07_Transaktion = textschluessel.left(2).leftJustified(2, QLatin1Char('0')) + QStringLiteral("000");
    c.f09_BetragDM = betragDM;
    c.f12_BetragEURO = betragEuro;
    c.f14a_NameKunde = name.toUpper();
    c.f15_NameAuftraggeber = d.DTAUSZahlungA.f06_Name;
    c.f16_Verwendungszweck = verwendung.toUpper();
    c.f17a_Waehrung = w;
    c.f18_AnzahlErweiterungssaetze = int(erweiterungen.size());
    for (const auto& e : erweiterungen)
        c.f20_Erweiterungen.append({e.f20a_Erweiterungstyp.rightJustified(2, QLatin1Char('0')), e.f20b_Beschreibung});
    d.DTAUSZahlungC.append(c);
}

void DTAUSSatzE(tDTAUSUeberweisung& d)
{
    tDTAUSZahlungE e;
    // Recomputed from scratch over the current C list, so it must run after the last DTAUSSatzC.
    // Calling it again after more payments keeps the sums consistent.
    e.f04_AnzahlVonZahlungenInC = int(d.DTAUSZahlungC.size());
    for (const auto& c : d.DTAUSZahlungC) {
        e.f05_KontrollsummeInDM += c.f09_BetragDM;
        e.f08_KontrollsummeInEURO += c.f12_BetragEURO;
        // Account numbers and bank codes are added as plain integers for the bank's control check.
        e.f06_KontrollsummeKontonummern += c.f05_KontonummerKunde;
        e.f07_KontrollsummeBankleitzahlen += c.f04_BankleitzahlKunde;
    }
    d.DTAUSZahlungE = e;
}

QByteArray DTAUSDaten(const tDTAUSUeberweisung& d)
{
    const tDTAUSZahlungA& a = d.DTAUSZahlungA;
    QString s;
    // The A record's bank code keeps its first eight digits.
    const QString blz = QString::number(a.f04_Bankleitzahl).left(8);
    s += zahl(a.f01_Laenge, 4) + a.f02_Zeichen1 + transaktion(a.f03_Transaktion) + blz.rightJustified(8, QLatin1Char('0')) + a.f05_Zeichen2
         + text27(a.f06_Name) + datum(a.f07_Datum, QStringLiteral("ddMMyy"), 6) + a.f08_Zeichen3 + zahl(a.f09_Kontonummer, 10) + a.f10_Zeichen4
         + a.f11a_Zeichen5 + datum(a.f11b_Ausfuehrungsdatum, QStringLiteral("ddMMyyyy"), 8) + a.f11c_Zeichen6 + waehrung(a.f12_Waehrung);
    for (const auto& c : d.DTAUSZahlungC) {
        // The first 128-character part of a C record: bank codes and accounts are zero-padded,
        // amounts appear as unsigned cents, and the payee name takes 27 characters.
        QString r = zahl(c.f01_Laenge, 4) + c.f02_Zeichen1 + zahl(c.f03_BankleitzahlAuftraggeber, 8) + zahl(c.f04_BankleitzahlKunde, 8)
                    + zahl(c.f05_KontonummerKunde, 10) + c.f06_Zeichen2 + c.f07_Transaktion + c.f08_Zeichen3 + betrag(c.f09_BetragDM, 11)
                    + zahl(c.f10_BankleitzahlAuftraggeber, 8) + zahl(c.f11_KontonummerAuftraggeber, 10) + betrag(c.f12_BetragEURO, 11)
                    + c.f13_Zeichen4 + text27(c.f14a_NameKunde) + c.f14b_Zeichen5;
        // Second part: orderer, purpose, currency, the number of extensions and the first two of them.
        QString teil = text27(c.f15_NameAuftraggeber) + text27(c.f16_Verwendungszweck) + waehrung(c.f17a_Waehrung) + c.f17b_Zeichen6
                       + zahl(c.f18_AnzahlErweiterungssaetze, 2);
        // The second part holds at most two extensions, and each further part at most four; every
        // part is padded to 128. With five extensions the parts hold 2 and then 3, giving 3 × 128
        // characters in all.
        int imTeil = 0;
        const int erlaubt[] = {2, 4};
        int grenze = erlaubt[0];
        for (const auto& e : c.f20_Erweiterungen) {
            if (imTeil == grenze) {
                r += teil.leftJustified(128, QLatin1Char(' '));
                teil.clear();
                imTeil = 0;
                grenze = erlaubt[1];
            }
            // Extension types longer than two characters are cut to two.
            teil += e.f20a_Erweiterungstyp.left(2) + text27(e.f20b_Beschreibung);
            ++imTeil;
        }
        r += teil.leftJustified(128, QLatin1Char(' '));
        s += r;
    }
    const tDTAUSZahlungE& e = d.DTAUSZahlungE;
    // The count is written in 7 digits, the amount sums in 13, and the account and bank-code sums
    // in 17.
    s += zahl(e.f01_Laenge, 4) + e.f02_Zeichen1 + e.f03_Zeichen2 + zahl(e.f04_AnzahlVonZahlungenInC, 7) + betrag(e.f05_KontrollsummeInDM, 13)
         + zahl(e.f06_KontrollsummeKontonummern, 17) + zahl(e.f07_KontrollsummeBankleitzahlen, 17) + betrag(e.f08_KontrollsummeInEURO, 13)
         + e.f09_Zeichen3;
    // Text fields pass through DTAUSText and numbers are digits, so the Latin-1 bytes match the
    // characters.
    return s.toLatin1();
}

QStringList DTAUSFehler(const tDTAUSUeberweisung& d)
{
    // A cut amount would not match the control sum the bank checks against.
    constexpr qint64 kFeld = 99'999'999'999;          // 11 digits of cents
    constexpr qint64 kSumme = 9'999'999'999'999;      // 13 digits
    QStringList fehler;
    for (int i = 0; i < d.DTAUSZahlungC.size(); ++i) {
        const tDTAUSZahlungC& c = d.DTAUSZahlungC[i];
        // Both currency amounts of each order are checked. The message numbers orders from 1 and
        // shows the euro amount.
        if (c.f12_BetragEURO.abs().cent() > kFeld || c.f09_BetragDM.abs().cent() > kFeld)
            fehler << QStringLiteral("Auftrag %1 (%2): Der Betrag %3 € ist für eine DTAUS-Datei zu groß (höchstens 999.999.999,99 €).")
                          .arg(i + 1)
                          .arg(c.f14a_NameKunde.trimmed(), c.f12_BetragEURO.text());
    }
    // The sums may reach at most 13 digits of cents.
    if (d.DTAUSZahlungE.f08_KontrollsummeInEURO.abs().cent() > kSumme || d.DTAUSZahlungE.f05_KontrollsummeInDM.abs().cent() > kSumme)
        fehler << QStringLiteral("Die Summe der Aufträge ist für eine DTAUS-Datei zu groß.");
    return fehler;
}

bool DTAUSDateiSchreiben(const tDTAUSUeberweisung& d, const QString& dateiname)
{
    // Any error blocks writing entirely; callers who need the reasons must call DTAUSFehler
    // themselves.
    if (!DTAUSFehler(d).isEmpty())
        return false;
    return BankdatenDateiSchreiben(dateiname, DTAUSDaten(d));
}

} // namespace kivo
