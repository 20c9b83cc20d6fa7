/*
 * Runs the SEPA conversion of the archive in three steps, each committed on its own. The first
 * step gives unchecked bank connections an IBAN and BIC and writes the protocol of those it could
 * not fully convert. The second step creates missing payment data for customers in the given
 * companies. The third step fills empty mandate references and signature dates. Around these steps
 * sit the checks for who may convert and whether to offer it, the closing step that records the
 * conversion, and the functions that read the protocol.
 */
#include "payments/SepaUmstellung.h"
#include "common/Schreibrecht.h"

#include "booking/KontenSpeicher.h"
#include "common/Dialoge.h"
#include "common/Kontenarten.h"
#include "common/ProgrammStatus.h"
#include "payments/Bankdaten.h"
#include "payments/Sepa.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"
#include "storage/Datenbank.h"
#include "storage/EinstellungsSpeicher.h"

namespace kivo {

bool SepaUmstellungErlaubt(const ProgrammStatus& status, Dialoge& dialoge)
{
    if (!AenderungErlaubt(status, dialoge))
        return false;
    // A UserStatus of 2 is refused with the admin message even after the general change check has
    // passed.
    if (status.UserStatus == 2) {
        dialoge.information(QStringLiteral("Es ist nur als Admin möglich die SEPA-Umstellung durchzuführen!"));
        return false;
    }
    return true;
}

namespace {

QString kontoname(KontenSpeicher& konten, int konto)
{
    // A general ledger account's description takes precedence; only an account that is not found
    // there is looked up as a personal account.
    tSachkonto s;
    if (konten.sachkontoLesen(konto, s))
        return s.Bezeichnung;
    return konten.personenkontoName(konto);
}

void bankverbindungenUmstellen(storage::TDataModule1& dm)
{
    storage::Transaktion t(dm.Archiv());
    KontenSpeicher konten(dm.Archiv());
    SepaSpeicher protokoll(dm.Archiv());
    // The old protocol is deleted first, so a repeated run lists only what this run could not
    // convert.
    protokoll.protokollLeeren();
    for (const auto& z : konten.ungepruefteBankzeilen()) {
        const QString bic = BICZurBankleitzahl(dm.Stamm(), z.Bankleitzahl);
        QString iban;
        QString neueBic = bic;
        // A BIC found for the bank code together with an account number gives a German IBAN
        // computed from both. The stored IBAN counts only when that route is closed.
        if (!bic.isEmpty() && !z.Kontonummer.isEmpty()) {
            iban = IBANBerechnen(QStringLiteral("DE"), z.Bankleitzahl, z.Kontonummer);
        } else if (IBANGueltig(z.IBAN)) {
            // No bank code to convert from (a foreign connection, or an IBAN
            // typed without one): a valid IBAN is kept, payments need no BIC.
            iban = IBANNormalisieren(z.IBAN);
            neueBic = bic.isEmpty() ? z.BIC : bic;
        }
        // The connection is written in every case, also with an empty IBAN when neither route
        // applied.
        konten.bankzeileSepaSetzen(z, iban, neueBic);
        // Logged when no BIC was found or no IBAN came out. For example, a bank code without a BIC
        // but with a valid stored IBAN is kept and still listed; a found BIC with an empty account
        // number and an invalid IBAN leaves the IBAN empty and is listed.
        if (bic.isEmpty() || iban.isEmpty())
            protokoll.protokollZeileAnlegen({z.Konto, kontoname(konten, z.Konto), iban, neueBic, z.Kontonummer, z.Bankleitzahl});
    }
    t.bestaetigen();
}

void kundenZahlungsdaten(storage::TDataModule1& dm, const QStringList& betriebe)
{
    storage::Transaktion t(dm.Archiv());
    KontenSpeicher konten(dm.Archiv());
    // Every customer is paired with every company number given; the existence check makes a rerun
    // add only what is missing. The last argument is false only for the account kKontoOhneOPOS.
    for (int konto : konten.alleKunden())
        for (const QString& mnr : betriebe)
            if (!konten.zvDatenVorhanden(mnr, konto))
                konten.zvDatenAnlegen(mnr, konto, konto != kKontoOhneOPOS);
    t.bestaetigen();
}

void mandateFuellen(storage::TDataModule1& dm, MandatsreferenzWahl wahl, const QDate& heute)
{
    storage::Transaktion t(dm.Archiv());
    KontenSpeicher konten(dm.Archiv());
    for (const auto& m : konten.mandatsdaten(10000, 69999)) {
        QString referenz = m.Mandatsreferenz;
        // A reference made only of blanks counts as empty, and only such references are replaced.
        if (referenz.trimmed().isEmpty()) {
            if (wahl == MandatsreferenzWahl::Kundennummer) {
                referenz = m.Kundennummer;
            } else {
                tPersonenkonto p;
                // If the personal account cannot be read, the reference stays as it was. The
                // surname is used unless it is blank, in which case the account description is
                // used.
                if (konten.personenkontoLesen(m.MNr, m.Konto, p))
                    referenz = MandatsreferenzBilden(p.Nachname.trimmed().isEmpty() ? p.Bezeichnung : p.Nachname);
            }
        }
        QDate unterschrift = m.Unterschrift;
        // A missing date or a year before 1950 is replaced by the given day.
        if (!unterschrift.isValid() || unterschrift.year() < 1950)
            unterschrift = heute;
        // A row is written only when reference or date actually changed, so unchanged mandates
        // cause no updates.
        if (referenz != m.Mandatsreferenz || unterschrift != m.Unterschrift)
            konten.mandatSetzen(m.ID, referenz, unterschrift);
    }
    t.bestaetigen();
}

} // namespace

void SepaUmstellen(storage::TDataModule1& dm, MandatsreferenzWahl wahl, const QStringList& betriebe, const QDate& heute,
                   const std::function<void(int, int)>& fortschritt)
{
    // The callback is optional; it reports steps done out of 3, from 0 before the first step to 3
    // after the last.
    auto schritt = [&](int n) {
        if (fortschritt)
            fortschritt(n, 3);
    };
    schritt(0);
    bankverbindungenUmstellen(dm);
    schritt(1);
    kundenZahlungsdaten(dm, betriebe);
    schritt(2);
    mandateFuellen(dm, wahl, heute);
    schritt(3);
}

void SepaUmstellungAbschliessen(ProgrammStatus& status, storage::TDataModule1& dm, MandatsreferenzWahl wahl, const QDateTime& jetzt)
{
    // The SEPAInfo row is written to the archive first, then the in-memory options are set to the
    // same values so that later checks in this session see the conversion as done.
    storage::EinstellungsSpeicher(dm.Archiv())
        .zeileSchreiben(QStringLiteral("SEPAInfo"),
                        {QStringLiteral("Umgestellt"), QStringLiteral("UmgestelltVon"), QStringLiteral("UmgestelltAm"),
                         QStringLiteral("MandatsreferenzAuswahl"), QStringLiteral("DiverseKundenOPOSAktiviert")},
                        {true, status.BenutzerName, jetzt, int(wahl), true});
    status.Optionen.SEPAInfo.Umgestellt = true;
    status.Optionen.SEPAInfo.UmgestelltVon = status.BenutzerName;
    status.Optionen.SEPAInfo.UmgestelltAm = jetzt;
    status.Optionen.SEPAInfo.MandatsreferenzAuswahl = int(wahl);
}

bool SepaUmstellungNoetig(storage::TDataModule1& dm)
{
    // Returns true at the first unchecked connection that has a bank code and an account number
    // but no valid IBAN. Connections that lack either field never count.
    for (const auto& z : KontenSpeicher(dm.Archiv()).ungepruefteBankzeilen())
        if (!IBANGueltig(z.IBAN) && !z.Bankleitzahl.isEmpty() && !z.Kontonummer.isEmpty())
            return true;
    return false;
}

bool SepaUmstellungAnbieten(const ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge)
{
    // Not yet converted always offers; after the conversion it is offered only while
    // SepaUmstellungNoetig still finds a connection.
    if (!status.Optionen.SEPAInfo.Umgestellt || SepaUmstellungNoetig(dm))
        return true;
    dialoge.information(QStringLiteral("Die SEPA-Umstellung wurde bereits durchgeführt und alle Bankverbindungen haben eine IBAN.\n\n"
                                       "Eine weitere Umstellung ist nicht nötig."));
    return false;
}

SepaProtokoll SepaProtokollLesen(storage::TDataModule1& dm)
{
    SepaSpeicher s(dm.Archiv());
    // The first list comes from the stored protocol in insertion order; the second is read live
    // from the account tables sorted by account.
    return {s.protokoll(), s.umgestellteVerbindungen()};
}

bool SepaProtokollAnzeigbar(storage::TDataModule1& dm, Dialoge& dialoge)
{
    bool umgestellt = false;
    // The flag is read from the stored SEPAInfo row rather than from the in-memory options; if no
    // row is read it stays false and the message is shown.
    storage::EinstellungsSpeicher(dm.Archiv()).zeileLesen(QStringLiteral("SEPAInfo"), [&](const storage::Abfrage& a) {
        umgestellt = a.janein(QStringLiteral("Umgestellt"), false);
    });
    if (!umgestellt)
        dialoge.information(QStringLiteral("Die SEPA-Umstellung wurde noch nicht durchgeführt!"));
    return umgestellt;
}

} // namespace kivo
