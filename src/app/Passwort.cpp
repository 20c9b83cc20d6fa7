/*
 * Hashes passwords with libsodium's crypto_pwhash_str and checks an entry against either such a
 * hash or a value stored as typed. Hashing and verifying both start the library first. The check
 * tells a hash from plain text only by the "$argon2" prefix of the stored value.
 */
#include "app/Passwort.h"

#include <sodium.h>
#include <stdexcept>

namespace kivo {

namespace {
void sodiumStarten()
{
    // The function-local static runs sodium_init once per process and keeps its result, so a
    // failed start throws again on every later call.
    static const bool bereit = sodium_init() >= 0;
    if (!bereit)
        throw std::runtime_error("libsodium kann nicht gestartet werden");
}
} // namespace

bool IstPasswortHash(const QString& gespeichert)
{
    return gespeichert.startsWith(QStringLiteral("$argon2"));
}

QString PasswortHashen(const QString& passwort)
{
    sodiumStarten();
    const QByteArray klartext = passwort.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, klartext.constData(), static_cast<unsigned long long>(klartext.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("zu wenig Speicher für das Passwort-Hashing");
    // The hash string is NUL-terminated ASCII, so reading it as Latin-1 leaves it unchanged.
    return QString::fromLatin1(hash);
}

bool PasswortPruefen(const QString& eingabe, const QString& gespeichert, bool* neuHashen)
{
    if (neuHashen)
        *neuHashen = false;
    if (!IstPasswortHash(gespeichert)) {
        const bool gleich = eingabe == gespeichert;
        if (gleich && neuHashen)
            *neuHashen = true;
        return gleich;
    }
    sodiumStarten();
    const QByteArray hash = gespeichert.toLatin1();
    const QByteArray klartext = eingabe.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), klartext.constData(),
                                    static_cast<unsigned long long>(klartext.size())) == 0;
}

} // namespace kivo
