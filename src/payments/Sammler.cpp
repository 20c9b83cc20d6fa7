/*
 * Helpers for the payment run's collectors. They read collectors and take them out of the booking
 * choice. They check a chosen collector against an amount and build the window caption and the
 * bank list's header line. They also find the paying bank's name, decide whether a user may see a
 * collector, and list its payment files that still exist.
 */
#include "payments/Sammler.h"

#include "common/Datentypen.h"
#include "payments/Bankdaten.h"
#include "storage/DataModule.h"

#include <QFileInfo>


namespace kivo {

QList<SammlerZeile> SammlerLesen(storage::TDataModule1& dm, bool nurUnverbucht)
{
    return ZahlungslaufSpeicher(dm.Daten()).sammler(nurUnverbucht);
}

void SammlerEntfernen(storage::TDataModule1& dm, int id)
{
    // The collector row stays; only its booking reference is set to -1.
    ZahlungslaufSpeicher(dm.Daten()).sammlerBuchungSetzen(id, -1);
}

QString SammlerWahlPruefen(const SammlerZeile* sammler, bool mitBetrag, Betrag betrag)
{
    if (!sammler)
        return QStringLiteral("Wählen Sie bitte deb zu verbuchenden Sammler aus!");
    // Collector total plus amount may be off by one cent. Example: a total of 500.00 against
    // -500.01 passes, against -500.02 it fails. The message shows the amount negated.
    if (mitBetrag && (sammler->SummevonZahlBetrag + betrag).abs() > Cent(1))
        return QStringLiteral("Wählen Sie bitte den entsprechenden Sammler über \"%1\" aus!").arg((-betrag).textOhneTausender());
    return QString();
}

QString SammlerVerbuchungTitel(bool mitBetrag, Betrag betrag)
{
    return mitBetrag ? QStringLiteral("Sammler-Verbuchung [Betrag: %1]").arg((-betrag).text()) : QStringLiteral("Sammler-Verbuchung");
}

QString BankensammlerKopfzeile(Betrag summe, const QDateTime& erstelltAm)
{
    // A total of zero or below counts as direct debits.
    return QStringLiteral("Ausdruck für die %1 vom %2")
        .arg(summe.istPositiv() ? QStringLiteral("Zahlungen") : QStringLiteral("Bankeinzüge"), erstelltAm.date().toString(QStringLiteral("dd.MM.yyyy")));
}

QString BankensammlerBankname(storage::TDataModule1& dm, const QString& mnr, const QList<tBuchungsbereich>& bereiche, const SammlerKopf& kopf)
{
    // A non-blank area name on the collector takes precedence over any bank lookup.
    if (!kopf.BereichsBezeichnung.trimmed().isEmpty())
        return kopf.BereichsBezeichnung;
    const QString blz = kopf.ErstellerBankleitzahl.trimmed();
    const QString kontonummer = kopf.ErstellerKontonummer.trimmed();
    // Without this check, blank values would make endsWith match every bank connection.
    if (blz.isEmpty() && kontonummer.isEmpty())
        return QString();
    for (const tBuchungsbereich& b : bereiche) {
        // Inactive areas and areas without a money account are skipped.
        if (!b.Aktiv || b.Konto == 0)
            continue;
        tBankverbindung bank;
        if (!KontoBankverbindungLesen(dm.Archiv(), mnr, b.Konto, true, bank))
            continue;
        // The collector's bank code and account number only need to be the tail of the stored
        // ones; a blank one matches any. The first matching area wins.
        if (bank.Bankleitzahl.trimmed().endsWith(blz) && bank.Kontonummer.trimmed().endsWith(kontonummer))
            return b.Bezeichnung;
    }
    return QString();
}

bool SammlerSichtbar(storage::TDataModule1& dm, int sammlerID, const ListenSicht& sicht)
{
    // With no hidden ranges every collector is visible.
    if (sicht.verborgeneBereiche.isEmpty())
        return true;
    const QList<int> buchungen = ZahlungslaufSpeicher(dm.Daten()).sammlerBuchungen(sammlerID);
    // A collector without bookings stays hidden once any range is hidden.
    if (buchungen.isEmpty())
        return false;
    ErfassungenSpeicher erf(dm.Daten());
    for (int id : buchungen)
        for (const ErfassungsZeile& z : erf.zeilen(ErfassungenSpeicher::kGebucht, id)) {
            // Rows the user created never hide the collector.
            if (z.ErstelltVon == sicht.kuerzel)
                continue;
            for (const auto& b : sicht.verborgeneBereiche)
                if ((z.Konto >= b.KontoVon && z.Konto <= b.KontoBis) || (z.GKonto >= b.KontoVon && z.GKonto <= b.KontoBis))
                    return false;
        }
    return true;
}

QStringList SammlerDateien(const QString& betriebVerzeichnis, const SammlerKopf& k)
{
    QStringList dateien;
    // The DTAUS file and the SEPA file are checked in that order; an empty file name is skipped.
    for (const auto& [verzeichnis, name] : {std::pair{k.DTausVerzeichnis, k.DTausDateiname2}, std::pair{k.SEPAVerzeichnis, k.SEPADateiname2}}) {
        if (name.isEmpty())
            continue;
        const QString pfad = betriebVerzeichnis + verzeichnis + QLatin1Char('/') + name;
        // Only files that still exist are returned, so the list may have zero, one or two paths.
        if (QFileInfo::exists(pfad))
            dateien << pfad;
    }
    return dateien;
}

} // namespace kivo
