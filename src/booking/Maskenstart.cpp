/*
 * Computes what the booking mask shows when it is cleared, and which months may be chosen.
 * BuchungsmaskeLeerenWerte fills a MaskenStart with cell texts, editability and tab visibility,
 * derived from the selected area, the options and the view. FesterSteuerschluessel and
 * NaechsteBelegnummerBereich supply the tax key and the proposed document number for it. The month
 * helpers bound the choosable months by the recording start and today.
 */
#include "booking/Maskenstart.h"

#include "booking/Belegnummern.h"
#include "booking/ErfassungenSpeicher.h"
#include "booking/KontenSpeicher.h"
#include "booking/Eingabe.h"
#include "common/Kontenarten.h"
#include "common/ProgrammStatus.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"

namespace kivo {

using storage::Abfrage;

QString FesterSteuerschluessel(storage::TDataModule1& dm, int konto)
{
    // Account 0 and an account with a blank tax key both give "0". The read's return value is
    // ignored; only the trimmed Steuer field decides.
    if (konto == 0)
        return QStringLiteral("0");
    tSachkonto s;
    KontenSpeicher(dm.Archiv()).sachkontoLesen(konto, s);
    const QString steuer = s.Steuer.trimmed();
    return steuer.isEmpty() ? QStringLiteral("0") : steuer;
}

QString NaechsteBelegnummerBereich(const ProgrammStatus& status, storage::TDataModule1& dm, const tBuchungsbereich& bereich)
{
    // The number is drawn for the working year and month with the area's restart, assignment and
    // mask settings.
    return NaechsteBelegnummer(dm.Daten(), status.ArbeitsJahr, status.ArbeitsMonat, 0, bereich.BelegNrNeuBeginnen,
                               bereich.BelegNrVergabe, 0, bereich.BelegMaske, 0, status.Firma.Wirtschaftsbeginn);
}

MaskenStart BuchungsmaskeLeerenWerte(const ProgrammStatus& status, storage::TDataModule1& dm, const tBuchungsbereich* bereich,
                                     Ansicht ansicht, bool datumSetzen, const QDate& heute)
{
    MaskenStart m;
    const QDate erster(status.ArbeitsJahr, status.ArbeitsMonat, 1);
    if (bereich)
        m.zellen[Spalte::Bel] = BelegMaskeAufloesen(status.ArbeitsJahr, status.ArbeitsMonat, 0, bereich->BelegMaske, 0,
                                                    status.Firma.Wirtschaftsbeginn);
    // The Bel cell is editable only when an area exists and allows changing its mask.
    m.editierbar[Spalte::Bel] = bereich && bereich->BelegMaskeAendern;

    if (datumSetzen) {
        // The date starts on this area's last document date in the working month, else on the
        // first of the month, and is capped at today. Without an area it is simply the first of
        // the month.
        QDate datum = erster;
        if (bereich) {
            const QDate letztes = ErfassungenSpeicher(dm.Daten()).letztesBelegdatum(
                bereich->BereichID, erster, QDate(erster.year(), erster.month(), erster.daysInMonth()));
            if (letztes.isValid())
                datum = letztes;
            if (datum > heute)
                datum = heute;
        }
        m.zellen[Spalte::Datum] = datum.toString(QStringLiteral("dd.MM.yyyy"));
    }

    const int bereichsart = bereich ? bereich->Bereichsart : -1;
    const int konto = bereich ? bereich->Konto : 0;
    m.zellen[Spalte::Konto] = konto != 0 ? QString::number(konto) : QString();
    m.zellen[Spalte::Betrag] = QStringLiteral("0,00");
    // The side defaults to E only for area kind 4, otherwise to A, also when there is no area.
    m.zellen[Spalte::Seite] = bereichsart == 4 ? QStringLiteral("E") : QStringLiteral("A");
    m.zellen[Spalte::Steuer] = FesterSteuerschluessel(dm, konto);
    // A number is proposed except in the recurring-templates view and for assignment modes 0 and
    // 3.
    if (bereich && ansicht != Ansicht::DauerVorlagen && bereich->BelegNrVergabe != 0 && bereich->BelegNrVergabe != 3)
        m.zellen[Spalte::Nr] = NaechsteBelegnummerBereich(status, dm, *bereich);

    // Konto is editable only when accounts are shown and the area has not already filled it in.
    m.editierbar[Spalte::Konto] = status.Optionen.KontoAnzeige && m.zellen[Spalte::Konto].isEmpty();
    m.editierbar[Spalte::GKonto] = status.Optionen.KontoAnzeige;
    // The pseudo-areas have no account of their own: typing starts with an opened booking.
    m.zeileAktiv = bereichsart >= 0;
    m.zvReiter = !IstGeldbereich(bereichsart);
    m.wiederholungsReiter = ansicht == Ansicht::DauerVorlagen;
    // Without an area the invoice number stays editable.
    m.rechnungsnummerEditierbar = !(bereich && bereich->BNrAlsRNr);
    return m;
}

QDate ErsterWaehlbarerMonat(const QDate& erfassungsBeginn, const QDate& heute)
{
    // Without a recording start, the first choosable month is January of today's year.
    const QDate beginn = erfassungsBeginn.isValid() ? erfassungsBeginn : QDate(heute.year(), 1, 1);
    return QDate(beginn.year(), beginn.month(), 1);
}

bool MonatWaehlbar(const QDate& erfassungsBeginn, int monat, int jahr, const QDate& heute)
{
    const QDate erster(jahr, monat, 1);
    // The first of the month is compared with today, so the current month can still be chosen. An
    // invalid month or year gives false.
    return erster.isValid() && erster >= ErsterWaehlbarerMonat(erfassungsBeginn, heute) && erster <= heute;
}

} // namespace kivo
