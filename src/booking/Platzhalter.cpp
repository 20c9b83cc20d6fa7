/*
 * Implements the placeholder table and the expansion of booking texts. BuchungstextMitPlatzhaltern
 * works on a copy in three passes. First come the receipt-date placeholders, then the booking-time
 * ones taken from jetzt, then each %% filled through the eingabe callback.
 */
#include "booking/Platzhalter.h"

namespace kivo {

namespace {

// Maps months 1–3 to 1, 4–6 to 2 and so on; for example, 11 gives 10/3+1 = 4.
int quartal(int monat) { return (monat - 1) / 3 + 1; }

// Pads to two digits with a leading zero, e.g. 7 becomes "07"; numbers of two or more digits stay
// as they are.
QString zweistellig(int zahl) { return QStringLiteral("%1").arg(zahl, 2, 10, QLatin1Char('0')); }

// Replaces every occurrence regardless of case, so %datum% matches as well.
void ersetzen(QString& text, const QString& name, const QString& wert) { text.replace(name, wert, Qt::CaseInsensitive); }

} // namespace

const QList<Platzhalter>& PlatzhalterListe()
{
    // Built once; this order is only the one the selection form shows, while expansion uses its
    // own fixed order.
    static const QList<Platzhalter> liste = {
        {QStringLiteral("%Datum%"), QStringLiteral("Belegdatum")},
        {QStringLiteral("%VMonat1%"), QStringLiteral("Vormonat vom Belegdatum (einstellig)")},
        {QStringLiteral("%VMonat2%"), QStringLiteral("Vormonat vom Belegdatum (zweistellig)")},
        {QStringLiteral("%Monat1%"), QStringLiteral("Monat vom Belegdatum (einstellig)")},
        {QStringLiteral("%Monat2%"), QStringLiteral("Monat vom Belegdatum (zweistellig)")},
        {QStringLiteral("%FMonat1%"), QStringLiteral("Folgemonat vom Belegdatum (einstellig)")},
        {QStringLiteral("%FMonat2%"), QStringLiteral("Folgemonat vom Belegdatum (zweistellig)")},
        {QStringLiteral("%Jahr2%"), QStringLiteral("Jahr vom Belegdatum (zweistellig)")},
        {QStringLiteral("%Jahr4%"), QStringLiteral("Jahr vom Belegdatum (vierstellig)")},
        {QStringLiteral("%BDatum%"), QStringLiteral("Buchungsdatum")},
        {QStringLiteral("%BZeit%"), QStringLiteral("Buchungszeit")},
        {QStringLiteral("%BMonat1%"), QStringLiteral("Monat vom Buchungsdatum (einstellig)")},
        {QStringLiteral("%BMonat2%"), QStringLiteral("Monat vom Buchungsdatum (zweistellig)")},
        {QStringLiteral("%BJahr2%"), QStringLiteral("Jahr vom Buchungsdatum (zweistellig)")},
        {QStringLiteral("%BJahr4%"), QStringLiteral("Jahr vom Buchungsdatum (vierstellig)")},
        {QStringLiteral("%lQ%"), QStringLiteral("letztes Quartal")},
        {QStringLiteral("%dQ%"), QStringLiteral("dieses Quartal")},
        {QStringLiteral("%nQ%"), QStringLiteral("nächstes Quartal")},
        {QStringLiteral("%%"), QStringLiteral("manuelle Eingabe")},
    };
    return liste;
}

QString BuchungstextMitPlatzhaltern(const QString& text, const QDate& belegdatum, const QDateTime& jetzt, const ManuelleEingabe& eingabe)
{
    QString t = text;
    // With an invalid receipt date these placeholders stay in the text literally.
    if (belegdatum.isValid()) {
        const int monat = belegdatum.month();
        const int vormonat = monat == 1 ? 12 : monat - 1;   // the year stays: no roll-over
        const int folgemonat = monat == 12 ? 1 : monat + 1;
        // Quarters wrap like the months, with no year change. A receipt in February gives %lQ% 4,
        // %dQ% 1 and %nQ% 2.
        const int q = quartal(monat);
        ersetzen(t, QStringLiteral("%Datum%"), belegdatum.toString(QStringLiteral("dd.MM.yyyy")));
        ersetzen(t, QStringLiteral("%VMonat1%"), QString::number(vormonat));
        ersetzen(t, QStringLiteral("%VMonat2%"), zweistellig(vormonat));
        ersetzen(t, QStringLiteral("%Monat1%"), QString::number(monat));
        ersetzen(t, QStringLiteral("%Monat2%"), zweistellig(monat));
        ersetzen(t, QStringLiteral("%FMonat1%"), QString::number(folgemonat));
        ersetzen(t, QStringLiteral("%FMonat2%"), zweistellig(folgemonat));
        // Year modulo 100, padded, so a year ending in 09 gives "09".
        ersetzen(t, QStringLiteral("%Jahr2%"), zweistellig(belegdatum.year() % 100));
        ersetzen(t, QStringLiteral("%Jahr4%"), QString::number(belegdatum.year()));
        ersetzen(t, QStringLiteral("%lQ%"), QString::number(q == 1 ? 4 : q - 1));
        ersetzen(t, QStringLiteral("%dQ%"), QString::number(q));
        ersetzen(t, QStringLiteral("%nQ%"), QString::number(q == 4 ? 1 : q + 1));
    }
    const QDate heute = jetzt.date();
    ersetzen(t, QStringLiteral("%BDatum%"), heute.toString(QStringLiteral("dd.MM.yyyy")));
    ersetzen(t, QStringLiteral("%BZeit%"), jetzt.time().toString(QStringLiteral("HH:mm:ss")));
    ersetzen(t, QStringLiteral("%BMonat1%"), QString::number(heute.month()));
    ersetzen(t, QStringLiteral("%BMonat2%"), zweistellig(heute.month()));
    ersetzen(t, QStringLiteral("%BJahr2%"), zweistellig(heute.year() % 100));
    ersetzen(t, QStringLiteral("%BJahr4%"), QString::number(heute.year()));
    // Each manual placeholder is asked for in turn; the typed text is never expanded again.
    int pos = 0;
    while ((pos = t.indexOf(QStringLiteral("%%"), pos)) >= 0) {
        // Without a callback each %% simply disappears; the callback sees the text with earlier %%
        // already filled.
        const QString wert = eingabe ? eingabe(t) : QString();
        t.replace(pos, 2, wert);
        // Skipping past the inserted value leaves typed text untouched: A%%B with the input x%%y
        // becomes Ax%%yB after one prompt.
        pos += int(wert.size());
    }
    return t;
}

} // namespace kivo
