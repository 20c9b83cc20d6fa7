/*
 * Converts between the open-item window's form and stored movement rows. The form holds a positive
 * amount plus a kind; the stored row holds signed invoice and payment amounts. OPVorzeichen and
 * OPArtAusBetraegen map in the two directions, so OPLesen shows a stored row back with its kind
 * and absolute amounts. Creating, changing and marking rows deleted go through
 * OffenePostenSpeicher, and deletions are also logged.
 */
#include "payments/OPBewegung.h"

#include "booking/Aenderungsprotokoll.h"
#include "common/Betrag.h"
#include "booking/OffenePostenSpeicher.h"
#include "common/Kontenarten.h"
#include "common/ProgrammStatus.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"
#include "storage/Datenbank.h"

namespace kivo {

using storage::Abfrage;

// Example: a Rechnung of 100.00 is stored as +100.00 on a supplier account and -100.00 on a
// customer account. A Gutschrift flips the sign again. The discount takes the same sign as its
// amount, and Keine leaves all three zero.
OPBetraege OPVorzeichen(int konto, OPArt art, Betrag betrag, Betrag skonto)
{
    // Seen from a supplier; a customer's signs are the other way round.
    const qint64 s = IstKundenkonto(konto) ? -1 : 1;
    OPBetraege b;
    switch (art) {
    case OPArt::Rechnung: b.RechBetrag = betrag * s; b.Skonto = skonto * s; break;
    case OPArt::Gutschrift: b.RechBetrag = betrag * -s; b.Skonto = skonto * -s; break;
    case OPArt::Bezahlung: b.ZahlBetrag = betrag * s; b.Skonto = skonto * s; break;
    case OPArt::GezahlteGutschrift: b.ZahlBetrag = betrag * -s; b.Skonto = skonto * -s; break;
    case OPArt::Keine: break;
    }
    return b;
}

// A nonzero invoice amount decides between Rechnung and Gutschrift; otherwise the payment's sign
// does. Example: a customer's RechBetrag of -100.00 times -1 is positive, so it is a Rechnung. A
// zero payment counts as Bezahlung.
OPArt OPArtAusBetraegen(int konto, Betrag rechBetrag, Betrag zahlBetrag)
{
    const qint64 s = IstKundenkonto(konto) ? -1 : 1;
    if (!rechBetrag.istNull())
        return (rechBetrag * s).istPositiv() ? OPArt::Rechnung : OPArt::Gutschrift;
    return (zahlBetrag * s).istNegativ() ? OPArt::GezahlteGutschrift : OPArt::Bezahlung;
}

// The checks run in order, and only the first failing one's message is returned.
QString OPFormularPruefen(const tOPFormular& f)
{
    if (f.Konto == 0)
        return QStringLiteral("Wählen Sie bitte ein Konto aus!");
    if (f.Art == OPArt::Keine)
        return QStringLiteral("Wählen Sie die Art des offenen Posten aus!");
    if (f.Rechnungsnummer.trimmed().isEmpty())
        return QStringLiteral("Geben Sie eine Rechnungsnummer ein!");
    // Zero is rejected as well as negative amounts.
    if (!f.Betrag.istPositiv())
        return QStringLiteral("Geben Sie einen positiven Betrag ein!");
    return QString();
}

namespace {

tOPZeile zeileAusFormular(const tOPFormular& f)
{
    const OPBetraege b = OPVorzeichen(f.Konto, f.Art, f.Betrag, f.SkontoBetrag);
    tOPZeile z;
    z.ID = f.ID;
    z.BuchungsID = f.BuchungsID;
    z.Konto = f.Konto;
    // The invoice number is stored trimmed, so grouping by invoice number is not split by
    // surrounding spaces.
    z.Rechnungsnummer = f.Rechnungsnummer.trimmed();
    z.Bankeinzug = f.Bankeinzug;
    z.Belegdatum = f.Belegdatum;
    z.RechBetrag = b.RechBetrag;
    z.ZahlBetrag = b.ZahlBetrag;
    z.NettoTage = f.NettoTage;
    z.ValutaTage = f.ValutaTage;
    z.SkontoTage = f.SkontoTage;
    z.SkontoSatz = f.SkontoSatz;
    z.Skonto = b.Skonto;
    return z;
}

} // namespace

int OPAnlegen(const ProgrammStatus& status, storage::TDataModule1& dm, const tOPFormular& f)
{
    tOPZeile z = zeileAusFormular(f);
    // A new manual movement always gets BuchungsID -1, whatever the form holds, plus its creation
    // time and creator.
    z.BuchungsID = -1;
    z.ErstelltAm = QDateTime::currentDateTime();
    z.ErstelltVon = status.Kuerzel;
    return OffenePostenSpeicher(dm.Daten()).anlegen(z);
}

bool OPLesen(storage::TDataModule1& dm, int id, int buchungsID, tOPFormular& f)
{
    OffenePostenSpeicher speicher(dm.Daten());
    tOPZeile z;
    // An id of 0 or more reads that row; otherwise the first row of the booking is read.
    if (id >= 0) {
        if (!speicher.lesen(id, z))
            return false;
    } else {
        const QList<tOPZeile> liste = speicher.zuBuchung(buchungsID);
        if (liste.isEmpty())
            return false;
        z = liste.first();
    }
    // Resets the form so no values from an earlier movement remain.
    f = tOPFormular();
    f.ID = z.ID;
    f.BuchungsID = z.BuchungsID;
    f.Konto = z.Konto;
    f.Rechnungsnummer = z.Rechnungsnummer;
    f.Bankeinzug = z.Bankeinzug;
    f.Belegdatum = z.Belegdatum;
    f.Art = OPArtAusBetraegen(f.Konto, z.RechBetrag, z.ZahlBetrag);
    // Whichever amount is nonzero, without its sign; the sign comes back through Art.
    f.Betrag = (z.RechBetrag.istNull() ? z.ZahlBetrag : z.RechBetrag).abs();
    f.ValutaTage = z.ValutaTage;
    f.SkontoTage = z.SkontoTage;
    f.NettoTage = z.NettoTage;
    f.SkontoSatz = z.SkontoSatz;
    f.SkontoBetrag = z.Skonto.abs();
    return true;
}

bool OPAendern(storage::TDataModule1& dm, const tOPFormular& f)
{
    // Payments keep the discount they were stored with.
    const bool zahlung = f.Art == OPArt::Bezahlung || f.Art == OPArt::GezahlteGutschrift;
    return OffenePostenSpeicher(dm.Daten()).aendern(zeileAusFormular(f), !zahlung);
}

void OPLoeschen(const ProgrammStatus& status, storage::TDataModule1& dm, int id)
{
    OffenePostenSpeicher speicher(dm.Daten());
    // When the row cannot be read, the log entry says "n. v.", but the row is still marked and the
    // deletion logged.
    QString info = QStringLiteral("n. v.");
    tOPZeile z;
    if (speicher.lesen(id, z))
        info = QStringList{QString::number(z.BuchungsID), z.Belegdatum.toString(QStringLiteral("dd.MM.yyyy")), QString::number(z.Konto),
                           (z.RechBetrag + z.ZahlBetrag).textMitPunkt(), z.Rechnungsnummer}
                   .join(QStringLiteral(" / "));
    speicher.alsGeloeschtMarkieren(id, QDateTime::currentDateTime(), status.Kuerzel);
    AenderungProtokollieren(status, 1, QStringLiteral("Manuell OP-Eintrag gelöscht - OPInfo: ") + info);
}

int OPPostenLoeschen(const ProgrammStatus& status, storage::TDataModule1& dm, int konto, const QString& rechnungsnummer, const QDate& heute)
{
    OffenePostenSpeicher speicher(dm.Daten());
    // Counted before marking, so the log entry and the return value give the item's number of
    // movements.
    const int anzahl = speicher.anzahlZuRechnung(konto, rechnungsnummer);
    speicher.rechnungAlsGeloeschtMarkieren(konto, rechnungsnummer, QDateTime::currentDateTime(), status.Kuerzel);
    AenderungProtokollieren(status, anzahl, QStringLiteral("Mehrfach OP-Eintrag gelöscht - OPInfo: %1 %2 %3")
                                                .arg(heute.toString(QStringLiteral("dd.MM.yyyy")))
                                                .arg(konto)
                                                .arg(rechnungsnummer));
    return anzahl;
}

} // namespace kivo
