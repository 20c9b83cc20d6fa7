#pragma once
#include "accounts/Konten.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kivo {
struct ProgrammStatus;
namespace storage { class Datenbank; class TDataModule1; }

// Kinds of the search definitions of the list columns.
enum class SuchArt { Text, Ganzzahl, Dezimal, JaNein };

struct ListenSpalte {
    QString titel;     // column caption
    QString feld;      // row field
    SuchArt art;
};

// Columns of the customer and supplier lists, in list order.
QList<ListenSpalte> PersonenkontenSpalten(bool kunden);
// Operators offered for a kind ("enthält", "beginnt mit", "entspricht", "von - bis").
QStringList SuchOperatoren(SuchArt art);

// The search panel's state.
struct KontenSuche {
    int spalte = -1;        // index into PersonenkontenSpalten, -1 = no search
    int operatorIndex = 0;  // index into SuchOperatoren
    bool jaNein = false;
    QString wert1;
    QString wert2;
    bool nurVerwendete = false;
};

// Accounts of a table in a number range visible to the company, with the
// company's payment data and standard bank connection, ordered by name,
// narrowed by the search. Search values never become statement text.
QList<PersonenkontoZeile> PersonenkontenLaden(storage::Datenbank& archiv, const QString& mnr, bool kunden, int von, int bis,
                                              const KontenSuche& suche);
bool ZeilePasst(const PersonenkontoZeile& zeile, const ListenSpalte& spalte, const KontenSuche& suche);

// General-ledger accounts of a range (0: all), narrowed by a term (contained
// in the name, any case, or equal to the number when the term is digits).
QList<tSachkonto> SachkontenLaden(storage::Datenbank& archiv, const ProgrammStatus& status, int bereichID, const QString& suchbegriff);

// Companies of the area with bookings or open items on the account, as the
// list text ("50240 Bäckerei Korn\n"); true when any.
bool KontoInBetriebenVerwendet(const QString& root, const QString& bereich, const QString& passwort, int konto, QString& liste);

// Checks and deletes a customer or supplier account: an empty text when
// deletable, else the message. The deletion itself asks nothing.
QString KontoLoeschenPruefen(const ProgrammStatus& status, const QString& passwort, int konto, const QString& bezeichnung);
void KontoLoeschen(storage::TDataModule1& dm, const ProgrammStatus& status, int konto);

} // namespace kivo
