#pragma once
#include "booking/Aufteilung.h"
#include "booking/Buchung.h"
#include "booking/Saldenanzeige.h"
#include "booking/Speichern.h"
#include "common/Datentypen.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QToolButton;

namespace kivo {

struct ProgrammStatus;
class Dialoge;
class TBuchungsZeile;
namespace storage { class TDataModule1; }

// The entry mask: booking line, balance panel, buttons, the tabs for
// payment data, split and repetition, and the text-key list beside it.
// Every check and computation is the booking engine's; the mask only
// collects what is typed and shows what comes back.
class TframeErfassungsmaske : public QWidget {
    Q_OBJECT
public:
    TframeErfassungsmaske(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern = nullptr);
    // The forms saving opens from this mask (new account, settlement of open items), for savings made beside it.
    std::unique_ptr<SpeicherRueckfragen> speicherRueckfragen();

    // The area the mask works on (null: none) and the view.
    void bereichSetzen(const tBuchungsbereich* bereich, Ansicht ansicht = Ansicht::Erfassungen);
    // Another view of the same area (the recurring entries' two tabs).
    void ansichtSetzen(Ansicht ansicht);
    const tBuchungsbereich* bereich() const { return m_hatBereich ? &m_bereich : nullptr; }
    Ansicht ansicht() const { return m_ansicht; }
    int bearbeiteteBuchung() const { return m_buchungsID; }

    void BuchungsmaskeLeeren(bool TSLaden, bool TSFocus, bool DatumSetzen);
    bool BuchungLaden(Ansicht ansicht, int buchungsID);
    void SaldenAnzeige();
    // After a save: the shown sums moved by the booking's change.
    void SaldenNachtragen(const SaldenWerte& vorher, int buchungsID);
    void saldenZeigen(const SaldenWerte& w);
    void TSAuswaehlen(const QString& name);
    // Working month from the month and year menus.
    void monatWaehlen(int monat, int jahr);
    // The month lock: in a closed month nothing can be typed.
    void monatssperreAnwenden();

    // Commands of the ribbon and the button bar.
    bool speichern();
    void verwerfen() { BuchungsmaskeLeeren(true, true, true); }
    void klaerenUmschalten();
    // F8: the repetition tab on or off (entry view only).
    void wiederholungUmschalten();
    void bemerkungen();
    void aufteilen();
    void kontoBearbeiten();
    // "Fälligkeit aufteilen": the invoice in up to ten due parts.
    void faelligkeitAufteilen();
    void textschluesselListeUmschalten();
    // F6: a new text key from the line (in invoice areas a new partner account); F11: edit the line's key.
    void textschluesselAnlegen();
    void textschluesselBearbeiten();
    void TextschluesselLaden() { textschluesselListeLaden(); }

    // Parts the tests and the main window reach.
    TBuchungsZeile* BuchungsZeile = nullptr;
    QLabel* BuchungFehlerLabel = nullptr;
    QLabel* laMonatGesperrt = nullptr;   // shown instead of the line in a closed month
    QWidget* pnSalden = nullptr;
    QLabel* laSaldoTitel[3] = {};
    QLabel* laSaldoWert[3] = {};
    QToolButton* btnJahr = nullptr;
    QToolButton* btnMonat = nullptr;
    QWidget* pnKnoepfe = nullptr;
    QPushButton* btnVerwerfen = nullptr;
    QPushButton* btnSpeichern = nullptr;
    QPushButton* btnBemerkungen = nullptr;
    QPushButton* btnAufteilen = nullptr;
    QPushButton* btnKlaeren = nullptr;
    QPushButton* btnTSAnlegen = nullptr;
    QPushButton* btnTSListe = nullptr;
    QTabWidget* Reiter = nullptr;
    QWidget* tsInfo = nullptr;
    QWidget* tsZVDaten = nullptr;
    QWidget* tsAufteilung = nullptr;
    QWidget* tsWiederholungen = nullptr;
    QLabel* laKontoInfo = nullptr;
    QCheckBox* chkBankeinzug = nullptr;
    QLineEdit* edRechnungsnummer = nullptr;
    QLineEdit* edSkontoSatz = nullptr;
    QLineEdit* edSkontoBetrag = nullptr;
    QLineEdit* edSkontoTage = nullptr;
    QLineEdit* edSkontoDatum = nullptr;
    QLineEdit* edValutaTage = nullptr;
    QLineEdit* edValutaDatum = nullptr;
    QLineEdit* edNettoTage = nullptr;
    QLineEdit* edNettoDatum = nullptr;
    QLabel* laZahlbetrag = nullptr;
    QLabel* laKundennummer = nullptr;
    QLabel* laIBAN = nullptr;
    QLabel* laMandatsreferenz = nullptr;
    QLabel* laMandatsunterschrift = nullptr;
    QWidget* pnZVBlock = nullptr;
    QPushButton* btnFaelligkeitAufteilen = nullptr;
    QPushButton* btnKontoBearbeiten = nullptr;
    QTableWidget* AufteilungsListe = nullptr;
    QRadioButton* rbTaeglich = nullptr;
    QRadioButton* rbWoechentlich = nullptr;
    QRadioButton* rbMonatlich = nullptr;
    QLabel* laIntervallEinheit = nullptr;   // "Tage", "Wochen" or "Monate"
    QSpinBox* spIntervall = nullptr;
    QWidget* pnSeite = nullptr;
    QTreeWidget* TextschluesselListe = nullptr;
    QListWidget* SteuerListe = nullptr;
    QPlainTextEdit* memZusatztext = nullptr;

signals:
    // A booking was saved (or the mask changed the list's data).
    void gespeichert(int buchungsID);
    // The working month changed through the month or year menu.
    void monatGewechselt();

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void aufbauen();
    QWidget* saldenAnlegen();
    QWidget* knoepfeAnlegen();
    QWidget* zvReiterAnlegen();
    QWidget* aufteilungsReiterAnlegen();
    QWidget* wiederholungsReiterAnlegen();
    QWidget* seitenleisteAnlegen();
    void monatsMenuesFuellen();

    // The area a booking is checked and saved in: the loaded booking's own
    // area in cross-area views, else the selected one.
    const tBuchungsbereich* arbeitsbereich() const;
    bool zelleTaste(int spalte, QKeyEvent* taste);
    // Moves the cursor from one cell to another after the leave checks.
    bool spalteWechseln(int von, int nach);
    bool zelleVerlassen(int spalte, int nach);
    bool gegenkontoVerlassen();
    void sammlerVerbuchen();
    bool textschluesselVerlassen();
    void textAnbieten(const QString& neuerText);
    bool steuerlisteNeu(bool maskeLeerenBeiFehler);
    void fehlerZeigen(const QString& text);
    void textschluesselListeLaden();
    void textschluesselListeFolgen(const QString& text);
    void textschluesselListeSchritt(int richtung);
    void zusatztextZeigen(int konto);

    // Payment tab.
    void zvSichtbarkeit();
    void zvLeeren();
    void ZVDatenEintragen(int konto);
    void zvTermineNeu();
    void zvDatumGetippt(QLineEdit* feld);
    void nettotageAnheben();
    void skontoBetragNeu();
    void skontoSatzNeu();
    void zahlbetragNeu();
    Betrag maskenBetrag() const;
    int tage(QLineEdit* feld) const;
    QDate belegdatum() const;
    void zvAnzeigen(const tZVDaten& zv);
    void faelligkeitenAnwenden();

    // Split.
    void aufteilungLeeren();
    void aufteilungAnzeigen(const QList<AufteilungsZeile>& zeilen);
    QList<AufteilungsZeile> aufteilungsZeilen() const;
    void aufteilungNeuRechnen();
    // A cell of the split list was changed: its checks and lookups.
    void aufteilungZelleGeaendert(int zeile, int spalte);
    bool aufteilungTaste(QKeyEvent* taste);
    void aufteilungZeileAnfuegen();

    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    tBuchungsbereich m_bereich;
    SaldenWerte m_salden;   // the sums shown
    bool m_hatBereich = false;
    Ansicht m_ansicht = Ansicht::Erfassungen;
    int m_buchungsID = -1;
    int m_ersatzBereichID = -1;
    tBuchungsbereich m_ersatzBereich;   // area of a booking loaded in a cross-area view
    int m_zvAusdruckID = -1;
    QString m_tsZuletzt;
    QString m_nrVorschlag;   // the receipt number the mask proposed; saving may draw it anew
    bool m_zusatztextGezeigt = false;
    bool m_klaeren = false;
    QString m_bemerkung;
    QList<FaelligkeitsTeil> m_faelligkeiten;
    int m_aufteilungsSeite = 0;
    int m_nichtAufteilungskonto = 0;
    bool m_zvRechnet = false;
    int m_spalte = -1;
    bool m_wechselLaeuft = false;
};

} // namespace kivo
