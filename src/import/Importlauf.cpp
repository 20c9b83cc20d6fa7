/*
 * Runs one import of a bank or booking file into an area's import pool for one month. The
 * constructor works out which bank connections count as the area's own, and oeffnen loads the
 * formats and stored choices. formatWaehlen and analysieren reset the results the dialog reads
 * (banken, gruppen, info, saldoHinweise). analysieren keeps statements in memory, while CSV and
 * DATEV self-booker rows are written as staging rows under a run number that stagingLauf creates
 * on first use and the destructor ends. importieren asks its questions and hands over to
 * inDenPool, which writes inside one transaction, and einstellungenSpeichern keeps the choices.
 */
#include "import/Importlauf.h"
#include "import/Bankkontosuche.h"
#include "booking/BereicheSpeicher.h"
#include "booking/KontenSpeicher.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "import/CamtLeser.h"
#include "import/CsvImport.h"
#include "import/DatevSelfImport.h"
#include "import/ImportSpeicher.h"
#include "import/PoolUebernahme.h"
#include "payments/Sepa.h"
#include "storage/DataModule.h"
#include "storage/Datenbank.h"
#include "storage/DbFehler.h"
#include "storage/Importlaeufe.h"
#include "storage/StammSpeicher.h"

#include <QFile>
#include <QSet>

namespace kivo {

namespace {
// Pads on the left with zeros to the width and never cuts: '4711' at width 8 gives '00004711', and
// a longer text stays as it is.
QString links(const QString& t, int breite) { return t.rightJustified(breite, QLatin1Char('0')); }

// The month always has two digits: month 3 gives '03/' followed by the year.
QString monatText(int monat, int jahr) { return QStringLiteral("%1/%2").arg(monat, 2, 10, QLatin1Char('0')).arg(jahr); }
} // namespace

// Bank codes compare at 8 digits and accounts at 10 after zero padding, so '123' and '0000000123'
// are the same account; two empty bank codes also match each other.
bool BankverbindungGleich(const QString& blz1, const QString& konto1, const QString& blz2, const QString& konto2)
{
    return links(blz1, 8) == links(blz2, 8) && links(konto1, 10) == links(konto2, 10);
}

Importlauf::Importlauf(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const ImportBereich& bereich, int monat, int jahr,
                       QList<int> erlaubteBereiche)
    : m_status(status), m_dm(dm), m_dialoge(dialoge), m_bereich(bereich), m_monat(monat), m_jahr(jahr), m_erlaubt(std::move(erlaubteBereiche))
{
    // The area's own bank connection (the standard row first), and the second one it accepts.
    for (const tBankzeile& b : KontenSpeicher(dm.Archiv()).bankzeilenLesen(status.MNr, bereich.konto)) {
        // Within a row the plain account number is preferred. The first row with either that or a
        // valid IBAN wins, rows with neither are skipped, and if none qualifies both fields stay
        // empty.
        if (!b.Kontonummer.isEmpty()) {
            m_eigeneBlz = b.Bankleitzahl;
            m_eigenesKonto = b.Kontonummer;
            break;
        }
        // A German IBAN counts as bank code and account number, any other as the account as a whole.
        if (IBANGueltig(b.IBAN)) {
            std::tie(m_eigeneBlz, m_eigenesKonto) = Mt940Konto(IBANNormalisieren(b.IBAN));
            break;
        }
    }
    // A statement that names only an account number is the area's when no other area's account has that number.
    m_kontoEindeutig = !m_eigenesKonto.isEmpty();
    // Any other active area whose bank rows give the same account at 10 digits makes the number
    // ambiguous; its IBAN stands in where a row has no plain number.
    if (m_kontoEindeutig)
        for (const BereichsZeile& z : BereicheSpeicher(dm.Daten()).bereiche(BereicheSpeicher::Auswahl::Aktiv)) {
            if (z.Konto == bereich.konto)
                continue;
            for (const tBankzeile& b : KontenSpeicher(dm.Archiv()).bankzeilenLesen(status.MNr, z.Konto)) {
                const QString nummer = !b.Kontonummer.isEmpty() ? b.Kontonummer : IBANGueltig(b.IBAN) ? Mt940Konto(IBANNormalisieren(b.IBAN)).second : QString();
                if (!nummer.isEmpty() && links(nummer, 10) == links(m_eigenesKonto, 10))
                    m_kontoEindeutig = false;
            }
        }
    BereichsZeile zeile;
    // The alternative connection stays empty when the area row cannot be read.
    if (BereicheSpeicher(dm.Daten()).lesen(bereich.bereichID, zeile)) {
        m_altBlz = zeile.AlternativeBankleitzahl;
        m_altKonto = zeile.AlternativeKontonummer;
    }
}

// Ends only a run this object created, because m_lauf stays 0 until stagingLauf runs. The catch
// keeps the destructor from throwing.
Importlauf::~Importlauf()
{
    if (m_lauf <= 0 || !m_dm.ADOConnection_Daten.offen())
        return;   // closing the company file has removed the process's runs already
    try {
        storage::ImportlaufSpeicher(m_dm.Daten()).beenden(m_lauf);
    } catch (const storage::DbFehler&) {
        // Left behind, the rows are removed as those of a finished process.
    }
}

// Creates the run lazily on the first staging write, ending orphaned runs first through
// verwaisteBeenden. Later calls return the same number, so all staging rows of one Importlauf
// share it.
int Importlauf::stagingLauf()
{
    if (m_lauf == 0) {
        storage::ImportlaufSpeicher laeufe(m_dm.Daten());
        laeufe.verwaisteBeenden();
        m_lauf = laeufe.anlegen(m_status.BenutzerID);
    }
    return m_lauf;
}

// Fails only when the area kind has no format. textwahl is clamped to 0..4, and a stored interface
// that is no longer among the formats falls back to the first one, so m_format is set whenever
// true is returned.
bool Importlauf::oeffnen()
{
    m_formate = SchnittstellenSpeicher(m_dm.Stamm()).formate(m_bereich.bereichsart);
    if (m_formate.isEmpty()) {
        m_dialoge.fehler(QStringLiteral("Für diesen Erfassungsbereich gibt es keine Importschnittstelle!"));
        return false;
    }
    const auto e = BereicheSpeicher(m_dm.Daten()).importEinstellungen(m_bereich.bereichID);
    textwahl = qBound(0, e.textwahl, 4);
    if (!formatWaehlen(e.schnittstelle))
        formatWaehlen(m_formate.first().ID);
    return true;
}

// Switching format voids any analysis, because banken and gruppen came from the old format. An
// unknown id returns false and keeps the current format and results.
bool Importlauf::formatWaehlen(int id)
{
    for (const tImportFormat& f : m_formate)
        if (f.ID == id) {
            m_format = f;
            m_analysiert = false;
            banken.clear();
            gruppen.clear();
            // Clears bankeinzugAusDatei when the new format hides that choice, so a hidden option
            // never stays switched on.
            if (!bankeinzugwahlSichtbar())
                bankeinzugAusDatei = false;
            return true;
        }
    return false;
}

// Once the pool holds rows for the month, the choice is fixed to match them. No rows leave it
// free, rows without numbers force it off, and any numbered row forces it on.
Importlauf::Belegnummernwahl Importlauf::belegnummernwahl()
{
    const auto stand = ImportSpeicher(m_dm.Daten()).belegnummernStand(m_bereich.bereichID, m_monat, m_jahr);
    if (stand == ImportSpeicher::Belegnummern::KeineZeilen)
        return Belegnummernwahl::Frei;
    return stand == ImportSpeicher::Belegnummern::Leer ? Belegnummernwahl::FestAus : Belegnummernwahl::FestAn;
}

// Options count only while their choice is visible. importlauf is m_lauf as it stands now, which
// is 0 before stagingLauf has run.
ImportKontext Importlauf::kontext()
{
    ImportKontext k = ImportKontextLaden(m_status, m_dm, m_bereich.bereichID, m_monat, m_jahr);
    k.textwahl = textwahl;
    k.textwahlSichtbar = textwahlSichtbar();
    k.belegnummerImportieren = belegnummerwahlSichtbar() && belegnummerImportieren;
    k.bankeinzugAusDatei = bankeinzugwahlSichtbar() && bankeinzugAusDatei;
    k.importlauf = m_lauf;
    return k;
}

// Three matches are tried in order: the own connection, the stored alternative, or a statement
// with no bank code whose account equals the own one at 10 digits. The last works only while
// m_kontoEindeutig holds; for example, an empty code with '4711' matches own account '0000004711'
// only then.
bool Importlauf::bankverbindungPasst(const Bankstatistik& b) const
{
    return (!m_eigenesKonto.isEmpty() && BankverbindungGleich(b.bankleitzahl, b.kontonummer, m_eigeneBlz, m_eigenesKonto))
        || (!m_altKonto.isEmpty() && BankverbindungGleich(b.bankleitzahl, b.kontonummer, m_altBlz, m_altKonto))
        || (m_kontoEindeutig && b.bankleitzahl.isEmpty() && links(b.kontonummer, 10) == links(m_eigenesKonto, 10));
}

// Returns an empty name for an index outside banken.
QString Importlauf::bankname(int bank) const
{
    if (bank < 0 || bank >= banken.size())
        return QString();
    return storage::StammSpeicher(m_dm.Stamm()).bankname(banken[bank].bankleitzahl);
}

bool Importlauf::analysieren(const QString& datei)
{
    // Every result of the previous analysis is cleared first, so a failed analysis leaves nothing
    // behind that importieren could use.
    m_analysiert = false;
    banken.clear();
    gruppen.clear();
    saldoHinweise.clear();
    unzugeordnet = 0;
    vorgewaehlt = -1;
    info.clear();
    infoFehler = false;
    m_datei = QFileInfo(datei);
    // The existence check is skipped for the DATEV self-booker format, whose file is opened by its
    // own reader.
    if (!m_format.DatevSelfFormat && !m_datei.isFile()) {
        m_dialoge.fehler(QStringLiteral("Die ausgewählte Importdatei konnte nicht gefunden werden!"));
        return false;
    }
    // ID 0 means neither oeffnen nor formatWaehlen has set a format.
    if (m_format.ID == 0) {
        m_dialoge.fehler(QStringLiteral("Das ausgewählte Importformat konnte nicht gefunden werden!"));
        return false;
    }
    // A new file: this run's staging rows go, never those of another run (the
    // same user may be importing at another workstation).
    if (m_lauf > 0)
        storage::ImportlaufSpeicher(m_dm.Daten()).zeilenLoeschen(m_lauf);
    // Looked up now so importieren can ask about a repeat import; inDenPool's write can still
    // report a newer record.
    m_importiertAm = ImportSpeicher(m_dm.Daten()).importiertAm(m_datei.fileName(), m_datei.lastModified(), m_datei.size(), m_monat, m_jahr);
    if (m_format.DatevSelfFormat)
        return m_analysiert = datevSelfAnalysieren();
    QFile f(m_datei.absoluteFilePath());
    if (!f.open(QIODevice::ReadOnly)) {
        m_dialoge.fehler(QStringLiteral("Fehler beim Öffnen der Quelle!"));
        return false;
    }
    const QByteArray roh = f.readAll();
    // Statement formats are parsed into memory; every other format goes through the CSV path.
    m_analysiert = m_format.istKontoauszug() ? statementAnalysieren(roh) : csvAnalysieren(roh);
    return m_analysiert;
}

// The reader fills m_camtArt and m_auszugKennungen; inDenPool filters by the identifiers only when
// there is exactly one per line of m_auszug.umsaetze.
bool Importlauf::statementAnalysieren(const QByteArray& roh)
{
    QString fehler;
    m_camtArt = CamtArt::Kontoauszug;
    m_auszugKennungen.clear();
    if (!m_format.CamtFormat)
        m_auszug = Mt940Lesen(roh, &m_auszugKennungen);
    else if (roh.startsWith("PK"))
        m_auszug = CamtZipLesen(m_datei.absoluteFilePath(), &fehler, 128 * 1024 * 1024, &m_camtArt, &m_auszugKennungen);
    else
        m_auszug = CamtLesen(roh, &fehler, &m_camtArt, &m_auszugKennungen);
    if (!fehler.isEmpty()) {
        // A statement that cannot be read right is not taken in part.
        m_auszug = Mt940Datei();
        info = fehler;
        infoFehler = true;
        return false;
    }
    // A file that cannot be read right is taken not at all.
    if (!m_auszug.fehler.isEmpty()) {
        info = QStringLiteral("Die Importdatei wird nicht importiert:\n") + m_auszug.fehler.join(QLatin1Char('\n'));
        infoFehler = true;
        m_auszug = Mt940Datei();
        return false;
    }
    if (m_auszug.zwischenmeldung)
        saldoHinweise << QStringLiteral("Die Datei ist eine Umsatzmeldung (MT942) mit vorläufigen Umsätzen, kein endgültiger Kontoauszug.");
    if (m_auszug.doppelt > 0)
        saldoHinweise << QStringLiteral("%1 Auszüge stehen mehrfach in der Datei; sie werden einmal übernommen.").arg(m_auszug.doppelt);
    // Lines the reader could not read are listed as hints, and m_auszug.unlesbar is also copied
    // onto every connection below.
    saldoHinweise << m_auszug.unlesbareZeilen;
    if (m_camtArt != CamtArt::Kontoauszug)
        saldoHinweise << QStringLiteral("Die Datei ist %1, kein Kontoauszug: ihre Umsätze sind nicht endgültig.").arg(CamtArtText(m_camtArt));
    saldoHinweise << SaldoHinweise(m_auszug);
    // Yields one statistics entry per bank connection found for the month.
    banken = Mt940Analyse(m_auszug, m_jahr, m_monat, m_eigenesKonto);
    if (m_eigenesKonto.isEmpty())
        banken.clear();   // an area without its own account number cannot tell which connection is its
    const bool abgeschlossen = BereicheSpeicher(m_dm.Daten()).monatAbgeschlossen(m_monat, m_jahr);
    for (int i = 0; i < banken.size(); ++i) {
        banken[i].fehlerhaft = m_auszug.unlesbar;
        // In a closed month each connection's importable count is set to 0, and importieren checks
        // that count before writing.
        if (abgeschlossen)
            banken[i].importierbar = 0;
        // The first connection that matches the area is preselected; vorgewaehlt stays -1 when
        // none does.
        if (vorgewaehlt < 0 && bankverbindungPasst(banken[i]))
            vorgewaehlt = i;
    }
    if (abgeschlossen)
        saldoHinweise << QStringLiteral("Der Monat %1 ist abgeschlossen; es wird nichts importiert.").arg(monatText(m_monat, m_jahr));
    if (banken.isEmpty()) {
        info = QStringLiteral("In der Importdatei wurden keine Bankdaten für die hinterlegte\nBankverbindung gefunden.\n"
                              "Wählen Sie eine andere Importdatei aus oder überprüfen Sie die Bankverbindung!");
        infoFehler = true;
        return false;
    }
    // Appended only to the texts for an unmatched connection, to show which connection the area
    // expects.
    const QString bereich = QStringLiteral("\n\nName: %1\nBLZ:  %2\nKNr:  %3").arg(m_bereich.bezeichnung, m_eigeneBlz, m_eigenesKonto);
    if (banken.size() == 1)
        info = vorgewaehlt >= 0 ? QStringLiteral("In der Importdatei befinden sich Datensätze für eine Bankverbindung.")
                                : QStringLiteral("In der Importdatei befinden sich Datensätze für eine Bankverbindung, die sich nicht eindeutig "
                                                 "zuordnen lässt. Wählen Sie die korrekte Bankverbindung aus der unten stehenden Liste aus. Sie "
                                                 "befinden sich im Erfassungsbereich:")
                                      + bereich;
    else
        info = vorgewaehlt >= 0 ? QStringLiteral("In der Importdatei befinden sich Datensätze für mehrere Bankverbindung.")
                                : QStringLiteral("In der Importdatei befinden sich Datensätze für mehrere Bankverbindungen, die sich nicht "
                                                 "eindeutig zuordnen lassen. Wählen Sie die korrekte Bankverbindung aus der unten stehenden Liste "
                                                 "aus. Sie befinden sich im Erfassungsbereich:")
                                      + bereich;
    return true;
}

// Everything is checked before any row is staged, so a layout error, an analysis error or a single
// unreadable row returns false with nothing written.
bool Importlauf::csvAnalysieren(const QByteArray& roh)
{
    const QString text = Mt940Text(roh);
    QList<tSpalte> benoetigt;
    // A header line is read only when its row number is at least 1 and a column separator exists.
    const bool hatUeberschrift = m_format.UeberschriftZeile >= 1 && !m_format.SpaltenTrenner.isEmpty();
    const QStringList titel = hatUeberschrift ? UeberschriftenLesen(text, m_format.UeberschriftZeile) : QStringList();
    if (!SpaltenZuordnen(SchnittstellenSpeicher(m_dm.Stamm()).spalten(m_format.ID), titel, m_format.UeberschriftZeile >= 1, benoetigt)) {
        info = QStringLiteral("Die Importdatei hat einen ungültigen Satzaufbau!");
        infoFehler = true;
        return false;
    }
    const ImportKontext k = kontext();
    const CsvErgebnis e = CsvAnalyse(k, m_format, benoetigt, text);
    if (!e.fehler.isEmpty()) {
        m_dialoge.fehler(e.fehler);
        info = QStringLiteral("Es ist ein Fehler beim Analysieren der Importdatei aufgetreten!");
        infoFehler = true;
        return false;
    }
    if (!e.unlesbar.isEmpty()) {
        // A misread amount would enter the pool as another amount: the file goes back whole.
        banken << e.statistik;
        // At most 20 faulty lines are listed: with 25, the text names 25 lines and ends after the
        // twentieth with '…'.
        info = (e.unlesbar.size() == 1 ? QStringLiteral("Die Importdatei wird nicht importiert: eine Zeile ist fehlerhaft.\n%1")
                                       : QStringLiteral("Die Importdatei wird nicht importiert: %1 Zeilen sind fehlerhaft.\n").arg(e.unlesbar.size()) + QStringLiteral("%1"))
                   .arg(e.unlesbar.mid(0, 20).join(QLatin1Char('\n')) + (e.unlesbar.size() > 20 ? QStringLiteral("\n…") : QString()));
        infoFehler = true;
        return false;
    }
    {
        // All staging rows go in one transaction under this object's run number.
        const int lauf = stagingLauf();
        StagingSpeicher staging(m_dm.Daten());
        storage::Transaktion t(m_dm.Daten());
        for (const StagingZeile& z : e.zeilen)
            staging.einfuegen(StagingSpeicher::Tabelle::Csv, m_status.BenutzerID, lauf, z);
        t.bestaetigen();
    }
    banken << e.statistik;
    // The CSV analysis adds a single statistics entry, so index 0 is preselected.
    vorgewaehlt = 0;
    uebersichtLaden(StagingSpeicher::Tabelle::Csv);
    const QString monat = QStringLiteral("In der Importdatei befinden sich für den Monat \"%1/%2\"").arg(m_monat).arg(m_jahr);
    // Returns true even when nothing is importable; only infoFehler marks that case.
    if (e.statistik.importierbar > 0) {
        info = monat + QStringLiteral(" %1 Datensätze!").arg(e.statistik.importierbar);
    } else {
        info = monat + QStringLiteral(" keine Datensätze!");
        infoFehler = true;
    }
    return true;
}

bool Importlauf::datevSelfAnalysieren()
{
    // Both a failed read and the reader's fehlerhaft flag stop the analysis before anything is
    // staged.
    if (!m_datev.VerwaltungsdateiLesen(m_datei.absoluteFilePath()) || m_datev.fehlerhaft) {
        m_dialoge.fehler(QStringLiteral("Folgender Fehler ist aufgetreten:\n\n") + m_datev.sFehler.join(QLatin1Char('\n')));
        return false;
    }
    const QList<StagingZeile> zeilen = DatevSelfAnalyse(kontext(), m_datev);
    {
        const int lauf = stagingLauf();
        StagingSpeicher staging(m_dm.Daten());
        storage::Transaktion t(m_dm.Daten());
        for (const StagingZeile& z : zeilen)
            staging.einfuegen(StagingSpeicher::Tabelle::DatevSelf, m_status.BenutzerID, lauf, z);
        t.bestaetigen();
    }
    uebersichtLaden(StagingSpeicher::Tabelle::DatevSelf);
    vorgewaehlt = 0;
    info = QStringLiteral("Wählen Sie die zu importierenden Bereiche!");
    // Success means at least one group belongs to an allowed area.
    return !gruppen.isEmpty();
}

// Adds to unzugeordnet rather than resetting it, since analysieren clears it first. Groups without
// an area (bereich 0 or less) are only counted, while groups of areas outside m_erlaubt are
// dropped without being counted.
void Importlauf::uebersichtLaden(StagingSpeicher::Tabelle t)
{
    for (const StagingGruppe& g : StagingSpeicher(m_dm.Daten()).gruppen(t, m_lauf)) {
        if (g.bereich <= 0)
            unzugeordnet += g.anzahl;
        else if (m_erlaubt.contains(g.bereich))
            gruppen << g;
    }
}

// The own area's name comes from memory; any other area is read from the database, and one that
// cannot be read shows an empty name.
QString Importlauf::gruppenText(const StagingGruppe& g) const
{
    QString name;
    if (g.bereich == m_bereich.bereichID)
        name = m_bereich.bezeichnung;
    else {
        BereichsZeile z;
        if (BereicheSpeicher(m_dm.Daten()).lesen(g.bereich, z))
            name = z.Bezeichnung;
    }
    return QStringLiteral("%1  %2  %3 - %4  %5")
        .arg(name, monatText(g.monat, g.jahr), g.von.toString(QStringLiteral("dd.MM.")), g.bis.toString(QStringLiteral("dd.MM.")))
        .arg(g.anzahl);
}

// Returns only this run's unassigned rows, from the staging table the format uses.
QList<StagingZeile> Importlauf::unzugeordneteZeilen()
{
    return StagingSpeicher(m_dm.Daten())
        .unzugeordnet(m_format.DatevSelfFormat ? StagingSpeicher::Tabelle::DatevSelf : StagingSpeicher::Tabelle::Csv, m_lauf);
}

// A UserStatus of 1 or lower always sees the rows; any other user sees them only when every active
// and activated area is among the allowed ones.
bool Importlauf::unzugeordneteSichtbar()
{
    if (m_status.UserStatus <= 1)
        return true;
    for (const BereichsZeile& b : BereicheSpeicher(m_dm.Daten()).bereiche(BereicheSpeicher::Auswahl::AktivUndAktiviert))
        if (!m_erlaubt.contains(b.BereichID))
            return false;
    return true;
}

PoolErgebnis Importlauf::inDenPool(int bank, const QList<StagingGruppe>& gewaehlt, bool erneut)
{
    if (!m_format.istKontoauszug())
        return StagingInPool(m_dm.Daten(), kontext(),
                             m_format.DatevSelfFormat ? StagingSpeicher::Tabelle::DatevSelf : StagingSpeicher::Tabelle::Csv, gewaehlt, m_datei,
                             erneut);
    // A statement imported before (from another file: a day's file, then
    // the month's archive) is left out; decided inside the write
    // transaction, which also records the statements it takes.
    storage::Transaktion t(m_dm.Daten());
    ImportSpeicher speicher(m_dm.Daten());
    Mt940Datei neu;
    QSet<QString> genommen, schon;
    // Filtering needs one identifier per line; when the counts differ, the whole file goes to
    // Mt940InPool unfiltered.
    if (m_auszugKennungen.size() == m_auszug.umsaetze.size()) {
        for (qsizetype i = 0; i < m_auszug.umsaetze.size(); ++i) {
            const Mt940Umsatz& u = m_auszug.umsaetze[i];
            // Only what this import takes counts: the chosen account's lines of the month.
            const bool hier = u.bankleitzahl == banken[bank].bankleitzahl && u.kontonummer == banken[bank].kontonummer
                && u.buchungstag.month() == m_monat && u.buchungstag.year() == m_jahr;
            const QString& k = m_auszugKennungen[i];
            // Lines outside the chosen connection or month, and lines without an identifier,
            // always pass. Otherwise the first line of a statement decides for all of it: a
            // recorded statement lands in schon and all its lines are skipped, while a new one
            // lands in genommen and its later lines pass unchecked. Example: three lines of a
            // recorded statement cost one database lookup, and the other two hit schon.
            if (hier && !k.isEmpty() && !genommen.contains(k)) {
                if (schon.contains(k) || speicher.auszugImportiert(m_bereich.bereichID, k, m_monat, m_jahr)) {
                    schon.insert(k);
                    continue;
                }
                genommen.insert(k);
            }
            neu.umsaetze << u;
        }
    }
    const Mt940Datei& datei = m_auszugKennungen.size() == m_auszug.umsaetze.size() ? neu : m_auszug;
    const PoolErgebnis e = Mt940InPool(m_dm.Daten(), m_bereich.bereichID, m_bereich.konto, datei, banken[bank], m_jahr, m_monat, textwahl,
                                       m_status.Kuerzel, m_datei, erneut);
    // The counter-account search, the statement records and the commit all happen only when rows
    // were written; otherwise t is never confirmed.
    if (e.zeilen > 0) {
        // The rows and the counter accounts found for them stand together or not at all.
        if (kontosuche)
            GegenKontoAusBankverbindungHolen(m_dm.Daten(), m_dm.Archiv(), m_status.MNr, m_bereich.bereichID, m_monat, m_jahr, kontonameAlsText);
        const QDateTime jetzt = QDateTime::currentDateTime();
        // Records only the statements this import actually took.
        for (const QString& k : std::as_const(genommen))
            speicher.auszugEintragen(m_bereich.bereichID, k, m_monat, m_jahr, jetzt);
        t.bestaetigen();
    }
    return e;
}

// Returns the number of pool rows written, or -1 after any refusal or a 'no' answer. The checks
// run in order, with plain errors before the questions.
int Importlauf::importieren(int bank, const QList<StagingGruppe>& gewaehlt)
{
    // A DATEV self-booker file has no bank list: its lines are chosen by area.
    if (!m_analysiert || (!m_format.DatevSelfFormat && (bank < 0 || bank >= banken.size()))) {
        m_dialoge.fehler(QStringLiteral("Wählen Sie vor dem Import die richtige Bankverbindung aus!"));
        return -1;
    }
    // For statements, the chosen connection must have importable records and no faulty line, and a
    // closed month arrives here with its count at 0.
    if (m_format.istKontoauszug() && !banken[bank].importierbarOhneFehler()) {
        m_dialoge.fehler(QStringLiteral("Die Datei enthält für den Monat keine importierbaren Sätze."));
        return -1;
    }
    if (m_format.istKontoauszug() && banken[bank].fehlerhaft > 0) {
        // A line left out would leave the month's bookings incomplete without a word.
        m_dialoge.fehler(QStringLiteral("Die Datei enthält %1 fehlerhafte Umsätze; sie wird nicht importiert.\n").arg(banken[bank].fehlerhaft)
                         + m_auszug.unlesbareZeilen.join(QLatin1Char('\n')));
        return -1;
    }
    if (m_format.istKontoauszug() && m_auszug.zwischenmeldung
        && m_dialoge.frageJaNein(QStringLiteral("Die Datei ist eine Umsatzmeldung (MT942) mit vorläufigen Umsätzen, kein endgültiger Kontoauszug; "
                                                "dieselben Umsätze kommen später mit dem Kontoauszug noch einmal.\n\n"
                                                "Möchten Sie die vorläufigen Umsätze trotzdem importieren?"))
               != Antwort::Ja)
        return -1;
    // Entries of a report or notification may still change or be booked
    // again in the day's statement: taken only when the user says so.
    if (m_format.istKontoauszug() && m_camtArt != CamtArt::Kontoauszug
        && m_dialoge.frageJaNein(QStringLiteral("Die Datei ist %1 und kein endgültiger Kontoauszug; ihre Umsätze können sich noch ändern "
                                                "und erscheinen im Kontoauszug noch einmal.\r\rMöchten Sie die Datei trotzdem importieren?")
                                     .arg(CamtArtText(m_camtArt)))
               != Antwort::Ja)
        return -1;
    // The repeat question may come twice: once from what analysieren found, and again if the write
    // finds a newer record.
    const auto nochmals = [&] {
        return m_dialoge.frageJaNein(QStringLiteral("Die ausgewählte Datei wurde schonmal importiert!\r\rMöchten Sie die Datei trotzdem importieren?"))
            == Antwort::Ja;
    };
    if (m_importiertAm.isValid() && !nochmals())
        return -1;
    // erneut tells the write that the user has already agreed to a repeat.
    const bool erneut = m_importiertAm.isValid();
    if (!m_format.istKontoauszug()) {
        // Any record whose accounts do not fit the area stops a CSV import as a whole.
        if (!m_format.DatevSelfFormat && banken[bank].unpassend > 0) {
            m_dialoge.fehler(QStringLiteral("Die Datei enthält Sätze, deren Konten nicht zum Erfassungsbereich passen; sie wird nicht importiert."));
            return -1;
        }
        if (gewaehlt.isEmpty()) {
            m_dialoge.fehler(QStringLiteral("Wählen Sie vor dem Import mindestens einen Bereich aus!"));
            return -1;
        }
        if (m_format.DatevSelfFormat) {
            // A result other than 0 is the file's differing number, which is shown in the
            // question; 0 skips the question.
            const int fremd = DatevSelfFremdeMandantennummer(m_datev, m_status.MNr.toInt());
            if (fremd != 0
                && m_dialoge.frageJaNein(QStringLiteral("Die Mandantennummer \"%1\" weicht von der in der Importdatei \"%2\" ab!\n"
                                                        "Möchten Sie die Daten trotzdem importieren?")
                                             .arg(m_status.MNr)
                                             .arg(fremd))
                    != Antwort::Ja)
                return -1;
            // An empty password in the file means no prompt; otherwise cancelling or a wrong entry
            // stops the import.
            const QString passwort = DatevSelfPasswort(m_datev);
            QString eingabe;
            if (!passwort.isEmpty()) {
                if (!m_dialoge.passwortAbfragen(QStringLiteral("Passwort"), QStringLiteral("Passwort:"), eingabe))
                    return -1;
                if (eingabe != passwort) {
                    m_dialoge.fehler(QStringLiteral("Ungültiges Passwort!"));
                    return -1;
                }
            }
        }
    }
    PoolErgebnis e = inDenPool(bank, gewaehlt, erneut);
    if (e.bereitsImportiert.isValid()) {
        // Another import of the file (at another workstation, say) was written
        // since the analysis: the question comes now, outside the transaction.
        m_importiertAm = e.bereitsImportiert;
        if (!nochmals())
            return -1;
        // The second write passes erneut as true, since the user has now agreed.
        e = inDenPool(bank, gewaehlt, true);
    }
    if (e.unvollstaendig) {
        m_dialoge.fehler(QStringLiteral("Die Importdaten der Analyse sind nicht mehr vollständig vorhanden; es wurde nichts in den Import-Pool "
                                        "übernommen. Wählen Sie die Importdatei bitte erneut aus."));
        return -1;
    }
    // Zero rows written is reported as an error rather than returned as 0.
    if (e.zeilen <= 0) {
        m_dialoge.fehler(QStringLiteral("Es wurde kein Satz in den Import-Pool übernommen; die Datei gilt nicht als importiert."));
        return -1;
    }
    return e.zeilen;
}

// Stores the format only when one is set, and the directory only when a file was picked. The
// chosen connection becomes the area's alternative only for statement formats, when merken is set
// and bank is a valid index into banken.
void Importlauf::einstellungenSpeichern(bool merken, int bank)
{
    BereicheSpeicher bereiche(m_dm.Daten());
    auto e = bereiche.importEinstellungen(m_bereich.bereichID);
    if (m_format.ID != 0)
        e.schnittstelle = m_format.ID;
    e.textwahl = textwahl;
    if (!m_datei.filePath().isEmpty())
        e.verzeichnis = m_datei.absolutePath();
    bereiche.importEinstellungenSchreiben(m_bereich.bereichID, e);
    if (merken && bank >= 0 && bank < banken.size() && m_format.istKontoauszug())
        bereiche.alternativeBankverbindungSetzen(m_bereich.bereichID, banken[bank].bankleitzahl, banken[bank].kontonummer);
}

} // namespace kivo
