// kivo-cli zahllauf: the payment run's proposal, and the run itself.
#include "app/Rechte.h"
#include "cli/Ausgabe.h"
#include "cli/Befehle.h"
#include "cli/Sitzung.h"
#include "common/Texte.h"
#include "payments/SepaUmstellung.h"
#include "payments/ZahllaufAusfuehren.h"
#include "storage/Verzeichnisse.h"
#include "storage/BenutzerSpeicher.h"

namespace kivo::cli {

namespace {

// --ausfuehren ja is the user's "yes" to creating the files; every other
// question is answered as --fragen says.
class LaufDialoge : public Dialoge {
public:
    // Keeps a reference to the session's dialogs, so this wrapper must not outlive the Sitzung it
    // wraps.
    explicit LaufDialoge(Dialoge& innen) : m_innen(innen) {}
    void meldung(MeldungsArt art, const QString& text) override { m_innen.meldung(art, text); }
    Antwort frageJaNein(const QString& text, MeldungsArt art, Antwort vorgabe) override
    {
        // The question about creating the files is recognised by its opening words. If that
        // wording changes, the question falls through to the inner dialogs like every other one.
        if (text.startsWith(QStringLiteral("Möchten Sie die Zahlungsdatei(en)"))) {
            // The question and the assumed answer are echoed, so the output shows what was
            // confirmed.
            aus() << text << QStringLiteral(" Ja (--ausfuehren ja)") << Qt::endl;
            return Antwort::Ja;
        }
        return m_innen.frageJaNein(text, art, vorgabe);
    }
    Antwort frageJaNeinAbbrechen(const QString& text, MeldungsArt art, Antwort vorgabe) override
    {
        return m_innen.frageJaNeinAbbrechen(text, art, vorgabe);
    }
    Antwort frageJaNeinMitHaken(const QString& t, const QString& text, const QString& h, bool& haken, Antwort vorgabe) override
    {
        return m_innen.frageJaNeinMitHaken(t, text, h, haken, vorgabe);
    }
    bool passwortAbfragen(const QString& t, const QString& text, QString& p) override { return m_innen.passwortAbfragen(t, text, p); }

private:
    Dialoge& m_innen;
};

// Maps the --art word to a run type. An unknown or empty word returns false and leaves art at the
// caller's value.
bool artLesen(const QString& text, ZVLaufArt& art)
{
    if (text == QStringLiteral("lieferanten"))
        art = ZVLaufArt::Lieferanten;
    else if (text == QStringLiteral("kunden"))
        art = ZVLaufArt::Kunden;
    else if (text == QStringLiteral("rueckzahlung"))
        art = ZVLaufArt::Rueckzahlung;
    else
        return false;
    return true;
}

// Returns the default when the option is absent. A value that does not parse as dd.MM.yyyy prints
// an error, clears ok and returns an invalid date. ok is never set back to true, so several calls
// can share one flag and any single bad date is enough to stop.
QDate datumLesen(const Argumente& a, const char* name, const QDate& vorgabe, bool& ok)
{
    const QString text = a.optionen.value(QString::fromLatin1(name));
    if (text.isEmpty())
        return vorgabe;
    const QDate d = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid()) {
        err() << QStringLiteral("Ungültiges Datum: --%1 %2").arg(QString::fromLatin1(name), text) << Qt::endl;
        ok = false;
    }
    return d;
}

// Prints the proposal as semicolon-separated lines under a header row. It then prints the marked
// count, the total count and the payment sum that ZVSummenBilden computes over the whole list.
void vorschlagAusgeben(const QList<ZVEintrag>& liste)
{
    aus() << QStringLiteral("Konto;Bezeichnung;Rechnung;offen;Skonto;Zahlbetrag;markiert") << Qt::endl;
    for (const ZVEintrag& e : liste) {
        const OPPosten& p = e.posten;
        // The discount column shows "?" when the item's discount rates differ, because no single
        // amount can be shown.
        aus() << p.Konto << ';' << p.Bezeichnung << ';' << p.Rechnungsnummer << ';' << p.Saldo.text() << ';'
              << (p.SkontoSaetzeVerschieden ? QStringLiteral("?") : p.SkontoBetragZiehen.text()) << ';' << p.Zahlbetrag.text() << ';'
              << (e.markiert ? "ja" : "nein") << Qt::endl;
    }
    const ZVSummen s = ZVSummenBilden(liste);
    aus() << QStringLiteral("markierte OP: %1, Gesamtanzahl OP: %2, Zahlbetrag: %3").arg(s.markiert).arg(s.gesamt).arg(s.summe.text()) << Qt::endl;
}

} // namespace

// Shows the payment proposal for one run type and, only with --ausfuehren ja, checks the run and
// creates the payment files. Exit codes: 2 for bad arguments or an unknown bank, 1 for a failed
// login, missing rights or a failed check or run, 0 otherwise.
int BefehlZahllauf(const Argumente& a)
{
    ZVLaufArt art = ZVLaufArt::Lieferanten;
    const QDate heute = QDate::currentDate();
    // The art is read first because the default execution date depends on it. Both a bad art and a
    // bad --ausfuehrung clear ok and lead to the usage text.
    bool ok = artLesen(a.optionen.value(QStringLiteral("art")), art);
    const QDate ausfuehrung = datumLesen(a, "ausfuehrung", ZVAusfuehrungVorschlag(art, heute), ok);
    // A missing or non-numeric --bank gives 0, which means the preselected bank.
    const int bankID = a.optionen.value(QStringLiteral("bank"), QStringLiteral("0")).toInt();
    if (!ok) {
        err() << QStringLiteral("Aufruf: zahllauf --art lieferanten|kunden|rueckzahlung [--bank BEREICHID] [--ausfuehrung TT.MM.JJJJ] "
                                "[--faellig-bis TT.MM.JJJJ] [--skonto-bis TT.MM.JJJJ] [--ausfuehren ja] [--verzeichnis ORDNER] (siehe hilfe)")
              << Qt::endl;
        return 2;
    }
    Sitzung s;
    if (!s.anmelden(a))
        return 1;
    if (!s.rechtPruefen(Recht::Zahlungsverkehr))
        return 1;
    // These defaults come from the user's options, so they can only be computed after login. A bad
    // date here returns 2 without the usage text, since datumLesen has already named the option.
    const QDate faelligBis = datumLesen(a, "faellig-bis", heute.addDays(s.status.Optionen.ZVFaelligkeitstage), ok);
    const QDate skontoBis = datumLesen(a, "skonto-bis", heute.addDays(s.status.Optionen.ZVSkontoTage), ok);
    if (!ok)
        return 2;
    // Whether money account balances may be shown is passed on to ZahlbankenEintragen when it
    // lists the banks.
    const bool salden = HatRecht(s.dm->Bereich(), s.status.MNr, s.status.BenutzerID, s.status.UserStatus, Recht::GeldkontensaldenAnzeigen,
                                 Recht::Anzeige);
    const QList<ZVBank> banken = ZahlbankenEintragen(s.status, *s.dm, salden, heute);
    // Without --bank, ZVBankVorwahl supplies the index. With --bank, the index stays -1 until the
    // loop finds a bank with that BereichID.
    int gewaehlt = bankID == 0 ? ZVBankVorwahl(banken) : -1;
    for (int i = 0; i < banken.size(); ++i)
        if (banken[i].BereichID == bankID)
            gewaehlt = i;
    const ZVBank* bank = gewaehlt >= 0 ? &banken[gewaehlt] : nullptr;
    // A named bank that is not in the list is a usage error. With no --bank and no preselection,
    // bank stays null and is passed on as null.
    if (bankID != 0 && !bank) {
        err() << QStringLiteral("Die Bank %1 ist kein aktiver Bankbereich.").arg(bankID) << Qt::endl;
        return 2;
    }
    const int sortierung = ZVSortierungLesen(s.dm->Bereich(), s.status.BenutzerID);
    QStringList warnungen;
    // Collects the open items for the run type in the user's stored sort order.
    QList<ZVEintrag> liste = ZVAuswerten(s.status, *s.dm, art, 0, sortierung, {}, warnungen, heute);
    // Edits the list in place, marking and setting payment amounts by the due and discount limits.
    ZahlungenVorschlagen(liste, art, faelligBis, skontoBis);
    if (bank)
        aus() << QStringLiteral("Zahlbank: %1 (%2)").arg(bank->Bezeichnung, bank->bank.IBAN) << Qt::endl;
    vorschlagAusgeben(liste);
    // Without --ausfuehren ja, the command only shows the proposal.
    if (a.optionen.value(QStringLiteral("ausfuehren")) != QStringLiteral("ja"))
        return 0;

    // From here on, the session's dialogs are used through the wrapper, so the file-creation
    // question is answered with yes.
    LaufDialoge dialoge(s.dialoge);
    ZVLauf lauf;
    // The check fills lauf with the items and sum that ZahlungStarten needs, so it has to run
    // first.
    const ZVPruefErgebnis p = ZahlungsLaufPruefen(s.status, *s.dm, dialoge, art, bank, ausfuehrung, liste, false, lauf, heute);
    if (!p.ok)
        return 1;
    ZVAblauf ablauf;
    // Stands in for the folder dialog when the bank names no folder for its payment files.
    ablauf.verzeichnisWaehlen = [&a]() {
        const QString v = a.optionen.value(QStringLiteral("verzeichnis"));
        // The hint is printed before the empty path is returned.
        if (v.isEmpty())
            err() << QStringLiteral("Für die Zahlbank ist kein Verzeichnis für Zahlungsdateien hinterlegt; geben Sie es mit --verzeichnis an.")
                  << Qt::endl;
        return v;
    };
    const ZVErgebnis e = ZahlungStarten(s.status, *s.dm, dialoge, lauf, ablauf);
    if (!e.ok)
        return 1;
    // The item count and the sum come from lauf as filled by the check.
    aus() << QStringLiteral("Sammler %1 erstellt: %2 Posten, Summe %3").arg(e.sammlerID).arg(lauf.posten.size()).arg(lauf.summe.text()) << Qt::endl;
    // A run can produce a SEPA file, a DTAUS file or both; only names that were set are printed.
    for (const QString& f : {e.sepaDatei, e.dtausDatei})
        if (!f.isEmpty())
            aus() << QStringLiteral("Datei: %1").arg(f) << Qt::endl;
    return 0;
}

} // namespace kivo::cli

namespace kivo::cli {

// Converts stored bank details to SEPA. The mandate reference is built from the customer number
// (the default) or from the customer name. After the permission check and the offer, it converts
// and finishes, then prints the protocol of failed and converted entries.
int BefehlSepaUmstellung(const Argumente& a)
{
    const QString text = a.optionen.value(QStringLiteral("mandatsreferenz"), QStringLiteral("kundennummer"));
    if (text != QStringLiteral("kundennummer") && text != QStringLiteral("kundenname")) {
        err() << QStringLiteral("Aufruf: sepa-umstellung [--mandatsreferenz kundennummer|kundenname]") << Qt::endl;
        return 2;
    }
    const MandatsreferenzWahl wahl = text == QStringLiteral("kundenname") ? MandatsreferenzWahl::Kundenname : MandatsreferenzWahl::Kundennummer;
    Sitzung s;
    if (!s.anmelden(a))
        return 1;
    if (!SepaUmstellungErlaubt(s.status, s.dialoge))
        return 1;
    // Nothing left to convert is no failure: the message says so.
    if (!SepaUmstellungAnbieten(s.status, *s.dm, s.dialoge))
        return 0;
    // The conversion is given the list of businesses found in the program folder for this area,
    // and today's date.
    SepaUmstellen(*s.dm, wahl, storage::BetriebeAuflisten(s.status.KivoVerzeichnis, s.status.Bereich), QDate::currentDate());
    SepaUmstellungAbschliessen(s.status, *s.dm, wahl);
    // The protocol is read back from the database after the conversion has finished, so it shows
    // what was stored.
    const SepaProtokoll p = SepaProtokollLesen(*s.dm);
    aus() << QStringLiteral("Protokoll für die SEPA-Umstellung") << Qt::endl
          << QStringLiteral("Die folgenden Bankverbindungen konnten nicht in das SEPA Format umgewandelt werden:") << Qt::endl;
    for (const auto& z : p.fehlerhaft)
        aus() << z.Konto << ';' << z.Bezeichnung << ';' << z.IBAN << ';' << z.BIC << Qt::endl;
    aus() << QStringLiteral("Die folgenden Bankverbindungen konnten erfolgreich in das SEPA Format umgewandelt werden:") << Qt::endl;
    for (const auto& z : p.umgestellt)
        aus() << z.Konto << ';' << z.Bezeichnung << ';' << z.IBAN << ';' << z.BIC << ';' << z.Kontonummer << ';' << z.Bankleitzahl << Qt::endl;
    return 0;
}

} // namespace kivo::cli
