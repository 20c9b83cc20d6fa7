#pragma once
#include <functional>
#include "booking/Buchung.h"
#include "booking/Erfassungsliste.h"
#include "booking/Loeschen.h"

#include <QWidget>

class QMenu;
class QModelIndex;
class QTreeView;

namespace kivo {
class ErfassungslistenModell;

// The bookings of an area and month below the mask: main rows with their
// split rows as a detail level.
class TfrmErfassungsliste : public QWidget {
    Q_OBJECT
public:
    // Columns of the list.
    enum Spalte {
        LfdNr, ID, Erfassungsbereich, ErfassungsID, Haupterfassung, Klaeren, BemerkungVorhanden, Belegdatum, TS, Konto, GKonto,
        Rechnung, Einnahme, Ausgabe, Buchungsseite, Erfassungstext, Steuer, Belegnummer, Rechnungsnummer, Bemerkung, ErstelltVon,
        ErstelltAm, AenderungVon, LetzteAenderung, Erfassungskennzeichen, AnzahlAenderungen, AenderungSteuerrelevant, HalteMarkierung,
        AnzahlLerneintraege, Anzahl
    };

    explicit TfrmErfassungsliste(QWidget* eltern = nullptr);

    // Shows the rows in the list's order; the selected booking stays selected.
    void zeilenSetzen(QList<ErfassungsZeile> zeilen, int bereichsart, bool aufteilungenZeigen);
    // The import pool's lines are coloured by how complete they are.
    void importPoolFarben(bool an);
    // The receipt-number cell of pool lines (empty function: the stored number).
    void importBelegnummern(std::function<QString(const ErfassungsZeile&)> text);
    // A saved booking's rows (none: it left the list) in their place; the rest stays as it is.
    void buchungAktualisieren(int buchungsID, const QList<ErfassungsZeile>& zeilen);
    QList<ListenAuswahl> auswahl() const;
    // The first selected row; null when none.
    const ErfassungsZeile* ersteAuswahl() const;
    // The records of the selected rows, in the view's order.
    QList<const ErfassungsZeile*> ausgewaehlteZeilen() const;
    void buchungAuswaehlen(int buchungsID);
    int zeilenAnzahl() const;
    // A cell's text by displayed row (kind: the split row below it, -1 for the row itself).
    QString zellText(int zeile, int spalte, int kind = -1) const;
    int aufteilungsAnzahl(int zeile) const;
    // Adds a displayed row (or its split row) to the selection.
    void zeileAuswaehlen(int zeile, int kind = -1);
    // Makes a displayed row the current and only selected one.
    void zeileSetzen(int zeile);
    void aufteilungenUmschalten();
    QByteArray layout() const;
    void layoutSetzen(const QByteArray& layout);
    // The columns shown by default.
    static QList<int> standardSpalten();
    // "Spalten verwalten": the columns shown and hidden in a form.
    void spaltenVerwalten();

    QTreeView* tvErfassungen = nullptr;
    QMenu* menue = nullptr;

signals:
    void bearbeitenAngefordert();
    void menueAngefordert(const QPoint& globalePosition);

private:
    QModelIndex zellIndex(int zeile, int spalte, int kind) const;
    ErfassungslistenModell* m_modell = nullptr;
    bool m_aufgeklappt = false;
    int m_bereichsart = -99;
};

} // namespace kivo
