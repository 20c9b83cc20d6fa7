#pragma once
#include <QString>

namespace kivo::storage {

// Tells other workstations that a database file is open: a lock on the
// file's companion "<file>.benutzt". Every open connection holds it shared;
// whoever must have the file to itself (compaction, a restore) takes it
// exclusively, which fails while anyone else has the file open, idle or not.
// The lock belongs to the open file, not to the process, and the system
// drops it when the program ends in any way.
class Nutzungssperre {
public:
    enum class Art { Geteilt, Exklusiv };
    Nutzungssperre() = default;
    ~Nutzungssperre();
    Nutzungssperre(const Nutzungssperre&) = delete;
    Nutzungssperre& operator=(const Nutzungssperre&) = delete;

    // Takes the lock, retrying up to wartezeitMs; false when another holds a conflicting one.
    bool setzen(const QString& datenbankDatei, Art art, int wartezeitMs = 0);
    void freigeben();

    static QString Begleitdatei(const QString& datenbankDatei);

private:
    int m_fd = -1;
};

} // namespace kivo::storage
