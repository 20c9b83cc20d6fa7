#pragma once
#include <QString>

namespace kivo {

// Whether both paths name the same file on the disk (the same file reached
// by another spelling, link or mount counts too); false when either is missing.
bool DieselbeDatei(const QString& a, const QString& b);

// The refusal for copying a file onto itself.
QString KopieAufSichSelbstText(const QString& datei);

// Copies a file: refused when the target is the source itself; written
// under a temporary name beside the target (with the source's mode),
// flushed to the disk, and only then renamed onto the target, so a failed
// copy leaves an existing target as it was and no partial file. False with
// a German reason.
bool DateiKopieren(const QString& quelle, const QString& ziel, QString& fehler);

} // namespace kivo
