#pragma once
#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace kivo {

// The traditional PKWARE stream cipher of ZIP archives. Table-driven: the
// archive library updates its keys through one checksum call per byte, which
// made encrypting a backup slower than deflating it.
class PkwareChiffre {
public:
    static constexpr int KopfLaenge = 12;

    explicit PkwareChiffre(const QByteArray& passwort);

    // The 12 bytes in front of the data: random, the last one the check byte
    // (the high byte of the entry's CRC), returned encrypted.
    void kopfVerschluesseln(uint8_t kopf[KopfLaenge], uint8_t pruefbyte);
    // Decrypts the 12 bytes and returns the check byte they carry.
    uint8_t kopfEntschluesseln(uint8_t kopf[KopfLaenge]);

    void verschluesseln(uint8_t* daten, size_t laenge);
    void entschluesseln(uint8_t* daten, size_t laenge);
    // Two independent streams at once: each step of the cipher waits for
    // the one before, so a single stream leaves most of the processor idle.
    static void paarweiseVerschluesseln(PkwareChiffre& a, uint8_t* datenA, PkwareChiffre& b, uint8_t* datenB, size_t laenge);
    static void paarweiseEntschluesseln(PkwareChiffre& a, uint8_t* datenA, PkwareChiffre& b, uint8_t* datenB, size_t laenge);

private:
    struct Schluessel {
        uint32_t k0 = 0x12345678u;
        uint32_t k1 = 0x23456789u;
        uint32_t k2 = 0x34567890u;
    };
    Schluessel m_s;
};

} // namespace kivo
