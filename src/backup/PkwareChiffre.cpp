/*
 * Implements the cipher over three 32-bit keys. The constructor feeds each password byte into the
 * keys. After that, every plain byte is masked with a stream byte drawn from the third key and
 * then advances all three keys. Encrypting and decrypting share the key update and differ only in
 * whether the plain byte is read before or after masking. The paired variants run two independent
 * key sets in one loop. The 12-byte header goes through the same methods, so it advances the keys
 * before the data does.
 */
#include "backup/PkwareChiffre.h"

#include <QtGlobal>

#include <array>

#include <sodium.h>

namespace kivo {

namespace {

constexpr std::array<uint32_t, 256> crcTabelle()
{
    // The table is built at compile time: one entry per byte value, each from eight shift-and-xor
    // steps.
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}

constexpr std::array<uint32_t, 256> CRC = crcTabelle();

// One byte of the checksum update: the low byte of wert xor b selects the entry, which is xored
// with wert shifted right by eight.
inline uint32_t crcSchritt(uint32_t wert, uint8_t b) { return CRC[(wert ^ b) & 0xffu] ^ (wert >> 8); }

// The keys live in locals while a piece is processed: stores into the
// bytes could alias members and would make the compiler reload them.
inline void fortschreiben(uint32_t& k0, uint32_t& k1, uint32_t& k2, uint8_t klar)
{
    // The keys always advance with the plain byte, which keeps encryption and decryption in step.
    k0 = crcSchritt(k0, klar);
    k1 = (k1 + (k0 & 0xffu)) * 134775813u + 1u;
    k2 = crcSchritt(k2, uint8_t(k1 >> 24));
}

inline uint8_t stromByte(uint32_t k2)
{
    // Only the low 16 bits of k2 are used, with bit 1 forced on.
    const uint32_t t = (k2 | 2u) & 0xffffu;
    return uint8_t((t * (t ^ 1u)) >> 8);
}

} // namespace

PkwareChiffre::PkwareChiffre(const QByteArray& passwort)
{
    // The keys start from the Schluessel defaults; an empty password leaves them there.
    for (const char c : passwort)
        fortschreiben(m_s.k0, m_s.k1, m_s.k2, uint8_t(c));
}

void PkwareChiffre::verschluesseln(uint8_t* daten, size_t laenge)
{
    // State carries over between calls, so one buffer in one call gives the same output as the
    // same bytes split over several calls.
    uint32_t k0 = m_s.k0, k1 = m_s.k1, k2 = m_s.k2;
    for (size_t i = 0; i < laenge; ++i) {
        const uint8_t klar = daten[i];
        // The stream byte is taken from the keys as they were before this byte updates them.
        daten[i] = klar ^ stromByte(k2);
        fortschreiben(k0, k1, k2, klar);
    }
    m_s = {k0, k1, k2};
}

void PkwareChiffre::entschluesseln(uint8_t* daten, size_t laenge)
{
    uint32_t k0 = m_s.k0, k1 = m_s.k1, k2 = m_s.k2;
    for (size_t i = 0; i < laenge; ++i) {
        // The byte is unmasked first, because the key update needs the plain byte.
        const uint8_t klar = daten[i] ^ stromByte(k2);
        daten[i] = klar;
        fortschreiben(k0, k1, k2, klar);
    }
    m_s = {k0, k1, k2};
}

void PkwareChiffre::paarweiseVerschluesseln(PkwareChiffre& a, uint8_t* datenA, PkwareChiffre& b, uint8_t* datenB, size_t laenge)
{
    uint32_t a0 = a.m_s.k0, a1 = a.m_s.k1, a2 = a.m_s.k2;
    uint32_t b0 = b.m_s.k0, b1 = b.m_s.k1, b2 = b.m_s.k2;
    // Both buffers must hold laenge bytes. The two key chains never read each other, so their
    // steps can overlap in the processor.
    for (size_t i = 0; i < laenge; ++i) {
        const uint8_t x = datenA[i];
        const uint8_t y = datenB[i];
        datenA[i] = x ^ stromByte(a2);
        datenB[i] = y ^ stromByte(b2);
        fortschreiben(a0, a1, a2, x);
        fortschreiben(b0, b1, b2, y);
    }
    a.m_s = {a0, a1, a2};
    b.m_s = {b0, b1, b2};
}

void PkwareChiffre::paarweiseEntschluesseln(PkwareChiffre& a, uint8_t* datenA, PkwareChiffre& b, uint8_t* datenB, size_t laenge)
{
    uint32_t a0 = a.m_s.k0, a1 = a.m_s.k1, a2 = a.m_s.k2;
    uint32_t b0 = b.m_s.k0, b1 = b.m_s.k1, b2 = b.m_s.k2;
    for (size_t i = 0; i < laenge; ++i) {
        const uint8_t x = datenA[i] ^ stromByte(a2);
        const uint8_t y = datenB[i] ^ stromByte(b2);
        datenA[i] = x;
        datenB[i] = y;
        fortschreiben(a0, a1, a2, x);
        fortschreiben(b0, b1, b2, y);
    }
    a.m_s = {a0, a1, a2};
    b.m_s = {b0, b1, b2};
}

void PkwareChiffre::kopfVerschluesseln(uint8_t kopf[KopfLaenge], uint8_t pruefbyte)
{
    // The static local makes sodium_init run only on the first call in the process; its result is
    // not checked further.
    static const bool bereit = sodium_init() >= 0;
    Q_UNUSED(bereit);
    // Eleven random bytes come first, then the check byte in the last position.
    randombytes_buf(kopf, KopfLaenge - 1);
    kopf[KopfLaenge - 1] = pruefbyte;
    // The header is encrypted in place, which advances the keys, so the entry's data must follow
    // through this same object.
    verschluesseln(kopf, KopfLaenge);
}

uint8_t PkwareChiffre::kopfEntschluesseln(uint8_t kopf[KopfLaenge])
{
    // This must be the first use of a fresh object, so the keys are where the header's encryption
    // began. The caller compares the returned byte with the expected one.
    entschluesseln(kopf, KopfLaenge);
    return kopf[KopfLaenge - 1];
}

} // namespace kivo
