/*
 * Serves the booking list as a two-level tree over one flat record list. m_zeilen holds the
 * records, m_haupt the display order of main rows and m_kinder each booking's split rows, while
 * m_position and m_hauptZuBuchung give the reverse lookups. Top-level indexes carry internal id 0;
 * child indexes carry their main record's number plus one, so parent() finds the parent row
 * through m_position. Sorting and replacing a booking reorder only these index structures and
 * never move a record, so record numbers stay valid for lookups and for remapping persistent
 * indexes. positionenNeu has to run after every change to m_haupt.
 */
#include "booking/ui/ErfassungslistenModell.h"

#include "booking/Belegnummern.h"
#include "booking/ui/TfrmErfassungsliste.h"

#include <QCollator>
#include <QColor>
#include <QFont>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace kivo {

namespace {

using S = TfrmErfassungsliste;

// Header texts in column order; headerData indexes this array by the S column constants, so both
// must stay in step.
const char16_t* const kKoepfe[] = {u"lfd. Nr.", u"ID", u"Erfassungsbereich", u"Erfassungs-ID", u"Haupterfassung", u"Klären",
                                   u"Bemerkung vorhanden", u"Belegdatum", u"TS", u"Konto", u"GKonto", u"Rechnung", u"Einnahme",
                                   u"Ausgabe", u"Buchungsseite", u"Erfassungstext", u"Steuer", u"Belegnummer", u"Rechnungsnummer",
                                   u"Bemerkung", u"Erstellt von", u"Erstellt am", u"Änderung von", u"Letzte Änderung",
                                   u"Erfassungskennzeichen", u"Anzahl Änderungen", u"Änderung steuerrelevant", u"Halte-Markierung",
                                   u"Anzahl Lerneinträge"};

// An amount for which istNull holds leaves the cell empty instead of showing a zero.
QString betrag(Betrag b) { return !b.istNull() ? b.text() : QString(); }
QString zeit(const QDateTime& z) { return z.isValid() ? z.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) : QString(); }

// The text a column sorts by; null for columns that sort by number or date.
const QString* sortText(const ErfassungsZeile& z, int spalte)
{
    switch (spalte) {
    case S::Erfassungsbereich: return &z.Bereichsname;
    case S::TS: return &z.TSName;
    case S::Buchungsseite: return &z.Buchungsseite;
    case S::Erfassungstext: return &z.Buchungstext;
    case S::Steuer: return &z.Steuer;
    case S::Rechnungsnummer: return &z.Rechnungsnummer;
    case S::Bemerkung: return &z.Bemerkung;
    case S::ErstelltVon: return &z.ErstelltVon;
    case S::AenderungVon: return &z.AenderungVon;
    default: return nullptr;
    }
}

// The number a column sorts by (dates as days, times as seconds, money in cents).
qint64 sortZahl(const ErfassungsZeile& z, int spalte, int bereichsart)
{
    switch (spalte) {
    case S::LfdNr:
    case S::ID: return z.ID;
    case S::ErfassungsID: return z.BuchungsID;
    case S::Haupterfassung: return z.Hauptbuchung ? 1 : 0;
    case S::Klaeren: return z.BuchungKlaeren ? 1 : 0;
    case S::BemerkungVorhanden: return z.Bemerkung.isEmpty() ? 0 : 1;
    // Invalid dates and times take the smallest qint64, so they come first in ascending order.
    case S::Belegdatum: return z.Belegdatum.isValid() ? z.Belegdatum.toJulianDay() : std::numeric_limits<qint64>::min();
    case S::Konto: return z.Konto;
    case S::GKonto: return z.GKonto;
    case S::Rechnung: return z.Rechnung(bereichsart).cent();
    case S::Einnahme: return z.Einnahme().cent();
    case S::Ausgabe: return z.Ausgabe().cent();
    // Receipt numbers sort by the number BelegnummerAusText reads from the text, not
    // alphabetically.
    case S::Belegnummer: return BelegnummerAusText(z.Belegnummer);
    case S::ErstelltAm: return z.ErstelltAm.isValid() ? z.ErstelltAm.toSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    case S::LetzteAenderung: return z.LetzteAenderung.isValid() ? z.LetzteAenderung.toSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    case S::Erfassungskennzeichen: return z.Erfassungskennzeichen;
    case S::AnzahlAenderungen: return z.AnzahlAenderungen;
    case S::AenderungSteuerrelevant: return z.AenderungSteuerRelevant ? 1 : 0;
    case S::HalteMarkierung: return z.StopMarkierung ? 1 : 0;
    case S::AnzahlLerneintraege: return z.AnzahlLerneintraege;
    default: return 0;
    }
}

// One static collator serves every comparison and every precomputed sort key, so keys and direct
// compares agree.
QCollator& sortierung()
{
    static QCollator c;
    return c;
}

// a before b in ascending order of the column; ties by booking, main row first, row.
bool aufsteigend(const ErfassungsZeile& a, const ErfassungsZeile& b, int spalte, int bereichsart,
                 const std::vector<std::optional<QCollatorSortKey>>* schluessel, int na, int nb)
{
    // A negative column means unsorted and goes straight to the tie-break. A text column uses the
    // precomputed keys of both records when present, otherwise a direct collator compare.
    if (spalte >= 0) {
        if (const QString* ta = sortText(a, spalte)) {
            const QString* tb = sortText(b, spalte);
            const int v = (schluessel && (*schluessel)[na] && (*schluessel)[nb]) ? (*schluessel)[na]->compare(*(*schluessel)[nb])
                                                                                  : sortierung().compare(*ta, *tb);
            if (v != 0)
                return v < 0;
        } else {
            const qint64 x = sortZahl(a, spalte, bereichsart);
            const qint64 y = sortZahl(b, spalte, bereichsart);
            if (x != y)
                return x < y;
        }
    }
    // The tie-break makes the order total and repeatable: booking ID, then the main row before
    // split rows, then row ID.
    return std::tuple(a.BuchungsID, a.Hauptbuchung ? 0 : 1, a.ID) < std::tuple(b.BuchungsID, b.Hauptbuchung ? 0 : 1, b.ID);
}

} // namespace

ErfassungslistenModell::ErfassungslistenModell(QObject* eltern) : QAbstractItemModel(eltern) {}

bool ErfassungslistenModell::vor(int a, int b) const
{
    // Descending order swaps the operands, which reverses the tie-break too.
    if (m_sortFolge == Qt::DescendingOrder)
        std::swap(a, b);
    // No precomputed keys here: buchungErsetzen compares only the few rows its binary search
    // touches.
    return aufsteigend(m_zeilen[a], m_zeilen[b], m_sortSpalte, m_bereichsart, nullptr, a, b);
}

void ErfassungslistenModell::positionenNeu()
{
    // Rebuilds record number to display row from scratch; parent(), buchungsIndex and removal all
    // read it.
    m_position.clear();
    m_position.reserve(m_haupt.size());
    for (int i = 0; i < m_haupt.size(); ++i)
        m_position.insert(m_haupt[i], i);
}

void ErfassungslistenModell::zeilenSetzen(QList<ErfassungsZeile> zeilen, int bereichsart, bool aufteilungenZeigen)
{
    beginResetModel();
    m_zeilen = std::move(zeilen);   // taken over: a shared copy would be copied whole on the first write
    m_bereichsart = bereichsart;
    m_aufteilungen = aufteilungenZeigen;
    m_haupt.clear();
    m_kinder.clear();
    m_hauptZuBuchung.clear();
    // Reading through a const reference avoids the non-const operator[], which could detach the
    // list.
    const QList<ErfassungsZeile>& zeilenLesen = m_zeilen;
    m_haupt.reserve(zeilenLesen.size());
    m_hauptZuBuchung.reserve(zeilenLesen.size());
    // Main rows are collected first so the second pass can test whether a split row's booking has
    // a main row; split rows whose booking has none are not added to m_kinder and are never shown.
    for (int i = 0; i < zeilenLesen.size(); ++i)
        if (zeilenLesen[i].Hauptbuchung) {
            m_haupt << i;
            m_hauptZuBuchung.insert(zeilenLesen[i].BuchungsID, i);
        }
    for (int i = 0; i < zeilenLesen.size(); ++i)
        if (!zeilenLesen[i].Hauptbuchung && m_hauptZuBuchung.contains(zeilenLesen[i].BuchungsID))
            m_kinder[zeilenLesen[i].BuchungsID] << i;
    endResetModel();
    // Sorting happens after the reset and rebuilds m_position itself; without a sort column the
    // rows keep their load order.
    if (m_sortSpalte >= 0)
        sort(m_sortSpalte, m_sortFolge);
    else
        positionenNeu();
}

void ErfassungslistenModell::buchungErsetzen(int buchungsID, const QList<ErfassungsZeile>& zeilen)
{
    // Out with the old rows: the records stay (their numbers are indexes) but are emptied.
    if (m_hauptZuBuchung.contains(buchungsID)) {
        // Only the main row has a display row to remove; the split rows leave the view with it.
        const int alt = m_hauptZuBuchung.take(buchungsID);
        const int zeile = m_position.value(alt, -1);
        if (zeile >= 0) {
            beginRemoveRows(QModelIndex(), zeile, zeile);
            m_haupt.remove(zeile);
            endRemoveRows();
        }
        m_zeilen[alt] = ErfassungsZeile();
        for (int k : m_kinder.take(buchungsID))
            m_zeilen[k] = ErfassungsZeile();
        positionenNeu();
    }
    // New records are appended, so m_zeilen grows with each replacement while the emptied records
    // stay behind.
    int haupt = -1;
    QVector<int> kinder;
    for (const ErfassungsZeile& z : zeilen) {
        m_zeilen << z;
        if (z.Hauptbuchung)
            haupt = int(m_zeilen.size()) - 1;
        else
            kinder << int(m_zeilen.size()) - 1;
    }
    // Without a main row (an empty list for a deleted booking) nothing is inserted and the booking
    // stays out of the list.
    if (haupt < 0)
        return;
    // Its place among the sorted rows; unsorted lists take it at the top.
    const int zeile = m_sortSpalte < 0 ? 0
                                        : int(std::upper_bound(m_haupt.cbegin(), m_haupt.cend(), haupt, [this](int a, int b) { return vor(a, b); })
                                              - m_haupt.cbegin());
    beginInsertRows(QModelIndex(), zeile, zeile);
    m_haupt.insert(zeile, haupt);
    m_hauptZuBuchung.insert(buchungsID, haupt);
    if (!kinder.isEmpty())
        m_kinder.insert(buchungsID, kinder);
    endInsertRows();
    // Every main row at or below the inserted one has shifted, so all positions are rebuilt.
    positionenNeu();
}

const ErfassungsZeile* ErfassungslistenModell::zeile(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    // Internal id 0 marks a top-level row; otherwise id minus one is the main record, whose
    // booking ID keys its split rows.
    if (index.internalId() == 0)
        return index.row() < m_haupt.size() ? &m_zeilen[m_haupt[index.row()]] : nullptr;
    const int haupt = int(index.internalId()) - 1;
    const QVector<int> kinder = m_kinder.value(m_zeilen[haupt].BuchungsID);
    return index.row() < kinder.size() ? &m_zeilen[kinder[index.row()]] : nullptr;
}

QModelIndex ErfassungslistenModell::buchungsIndex(int buchungsID) const
{
    const int haupt = m_hauptZuBuchung.value(buchungsID, -1);
    const int zeile = haupt >= 0 ? m_position.value(haupt, -1) : -1;
    return zeile >= 0 ? index(zeile, 0) : QModelIndex();
}

QModelIndex ErfassungslistenModell::index(int row, int column, const QModelIndex& parent) const
{
    // Rows and columns out of range give an invalid index instead of one that data() would have to
    // reject.
    if (row < 0 || column < 0 || column >= S::Anzahl)
        return QModelIndex();
    if (!parent.isValid())
        return row < m_haupt.size() ? createIndex(row, column, quintptr(0)) : QModelIndex();
    if (parent.internalId() != 0 || parent.row() >= m_haupt.size())
        return QModelIndex();
    // The parent's record number plus one is stored rather than its display row, so 0 stays free
    // for top-level rows and the child still finds its parent after the main rows are reordered.
    return createIndex(row, column, quintptr(m_haupt[parent.row()] + 1));
}

QModelIndex ErfassungslistenModell::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return QModelIndex();
    // The parent's current display row is looked up, since sorting moves it.
    const int zeile = m_position.value(int(child.internalId()) - 1, -1);
    return zeile >= 0 ? createIndex(zeile, 0, quintptr(0)) : QModelIndex();
}

int ErfassungslistenModell::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(m_haupt.size());
    // Only column 0 of a top-level row has children, and only while split rows are shown.
    if (!m_aufteilungen || parent.internalId() != 0 || parent.column() != 0 || parent.row() >= m_haupt.size())
        return 0;
    return int(m_kinder.value(m_zeilen[m_haupt[parent.row()]].BuchungsID).size());
}

int ErfassungslistenModell::columnCount(const QModelIndex&) const { return S::Anzahl; }

QString ErfassungslistenModell::text(const ErfassungsZeile& z, int spalte) const
{
    // Several columns show their value only on the main row; split rows leave those cells empty.
    const bool haupt = z.Hauptbuchung;
    switch (spalte) {
    case S::LfdNr:
    case S::ID: return QString::number(z.ID);
    case S::Erfassungsbereich: return z.Bereichsname.isEmpty() ? QString::number(z.BuchungsBereich) : z.Bereichsname;
    case S::ErfassungsID: return QString::number(z.BuchungsID);
    case S::Haupterfassung: return haupt ? QStringLiteral("Ja") : QStringLiteral("Nein");
    case S::Klaeren: return z.BuchungKlaeren ? QStringLiteral("Ja") : QString();
    case S::BemerkungVorhanden: return z.Bemerkung.isEmpty() ? QString() : QStringLiteral("Ja");
    // Date and text key belong to the booking, shown on its main row only.
    case S::Belegdatum: return haupt ? z.Belegdatum.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    case S::TS: return haupt ? z.TSName : QString();
    case S::Konto: return QString::number(z.Konto);
    case S::GKonto: return QString::number(z.GKonto);
    case S::Rechnung: return z.Rechnung(m_bereichsart).text();
    case S::Einnahme: return betrag(z.Einnahme());
    case S::Ausgabe: return betrag(z.Ausgabe());
    case S::Buchungsseite: return z.Buchungsseite;
    case S::Erfassungstext: return z.Buchungstext;
    case S::Steuer: return z.Steuer;
    // In the import pool a main row shows the receipt number the callback produces, if one was
    // set; other rows show the stored one.
    case S::Belegnummer: return m_importPool && m_belegnummer && haupt ? m_belegnummer(z) : z.Belegnummer;
    case S::Rechnungsnummer: return z.Rechnungsnummer;
    case S::HalteMarkierung: return z.StopMarkierung ? QStringLiteral("Ja") : QString();
    case S::AnzahlLerneintraege: return haupt && z.AnzahlLerneintraege > 0 ? QString::number(z.AnzahlLerneintraege) : QString();
    case S::Bemerkung: return z.Bemerkung;
    case S::ErstelltVon: return z.ErstelltVon;
    case S::ErstelltAm: return zeit(z.ErstelltAm);
    case S::AenderungVon: return z.AenderungVon;
    case S::LetzteAenderung: return zeit(z.LetzteAenderung);
    case S::Erfassungskennzeichen: return QString::number(z.Erfassungskennzeichen);
    case S::AnzahlAenderungen: return QString::number(z.AnzahlAenderungen);
    case S::AenderungSteuerrelevant: return z.AenderungSteuerRelevant ? QStringLiteral("Ja") : QString();
    default: return QString();
    }
}

QVariant ErfassungslistenModell::data(const QModelIndex& index, int role) const
{
    const ErfassungsZeile* z = zeile(index);
    if (!z)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: return text(*z, index.column());
    case Qt::TextAlignmentRole:
        switch (index.column()) {
        // Number columns are right-aligned.
        case S::Konto: case S::GKonto: case S::Rechnung: case S::Einnahme: case S::Ausgabe: case S::AnzahlAenderungen: case S::LfdNr:
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        default: return QVariant();
        }
    case Qt::ForegroundRole:
        // Rows to be clarified are red, ahead of the grey that marks split rows in the import
        // pool.
        if (z->BuchungKlaeren)
            return QColor(192, 0, 0);
        return m_importPool && !z->Hauptbuchung ? QVariant(QColor(Qt::gray)) : QVariant();
    case Qt::BackgroundRole:
        // The pool shows how complete each line is.
        if (!m_importPool)
            return QVariant();
        // A line counts as complete with a contra account or a tax key. Otherwise it is marked by
        // whether more than one learned entry exists, and the result is the colour ImportPoolFarbe
        // gives for that state.
        if (z->GKonto != 0 || !z->TSName.isEmpty())
            return ImportPoolFarbe(ImportPoolStand::Vollstaendig);
        return ImportPoolFarbe(z->AnzahlLerneintraege > 1 ? ImportPoolStand::MehrereLerneintraege : ImportPoolStand::Unvollstaendig);
    case Qt::FontRole:
        // The hold mark shows as bold text in the first column only.
        if (m_importPool && z->StopMarkierung && index.column() == 0) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return QVariant();
    default: return QVariant();
    }
}

QVariant ErfassungslistenModell::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= S::Anzahl)
        return QVariant();
    return QString::fromUtf16(kKoepfe[section]);
}

void ErfassungslistenModell::sort(int column, Qt::SortOrder order)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Each persistent index is noted by record number and column before reordering: record numbers
    // survive the sort, row numbers do not. Invalid ones are noted as -1.
    const QModelIndexList alt = persistentIndexList();
    QList<QPair<int, int>> altZeilen;   // persistent index -> record number and column
    for (const QModelIndex& i : alt) {
        const ErfassungsZeile* z = zeile(i);
        altZeilen.append({z ? int(z - m_zeilen.constData()) : -1, i.column()});
    }
    m_sortSpalte = column;
    m_sortFolge = order;
    // Text columns compare by collation keys made once per record.
    std::vector<std::optional<QCollatorSortKey>> schluessel;
    // Whether a column is text depends only on the column, so the first record answers for all; an
    // empty list skips both key tables.
    const bool text = column >= 0 && !m_zeilen.isEmpty() && sortText(std::as_const(m_zeilen).first(), column);
    if (text) {
        // One collation key per record replaces a string collation in each of the n log n
        // comparisons. The keys are indexed by record number, which is what the comparator passes.
        schluessel.resize(m_zeilen.size());
        for (int i = 0; i < m_zeilen.size(); ++i)
            schluessel[i] = sortierung().sortKey(*sortText(std::as_const(m_zeilen)[i], column));
    }
    // Number columns compare by values taken once per record as well.
    std::vector<qint64> zahlen;
    // Number columns get the same treatment: sortZahl runs once per record instead of twice per
    // comparison.
    if (!text && column >= 0) {
        zahlen.resize(m_zeilen.size());
        for (int i = 0; i < m_zeilen.size(); ++i)
            zahlen[i] = sortZahl(std::as_const(m_zeilen)[i], column, m_bereichsart);
    }
    const auto* k = text ? &schluessel : nullptr;
    auto kleiner = [&](int a, int b) {
        if (order == Qt::DescendingOrder)
            std::swap(a, b);
        // Equal numbers, or any text column, fall through to aufsteigend. For a number column it
        // receives -1, so only the tie-break runs.
        if (!zahlen.empty() && zahlen[a] != zahlen[b])
            return zahlen[a] < zahlen[b];
        return aufsteigend(std::as_const(m_zeilen)[a], std::as_const(m_zeilen)[b], zahlen.empty() ? column : -1, m_bereichsart, k, a, b);
    };
    // Main rows and each booking's split rows are sorted by the same comparator; stable_sort keeps
    // the input order where the comparator finds no difference.
    std::stable_sort(m_haupt.begin(), m_haupt.end(), kleiner);
    for (auto it = m_kinder.begin(); it != m_kinder.end(); ++it)
        std::stable_sort(it->begin(), it->end(), kleiner);
    positionenNeu();
    // Persistent indexes (selection, current row) follow their records.
    QModelIndexList neu;
    for (const auto& [satz, spalte] : altZeilen) {
        QModelIndex n;
        // A main record maps to its new display row. A split record maps to its position among its
        // booking's split rows under its main record. Records no longer listed map to an invalid
        // index.
        if (satz >= 0 && std::as_const(m_zeilen)[satz].Hauptbuchung) {
            const int zeile = m_position.value(satz, -1);
            if (zeile >= 0)
                n = createIndex(zeile, spalte, quintptr(0));
        } else if (satz >= 0) {
            const int buchung = std::as_const(m_zeilen)[satz].BuchungsID;
            const int haupt = m_hauptZuBuchung.value(buchung, -1);
            const int zeile = haupt >= 0 ? int(m_kinder.value(buchung).indexOf(satz)) : -1;
            if (zeile >= 0)
                n = createIndex(zeile, spalte, quintptr(haupt + 1));
        }
        neu << n;
    }
    // Views keep their selection and current row on the same records across the layout change.
    changePersistentIndexList(alt, neu);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace kivo

namespace kivo {

// Each pool state has one colour; an incomplete line, and any state without a case of its own, is
// white.
QColor ImportPoolFarbe(ImportPoolStand stand)
{
    switch (stand) {
    case ImportPoolStand::Vollstaendig: return QColor(204, 255, 204);
    case ImportPoolStand::MehrereLerneintraege: return QColor(255, 201, 147);
    case ImportPoolStand::Unvollstaendig: break;
    }
    return QColor(Qt::white);
}

} // namespace kivo
