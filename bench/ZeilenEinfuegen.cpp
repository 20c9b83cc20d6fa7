// Fills a company of a data root with bookings for the command-line timings
// (bench/cli-zeit.sh): N rows of the goods-in area (3) in March 2026, written
// past the store in one transaction, then the daily sums built once.
//   bench_zeilen <root> <bereich> <mnr> <anzahl> <programmverzeichnis>
#include "booking/KontosummenSpeicher.h"
#include "storage/Abfrage.h"
#include "storage/Datenbank.h"
#include "storage/Pfade.h"
#include "storage/StartEinstellungen.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>

using namespace kivo;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 6) {
        std::fprintf(stderr, "bench_zeilen <root> <bereich> <mnr> <anzahl> <programmverzeichnis>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    const int anzahl = QByteArray(argv[4]).toInt();
    const auto start = storage::StartEinstellungenLesen(QString::fromLocal8Bit(argv[5]));
    auto db = storage::Datenbank::oeffnen(storage::DatenDateiName(root, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])),
                                          start.datenbankPasswort);
    {
        storage::Transaktion t(*db);
        storage::Abfrage einfuegen(*db, QStringLiteral(
            "INSERT INTO Erfassungen (BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, GKonto, Buchungstext, Betrag, "
            "Buchungsseite, Steuer, BelegMaske, BelegZaehler, Belegnummer, ErstelltAm, ErstelltVon) "
            "VALUES (?, 3, ?, -1, 5400, 70000, 'Wareneinkauf', ?, 'A', '9', 'WE-', ?, ?, ?, 'AK')"));
        const int erste = int(db->einzelwert(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM Erfassungen")).toLongLong()) + 1;
        const QDateTime beginn(QDate(2026, 3, 1), QTime(8, 0));
        for (int i = 0; i < anzahl; ++i) {
            einfuegen.zuruecksetzen();
            einfuegen.bindenAlle({erste + i, QDate(2026, 3, 1 + int(qint64(i) * 31 / anzahl)), 10.0 + i % 50, i + 1,
                                  QStringLiteral("WE-%1").arg(i + 1), beginn.addSecs(i)});
            einfuegen.ausfuehren();
        }
        t.bestaetigen();
    }
    KontosummenSpeicher(*db).neuAufbauen();
    return 0;
}
