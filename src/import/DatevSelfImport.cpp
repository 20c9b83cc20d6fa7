/*
 * Turns the booking records of a DatevSelfLeser into staging rows. DatevSelfAnalyse walks the
 * administration records and reads only those with application number 11 through BuchungenLesen.
 * It drops records by date against the context's recording start and closed months, then maps each
 * record's typed field values onto a StagingZeile, using the context's look-ups for the area and
 * its kind. The two other functions scan the same administration records for a differing client
 * number and for a non-empty password.
 */
#include "import/DatevSelfImport.h"

namespace kivo {

namespace {
// Account numbers in 10000–69999 or 80000–99999; such an account in the Konto field is moved to
// the counter side below.
bool personenkonto(int k) { return (k >= 10000 && k <= 69999) || (k >= 80000 && k <= 99999); }
} // namespace

QList<StagingZeile> DatevSelfAnalyse(const ImportKontext& k, const DatevSelfLeser& leser)
{
    QList<StagingZeile> zeilen;
    for (int i = 0; i < leser.Verwaltungssaetze.size(); ++i) {
        if (leser.Verwaltungssaetze[i].Anwendungsnummer != 11)
            continue;
        // BuchungenLesen opens and parses the data file again on each call.
        for (const DatevSelfBuchung& b : leser.BuchungenLesen(i)) {
            const QDate datum = b.Werte[DatevFeld::Belegdatum].vWert.toDate();
            if (!datum.isValid() || (k.erfassungsbeginn.isValid() && datum < k.erfassungsbeginn)
                || k.monatAbgeschlossen(datum.month(), datum.year()))
                continue;
            StagingZeile z;
            z.belegdatum = datum;
            z.konto = b.Werte[DatevFeld::Konto].vWert.toInt();
            z.gkonto = b.Werte[DatevFeld::Gegenkonto].vWert.toInt();
            // The area is looked up with the pair as read, before any swap below.
            z.bereich = k.bereichFuerKonten(z.konto, z.gkonto);
            z.betrag = b.Werte[DatevFeld::BetragPlus].vWert.value<Betrag>();
            // A zero or absent plus amount falls back to the minus field, whose text keeps its '-'
            // key (see DatevSatzZerlegen), so that value is already negative.
            if (z.betrag == Betrag())
                z.betrag = b.Werte[DatevFeld::BetragMinus].vWert.value<Betrag>();
            // Example: Konto 10001, Gegenkonto 1200, 100.00 becomes Konto 1200, gkonto 10001,
            // -100.00.
            if (personenkonto(z.konto)) {
                z.betrag = -z.betrag;
                std::swap(z.konto, z.gkonto);
            }
            // An area whose kind is above 2 flips the sign again; an unknown area id gives kind 0
            // and leaves it.
            if (z.bereich > 0 && k.bereichsartVon(z.bereich) > 2)
                z.betrag = -z.betrag;
            const QString schluessel = b.Werte[DatevFeld::Buchungsschluessel].sWert;
            // A key of two or more characters gives its second character as the tax code, "91" →
            // "1"; a shorter key is taken whole.
            z.steuer = schluessel.size() >= 2 ? schluessel.mid(1, 1) : schluessel;
            z.rechnungsnummer = b.Werte[DatevFeld::Rechnungsnummer].sWert.left(30);
            z.faelligkeit = b.Werte[DatevFeld::Belegfeld2].vWert.toDate();
            z.skonto = b.Werte[DatevFeld::Skonto].vWert.value<Betrag>();
            z.buchungstext = b.Werte[DatevFeld::Buchungstext].sWert.left(255);
            z.skontosatz = 0.0;
            zeilen << z;
        }
    }
    return zeilen;
}

int DatevSelfFremdeMandantennummer(const DatevSelfLeser& leser, int mandantennummer)
{
    for (const TVerwaltungssatz& v : leser.Verwaltungssaetze)
        if (v.Anwendungsnummer == 11 && v.Mandantennummer != mandantennummer)
            return v.Mandantennummer;
    return 0;
}

QString DatevSelfPasswort(const DatevSelfLeser& leser)
{
    for (const TVerwaltungssatz& v : leser.Verwaltungssaetze)
        if (v.Anwendungsnummer == 11 && !v.Passwort.isEmpty())
            return v.Passwort;
    return QString();
}

} // namespace kivo
