#pragma once
#include <QList>
#include <QString>

namespace kivo {

// What the check finds out about the computer; gathered by SystemfaktenErmitteln,
// set by hand in tests.
struct Systemfakten {
    QString betriebssystem;      // PRETTY_NAME of /etc/os-release, e.g. "Debian GNU/Linux 12 (bookworm)"
    QString kernel;              // e.g. "6.1.0-18-amd64"
    bool linux64 = false;        // a 64-bit Linux
    QString glibc;               // the C library in use, e.g. "2.36"
    QString glibcGebaut;         // the one the program was built against
    qint64 speicherBytes = 0;    // physical memory
    double cpuMHz = 0.0;         // processor speed; 0 when unknown
    qint64 freiBytes = -1;       // free space of the program folder's file system; -1 when unknown
    bool datenbankOk = false;    // an encrypted scratch database could be created, written and read
    QString cipherVersion;
    QString rechnername;
};

// Reads the facts of this computer; programmVerzeichnis: where the free space counts.
Systemfakten SystemfaktenErmitteln(const QString& programmVerzeichnis);

// State pictures: 1 met, 2 tolerated, 3 not met.
struct Pruefzeile {
    QString name;
    QString text;
    int zustand = 0;
    QString dateiwert;   // what the result file records for the row
};

struct Pruefergebnis {
    QList<Pruefzeile> zeilen;   // "Betriebssystem", "Arbeitsspeicher", "CPU-Takt", "Festplatte", "Datenbank-Zugriff"
    bool systemOk = false;
    QString text;               // the overall sentence
};

Pruefergebnis SystemPruefen(const Systemfakten& f);

// Whether version a (dotted numbers) is at least b.
bool VersionMindestens(const QString& a, const QString& b);

// The result file "zhk.kivoonline_system.ini" in the program folder: section
// "System_" + computer name (15 characters at most), one key per row and "SystemOK".
QString ErgebnisdateiName(const QString& programmVerzeichnis);
bool ErgebnisSchreiben(const QString& datei, const QString& rechnername, const Pruefergebnis& e);

} // namespace kivo
