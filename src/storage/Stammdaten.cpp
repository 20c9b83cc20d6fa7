/*
 * Builds the reference database from resources. The structure definition is parsed, the tables are
 * created in a sibling ".neu" file, each table is filled from its CSV resource through one
 * prepared INSERT inside a single transaction, and the finished file is then renamed over the
 * target. SemikolonTextLesen splits the CSV text, and wertFuer converts each field by the column's
 * type code. Any failure removes the partial file and passes the error on.
 */
#include "storage/Stammdaten.h"
#include "storage/Abfrage.h"
#include "storage/Datenbank.h"
#include "storage/Mdbdf.h"
#include "storage/StrukturAnpassen.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace kivo::storage {

namespace {

// Throws DbFehler when the resource cannot be opened. The bytes are decoded as UTF-8.
QString ressourceLesen(const QString& pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        throw DbFehler(QStringLiteral("Die mitgelieferte Datei \"%1\" fehlt.").arg(pfad));
    return QString::fromUtf8(datei.readAll());
}

// Text codes 10 and 12 keep an empty string. For every other code an empty field becomes NULL.
QVariant wertFuer(const tMDBField& feld, const QString& text)
{
    switch (feld.Typ) {
    case 10:
    case 12:
        return text;   // text columns keep "" (an empty tax area is a value of its own)
    default:
        break;
    }
    if (text.isEmpty())
        return QVariant();
    switch (feld.Typ) {
    case 1: return text == QStringLiteral("-1") || text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0
                   || text.compare(QStringLiteral("ja"), Qt::CaseInsensitive) == 0;
    case 2:
    case 3:
    case 4: return text.toLongLong();
    case 5:
    case 6:
    case 7: return text.toDouble();
    // Any format other than yyyy-MM-dd gives an invalid QDate.
    case 8: return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    default: return text;
    }
}

void tabelleFuellen(Datenbank& db, const tMDBTable& tabelle)
{
    const QString quelle = QStringLiteral(":/stamm/%1.csv").arg(tabelle.Name);
    if (!QFileInfo::exists(quelle))
        return;   // table without shipped rows
    const QList<QStringList> zeilen = SemikolonTextLesen(ressourceLesen(quelle));
    if (zeilen.isEmpty())
        return;
    const QStringList kopf = zeilen.first();
    QList<const tMDBField*> felder;
    QStringList namen;
    QStringList platz;
    // Header names are matched to fields case-insensitively. The loop does not stop early, so if
    // two fields match, the last one wins. An unknown header name aborts the whole build.
    for (const QString& spalte : kopf) {
        const tMDBField* gefunden = nullptr;
        for (const auto& f : tabelle.Felder)
            if (f.Name.compare(spalte, Qt::CaseInsensitive) == 0)
                gefunden = &f;
        if (!gefunden)
            throw DbFehler(QStringLiteral("Spalte %1 gibt es in der Tabelle %2 nicht.").arg(spalte, tabelle.Name));
        felder << gefunden;
        namen << Datenbank::Bezeichner(gefunden->Name);
        platz << QStringLiteral("?");
    }
    Abfrage einfuegen(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(Datenbank::Bezeichner(tabelle.Name), namen.join(QStringLiteral(", ")),
                                   platz.join(QStringLiteral(", "))));
    for (int i = 1; i < zeilen.size(); ++i) {
        const QStringList& zeile = zeilen[i];
        if (zeile.size() != kopf.size())
            throw DbFehler(QStringLiteral("%1.csv, Zeile %2: %3 statt %4 Felder.")
                               .arg(tabelle.Name).arg(i + 1).arg(zeile.size()).arg(kopf.size()));
        // Resets the prepared statement before each row is bound again.
        einfuegen.zuruecksetzen();
        for (int s = 0; s < zeile.size(); ++s)
            einfuegen.binden(s + 1, wertFuer(*felder[s], zeile[s]));
        einfuegen.ausfuehren();
    }
}

} // namespace

// A character-level state machine. Inside quotes, "" yields one quote, and semicolons and newlines
// are kept literally. Outside quotes, " opens quoting, ; ends a field, \n ends a row and \r is
// dropped. For example, a;"b""c" followed by \r\n gives ["a", "b\"c"].
QList<QStringList> SemikolonTextLesen(const QString& text)
{
    QList<QStringList> zeilen;
    QStringList zeile;
    QString feld;
    bool inAnfuehrung = false;
    bool feldBegonnen = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inAnfuehrung) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    feld += c;
                    ++i;
                } else {
                    inAnfuehrung = false;
                }
            } else {
                feld += c;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            inAnfuehrung = true;
            feldBegonnen = true;
        } else if (c == QLatin1Char(';')) {
            zeile << feld;
            feld.clear();
            feldBegonnen = true;
        } else if (c == QLatin1Char('\n')) {
            // feldBegonnen separates a blank line, which is skipped, from a line holding one empty
            // quoted field, "", which is kept as a row.
            if (feldBegonnen || !feld.isEmpty() || !zeile.isEmpty()) {
                zeile << feld;
                zeilen << zeile;
            }
            zeile.clear();
            feld.clear();
            feldBegonnen = false;
        } else if (c != QLatin1Char('\r')) {
            feld += c;
            feldBegonnen = true;
        }
    }
    // A last line without a trailing newline is still collected.
    if (feldBegonnen || !feld.isEmpty() || !zeile.isEmpty()) {
        zeile << feld;
        zeilen << zeile;
    }
    return zeilen;
}

void StammdatenAufbauen(const QString& zielDatei, const QString& passwort)
{
    const tMDBDefinitions definitionen = MdbdfAuswerten(ressourceLesen(QStringLiteral(":/stamm/zhk_stamm.mdbdf")));
    const QString neu = zielDatei + QStringLiteral(".neu");
    // Removes a file left over from an earlier failed build before starting.
    QFile::remove(neu);
    try {
        auto db = Datenbank::oeffnen(neu, passwort, Datenbank::Modus::OeffnenOderAnlegen);
        StrukturAnwenden(*db, definitionen, nullptr);
        Transaktion transaktion(*db);
        for (const auto& tabelle : definitionen)
            tabelleFuellen(*db, tabelle);
        transaktion.bestaetigen();
        // A second pass adds the primary indexes that wait for existing tables.
        StrukturAnwenden(*db, definitionen, nullptr);
    } catch (...) {
        QFile::remove(neu);
        throw;
    }
    // The database handle belonged to the try block and is destroyed before the rename. The target
    // is replaced only after the whole build succeeded.
    if (std::rename(QFile::encodeName(neu).constData(), QFile::encodeName(zielDatei).constData()) != 0) {
        QFile::remove(neu);
        throw DbFehler(QStringLiteral("Die Datei \"%1\" kann nicht ersetzt werden.").arg(zielDatei));
    }
}

} // namespace kivo::storage
