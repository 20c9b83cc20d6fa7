/*
 * Implements the two export actions and the journal-chain label of the month-closing page. Both
 * exports ask for a target folder through the ordnerDialog hook, show an Exportfenster while the
 * export reads the journal, close it, then report the result. The chain label and the
 * data-handover export work on the fiscal year of the selected month, which ausgewaehltesJahr
 * derives; KettenstandAnzeigen caches that year in m_kettenjahr.
 */
#include "transfer/ui/TfrmDatenaustausch.h"

#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "transfer/DatevExport.h"
#include "transfer/GobdExport.h"
#include "transfer/Kettenstand.h"

#include "common/ui/Fortschrittsfenster.h"

#include <QLabel>

#include <memory>

namespace kivo {

namespace {

// A progress window that moves while an export reads the journal.
class Exportfenster {
public:
    // The progress window opens at once with the start text; each weiter call replaces the detail
    // line with the number of booking lines read so far.
    Exportfenster(QWidget* eltern, const QString& text) : m_fenster(eltern, QStringLiteral("Export")) { m_fenster.schritt(QString(), text); }
    void weiter(int zeilen) { m_fenster.schritt(QString(), QStringLiteral("%1 Buchungszeilen gelesen ...").arg(zeilen)); }

private:
    Fortschrittsfenster m_fenster;
};

} // namespace

int TfrmDatenaustausch::ausgewaehltesJahr() const
{
    const AbschlussEintrag* e = ausgewaehlt();
    // Without a selection the first day of the working month is used, so the label and the
    // handover export still get a year. The result is the year of the date GeschaeftsjahrBeginn
    // returns for that day and the company's Wirtschaftsbeginn.
    const QDate tag = e ? e->Von : QDate(m_status.ArbeitsJahr, m_status.ArbeitsMonat, 1);
    return GeschaeftsjahrBeginn(tag, m_status.Firma.Wirtschaftsbeginn).year();
}

void TfrmDatenaustausch::KettenstandAnzeigen()
{
    // Recomputing reads the year's closed bookings: only when the year changes.
    const int jahr = ausgewaehltesJahr();
    // After AbschluesseEintragen has set m_kettenjahr to 0, this comparison fails for any nonzero
    // year and the chain is read again.
    if (jahr == m_kettenjahr)
        return;
    m_kettenjahr = jahr;
    laKette->setText(KettenBefundText(jahr, KettenstandPruefen(m_status, m_dm, jahr)));
}

bool TfrmDatenaustausch::acDatevExportExecute()
{
    const AbschlussEintrag* e = ausgewaehlt();
    if (!e) {
        m_dialoge.fehler(QStringLiteral("Bitte wählen Sie einen abgeschlossenen Monat aus."));
        return false;
    }
    // An empty folder means the dialog was cancelled; nothing is written.
    const QString ziel = ordnerDialog(QStringLiteral("Verzeichnis für den DATEV-Export"));
    if (ziel.isEmpty())
        return false;
    // The window goes before the result is shown.
    auto fenster = std::make_unique<Exportfenster>(this, QStringLiteral("DATEV-Buchungsstapel wird erstellt ..."));
    DatevAblauf ablauf;
    // Only the line count is shown; the second progress value is ignored. The hint callback lets
    // the user cancel when lines were adjusted or cannot be exported, listing them through
    // DatevHinweisListe with 25 as its second argument.
    ablauf.fortschritt = [&fenster](int zeilen, int) { fenster->weiter(zeilen); };
    ablauf.hinweiseAnnehmen = [this](const QList<DatevHinweis>& hinweise) {
        return m_dialoge.frageJaNein(QStringLiteral("Folgende Buchungszeilen wurden angepasst oder können nicht exportiert werden:\n\n%1\n\n"
                                                    "Möchten Sie den Export trotzdem abschließen?")
                                         .arg(DatevHinweisListe(hinweise, 25)),
                                     MeldungsArt::Warnung)
               == Antwort::Ja;
    };
    DatevErgebnis ergebnis;
    const bool ok = DatevExportieren(m_status, m_dm, m_dialoge, e->Von, e->Bis, ziel, ablauf, ergebnis);
    fenster.reset();
    if (!ok)
        return false;
    const QString hinweise = DatevHinweisListe(ergebnis.hinweise, 25);
    m_dialoge.information(QStringLiteral("Der DATEV-Export ist erstellt:\n%1\n\n%2 Buchungszeilen, %3 Stammdatensätze.\n\n%4%5")
                              .arg(ergebnis.dateien.join(QLatin1Char('\n')))
                              .arg(ergebnis.zeilen)
                              .arg(ergebnis.stammsaetze)
                              .arg(hinweise.isEmpty() ? QString() : QStringLiteral("Angepasst:\n") + hinweise + QStringLiteral("\n\n"), ergebnis.kette));
    return true;
}

bool TfrmDatenaustausch::acGobdExportExecute()
{
    const QString ziel = ordnerDialog(QStringLiteral("Verzeichnis für die Datenüberlassung"));
    if (ziel.isEmpty())
        return false;
    GobdErgebnis ergebnis;
    bool ok = false;
    {
        Exportfenster fenster(this, QStringLiteral("Datenüberlassung wird erstellt ..."));
        // The window lives only in this block, so it is closed before the result message; no
        // selected month is required, since the year falls back to the working month.
        ok = GobdExportieren(m_status, m_dm, m_dialoge, ausgewaehltesJahr(), ziel, ergebnis, [&fenster](int n) { fenster.weiter(n); });
    }
    if (!ok)
        return false;
    m_dialoge.information(QStringLiteral("Die Datenüberlassung ist erstellt (%1 Dateien, %2 Journalzeilen) in\n%3\n\n%4")
                              .arg(ergebnis.dateien.size())
                              .arg(ergebnis.journalzeilen)
                              .arg(ziel, ergebnis.kette));
    return true;
}

} // namespace kivo
