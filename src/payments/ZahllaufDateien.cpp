/*
 * Writes a payment run's bank files and builds its collector row. ZVDateienBauen decides which
 * files the run gets: a SEPA file in SEPA mode, and a DTAUS file when ZVDtausGewuenscht agrees. It
 * gives each file a unique temporary name in the target folder and hands that name to sepaBauen or
 * dtausBauen. ZVDateien keeps those names, and its destructor deletes the files unless behalten()
 * was called. ZVSammlerZeile summarises the same run for the collector list, counting only payees
 * with a non-zero sum, as the SEPA file does.
 */
#include "payments/ZahllaufDateien.h"

#include "booking/BereicheSpeicher.h"
#include "common/ProgrammStatus.h"
#include "common/Texte.h"
#include "common/VerwaisteDateien.h"
#include "payments/Dtaus.h"
#include "payments/SepaDatei.h"
#include "payments/SepaSpeicher.h"
#include "storage/DataModule.h"

#include <QFile>
#include <QUuid>

namespace kivo {

namespace {

QString tmpName(const QString& verzeichnis, const QString& art)
{
    // Unique per run: two workstations may pay from the same bank folder at
    // once; the writer's mark tells a killed run's leftovers.
    return verzeichnis + QStringLiteral("/.%1-%2-%3.tmp").arg(art, TempKennung(), QUuid::createUuid().toString(QUuid::Id128));
}

bool sepaBauen(const ProgrammStatus& status, storage::TDataModule1& dm, const ZVLauf& lauf, const QDateTime& jetzt, const QString& datei,
               QString& fehler)
{
    // One builder serves both directions: einzug picks the direct-debit calls, which take the
    // creditor ID, and otherwise the transfer calls are used. The message id is "PayID" plus the
    // run time down to the minute.
    const bool einzug = ZVLastschrift(lauf.art);
    const QString pmtId = QStringLiteral("PayID") + jetzt.toString(QStringLiteral("yyyyMMddHHmm"));
    const tBankverbindung& bank = lauf.bank.bank;
    SepaDokument d;
    if (einzug)
        d.SEPALastschriftenBeginnen(status.Firma.Firmenname, pmtId, status.Firma.GlaeubigerID.trimmed(), lauf.sammelbuchung, bank.BIC, bank.IBAN,
                                    lauf.ausfuehrung);
    else
        d.SEPAUeberweisungenBeginnen(status.Firma.Firmenname, pmtId, bank.IBAN, lauf.sammelbuchung, bank.BIC, lauf.ausfuehrung);
    SepaSpeicher sequenzen(dm.Archiv());
    for (int i = 0; i < lauf.empfaenger.size(); ++i) {
        const ZVEmpfaenger& e = lauf.empfaenger[i];
        // A payee whose items cancel out is not in the file (the collector list says so).
        if (e.Summe.istNull())
            continue;
        // The end-to-end id uses the payee's index in the full list, padded to three digits (index
        // 7 gives ETEID007), so skipped zero-sum payees leave gaps in the numbering.
        const QString eteid = QStringLiteral("ETEID%1").arg(i, 3, 10, QLatin1Char('0'));
        if (einzug) {
            // A mandate whose reference and IBAN already have a sequence stored in the archive is
            // sent as recurring (RCUR); any other is sent as first (FRST).
            const tSequenceType seq = sequenzen.sequenzVorhanden(e.Mandatsreferenz, e.IBAN) ? tSequenceType::sqRCUR : tSequenceType::sqFRST;
            // Debit payees carry sums below 0 and transfer payees sums above 0, because the check
            // refuses the other signs. abs() makes both directions write the same positive amount.
            d.SEPALastschriftHinzufuegen(eteid, e.IBAN, e.BIC, e.SepaZweck, e.Mandatsdatum, seq, e.Mandatsreferenz, e.Name, e.Summe.abs());
        } else {
            d.SEPAUeberweisungHinzufuegen(eteid, e.IBAN, e.BIC, e.SepaZweck, e.Name, e.Summe.abs());
        }
    }
    // Option value 1 selects the older format and every other value the current one. On failure
    // the builder's error list becomes the user message, one entry per line.
    const SepaFormat format = status.Optionen.SEPAFormat == 1 ? SepaFormat::Alt : SepaFormat::Aktuell;
    const bool ok = einzug ? d.SEPALastschriftDateiErstellen(datei, format, jetzt) : d.SEPAUeberweisungsDateiErstellen(datei, format, jetzt);
    if (!ok)
        fehler = QStringLiteral("SEPA-Datei konnte nicht erstellt werden:\n\n") + d.FehlerListe.join(QLatin1Char('\n'));
    return ok;
}

bool dtausBauen(const ProgrammStatus& status, const ZVLauf& lauf, const QDateTime& jetzt, const QString& datei, QString& fehler)
{
    const bool einzug = ZVLastschrift(lauf.art);
    tDTAUSUeberweisung d;
    // The structure is cleared and then filled in the order A record, one C record per payee (text
    // key "05" for debits, "51" otherwise), E record. The collected errors are checked before
    // anything is written to disk.
    DTAUSLeeren(d);
    DTAUSSatzA(d, einzug ? tTransaktion::LastschriftenKunde : tTransaktion::GutschriftenKunde, status.Firma.Firmenname, tWaehrung::EURO,
               lauf.ausfuehrung, jetzt.date(), lauf.bank.bank.Kontonummer, lauf.bank.bank.Bankleitzahl);
    for (const ZVEmpfaenger& e : lauf.empfaenger)
        DTAUSSatzC(d, e.Name, e.Bankleitzahl, e.Erweiterungen, tWaehrung::EURO, einzug ? QStringLiteral("05") : QStringLiteral("51"), e.DtausZweck,
                   e.Kontonummer, e.Summe.abs(), Betrag());
    DTAUSSatzE(d);
    if (const QStringList f = DTAUSFehler(d); !f.isEmpty()) {
        fehler = f.join(QLatin1Char('\n'));
        return false;
    }
    return DTAUSDateiSchreiben(d, datei);
}

} // namespace

ZVDateien::~ZVDateien()
{
    // After behalten() the files are left for the caller; otherwise each named temp file is
    // deleted. An empty name means that file was never started.
    if (m_behalten)
        return;
    for (const QString& f : {sepaTmp, dtausTmp})
        if (!f.isEmpty())
            QFile::remove(f);
}

bool ZVDtausGewuenscht(const ZVLauf& lauf)
{
    if (lauf.sepa && ZVKundenlauf(lauf.art))
        return false;
    if (!NurZiffern(lauf.bank.bank.Bankleitzahl) || !NurZiffern(lauf.bank.bank.Kontonummer))
        return false;
    // One payee with anything other than digits in bank code or account number drops the DTAUS
    // file for the whole run.
    for (const ZVEmpfaenger& e : lauf.empfaenger)
        if (!NurZiffern(e.Bankleitzahl) || !NurZiffern(e.Kontonummer))
            return false;
    return true;
}

bool ZVDateienBauen(const ProgrammStatus& status, storage::TDataModule1& dm, const ZVLauf& lauf, const QString& verzeichnis,
                    const QDateTime& jetzt, ZVDateien& dateien, QString& fehler)
{
    const bool dtaus = ZVDtausGewuenscht(lauf);
    // With neither file wanted it returns false and leaves fehler unchanged, so the caller gets no
    // message from here.
    if (!lauf.sepa && !dtaus)
        return false;
    if (lauf.sepa) {
        // The name is stored before building, so a file left half written by a failing builder is
        // still removed by the destructor. A failed SEPA file also keeps the DTAUS file from being
        // built.
        dateien.sepaTmp = tmpName(verzeichnis, QStringLiteral("sepa"));
        if (!sepaBauen(status, dm, lauf, jetzt, dateien.sepaTmp, fehler))
            return false;
    }
    if (dtaus) {
        dateien.dtausTmp = tmpName(verzeichnis, QStringLiteral("dtaus"));
        if (!dtausBauen(status, lauf, jetzt, dateien.dtausTmp, fehler))
            return false;
    }
    return true;
}

tZVBegleitschreiben ZVSammlerZeile(const ProgrammStatus& status, storage::TDataModule1& dm, const ZVLauf& lauf, const QDateTime& jetzt)
{
    const tBankverbindung& bank = lauf.bank.bank;
    tZVBegleitschreiben s;
    // The bank name comes from the bank-code lookup, falls back to the area's label, and is cut to
    // 100 characters.
    s.AnBank = BanknameZurBankleitzahl(dm.Stamm(), bank.Bankleitzahl);
    if (s.AnBank.isEmpty())
        s.AnBank = lauf.bank.Bezeichnung;
    s.AnBank = s.AnBank.left(100);
    for (const BereichsZeile& b : BereicheSpeicher(dm.Daten()).bereiche(BereicheSpeicher::Auswahl::Aktiv))
        if (b.Aktiv && b.Konto == lauf.bank.Konto) {
            s.BereichsBezeichnung = b.Bezeichnung;
            break;
        }
    s.ErstelltAm = jetzt;
    s.AusfuehrungsDatum = lauf.ausfuehrung;
    // The control sums add bank codes and account numbers as integers over payees with a non-zero
    // sum. Codes 10010010 and 20020020 give 30030030, and text that is no number adds 0.
    qint64 blz = 0, konten = 0;
    for (const ZVEmpfaenger& e : lauf.empfaenger) {
        if (e.Summe.istNull())
            continue;
        ++s.AnzahlCSaetze;
        blz += e.Bankleitzahl.toLongLong();
        konten += e.Kontonummer.toLongLong();
        s.SummeBetraege += e.Summe;
    }
    s.SummeBankleitzahlen = QString::number(blz);
    s.SummeKontonummern = QString::number(konten);
    s.Ersteller = status.Firma.Firmenname.toUpper();
    // Going through a number drops leading zeros, so "0012345" is stored as "12345"; an empty
    // field stays empty instead of becoming "0".
    s.ErstellerBankleitzahl = bank.Bankleitzahl.isEmpty() ? QString() : QString::number(bank.Bankleitzahl.toLongLong());
    s.ErstellerKontonummer = bank.Kontonummer.isEmpty() ? QString() : QString::number(bank.Kontonummer.toLongLong());
    s.ErstellerIBAN = bank.IBAN;
    s.ErstellerBIC = bank.BIC;
    s.AusgefuehrtVon = status.BenutzerName;
    // Both folder names are "zb_" plus the area id, so area 7 gives zb_7.
    s.DTausVerzeichnis = s.SEPAVerzeichnis = QStringLiteral("zb_%1").arg(lauf.bank.BereichID);
    return s;
}

} // namespace kivo
