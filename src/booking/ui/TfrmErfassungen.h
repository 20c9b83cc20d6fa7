#pragma once
#include "booking/Buchung.h"
#include "booking/ErfassungenSpeicher.h"
#include "common/Datentypen.h"

#include <QWidget>

class QMenu;
class QTabBar;

class QScrollArea;
class QSplitter;

namespace kivo {

struct ProgrammStatus;
struct PruefKontext;
class Dialoge;
class TframeErfassungsmaske;
class TfrmErfassungsliste;
namespace storage { class TDataModule1; }

// The page "Erfassungen": the entry mask above the list of the area's
// bookings in the working month, with the list's commands.
class TfrmErfassungen : public QWidget {
    Q_OBJECT
public:
    TfrmErfassungen(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern = nullptr);

    void bereichOeffnen(const tBuchungsbereich& bereich);
    // The user's view of the list (hidden account ranges, split rows shown).
    ListenSicht listenSicht() const;
    // Puts a saved booking into the list without reading the month again.
    void buchungNachtragen(int buchungsID);
    void ErfassungenEintragenBereich();

    // Commands of the list.
    void bearbeiten();
    void loeschen();
    void verschieben(int monat, int jahr);
    void bemerkungLoeschen();
    void erfassungsinfo();
    void erfassungsverlauf();
    // "Aufteilung an/aus": split rows in the list on or off (the option, in memory).
    void aufteilungUmschalten();
    // "Datei importieren": a statement or booking file into the area's pool.
    void dateiImportieren();
    // The pool's commands: learning entries applied again, posting all rows or one, the stop mark of the selected row.
    void lerneintraegeZuordnen();
    void verbuchungAutomatisch();
    void verbuchungEinzelschritt();
    void halteMarkierung(bool setzen);
    // Receipt-number mark of the selected lines: 0 standard, 1 none here, 2 one more from here, 3 a number here.
    void belegnummernMarke(int marke);
    // sofortSpeichern, weiter: automatic (true, true), one step (true, false), by hand (false, true).
    void verbuchen(bool sofortSpeichern, bool weiter);
    // The learning entries that match the selected pool line, beside the mask.
    void lerneintraegeZeigen();
    // "Sammlerbuchung": the selected lines of one day pay a payment run.
    void sammlerbuchung();
    // The list's pop-up menu for its first selected row.
    void menueAufbauen(QMenu& menue);

    TframeErfassungsmaske* maske = nullptr;
    TfrmErfassungsliste* liste = nullptr;
    QTabBar* ansichten = nullptr;
    QTabBar* ansichtenWiederkehrend = nullptr;   // due occurrences, templates
    class TfrmErfassungenImport* importPanel = nullptr;
    class TframeBuchungsinfo* buchungsinfo = nullptr;

signals:
    // Bookings were added, deleted or moved: area counters may change.
    void erfassungenGeaendert();
    void monatGewechselt();
    // "Suche nach Belegnummer" for the selected booking.
    void belegnummerSuchen(const QString& belegnummer);

private:
    QScrollArea* m_importRahmen = nullptr;
    QSplitter* m_teiler = nullptr;
    void teilerAufteilen();
    void layoutLaden();
    PruefKontext kontext() const;
    int bereichsart() const;
    bool wiederkehrend() const;

    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    tBuchungsbereich m_bereich;
    bool m_hatBereich = false;
    int m_layoutBenutzer = -1;   // whose column layout the list shows
    // A posting pass of the pool that waits for the user in the mask.
    struct {
        bool laeuft = false;
        bool sofort = false;
        bool weiter = false;
    } m_verbuchung;
};

} // namespace kivo
