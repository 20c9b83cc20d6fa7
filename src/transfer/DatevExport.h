#pragma once
#include "common/Betrag.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace kivo {
struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// A booking line the export had to change or leave out.
struct DatevHinweis {
    int buchungsID = 0;
    QDate datum;
    QString beleg;
    QString grund;
    bool ausgelassen = false;   // the line is not in the file
    QString text() const;
};

// The hints one per line, at most hoechstens of them and then how many more.
QString DatevHinweisListe(const QList<DatevHinweis>& hinweise, int hoechstens);

struct DatevErgebnis {
    QStringList dateien;
    QList<DatevHinweis> hinweise;
    int zeilen = 0;
    Betrag summe;                // the lines' amounts, "S" positive, "H" negative
    int stammsaetze = 0;
    QString kette;               // the journal chain's state with its last hash
};

struct DatevAblauf {
    // Asked when lines cannot be exported, with the whole list (changed and
    // left-out lines); true when the user accepts it. Without an answer the
    // export does not finish. Changed values alone do not ask; they are in
    // the result's list.
    std::function<bool(const QList<DatevHinweis>&)> hinweiseAnnehmen;
    std::function<void(int erledigt, int gesamt)> fortschritt;
};

// Writes EXTF_Buchungsstapel_<von>_<bis>.csv (booking batch, every booked
// row of the period as a line with its gross amount) and
// EXTF_Stammdaten_<von>_<bis>.csv (the customers and suppliers used) into
// ziel, in Windows-1252 with CR LF, and Journalkette_<von>_<bis>.txt with the
// state and last hash of the journal chain. The period lies within one fiscal year;
// the company data carry the adviser and client numbers. Messages through
// the dialogs; false when nothing was written.
bool DatevExportieren(const ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const QDate& von, const QDate& bis,
                      const QString& ziel, const DatevAblauf& ablauf, DatevErgebnis& ergebnis);

// The client number for the firm: the company data's, else the company number when it fits (0: none).
int DatevMandant(const ProgrammStatus& status);

} // namespace kivo
