/*
 * Maps the definition files' field types to declared column types and builds column clauses for
 * CREATE TABLE and ADD COLUMN. Text and binary sizes are kept in the declared type and read back
 * by GroesseAusDeklaration, which lets a structure update compare them. SpaltenKlausel adds a
 * named length check for VARCHAR and VARBINARY columns.
 */
#include "storage/Typabbildung.h"
#include "storage/Datenbank.h"

#include <QRegularExpression>

namespace kivo::storage {

bool IstGroessenTyp(int daoTyp)
{
    return daoTyp == 9 || daoTyp == 10 || daoTyp == 12;
}

int EffektiveGroesse(int daoTyp, int groesse)
{
    switch (daoTyp) {
    case 9:
    // A size of zero or less falls back to 255, e.g. (10, 0) gives VARCHAR(255).
    case 10: return groesse > 0 ? groesse : 255;
    // Memo keeps 0, which DeklarierterTyp turns into plain TEXT.
    case 12: return groesse > 0 ? groesse : 0;
    // GUID gets a fixed size whatever groesse says.
    case 15: return 38;
    default: return 0;
    }
}

QString DeklarierterTyp(int daoTyp, int groesse)
{
    const int n = EffektiveGroesse(daoTyp, groesse);
    switch (daoTyp) {
    case 1:
    case 2:
    case 3: return QStringLiteral("SMALLINT");
    case 4: return QStringLiteral("INTEGER");
    case 5:
    case 7: return QStringLiteral("DOUBLE PRECISION");
    case 6: return QStringLiteral("REAL");
    case 8: return QStringLiteral("TIMESTAMP");
    case 9: return QStringLiteral("VARBINARY(%1)").arg(n);
    case 10:
    case 15: return QStringLiteral("VARCHAR(%1)").arg(n);
    case 11: return QStringLiteral("BLOB");
    case 12: return n > 0 ? QStringLiteral("TEXT(%1)").arg(n) : QStringLiteral("TEXT");
    case 16: return QStringLiteral("BIGINT");
    default: return QStringLiteral("NUMERIC");
    }
}

int GroesseAusDeklaration(const QString& deklaration)
{
    // Takes the first parenthesised integer, with spaces allowed: "VARCHAR( 50 )" gives 50, while
    // "DECIMAL(10,2)" does not match because of the comma and gives 0.
    static const QRegularExpression klammer(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
    const auto treffer = klammer.match(deklaration);
    return treffer.hasMatch() ? treffer.captured(1).toInt() : 0;
}

QString SpaltenKlausel(const QString& name, const QString& deklarierterTyp, bool alsSchluessel)
{
    const QString spalte = Datenbank::Bezeichner(name);
    // A key clause ignores deklarierterTyp and adds no length check.
    if (alsSchluessel)
        return spalte + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    QString klausel = spalte + QLatin1Char(' ') + deklarierterTyp;
    const QString typ = deklarierterTyp.toUpper();
    // The prefix test runs on the upper-cased type, so "varchar(20)" also gets a check, while
    // TEXT(n) never does.
    if (typ.startsWith(QStringLiteral("VARCHAR")) || typ.startsWith(QStringLiteral("VARBINARY"))) {
        // The engine does not enforce declared lengths; a named check gives the
        // clear error that a silently longer value would otherwise hide.
        const int n = GroesseAusDeklaration(deklarierterTyp);
        if (n > 0)
            klausel += QStringLiteral(" CONSTRAINT %1 CHECK (length(%2) <= %3)")
                           .arg(Datenbank::Bezeichner(QStringLiteral("Laenge_%1_%2").arg(name).arg(n)), spalte)
                           .arg(n);
    }
    return klausel;
}

QString SpaltenKlausel(const tMDBField& feld, bool alsSchluessel)
{
    return SpaltenKlausel(feld.Name, DeklarierterTyp(feld.Typ, feld.Groesse), alsSchluessel);
}

} // namespace kivo::storage
