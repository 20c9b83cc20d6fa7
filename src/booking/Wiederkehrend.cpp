#include "booking/Wiederkehrend.h"

#include "storage/Abfrage.h"
#include "storage/DataModule.h"
#include "storage/Datenbank.h"

#include <QSet>

namespace kivo {

using storage::Abfrage;
using storage::Datenbank;

QDate NaechstesDatum(int intervallOption, int intervallWert, const QDate& datum)
{
    switch (intervallOption) {
    case 2: return datum.addDays(7LL * intervallWert);
    case 3: {
        QDate d = datum;
        for (int i = 0; i < intervallWert; ++i)
            d = d.addMonths(1);
        return d;
    }
    default: return datum.addDays(intervallWert);
    }
}

int DauerPoolAktualisieren(storage::TDataModule1& dm, const QDate& heute)
{
    Datenbank& daten = dm.Daten();
    struct Vorlage {
        int buchungsID;
        QDate datum;
        int option, wert;
    };
    QList<Vorlage> vorlagen;
    {
        Abfrage a(daten, QStringLiteral("SELECT BuchungsID, Belegdatum, IntervallOption, IntervallWert FROM Erfassungen_Dauer "
                                        "WHERE Hauptbuchung<>0 AND Belegdatum <= ?"));
        a.binden(1, QDateTime(heute, QTime(23, 59, 59)));
        while (a.naechste())
            vorlagen.append({int(a.ganzzahl(0)), a.datum(1), int(a.ganzzahl(2)), int(a.ganzzahl(3))});
    }
    // The columns both tables have, without the row number.
    QSet<QString> pool;
    for (const auto& s : daten.spalten(QStringLiteral("Erfassungen_DauerPool")))
        pool.insert(s.name);
    QStringList spalten;
    for (const auto& s : daten.spalten(QStringLiteral("Erfassungen_Dauer")))
        if (s.name != QStringLiteral("ID") && pool.contains(s.name))
            spalten << s.name;
    QStringList quoted;
    for (const auto& s : spalten)
        quoted << Datenbank::Bezeichner(s);
    const QString liste = quoted.join(QStringLiteral(", "));

    int eintraege = 0;
    for (const auto& v : vorlagen) {
        if (v.option < 1 || v.option > 3 || v.wert <= 0 || !v.datum.isValid())
            continue;
        storage::Transaktion t(daten);
        QDate d = v.datum;
        while (d <= heute) {
            QList<qint64> neu;
            Abfrage zeilen(daten, QStringLiteral("SELECT ID FROM Erfassungen_Dauer WHERE BuchungsID=? "
                                                 "ORDER BY CASE WHEN Hauptbuchung<>0 THEN 0 ELSE 1 END, ID"));
            zeilen.binden(1, v.buchungsID);
            QList<qint64> quelle;
            while (zeilen.naechste())
                quelle << zeilen.ganzzahl(0);
            for (const qint64 id : quelle) {
                daten.ausfuehren(QStringLiteral("INSERT INTO Erfassungen_DauerPool (%1) SELECT %1 FROM Erfassungen_Dauer WHERE ID=?").arg(liste), {id});
                neu << daten.letzteId();
            }
            if (!neu.isEmpty()) {
                Abfrage setzen(daten, QStringLiteral("UPDATE Erfassungen_DauerPool SET BuchungsID=?, Belegdatum=? WHERE ID=?"));
                for (const qint64 id : neu) {
                    setzen.zuruecksetzen();
                    setzen.bindenAlle({neu.first(), d, id});
                    setzen.ausfuehren();
                }
                ++eintraege;
            }
            d = NaechstesDatum(v.option, v.wert, d);
        }
        daten.ausfuehren(QStringLiteral("UPDATE Erfassungen_Dauer SET Belegdatum=? WHERE BuchungsID=?"), {d, v.buchungsID});
        t.bestaetigen();
    }
    return eintraege;
}

int DauerPoolAnzahl(storage::TDataModule1& dm, int monat, int jahr)
{
    const QDate erster(jahr, monat, 1);
    return int(dm.Daten()
                   .einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_DauerPool WHERE Hauptbuchung<>0 AND Belegdatum BETWEEN ? AND ?"),
                               {erster, QDateTime(QDate(jahr, monat, erster.daysInMonth()), QTime(23, 59, 59))})
                   .toLongLong());
}

} // namespace kivo
