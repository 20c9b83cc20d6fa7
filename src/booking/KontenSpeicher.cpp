#include "booking/KontenSpeicher.h"

#include "storage/Abfrage.h"
#include "storage/Sichtbarkeit.h"

namespace kivo {

tSachkontoKurz KontenSpeicher::sachkonto(int konto)
{
    tSachkontoKurz s;
    storage::Abfrage a(m_db, QStringLiteral("SELECT Bezeichnung, Steuer, Steuerbereich FROM Sachkonten WHERE Konto=?"));
    a.binden(1, konto);
    if (a.naechste()) {
        s.gefunden = true;
        s.Bezeichnung = a.text(0);
        s.Steuer = a.text(1);
        s.Steuerbereich = a.text(2);
    }
    return s;
}

QString KontenSpeicher::personenkontoName(int konto)
{
    return m_db.einzelwert(QStringLiteral("SELECT Bezeichnung FROM Kunden WHERE Konto=? UNION ALL SELECT Bezeichnung FROM Lieferanten WHERE Konto=?"),
                           {konto, konto}).toString();
}

bool KontenSpeicher::vorhanden(const QString& mnr, int konto)
{
    return m_db.einzelwert(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM Sachkonten WHERE Konto=?) + (SELECT COUNT(*) FROM Kunden WHERE Konto=? AND %1) + "
        "(SELECT COUNT(*) FROM Lieferanten WHERE Konto=? AND %1)").arg(storage::SichtbarkeitsBedingung()),
        {konto, konto, mnr, konto, mnr}).toLongLong() > 0;
}

bool KontenSpeicher::offenePostenGefuehrt(const QString& mnr, int konto)
{
    return m_db.einzelwert(QStringLiteral("SELECT COALESCE(MAX(OPOS), -1) FROM KontoZVDaten WHERE MNr=? AND Konto=?"), {mnr, konto}).toLongLong() != 0;
}

bool KontenSpeicher::bankeinzug(const QString& mnr, int konto)
{
    return m_db.einzelwert(QStringLiteral("SELECT COALESCE(MAX(Bankeinzug), 0) FROM KontoZVDaten WHERE MNr=? AND Konto=?"), {mnr, konto})
               .toLongLong() != 0;
}

} // namespace kivo
