/*
 * Builds the navigation's booking areas for the working month and the captions of its two
 * pseudo-areas. Each active area passes a booking-area right check and, for money accounts, an
 * opening-date check, and is then copied with its receipt settings and month status. The result is
 * appended with the pseudo-areas and also stored in the program status.
 */
#include "app/Navigation.h"
#include "booking/BereicheSpeicher.h"
#include "booking/ErfassungenSpeicher.h"
#include "common/Kontenarten.h"
#include "app/Rechte.h"
#include "common/ProgrammStatus.h"
#include "storage/Datenbank.h"
#include "storage/DataModule.h"

namespace kivo {


QString BereichsartText(int bereichsart)
{
    // Any kind not listed, including 0, is shown as "Sonstige".
    switch (bereichsart) {
    case 1: return QStringLiteral("Kasse");
    case 2: return QStringLiteral("Bank");
    case 3: return QStringLiteral("Wareneingang");
    case 4: return QStringLiteral("Rechnungsausgang");
    case 5: return QStringLiteral("Kosten");
    case kBereichKlaeren: return QStringLiteral("Erfassungen klären");
    case kBereichWiederkehrend: return QStringLiteral("Wiederk. Erfassungen");
    default: return QStringLiteral("Sonstige");
    }
}

QList<tBuchungsbereich> BuchungsbereicheLaden(ProgrammStatus& status, storage::TDataModule1& dm)
{
    QList<tBuchungsbereich> liste;
    storage::Datenbank& daten = dm.Daten();
    const QDate monatsanfang(status.ArbeitsJahr, status.ArbeitsMonat, 1);
    BereicheSpeicher bereiche(daten);
    for (const BereichsZeile& a : bereiche.bereiche(BereicheSpeicher::Auswahl::Aktiv)) {
        tBuchungsbereich b;
        b.BereichID = a.BereichID;
        // The right is checked per area ID, so an area without the booking-area right is left out
        // entirely.
        if (!HatRecht(dm.Bereich(), status.MNr, status.BenutzerID, status.UserStatus, b.BereichID, Recht::Buchungsbereich))
            continue;
        b.Konto = a.Konto;
        b.Bereichsart = a.Bereichsart;
        bereiche.eroeffnung(b.Konto, b.Eroeffnungsdatum, b.Eroeffnungssaldo);
        // A money account is offered from the month of its opening balance on
        // (also in that month itself, when the balance is dated after the 1st).
        const bool rechnungsbereich = IstRechnungsbereich(b.Bereichsart);
        // For working month March 2026, an opening dated 15.04.2026 gives 01.03 < 01.04, so the
        // area is skipped; one dated 15.03.2026 gives 01.03 < 01.03, which is false, so it is
        // shown. Invoice areas and areas without an opening date skip this test.
        if (!rechnungsbereich && b.Eroeffnungsdatum.isValid()
            && monatsanfang < QDate(b.Eroeffnungsdatum.year(), b.Eroeffnungsdatum.month(), 1))
            continue;
        b.Bezeichnung = a.Bezeichnung;
        b.Aktiv = true;
        // An empty older flag counts as on here.
        b.BelegNrVergabe = a.BelegNrVergabe != 0 ? a.BelegNrVergabe : (a.AutoBeleg != 0 ? 1 : 3);
        b.BelegNrNeuBeginnen = a.BelegNrNeuBeginnen;
        b.BelegMaske = a.BelegMaske;
        b.S_H = a.S_H;
        b.KeinHinweisDoppelteBNr = a.KeinHinweisDoppelteBNr;
        b.BelegMaskeAendern = a.BelegMaskeAendern;
        b.BNrAlsRNr = a.BNrAlsRNr;
        const int s = bereiche.status(status.ArbeitsMonat, status.ArbeitsJahr, b.BereichID);
        // Month statuses -1 and -2 are both shown as 0.
        b.Status = (s == -1 || s == -2) ? 0 : s;
        liste << b;
    }
    // The clarification entry is always appended; the recurring entry only when its option is on.
    tBuchungsbereich klaeren;
    klaeren.BereichID = kBereichKlaeren;
    klaeren.Bereichsart = kBereichKlaeren;
    klaeren.Bezeichnung = BereichsartText(kBereichKlaeren);
    liste << klaeren;
    if (status.Optionen.WiederkErfassungenAktiv) {
        tBuchungsbereich wiederkehrend;
        wiederkehrend.BereichID = kBereichWiederkehrend;
        wiederkehrend.Bereichsart = kBereichWiederkehrend;
        wiederkehrend.Bezeichnung = BereichsartText(kBereichWiederkehrend);
        liste << wiederkehrend;
    }
    status.Buchungsbereiche = liste;
    return liste;
}

int AnzahlKlaerungen(ProgrammStatus& status, storage::TDataModule1& dm)
{
    const QDate von(status.ArbeitsJahr, status.ArbeitsMonat, 1);
    // Counts from the first of the working month to the first of the next month.
    return ErfassungenSpeicher(dm.Daten()).anzahlZuKlaeren(von, von.addMonths(1));
}

QString KlaerenBeschriftung(int anzahl)
{
    const QString text = BereichsartText(kBereichKlaeren);
    // With 4 the caption is "Erfassungen klären (4)"; with 0 or less, the bare text.
    return anzahl > 0 ? QStringLiteral("%1 (%2)").arg(text).arg(anzahl) : text;
}

QString WiederkehrendBeschriftung(int anzahl, int monat, int jahr)
{
    return QStringLiteral("%1 (%2 fällige für %3/%4)").arg(BereichsartText(kBereichWiederkehrend)).arg(anzahl).arg(monat).arg(jahr);
}

} // namespace kivo
