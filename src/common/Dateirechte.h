#pragma once
#include <QFileDevice>
#include <QString>

namespace kivo {

// Who may read the files we create. The owner reads and writes; the group
// gets what the folder the file lies in grants the group (read, write), so
// several workstations' accounts share a data folder through its group (a
// shared group with the setgid bit on the data folder); others get nothing,
// because the files hold the books and bank data.
QFileDevice::Permissions DateirechteImOrdner(const QString& ordner);

// Sets those rights on a file we just created (from the folder it lies in).
// False when they cannot be set.
bool DateirechteSetzen(const QString& datei);

// Creates a folder with its missing parents; each new folder takes the
// group rights of the folder above it and nothing for others (a setgid bit
// is inherited by the system). False when it cannot be created.
bool OrdnerAnlegen(const QString& ordner);

} // namespace kivo
