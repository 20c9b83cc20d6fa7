#pragma once
#include "common/Betrag.h"
#include <QDate>
#include <QList>
#include <QString>

namespace kivo {

enum class tTransaktion { LastschriftenBank, LastschriftenKunde, GutschriftenBank, GutschriftenKunde };
enum class tWaehrung { DM, EURO };

struct tDTAUSZahlungA {
    int f01_Laenge = 128;
    QString f02_Zeichen1 = QStringLiteral("A");
    tTransaktion f03_Transaktion = tTransaktion::GutschriftenKunde;
    qint64 f04_Bankleitzahl = 0;
    QString f05_Zeichen2 = QStringLiteral("00000000");
    QString f06_Name;
    QDate f07_Datum;
    QString f08_Zeichen3 = QString(4, QLatin1Char(' '));
    qint64 f09_Kontonummer = 0;
    QString f10_Zeichen4 = QStringLiteral("0000000000");
    QString f11a_Zeichen5 = QString(15, QLatin1Char(' '));
    QDate f11b_Ausfuehrungsdatum;
    QString f11c_Zeichen6 = QString(24, QLatin1Char(' '));
    tWaehrung f12_Waehrung = tWaehrung::EURO;
};

struct tErweiterung {
    QString f20a_Erweiterungstyp;
    QString f20b_Beschreibung;
};
using tErweiterungen = QList<tErweiterung>;

struct tDTAUSZahlungC {
    int f01_Laenge = 187;
    QString f02_Zeichen1 = QStringLiteral("C");
    qint64 f03_BankleitzahlAuftraggeber = 0;
    qint64 f04_BankleitzahlKunde = 0;
    qint64 f05_KontonummerKunde = 0;
    QString f06_Zeichen2 = QString(13, QLatin1Char('0'));
    QString f07_Transaktion;
    QString f08_Zeichen3 = QStringLiteral(" ");
    Betrag f09_BetragDM;
    qint64 f10_BankleitzahlAuftraggeber = 0;
    qint64 f11_KontonummerAuftraggeber = 0;
    Betrag f12_BetragEURO;
    QString f13_Zeichen4 = QString(3, QLatin1Char(' '));
    QString f14a_NameKunde;
    QString f14b_Zeichen5 = QString(8, QLatin1Char(' '));
    QString f15_NameAuftraggeber;
    QString f16_Verwendungszweck;
    tWaehrung f17a_Waehrung = tWaehrung::EURO;
    QString f17b_Zeichen6 = QStringLiteral("  ");
    int f18_AnzahlErweiterungssaetze = 0;
    tErweiterungen f20_Erweiterungen;
};

struct tDTAUSZahlungE {
    int f01_Laenge = 128;
    QString f02_Zeichen1 = QStringLiteral("E");
    QString f03_Zeichen2 = QString(5, QLatin1Char(' '));
    int f04_AnzahlVonZahlungenInC = 0;
    Betrag f05_KontrollsummeInDM;
    qint64 f06_KontrollsummeKontonummern = 0;
    qint64 f07_KontrollsummeBankleitzahlen = 0;
    Betrag f08_KontrollsummeInEURO;
    QString f09_Zeichen3 = QString(51, QLatin1Char(' '));
};

struct tDTAUSUeberweisung {
    tDTAUSZahlungA DTAUSZahlungA;
    QList<tDTAUSZahlungC> DTAUSZahlungC;
    tDTAUSZahlungE DTAUSZahlungE;
};

// Upper case, umlauts spelled out, only blank $ % & * + , - . / 0-9 A-Z left.
QString DTAUSText(const QString& text);

void DTAUSLeeren(tDTAUSUeberweisung& d);
// Throws std::invalid_argument when bank code or account number is no number.
void DTAUSSatzA(tDTAUSUeberweisung& d, tTransaktion art, const QString& name, tWaehrung waehrung, const QDate& ausfuehrung,
                const QDate& erstellung, const QString& kontonummer, const QString& bankleitzahl);
// Appends a payment; nothing when neither amount is above 0.
void DTAUSSatzC(tDTAUSUeberweisung& d, const QString& name, const QString& bankleitzahl, const tErweiterungen& erweiterungen,
                tWaehrung waehrung, const QString& textschluessel, const QString& verwendung, const QString& kontonummer, Betrag betragEuro,
                Betrag betragDM);
void DTAUSSatzE(tDTAUSUeberweisung& d);
// The file as its records stand, without line breaks.
QByteArray DTAUSDaten(const tDTAUSUeberweisung& d);
// Orders whose amount does not fit its field (11 digits of cents) and a
// control sum beyond its 13 digits: one German line each; empty when the file can be written.
QStringList DTAUSFehler(const tDTAUSUeberweisung& d);
// Writes to a temporary file beside the target and renames it, so a failure
// never leaves half a file; refuses what DTAUSFehler names. Owner-only access.
bool DTAUSDateiSchreiben(const tDTAUSUeberweisung& d, const QString& dateiname);

} // namespace kivo
