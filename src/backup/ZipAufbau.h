#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <cstdint>

namespace kivo {

// One entry of an archive as its headers describe it.
struct ZipKopf {
    QByteArray name;          // UTF-8, "/" as separator
    uint16_t methode = 0;     // 0 stored, 8 deflated
    bool verschluesselt = true;
    uint32_t crc = 0;         // of the plain data
    uint64_t groesse = 0;     // plain
    uint64_t gepackt = 0;     // as stored, with the 12 bytes of the cipher's head
    uint64_t offset = 0;      // of the local header
    uint16_t dosZeit = 0;
    uint16_t dosDatum = 0;
    // CRC and sizes follow the data (the CRC is known only once they are
    // written); the check byte of the cipher is then the time's high byte.
    bool datenBeschreibung = false;

    uint8_t pruefbyte() const { return datenBeschreibung ? uint8_t(dosZeit >> 8) : uint8_t(crc >> 24); }
};

// Time and date fields of a ZIP header (local time, two-second steps, 1980 at the earliest).
void DosZeitSetzen(ZipKopf& kopf, const QDateTime& zeit);

// The local header in front of the data. Its length only depends on the name
// and on whether the sizes need Zip64, so a region can be reserved before the
// CRC is known.
QByteArray ZipLokalerKopf(const ZipKopf& kopf);

// The record after the data when datenBeschreibung is set: CRC and sizes.
QByteArray ZipDatenbeschreibung(const ZipKopf& kopf);
// Its length, known before the CRC.
int ZipDatenbeschreibungLaenge(const ZipKopf& kopf);

// The central directory for the entries, starting at the given offset, with
// its end records (Zip64 ones only where a count, size or offset needs them).
QByteArray ZipZentralverzeichnis(const QList<ZipKopf>& eintraege, uint64_t beginn);

} // namespace kivo
