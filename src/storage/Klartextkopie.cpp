#include "storage/Klartextkopie.h"
#include "storage/Abfrage.h"
#include "storage/Datenbank.h"
#include "storage/DbFehler.h"

#include <QFile>
#include <QFileInfo>

namespace kivo::storage {

namespace {

// Detaches on every way out, also after an error.
class Angehaengt {
public:
    Angehaengt(Datenbank& db, const QString& datei, const QString& name, const QString& schluessel) : m_db(db), m_name(name)
    {
        m_db.ausfuehren(QStringLiteral("ATTACH DATABASE ? AS %1 KEY ?").arg(Datenbank::Bezeichner(name)), {datei, schluessel});
    }
    ~Angehaengt()
    {
        try {
            m_db.ausfuehren(QStringLiteral("DETACH DATABASE %1").arg(Datenbank::Bezeichner(m_name)));
        } catch (const DbFehler&) {
        }
    }

private:
    Datenbank& m_db;
    QString m_name;
};

} // namespace

void KlartextKopieSchreiben(Datenbank& quelle, const QString& ziel)
{
    if (QFileInfo::exists(ziel))
        throw DbFehler(QStringLiteral("Die Datei \"%1\" ist bereits vorhanden.").arg(ziel));
    // An empty file is an empty database; made here because the connection
    // may have been opened without the right to create files.
    // Created readable by the owner only: it holds the books without a key.
    QFile datei(ziel);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
        throw DbFehler(QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden.").arg(ziel));
    datei.close();
    Angehaengt klartext(quelle, ziel, QStringLiteral("klartext"), QString());
    quelle.einzelwert(QStringLiteral("SELECT sqlcipher_export('klartext')"));
}

void TabellenUebernehmen(Datenbank& db, const QString& quellDatei, const QString& passwort, const QStringList& tabellen)
{
    Angehaengt quelle(db, quellDatei, QStringLiteral("quelle"), passwort);
    Transaktion t(db);
    for (const QString& tabelle : tabellen) {
        const QString sql = db.einzelwert(QStringLiteral("SELECT sql FROM quelle.sqlite_master WHERE type='table' AND name=?"), {tabelle}).toString();
        if (sql.isEmpty())
            continue;
        const QString name = Datenbank::Bezeichner(tabelle);
        db.ausfuehren(QStringLiteral("DROP TABLE IF EXISTS main.%1").arg(name));
        // The statement that made the table there makes it here: same columns, types and key.
        db.skriptAusfuehren(sql);
        db.ausfuehren(QStringLiteral("INSERT INTO main.%1 SELECT * FROM quelle.%1").arg(name));
    }
    t.bestaetigen();
}

} // namespace kivo::storage
