/*
 * Checks a payment run before it starts and assembles the ZVLauf it will use. ZahlungsLaufPruefen
 * resets lauf and runs its own checks in a fixed order: rights, company name, bank, SEPA
 * conversion, creditor ID, then dates. Each failure shows one message and returns. After that,
 * laufAufbauen groups the marked items by account into payees, sums their amounts, composes the
 * purpose texts and notes gaps in the master data. befundeMelden then reports the first of those
 * gaps only. ZahlbankenEintragen and ZVBankVorwahl fill and preselect the bank list the caller
 * offers.
 */
#include "payments/ZahllaufPruefung.h"
#include "payments/Target2Kalender.h"

#include "booking/BereicheSpeicher.h"
#include "booking/KontenSpeicher.h"
#include "booking/Pruefungen.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "common/Texte.h"
#include "storage/DataModule.h"

namespace kivo {

QList<ZVBank> ZahlbankenEintragen(const ProgrammStatus& status, storage::TDataModule1& dm, bool saldenAnzeigen, const QDate& heute)
{
    QList<ZVBank> liste;
    for (const BereichsZeile& b : BereicheSpeicher(dm.Daten()).bereiche(BereicheSpeicher::Auswahl::Aktiv)) {
        // Only active areas of kind 2 become payment banks, and their balance is the end balance
        // of today alone.
        if (b.Bereichsart != 2 || !b.Aktiv)
            continue;
        ZVBank z;
        z.BereichID = b.BereichID;
        z.Konto = b.Konto;
        z.Bezeichnung = b.Bezeichnung;
        z.ZVVerzeichnis = b.ZVVerzeichnis.trimmed();
        z.Saldo = KontoSaldoErmitteln(dm, b.Konto, heute, heute).Endsaldo();
        z.saldoAnzeigen = saldenAnzeigen;
        z.standard = b.BereichID == status.Optionen.StandardZahlbank;
        KontoBankverbindungLesen(dm.Archiv(), status.MNr, b.Konto, true, z.bank);
        liste << z;
    }
    return liste;
}

int ZVBankVorwahl(const QList<ZVBank>& banken)
{
    // The first bank flagged standard wins. Without one, a list of exactly one bank selects it;
    // three banks with none standard give -1, and so does an empty list.
    for (int i = 0; i < banken.size(); ++i)
        if (banken[i].standard)
            return i;
    return banken.size() == 1 ? 0 : -1;
}

void ZVVerwendungszweckErgaenzen(ZVEmpfaenger& e, const QString& rechnungsnummer)
{
    QString nr = rechnungsnummer;
    // A suffix of '#' plus two characters is cut, so "R100#01" becomes "R100" and the parts of one
    // invoice show the same number.
    if (nr.size() >= 3 && nr.at(nr.size() - 3) == QLatin1Char('#'))
        nr.chop(3);
    const QString kopf = QStringLiteral("KN ") + e.Kundennummer + QStringLiteral(" RN");
    // The SEPA text starts "KN <customer number> RN <number>", and each further invoice adds ",
    // <number>".
    if (e.SepaZweck.isEmpty())
        e.SepaZweck = kopf + QLatin1Char(' ') + nr;
    else
        e.SepaZweck += QStringLiteral(", ") + nr;
    if (e.DtausZweck.isEmpty())
        e.DtausZweck = kopf;
    // The DTAUS text starts as "KN <customer number> RN" and takes " <number>" while it stays
    // within 27 characters. With customer number 12345 the head has 11 characters, and " R100"
    // brings it to 16. The first number that does not fit opens an extension with key "02". From
    // then on every further number goes into the last extension, even when the main text would
    // have room again.
    const QString teil = QLatin1Char(' ') + nr;
    if (e.Erweiterungen.isEmpty() && e.DtausZweck.size() + teil.size() <= 27)
        e.DtausZweck += teil;
    else if (e.Erweiterungen.isEmpty())
        e.Erweiterungen.append({QStringLiteral("02"), nr});
    else
        e.Erweiterungen.last().f20b_Beschreibung += teil;
}

namespace {

// A connection the run cannot use: outside SEPA bank code and account number
// are needed, in SEPA the user's confirmation.
bool unzureichend(const tBankverbindung& b, bool sepa)
{
    if (sepa)
        return !b.Geprueft;
    return !NurZiffern(b.Bankleitzahl) || !NurZiffern(b.Kontonummer);
}

// Used with unzureichend in laufAufbauen: only a payee with an empty IBAN or one starting with DE
// (any case) is flagged for its bank data, never one with a foreign IBAN.
bool deutschOderLeer(const QString& iban) { return iban.isEmpty() || iban.toUpper().startsWith(QStringLiteral("DE")); }

QString frageStammdaten(const QString& anfang, const QString& name, const QString& ende)
{
    return anfang + QLatin1Char('"') + name + QLatin1Char('"') + ende + QStringLiteral("\n\nMöchten Sie die Stammdaten anpassen?");
}

// Each int field holds the account of a payee with that gap, and 0 means none. With several such
// payees, the last one seen is kept. saetze notes any item with differing discount rates.
struct Befunde {
    bool saetze = false;
    int ohneMandat = 0, ohneUnterschrift = 0, ohneKundennummer = 0, ohneBank = 0, falscheSumme = 0;
};

// Item and payee lists from the checked entries, with what is wrong about them.
Befunde laufAufbauen(const ProgrammStatus& status, storage::TDataModule1& dm, const QList<ZVEintrag>& liste, const QDate& heute, ZVLauf& lauf)
{
    Befunde b;
    KontenSpeicher konten(dm.Archiv());
    const bool kunden = ZVKundenlauf(lauf.art);
    // Maps each account to its index in lauf.empfaenger, so an account becomes one payee, placed
    // in the order of its first marked item.
    QHash<int, int> empfaengerIndex;
    for (const ZVEintrag& e : liste) {
        if (!e.markiert)
            continue;
        const OPPosten& p = e.posten;
        if (!empfaengerIndex.contains(p.Konto)) {
            ZVEmpfaenger em;
            em.Konto = p.Konto;
            tPersonenkonto pk;
            konten.personenkontoLesen(status.MNr, p.Konto, pk);
            em.Bezeichnung = pk.Bezeichnung;
            const tKontoZVDaten zv = konten.zvDatenLesen(status.MNr, p.Konto);
            em.Kundennummer = zv.Kundennummer.trimmed();
            em.Mandatsreferenz = zv.Mandatsreferenz.trimmed();
            em.Mandatsdatum = zv.MandatsunterschriftDatum;
            tBankverbindung bv;
            KontoBankverbindungLesen(dm.Archiv(), status.MNr, p.Konto, false, bv);
            em.Bankleitzahl = bv.Bankleitzahl;
            em.Kontonummer = bv.Kontonummer;
            em.IBAN = bv.IBAN;
            em.BIC = bv.BIC;
            em.Name = bv.AbweichenderKontoinhaber.isEmpty() ? em.Bezeichnung : bv.AbweichenderKontoinhaber;
            if (em.Kundennummer.isEmpty())
                b.ohneKundennummer = p.Konto;
            // Mandate reference and signature date are required only in SEPA customer runs. A
            // signature date before 1950 counts as missing, like an invalid one.
            if (lauf.sepa && kunden) {
                if (em.Mandatsreferenz.isEmpty())
                    b.ohneMandat = p.Konto;
                if (!em.Mandatsdatum.isValid() || em.Mandatsdatum.year() < 1950)
                    b.ohneUnterschrift = p.Konto;
            }
            if (unzureichend(bv, lauf.sepa) && deutschOderLeer(bv.IBAN))
                b.ohneBank = p.Konto;
            empfaengerIndex.insert(p.Konto, int(lauf.empfaenger.size()));
            lauf.empfaenger << em;
        }
        ZVEmpfaenger& em = lauf.empfaenger[empfaengerIndex.value(p.Konto)];
        if (p.SkontoSaetzeVerschieden)
            b.saetze = true;
        // Every item adds its payment amount to its payee and to the run total, and adds its
        // invoice number to the payee's purpose texts.
        em.Summe += p.Zahlbetrag;
        lauf.summe += p.Zahlbetrag;
        ZVVerwendungszweckErgaenzen(em, p.Rechnungsnummer);
        ZVPosten z;
        z.Konto = p.Konto;
        z.Rechnungsnummer = p.Rechnungsnummer;
        z.Bankleitzahl = em.Bankleitzahl;
        z.Kontonummer = em.Kontonummer;
        z.IBAN = em.IBAN;
        z.BIC = em.BIC;
        z.Zahldatum = heute;
        z.Bankeinzug = p.Bankeinzug;
        z.Skonto = p.SkontoBetragZiehen;
        z.SkontoSatz = p.SkontoSatzZiehen;
        z.Zahlbetrag = p.Zahlbetrag;
        z.Saldo = p.Saldo;
        lauf.posten << z;
    }
    // In a direct-debit run a payee sum above 0 is wrong, in any other run one below 0. A sum of
    // exactly 0 passes either way.
    const bool einzug = ZVLastschrift(lauf.art);
    for (const ZVEmpfaenger& em : lauf.empfaenger)
        if (einzug ? em.Summe.istPositiv() : em.Summe.istNegativ())
            b.falscheSumme = em.Konto;
    return b;
}

QString kontoname(const ZVLauf& lauf, int konto)
{
    for (const auto& e : lauf.empfaenger)
        if (e.Konto == konto)
            return e.Bezeichnung;
    return QString();
}

// The findings in the order they are reported; false after the first.
ZVPruefErgebnis befundeMelden(const Befunde& b, const ZVLauf& lauf, Dialoge& dialoge)
{
    ZVPruefErgebnis r;
    // Nothing marked is not an invalid total: say that there is nothing to pay.
    if (lauf.posten.isEmpty()) {
        dialoge.fehler(ZVLastschrift(lauf.art) ? QStringLiteral("Es ist kein Posten zum Einzug markiert (nichts fällig oder nichts ausgewählt); "
                                                                "es wurde keine Zahlungsdatei erstellt.")
                                               : QStringLiteral("Es ist kein Posten zur Zahlung markiert (nichts fällig oder nichts ausgewählt); "
                                                                "es wurde keine Zahlungsdatei erstellt."));
        return r;
    }
    if (b.saetze) {
        dialoge.fehler(QStringLiteral("Sie haben Zahlungen mit ungültigen Skontosätzen ausgewählt!"));
        return r;
    }
    // The run total must be below 0 for a direct debit and above 0 otherwise, so a total of
    // exactly 0 is refused in both.
    if (ZVLastschrift(lauf.art) ? !lauf.summe.istNegativ() : !lauf.summe.istPositiv()) {
        dialoge.fehler(ZVLastschrift(lauf.art) ? QStringLiteral("Der Gesamteinzugsbetrag ist ungültig!") : QStringLiteral("Der Gesamtzahlbetrag ist ungültig!"));
        return r;
    }
    const QList<QPair<int, QPair<QString, QString>>> fragen = {
        {b.ohneMandat, {QStringLiteral("Die Mandatsreferenz beim Konto "), QStringLiteral(" fehlt!")}},
        {b.ohneUnterschrift, {QStringLiteral("Die Mandatsunterschrift beim Konto "), QStringLiteral(" fehlt!")}},
        {b.ohneKundennummer, {QStringLiteral("Die Kundennummer beim Konto "), QStringLiteral(" fehlt!")}},
        {b.ohneBank, {QStringLiteral("Die Bankverbindung beim Konto "),
                      QStringLiteral(" fehlt, ist ungültig oder von Ihnen noch nicht als geprüft bestätigt!")}},
    };
    // The questions come in the order mandate, signature, customer number, bank data. The first
    // non-zero finding ends the check whatever the answer; "yes" only tells the caller which
    // account to open.
    for (const auto& [konto, text] : fragen) {
        if (konto == 0)
            continue;
        if (dialoge.frageJaNein(frageStammdaten(text.first, kontoname(lauf, konto), text.second), MeldungsArt::Fehler) == Antwort::Ja) {
            r.aktion = ZVPruefAktion::KontoBearbeiten;
            r.konto = konto;
        }
        return r;
    }
    if (b.falscheSumme != 0) {
        dialoge.fehler(QStringLiteral("Der Zahlbetrag beim Konto \"%1\" ist ungültig!").arg(kontoname(lauf, b.falscheSumme)));
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace

QDate ZVAusfuehrungVorschlag(ZVLaufArt art, const QDate& heute) { return ZVLastschrift(art) ? NaechsterGeschaeftstag(heute) : heute; }

QString ZVEinzugsdatumFehler(const QDate& datum, const QDate& heute)
{
    // The earliest allowed date is the next business day after today, so today itself is refused.
    // The message shows that day as dd.MM.yyyy.
    const QDate frueheste = NaechsterGeschaeftstag(heute);
    if (datum >= frueheste)
        return QString();
    return QStringLiteral("Das Einzugsdatum einer Lastschrift muss mindestens einen Bankgeschäftstag nach heute liegen (frühestens %1)!")
        .arg(frueheste.toString(QStringLiteral("dd.MM.yyyy")));
}

ZVPruefErgebnis ZahlungsLaufPruefen(const ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, ZVLaufArt art,
                                    const ZVBank* bank, const QDate& ausfuehrung, const QList<ZVEintrag>& liste, bool formulare,
                                    ZVLauf& lauf, const QDate& heute)
{
    ZVPruefErgebnis r;
    // lauf is reset first, so a run that fails a check carries only art, date, SEPA flag and
    // possibly the bank.
    lauf = ZVLauf();
    lauf.art = art;
    lauf.ausfuehrung = ausfuehrung;
    lauf.sepa = status.Optionen.SEPAInfo.Umgestellt;
    if (status.NurLesen) {
        dialoge.fehler(QStringLiteral("Sie haben hierfür keine Berechtigung!"));
        return r;
    }
    if (status.Firma.Firmenname.trimmed().isEmpty()) {
        dialoge.fehler(QStringLiteral("In den Firmenstammdaten muss ein Firmenname hinterlegt sein!"));
        return r;
    }
    if (!bank) {
        dialoge.fehler(QStringLiteral("Wählen Sie eine Zahlbank aus!"));
        return r;
    }
    lauf.bank = *bank;
    if (!lauf.sepa) {
        const QString frage = QStringLiteral("Sie haben noch keine SEPA Umstellung getätigt, daher kann es sein, dass Ihre Zahlungsdateien (DTAUS) von "
                                             "Ihrer Bank abgelehnt werden.\n\nWir empfehlen Ihnen daher die SEPA Umstellung zu tätigen.\n\n"
                                             "Wollen Sie die SEPA Umstellung jetzt starten?");
        // A "yes" asks for the conversion only when forms may be opened. A "no", or a "yes"
        // without forms, goes on with the run as it is.
        if (dialoge.frageJaNein(frage, MeldungsArt::Warnung) == Antwort::Ja && formulare) {
            r.aktion = ZVPruefAktion::SepaUmstellung;
            return r;
        }
    }
    // A payment bank the run cannot use is refused whatever its country.
    if (unzureichend(bank->bank, lauf.sepa)) {
        // This ends the check in any case; a "yes" only asks the caller to open the bank's data.
        if (dialoge.frageJaNein(QStringLiteral("Der ausgewählten Zahlbank ist noch keine geprüfte Bankverbindung hinterlegt!\n\n"
                                               "Möchten Sie die Bankverbindung der Zahlbank jetzt bearbeiten?"),
                                MeldungsArt::Fehler)
            == Antwort::Ja)
            r.aktion = ZVPruefAktion::ZahlbankBearbeiten;
        return r;
    }
    if (lauf.sepa && ZVKundenlauf(art) && status.Firma.GlaeubigerID.trimmed().isEmpty()) {
        dialoge.fehler(QStringLiteral("Gläubiger-ID fehlt!\nTragen Sie unter den Firmendaten ihre Gläubiger-ID ein."));
        return r;
    }
    if (ausfuehrung < heute) {
        dialoge.fehler(QStringLiteral("Das Ausführungsdatum darf nicht in der Vergangenheit liegen!"));
        return r;
    }
    // The business-day check is computed for every run but applied only to direct debits. Customer
    // runs are also limited to 14 days ahead.
    if (const QString f = ZVEinzugsdatumFehler(ausfuehrung, heute); ZVLastschrift(art) && !f.isEmpty()) {
        dialoge.fehler(f);
        return r;
    }
    if (ZVKundenlauf(art) && ausfuehrung > heute.addDays(14)) {
        dialoge.fehler(QStringLiteral("Das Ausführungsdatum darf nicht mehr als 14 Tage in der Zukunft liegen!"));
        return r;
    }
    const Befunde b = laufAufbauen(status, dm, liste, heute, lauf);
    return befundeMelden(b, lauf, dialoge);
}

} // namespace kivo
