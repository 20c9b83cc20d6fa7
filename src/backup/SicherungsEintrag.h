#pragma once
#include "backup/ArchivSchreiber.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>

namespace kivo {

// A file to go into a backup.
struct SicherungsAuftrag {
    QString name;        // in the archive, relative to "daten"
    QString pfad;
    bool datenbank = false;
    qint64 groesse = 0;  // when listed; the entry takes the size it has under its lock
};

// Writes one entry: a database while a read transaction keeps every writer
// from committing (so it is consistent) and only when the engine's quick
// check finds it sound (else false, naming it), stored since its pages do not
// compress; another file deflated when it is small, else stored. Encrypted
// with the traditional PKWARE method. Adds its bytes to fortschritt as they
// are written; false with the reason in the backup's words.
bool SicherungsEintragSchreiben(ArchivSchreiber& archiv, const SicherungsAuftrag& auftrag, const QByteArray& zipPasswort, const QString& dbPasswort,
                                std::atomic<qint64>& fortschritt, QString& fehler);

// Two stored entries (see SicherungsWirdGespeichert) written side by side,
// their ciphers interleaved: about twice as fast as one after the other.
bool SicherungsEintraegeSchreiben(ArchivSchreiber& archiv, const SicherungsAuftrag& a, const SicherungsAuftrag& b, const QByteArray& zipPasswort,
                                  const QString& dbPasswort, std::atomic<qint64>& fortschritt, QString& fehler);

// Whether the entry is stored as it is (databases and large files) rather than deflated.
bool SicherungsWirdGespeichert(const SicherungsAuftrag& auftrag);

} // namespace kivo
