// Times the entry page as a user meets it: opening a month of N bookings of
// the goods-in area (until the program is idle) and saving one more booking
// with F9 from the mask (until idle), and the memory the opened month takes.
// Run under a display server, e.g. scripts/liste-zeit.sh:
//   xvfb-run -a build/bench/bench_liste 100000
#include "BenchBetrieb.h"
#include "booking/Maskenspalten.h"
#include "booking/ui/TBuchungsZeile.h"
#include "booking/ui/TframeErfassungsmaske.h"
#include "booking/ui/TfrmErfassungen.h"
#include "booking/ui/TfrmErfassungsliste.h"
#include "ZellenTippen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <cstdio>

using namespace kivo;
using namespace kivo::bench;

namespace {

// Runs the event loop until nothing is left to do (painting included).
void bisLeerlauf()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int anzahl = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    Betrieb b;
    b.zeilen(anzahl, QDate(2026, 3, 1), 31, 3, 5400, 94000, QStringLiteral("26_03_"));
    b.tagessummen(true);
    b.dialoge.setzeErsatzAntwort(Antwort::Ja);
    tBuchungsbereich we;
    we.BereichID = 3;
    we.Bereichsart = 3;
    we.Bezeichnung = QStringLiteral("WE");
    we.BelegMaske = QStringLiteral("26_03_");
    we.BelegNrVergabe = 1;

    TfrmErfassungen seite(b.status, *b.dm, b.dialoge);
    seite.resize(1200, 800);
    seite.show();
    QApplication::setActiveWindow(&seite);
    if (!QTest::qWaitForWindowExposed(&seite))
        return 1;
    bisLeerlauf();

    const double vorher = rssMiB();
    QElapsedTimer uhr;
    uhr.start();
    seite.bereichOeffnen(we);
    bisLeerlauf();
    const qint64 oeffnenMs = uhr.elapsed();
    const double nachher = rssMiB();
    if (seite.liste->zeilenAnzahl() != anzahl) {
        std::fprintf(stderr, "%d statt %d Zeilen gelistet\n", seite.liste->zeilenAnzahl(), anzahl);
        return 1;
    }

    // Three saves; the median counts.
    QList<qint64> f9;
    for (int i = 0; i < 3; ++i) {
        auto zelle = [&](int s) { return seite.maske->BuchungsZeile->zelle(s); };
        test::zelleTippen(zelle(Spalte::Datum), QStringLiteral("10"), Qt::Key_Return);
        test::zelleTippen(zelle(Spalte::Konto), QStringLiteral("5400"), Qt::Key_Return);
        test::zelleTippen(zelle(Spalte::GKonto), QStringLiteral("94000"), Qt::Key_Return);
        test::zelleTippen(zelle(Spalte::Betrag), QStringLiteral("119,00"), Qt::Key_Return);
        seite.maske->edRechnungsnummer->setText(QStringLiteral("ZEIT-%1").arg(i));
        test::zelleTippen(zelle(Spalte::Text), QStringLiteral("Mehl"), Qt::Key_unknown);
        bisLeerlauf();
        uhr.restart();
        QTest::keyClick(zelle(Spalte::Text), Qt::Key_F9);
        bisLeerlauf();
        f9 << uhr.elapsed();
        if (seite.liste->zeilenAnzahl() != anzahl + i + 1) {
            std::fprintf(stderr, "F9 hat nicht gespeichert: %s\n", qPrintable(seite.maske->BuchungFehlerLabel->text()));
            return 1;
        }
    }
    std::sort(f9.begin(), f9.end());
    std::printf("Buchungen im Monat: %d\n", anzahl);
    std::printf("Monat öffnen bis Leerlauf: %lld ms\n", static_cast<long long>(oeffnenMs));
    std::printf("Speicher des geöffneten Monats: %+.1f MiB\n", nachher - vorher);
    std::printf("F9 bis Leerlauf (Median von 3): %lld ms\n", static_cast<long long>(f9[1]));
    return 0;
}
