#pragma once
#include <QString>

namespace kivo::storage {
class Datenbank;

// The runs of the delimited and DATEV imports (Importlaeufe). Their staging
// rows (Erfassungen_CSV, Erfassungen_DatevSelf) belong to one run, not to a
// user: the same user importing at two workstations, or in two processes,
// never removes the other's rows. A run records the computer and process
// it lives in, so that the rows of a run whose process died can be told
// from those of a run still going.
// It sits in storage because closing a company file removes the runs of the
// process that closes it.
class ImportlaufSpeicher {
public:
    explicit ImportlaufSpeicher(Datenbank& daten) : m_db(daten) {}

    // Registers a run of this process for the user; its number.
    int anlegen(int benutzerID);
    // The run's staging rows go (a new file in the same run); the run stays.
    void zeilenLoeschen(int lauf);
    // The run and its staging rows go.
    void beenden(int lauf);
    // Every run of this process (the company file is closed).
    void prozessBeenden();
    // Runs of this computer whose process no longer exists, with their rows;
    // how many. Runs of other computers are theirs to clean.
    int verwaisteBeenden();

    // This computer's name and this process, as a run records them.
    static QString rechner();
    static qint64 prozess();

private:
    Datenbank& m_db;
};

} // namespace kivo::storage
