/*
 * Implements the bericht and kassenexport commands. Both check their options before signing in
 * through Sitzung, so bad input ends with exit 2 and no sign-in. bericht then dispatches on its
 * first positional word to one report builder, which yields a Bericht or nullopt, and pdfSchreiben
 * writes the result to the --pdf file. kassenexport hands the period and the absolute target
 * folder to KassenDatenExportieren and prints the files and row counts it reports.
 */
#include "app/Listensicht.h"
#include "app/Navigation.h"
#include "app/Rechte.h"
#include "cli/Ausgabe.h"
#include "cli/Befehle.h"
#include "cli/Optionsleser.h"
#include "cli/Sitzung.h"
#include "common/Kontenarten.h"
#include "reports/Auswertungen.h"
#include "reports/Kassenexport.h"
#include "reports/Listenberichte.h"
#include "reports/PdfAusgabe.h"

#include <QDir>

#include <limits>

namespace kivo::cli {

namespace {

// A missing option gives an empty string and therefore an invalid date; only the dd.MM.yyyy form,
// such as 05.03.2024, parses.
QDate datumOption(const Argumente& a, const char* name)
{
    return QDate::fromString(a.optionen.value(QString::fromLatin1(name)), QStringLiteral("dd.MM.yyyy"));
}

bool zeitraum(const Argumente& a, QDate& von, QDate& bis)
{
    von = datumOption(a, "von");
    bis = datumOption(a, "bis");
    if (!von.isValid() || !bis.isValid()) {
        err() << QStringLiteral("Geben Sie den Zeitraum mit --von TT.MM.JJJJ und --bis TT.MM.JJJJ an.") << Qt::endl;
        return false;
    }
    // A one-day period, with von equal to bis, is accepted.
    if (bis < von) {
        err() << QStringLiteral("Das Enddatum darf nicht kleiner als der Beginn sein!") << Qt::endl;
        return false;
    }
    return true;
}

int pdfSchreiben(const Bericht& bericht, const Argumente& a)
{
    // The path is resolved against the working directory, while the confirmation message shows it
    // as given.
    const QString ziel = a.optionen.value(QStringLiteral("pdf"));
    QString fehler;
    if (!BerichtAlsPdf(bericht, QDir::current().absoluteFilePath(ziel), fehler)) {
        err() << fehler << Qt::endl;
        return 1;
    }
    aus() << QStringLiteral("%1 geschrieben: %2 Zeilen.").arg(ziel).arg(bericht.zeilen.size()) << Qt::endl;
    return 0;
}

std::optional<Bericht> bereichsdruck(const Argumente& a, Sitzung& s)
{
    const QDate monat = QDate::fromString(QStringLiteral("01.") + a.optionen.value(QStringLiteral("monat")), QStringLiteral("dd.MM.yyyy"));
    if (!monat.isValid()) {
        err() << QStringLiteral("Geben Sie mit --monat MM.JJJJ den Monat an.") << Qt::endl;
        return std::nullopt;
    }
    // Only the areas the user may see can be printed.
    const QList<tBuchungsbereich> bereiche = BuchungsbereicheLaden(s.status, *s.dm);
    // An id that does not parse gives 0 and is rejected by id > 0. An id outside the areas loaded
    // for this user is rejected the same way.
    const int id = a.optionen.value(QStringLiteral("erfassungsbereich")).toInt();
    // The period runs from the first to the last day of the month, so 02.2024 gives 01.02.2024 to
    // 29.02.2024; sorting defaults to 2.
    for (const auto& b : bereiche)
        if (b.BereichID == id && id > 0)
            return BereichsdruckErstellen(s.status, *s.dm, ListenSichtErmitteln(s.status, *s.dm), b, monat,
                                          QDate(monat.year(), monat.month(), monat.daysInMonth()), a.optionen.value(QStringLiteral("sortierung"), QStringLiteral("2")).toInt());
    err() << QStringLiteral("Geben Sie mit --erfassungsbereich die Nummer eines Erfassungsbereichs an, für den Sie berechtigt sind (siehe \"bereiche\").")
          << Qt::endl;
    return std::nullopt;
}

std::optional<Bericht> berichtErstellen(const QString& art, const Argumente& a, Sitzung& s)
{
    QDate von, bis;
    if (art == QStringLiteral("kontoblatt")) {
        if (!zeitraum(a, von, bis))
            return std::nullopt;
        return KontoblattErstellen(s.status, *s.dm, s.dialoge, ListenSichtErmitteln(s.status, *s.dm), a.optionen.value(QStringLiteral("konto")),
                                   von, bis);
    }
    if (art == QStringLiteral("bereich"))
        return bereichsdruck(a, s);
    if (art == QStringLiteral("statistik")) {
        if (!zeitraum(a, von, bis))
            return std::nullopt;
        return StatistikErstellen(s.status, *s.dm, s.dialoge, ListenSichtErmitteln(s.status, *s.dm), a.optionen.value(QStringLiteral("gruppe")).toInt(),
                                  von, bis, a.optionen.value(QStringLiteral("sortierung"), QStringLiteral("2")).toInt());
    }
    const QString liste = a.optionen.value(QStringLiteral("art"));
    // op-liste is the only report kind here that checks a right of its own before building.
    if (art == QStringLiteral("op-liste")) {
        // Open-item lists belong to the payments right, as in the program.
        if (!s.rechtPruefen(Recht::Zahlungsverkehr))
            return std::nullopt;
        if (liste != QStringLiteral("kunden") && liste != QStringLiteral("lieferanten")) {
            err() << QStringLiteral("Geben Sie mit --art kunden oder lieferanten an.") << Qt::endl;
            return std::nullopt;
        }
        return OPListeBericht(s.status, *s.dm, liste == QStringLiteral("kunden"));
    }
    // --anzeige defaults to 3 for customer and supplier accounts; the sachkonten report ignores
    // it.
    if (art == QStringLiteral("konten")) {
        if (liste == QStringLiteral("sachkonten"))
            return SachkontenBericht(s.status, *s.dm);
        if (liste == QStringLiteral("kunden") || liste == QStringLiteral("lieferanten"))
            return PersonenkontenBericht(s.status, *s.dm, liste == QStringLiteral("kunden") ? KontoArt::Kunde : KontoArt::Lieferant,
                                         a.optionen.value(QStringLiteral("anzeige"), QStringLiteral("3")).toInt());
        err() << QStringLiteral("Geben Sie mit --art kunden, lieferanten oder sachkonten an.") << Qt::endl;
        return std::nullopt;
    }
    if (art == QStringLiteral("textschluessel"))
        return TextschluesselBericht(s.status, *s.dm);
    if (art == QStringLiteral("firmendaten"))
        return FirmendatenBericht(s.status, *s.dm);
    err() << QStringLiteral("Unbekannter Bericht \"%1\" (kontoblatt, bereich, statistik, op-liste, konten, textschluessel, firmendaten).").arg(art)
          << Qt::endl;
    return std::nullopt;
}

} // namespace

int BefehlBericht(const Argumente& a)
{
    // A missing first word gives an empty art, which reaches the unknown-report message only after
    // sign-in.
    const QString art = a.rest.value(0);
    if (!a.optionen.contains(QStringLiteral("pdf"))) {
        err() << QStringLiteral("Geben Sie mit --pdf DATEI an, wohin der Bericht geschrieben wird.") << Qt::endl;
        return 2;
    }
    int zahl = 0;
    // Only the results matter here: zahl is scratch and is overwritten by each call, and the
    // builders read the options again themselves. The ranges are sortierung 0 to 3, anzeige 1 to
    // 3, and gruppe and erfassungsbereich positive.
    if (!GanzzahlLesen(a, "sortierung", 0, 3, zahl) || !GanzzahlLesen(a, "anzeige", 1, 3, zahl)
        || !GanzzahlLesen(a, "gruppe", 1, std::numeric_limits<int>::max(), zahl) || !GanzzahlLesen(a, "erfassungsbereich", 1, std::numeric_limits<int>::max(), zahl))
        return 2;
    Sitzung s;
    // A failed sign-in returns 1, a report that could not be built returns 2, and pdfSchreiben
    // decides the rest.
    if (!s.anmelden(a))
        return 1;
    const std::optional<Bericht> bericht = berichtErstellen(art, a, s);
    if (!bericht)
        return 2;
    return pdfSchreiben(*bericht, a);
}

int BefehlKassenexport(const Argumente& a)
{
    QDate von, bis;
    if (!zeitraum(a, von, bis))
        return 2;
    const QString ordner = a.optionen.value(QStringLiteral("ordner"));
    if (ordner.isEmpty()) {
        err() << QStringLiteral("Geben Sie mit --ordner VERZEICHNIS das Zielverzeichnis an.") << Qt::endl;
        return 2;
    }
    Sitzung s;
    if (!s.anmelden(a))
        return 1;
    const KassenexportErgebnis e = KassenDatenExportieren(s.status, *s.dm, s.dialoge, QDir::current().absoluteFilePath(ordner), von, bis);
    // e.zeilen is read at the same index as e.dateien, so it needs one entry for each listed file.
    for (int i = 0; i < e.dateien.size(); ++i)
        aus() << QStringLiteral("%1: %2 Zeilen").arg(e.dateien[i]).arg(e.zeilen[i]) << Qt::endl;
    if (!e.ersetzt.isEmpty())
        aus() << QStringLiteral("In Windows-1252 nicht darstellbar und durch \"?\" ersetzt: %1").arg(e.ersetzt.join(QStringLiteral(" "))) << Qt::endl;
    // The exit code follows e.ok alone; the note about replaced characters does not affect it.
    return e.ok ? 0 : 1;
}

} // namespace kivo::cli
