#pragma once
#include <QString>

namespace kivo {

// One-way hash of a password (Argon2id with its own salt, in the standard
// "$argon2id$..." text form). An empty password hashes like any other.
QString PasswortHashen(const QString& passwort);

// Whether the entered password matches the stored value. A stored value not
// in hash form is a password stored as typed: it is compared as text and
// neuHashen is set so the caller replaces it by the hash.
bool PasswortPruefen(const QString& eingabe, const QString& gespeichert, bool* neuHashen = nullptr);

bool IstPasswortHash(const QString& gespeichert);

} // namespace kivo
