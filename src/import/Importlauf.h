#pragma once
#include "import/CamtLeser.h"
#include "import/DatevSelfLeser.h"
#include "import/ImportKontext.h"
#include "import/ImportSpeicher.h"
#include "import/Mt940Import.h"
#include "import/Schnittstellen.h"
#include "import/StagingSpeicher.h"

#include <QDateTime>
#include <QFileInfo>

namespace kivo {
class Dialoge;
struct ProgrammStatus;
namespace storage { class TDataModule1; }

// The area a file is imported for.
struct ImportBereich {
    int bereichID = 0;
    int bereichsart = 0;
    int konto = 0;
    QString bezeichnung;
};

// The import of one file into an area's pool, as the import window and
// kivo-cli both run it: choose an interface, analyse a file (test run),
// then import the chosen bank connection or overview lines (real run).
class Importlauf {
public:
    Importlauf(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const ImportBereich& bereich, int monat, int jahr,
               QList<int> erlaubteBereiche);
    // The run's staging rows go with it.
    ~Importlauf();
    Importlauf(const Importlauf&) = delete;
    Importlauf& operator=(const Importlauf&) = delete;

    // Loads the interfaces for the area and selects the remembered one; false
    // (with the message) when the area has none.
    bool oeffnen();
    const QList<tImportFormat>& formate() const { return m_formate; }
    bool formatWaehlen(int id);
    const tImportFormat& format() const { return m_format; }
    bool textwahlSichtbar() const { return !m_format.istDatev() && m_format.Bereichsart == 2; }
    bool bankeinzugwahlSichtbar() const { return !m_format.istDatev(); }
    bool belegnummerwahlSichtbar() const { return !m_format.DatevSelfFormat; }

    // "Belegnummer importieren": a month keeps the choice of its first import.
    enum class Belegnummernwahl { Frei, FestAus, FestAn };
    Belegnummernwahl belegnummernwahl();

    // The user's options.
    int textwahl = 0;
    bool belegnummerImportieren = true;
    bool bankeinzugAusDatei = false;
    // "Kontosuche anhand der Bankverbindung" after a statement import, and
    // "Kontoname als Erfassungstext setzen" (only with the search).
    bool kontosuche = false;
    bool kontonameAlsText = false;

    // Test run: reads the file, fills the statistics, the overview and the info text.
    bool analysieren(const QString& datei);
    QString info;                       // the info box after the analysis
    bool infoFehler = false;
    QList<Bankstatistik> banken;        // statement kinds: per bank connection; otherwise the single "Importdaten"
    int vorgewaehlt = -1;               // the entry that matches the area's bank connection
    QStringList saldoHinweise;
    QList<StagingGruppe> gruppen;       // staging overview: areas the user may work in
    int unzugeordnet = 0;               // staging rows without area
    QString bankname(int bank) const;
    QString gruppenText(const StagingGruppe& g) const;
    // The file was imported for the month before: when; invalid when never.
    QDateTime importiertAm() const { return m_importiertAm; }
    QList<StagingZeile> unzugeordneteZeilen();
    // Rows without area may belong to any area: only who sees every active area may list them.
    bool unzugeordneteSichtbar();

    // Real run of the chosen bank connection (statement kinds) or overview
    // lines (the others), with every question; the number of pool rows, or
    // -1 when refused, cancelled or when no row could be taken over (each
    // with its message). Whether the file was imported before is asked after
    // the analysis and decided again inside the write transaction.
    int importieren(int bank, const QList<StagingGruppe>& gewaehlt);
    // The staging rows of this run belong to it (0 until the first analysis that needs them).
    int laufNummer() const { return m_lauf; }

    // Remembers the interface, text choice and folder for the area; with
    // merken also the chosen bank connection as the area's second one.
    void einstellungenSpeichern(bool merken, int bank);

private:
    bool statementAnalysieren(const QByteArray& roh);
    bool csvAnalysieren(const QByteArray& roh);
    bool datevSelfAnalysieren();
    void uebersichtLaden(StagingSpeicher::Tabelle t);
    bool bankverbindungPasst(const Bankstatistik& b) const;
    ImportKontext kontext();
    int stagingLauf();
    PoolErgebnis inDenPool(int bank, const QList<StagingGruppe>& gewaehlt, bool erneut);

    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    ImportBereich m_bereich;
    int m_monat, m_jahr;
    QList<int> m_erlaubt;
    QList<tImportFormat> m_formate;
    tImportFormat m_format;
    QFileInfo m_datei;
    QDateTime m_importiertAm;
    Mt940Datei m_auszug;
    CamtArt m_camtArt = CamtArt::Kontoauszug;   // what a camt file is; only a statement is final
    QStringList m_auszugKennungen;              // per transaction its statement (Mt940Lesen, CamtLesen)
    DatevSelfLeser m_datev;
    bool m_analysiert = false;
    int m_lauf = 0;
    QString m_eigeneBlz, m_eigenesKonto, m_altBlz, m_altKonto;
    bool m_kontoEindeutig = false;   // no other area's account has the area's account number
};

// Bank connections are equal when bank codes padded to 8 and account numbers padded to 10 digits agree.
bool BankverbindungGleich(const QString& blz1, const QString& konto1, const QString& blz2, const QString& konto2);

} // namespace kivo
