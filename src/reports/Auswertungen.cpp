/*
 * Builds the report objects behind the printouts: the account sheet, a booking area print, the
 * account statistics and the search result, plus the statistics sums and the month list. Every
 * builder takes its header from BerichtskopfFuer. It then wraps a walk over ErfassungenSpeicher in
 * a row-source lambda and passes that lambda to one of the templates KontoblattBericht,
 * RechnungenBericht or GeldkontenBericht. The lambdas capture local objects by reference, so a row
 * source is only usable while the builder call that receives it runs. Failures are shown through
 * dialoge.fehler and return std::nullopt.
 */
#include "reports/Auswertungen.h"
#include "accounts/Konten.h"
#include "booking/Pruefungen.h"
#include "booking/Textschluessel.h"
#include "booking/TextschluesselSpeicher.h"
#include "common/Dialoge.h"
#include "common/Kontenarten.h"
#include "common/Kontenbereichsgrenzen.h"
#include "common/ProgrammStatus.h"
#include "reports/Buchungsberichte.h"
#include "storage/DataModule.h"
#include "storage/StammSpeicher.h"

#include <QMap>

namespace kivo {

Berichtskopf BerichtskopfFuer(const ProgrammStatus& status, const QString& berichtsname, const QStringList& zusatzzeilen)
{
    Berichtskopf k;
    k.berichtsname = berichtsname;
    k.zusatzzeilen = zusatzzeilen;
    k.benutzername = status.BenutzerName;
    k.mandantennummer = status.MNr;
    k.betrieb = status.Firma.Firmenname;
    k.inhaber = status.Firma.Inhaber;
    // The time is taken once, when the header is built, so every page footer of one report shows
    // the same print time.
    k.gedrucktAm = QDateTime::currentDateTime();
    return k;
}

std::optional<Bericht> KontoblattErstellen(const ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const ListenSicht& sicht,
                                           const QString& eingabe, const QDate& von, const QDate& bis)
{
    const QString text = eingabe.trimmed();
    bool zahl = false;
    // Input that parses as an integer, such as "1200", is used as the account number directly. Any
    // other text is looked up as a text key.
    int konto = text.toInt(&zahl);
    if (!zahl) {
        // A name is a text key whose account is printed.
        tTextschluessel ts;
        if (!TextschluesselSpeicher(dm.Archiv()).lesen(text, ts)) {
            dialoge.fehler(QStringLiteral("Der Textschlüssel \"%1\" wurde nicht gefunden!").arg(text));
            return std::nullopt;
        }
        // An account number below 1 counts as "no account stored"; such a key is refused rather
        // than printed.
        if (ts.Konto < 1) {
            dialoge.fehler(QStringLiteral("Dem Textschlüssel \"%1\" ist kein Konto hinterlegt!").arg(text));
            return std::nullopt;
        }
        konto = ts.Konto;
    }
    KontoblattAngaben a;
    a.konto = konto;
    a.kontoName = KontoBezeichnungLesen(dm.Archiv(), status.MNr, konto);
    a.von = von;
    a.bis = bis;
    a.personenkonto = IstPersonenkonto(konto);
    // Only money accounts (cash to bank range) carry an opening balance.
    const int geldVon = KontenbereichGrenzen(status, Bereich::Kasse).first;
    const int geldBis = KontenbereichGrenzen(status, Bereich::Bank).second;
    a.geldkonto = konto >= geldVon && konto <= geldBis;
    // Non-money accounts keep the default-constructed opening balance of KontoblattAngaben.
    if (a.geldkonto)
        a.anfangssaldo = KontoSaldoErmitteln(dm, konto, von, bis).Anfangssaldo;
    ErfassungenSpeicher speicher(dm.Daten());
    // The visitor comes from the template; konto and speicher are captured by reference, so the
    // row source is only valid during this call.
    return KontoblattBericht(BerichtskopfFuer(status, QStringLiteral("Kontoblatt")), a, [&](const auto& besuchen) {
        speicher.kontoDurchgehen(konto, von, bis, sicht, besuchen);
    });
}

Bericht BereichsdruckErstellen(const ProgrammStatus& status, storage::TDataModule1& dm, const ListenSicht& sicht, const tBuchungsbereich& bereich,
                               const QDate& von, const QDate& bis, int sortierung)
{
    const Berichtskopf kopf = BerichtskopfFuer(status, bereich.Bezeichnung,
                                               {QStringLiteral("vom %1 bis %2").arg(von.toString(QStringLiteral("dd.MM.yyyy")),
                                                                                    bis.toString(QStringLiteral("dd.MM.yyyy")))});
    ListenSicht alle = sicht;
    alle.aufteilungenZeigen = true;   // main bookings and their split parts
    ErfassungenSpeicher speicher(dm.Daten());
    // Area types 3 to 5 use the invoice template; every other type is printed as a money area.
    const bool rechnungen = bereich.Bereichsart >= 3 && bereich.Bereichsart <= 5;
    // Money areas always by date: the running balance needs it.
    const int ordnung = rechnungen ? sortierung : 2;
    const Zeilenquelle zeilen = [&](const auto& besuchen) {
        speicher.bereichslisteDurchgehen(ErfassungenSpeicher::kGebucht, bereich.BereichID, ordnung, von, bis, alle, besuchen);
    };
    if (rechnungen)
        return RechnungenBericht(kopf, bereich.Bereichsart, zeilen);
    // An area without an account (Konto 0 or below) starts its running balance from an empty
    // Betrag instead of a looked-up opening balance.
    const Betrag anfang = bereich.Konto > 0 ? KontoSaldoErmitteln(dm, bereich.Konto, von, bis).Anfangssaldo : Betrag();
    return GeldkontenBericht(kopf, bereich.Konto, anfang, zeilen);
}

std::optional<Bericht> StatistikErstellen(const ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const ListenSicht& sicht,
                                          int gruppeID, const QDate& von, const QDate& bis, int sortierung, int bereichsart)
{
    const QList<QPair<int, int>> bereiche = storage::StammSpeicher(dm.Stamm()).statistikKonten(gruppeID);
    // An empty group is refused here, so StatistikBericht is never reached through this path with
    // no ranges.
    if (bereiche.isEmpty()) {
        dialoge.fehler(QStringLiteral("Dem ausgewählten Kontobereich ist kein Konto zugeordnet!"));
        return std::nullopt;
    }
    return StatistikBericht(status, dm, sicht, bereiche, von, bis, sortierung, bereichsart);
}

Bericht StatistikBericht(const ProgrammStatus& status, storage::TDataModule1& dm, const ListenSicht& sicht, const QList<QPair<int, int>>& bereiche,
                         const QDate& von, const QDate& bis, int sortierung, int bereichsart)
{
    const Berichtskopf kopf = BerichtskopfFuer(
        status, QStringLiteral("Kontenstatistik"),
        {QStringLiteral("Ausführliche Zahlen zu Ihrer Umsatz-, Kosten- und Ertragslage erhalten Sie im internen Betriebsvergleich der %1.")
             .arg(status.Endpunkte.Kanzleiname)});
    ErfassungenSpeicher speicher(dm.Daten());
    const Zeilenquelle zeilen = [&](const auto& besuchen) {
        speicher.kontenbereicheDurchgehen(bereiche, von, bis, sortierung, sicht, besuchen);
    };
    // Same template choice as BereichsdruckErstellen; the money template gets account 0 and an
    // empty opening balance, because a group has no single account to start from.
    if (bereichsart >= 3 && bereichsart <= 5)
        return RechnungenBericht(kopf, bereichsart, zeilen);
    return GeldkontenBericht(kopf, 0, Betrag(), zeilen);
}

Bericht SuchergebnisBericht(const ProgrammStatus& status, const QList<ErfassungsZeile>& treffer, bool geloeschte)
{
    const Berichtskopf kopf =
        BerichtskopfFuer(status, geloeschte ? QStringLiteral("Suche gelöschte Erfassungen") : QStringLiteral("Erfassungssuche"));
    // The hits are already collected, so the row source only replays them; type 3 selects the
    // invoice layout.
    return RechnungenBericht(kopf, 3, [&](const auto& besuchen) {
        for (const auto& z : treffer)
            besuchen(z);
    });
}

Statistik StatistikErmitteln(storage::TDataModule1& dm, const ListenSicht& sicht, const QList<QPair<int, int>>& bereiche, const QDate& von,
                             const QDate& bis, int sortierung)
{
    Statistik s;
    // QMap keeps its keys sorted, so s.monate comes out in date order whatever sortierung the walk
    // used.
    QMap<QDate, QPair<Betrag, Betrag>> monate;
    ErfassungenSpeicher(dm.Daten()).kontenbereicheDurchgehen(bereiche, von, bis, sortierung, sicht, [&](const ErfassungsZeile& z) {
        s.zeilen << z;
        s.einnahmen += z.Einnahme();
        s.ausgaben += z.Ausgabe();
        // The key is day 1 of the booking's month, so a booking on the 17th adds to the same entry
        // as one on the 2nd of that month.
        auto& m = monate[QDate(z.Belegdatum.year(), z.Belegdatum.month(), 1)];
        m.first += z.Einnahme();
        m.second += z.Ausgabe();
    });
    for (auto it = monate.cbegin(); it != monate.cend(); ++it)
        s.monate.append({it.key(), it.value()});
    return s;
}

QStringList BerichtsMonate(const QDate& erfassungsbeginn, const QDate& heute)
{
    QStringList monate;
    // An invalid start date gives an empty list rather than looping from an undefined month.
    if (!erfassungsbeginn.isValid())
        return monate;
    // Starting at day 1 makes the current month count: a start on the 20th and heute on the 5th
    // two months later give three entries.
    for (QDate m(erfassungsbeginn.year(), erfassungsbeginn.month(), 1); m <= heute; m = m.addMonths(1))
        monate << m.toString(QStringLiteral("MM/yyyy"));
    return monate;
}

} // namespace kivo
