#pragma once
#include "booking/Buchung.h"
#include "booking/Erfassungsliste.h"
#include "booking/Loeschen.h"

#include <QWidget>

class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace kivo {

// The bookings of an area and month below the mask: main rows with their
// split rows as a detail level.
class TfrmErfassungsliste : public QWidget {
    Q_OBJECT
public:
    // Columns of the list.
    enum Spalte {
        LfdNr, ID, Erfassungsbereich, ErfassungsID, Haupterfassung, Klaeren, BemerkungVorhanden, Belegdatum, TS, Konto, GKonto,
        Rechnung, Einnahme, Ausgabe, Buchungsseite, Erfassungstext, Steuer, Belegnummer, Rechnungsnummer, Bemerkung, ErstelltVon,
        ErstelltAm, AenderungVon, LetzteAenderung, Erfassungskennzeichen, AnzahlAenderungen, AenderungSteuerrelevant, Anzahl
    };

    explicit TfrmErfassungsliste(QWidget* eltern = nullptr);

    // Shows the rows; the selected booking stays selected.
    void zeilenSetzen(const QList<ErfassungsZeile>& zeilen, int bereichsart, bool aufteilungenZeigen);
    QList<ListenAuswahl> auswahl() const;
    // The first selected row; null when none.
    const ErfassungsZeile* ersteAuswahl() const;
    void buchungAuswaehlen(int buchungsID);
    int zeilenAnzahl() const;
    void aufteilungenUmschalten();
    QByteArray layout() const;
    void layoutSetzen(const QByteArray& layout);
    // The columns shown by default.
    static QList<int> standardSpalten();
    // "Spalten verwalten": the columns shown and hidden in a form.
    void spaltenVerwalten();

    QTreeWidget* twErfassungen = nullptr;
    QMenu* menue = nullptr;

signals:
    void bearbeitenAngefordert();
    void menueAngefordert(const QPoint& globalePosition);

private:
    QList<ErfassungsZeile> m_zeilen;
    bool m_aufgeklappt = false;
    int m_bereichsart = -99;
};

} // namespace kivo
