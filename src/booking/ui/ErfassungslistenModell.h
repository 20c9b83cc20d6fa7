#pragma once
#include <functional>
#include "booking/ErfassungenSpeicher.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QVector>

class QColor;

namespace kivo {

// How complete a line of the import pool is, and its colour in the list and the legend.
enum class ImportPoolStand { Vollstaendig, MehrereLerneintraege, Unvollstaendig };
QColor ImportPoolFarbe(ImportPoolStand stand);

// The rows of the booking list as a model: main rows at the top level,
// their split rows below them. Texts are made when the view asks for a
// visible cell, so a month of 100,000 bookings costs its records and no
// widget item per row. Sorting orders the main rows by the value behind a
// column (numbers and dates as such, receipt numbers by their trailing
// number; ties by booking, main row, row number); a saved booking is put in
// its place without sorting the rest again.
class ErfassungslistenModell : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit ErfassungslistenModell(QObject* eltern = nullptr);

    // Takes the rows and sorts them once by the current sort column.
    void zeilenSetzen(QList<ErfassungsZeile> zeilen, int bereichsart, bool aufteilungenZeigen);
    // The import pool's lines are coloured by how complete they are.
    void importPoolFarben(bool an) { m_importPool = an; }
    void importBelegnummern(std::function<QString(const ErfassungsZeile&)> text) { m_belegnummer = std::move(text); }
    // Replaces a booking's rows (none: it is gone) and puts it in its sorted place.
    void buchungErsetzen(int buchungsID, const QList<ErfassungsZeile>& zeilen);

    // The record behind an index; null for an invalid one.
    const ErfassungsZeile* zeile(const QModelIndex& index) const;
    // The top-level index of a booking; invalid when it is not listed.
    QModelIndex buchungsIndex(int buchungsID) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    bool m_importPool = false;
    std::function<QString(const ErfassungsZeile&)> m_belegnummer;
    // Whether main row a comes before b in the current order.
    bool vor(int a, int b) const;
    void positionenNeu();
    QString text(const ErfassungsZeile& z, int spalte) const;

    QList<ErfassungsZeile> m_zeilen;             // every record; entries of replaced bookings are emptied, not moved
    QVector<int> m_haupt;                        // record number of each top-level row, in display order
    QHash<int, QVector<int>> m_kinder;           // booking ID -> record numbers of its split rows
    QHash<int, int> m_position;                  // record number of a main row -> its display row
    QHash<int, int> m_hauptZuBuchung;            // booking ID -> record number of its main row
    int m_bereichsart = -99;
    bool m_aufteilungen = false;
    int m_sortSpalte = -1;
    Qt::SortOrder m_sortFolge = Qt::AscendingOrder;
};

} // namespace kivo
