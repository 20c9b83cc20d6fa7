/*
 * Builds the byte records of a ZIP archive from ZipKopf values: the local header in front of each
 * entry's data, the optional data descriptor after it, and the central directory with its end
 * records. Puffer gathers little-endian integers and raw bytes into one QByteArray. A writer
 * reserves the local header first, since its length is fixed by the name and the Zip64 decision,
 * then writes the data, then ZipDatenbeschreibung. Once every entry is in, ZipZentralverzeichnis
 * is written at the offset where the data ends. Zip64 fields appear only where a size, count or
 * offset reaches the 32-bit limit.
 */
#include "backup/ZipAufbau.h"

#include <QtEndian>

#include <algorithm>

namespace kivo {

namespace {

// A 32-bit field set to this value means the real number is in the Zip64 extra field, so any size
// or offset at or above it needs Zip64.
constexpr uint32_t Voll32 = 0xffffffffu;
constexpr uint16_t FlagVerschluesselt = 0x0001;
constexpr uint16_t FlagUtf8 = 0x0800;
constexpr uint16_t FlagDatenbeschreibung = 0x0008;
constexpr uint16_t VersionZip64 = 45;
constexpr uint16_t VersionStandard = 20;
// Unix as the system that made it: the attributes carry the file mode.
constexpr uint16_t SystemUnix = 3 << 8;
// Octal Unix mode of a regular file with owner read and write; it goes into the high 16 bits of
// the external attributes, where ZipSicherEntpacken looks for links.
constexpr uint32_t ModusDatei = 0100600;

class Puffer {
public:
    void u16(uint16_t w) { anhaengen(qToLittleEndian(w)); }
    void u32(uint32_t w) { anhaengen(qToLittleEndian(w)); }
    void u64(uint64_t w) { anhaengen(qToLittleEndian(w)); }
    void bytes(const QByteArray& b) { m_daten.append(b); }
    const QByteArray& daten() const { return m_daten; }

private:
    template <typename T>
    void anhaengen(T w) { m_daten.append(reinterpret_cast<const char*>(&w), sizeof w); }
    QByteArray m_daten;
};

// Only the two sizes decide here; a large offset alone is handled by the central directory,
// because the local header carries no offset.
bool brauchtZip64(const ZipKopf& k) { return k.groesse >= Voll32 || k.gepackt >= Voll32; }

// The UTF-8 flag only where a name needs it: readers of old archives take
// plain ASCII names either way.
uint16_t flags(const ZipKopf& k)
{
    // Any byte of 0x80 or above means the name is not ASCII, so the UTF-8 flag is set.
    const bool ascii = std::all_of(k.name.begin(), k.name.end(), [](char c) { return uchar(c) < 0x80; });
    return uint16_t((ascii ? 0 : FlagUtf8) | (k.verschluesselt ? FlagVerschluesselt : 0) | (k.datenBeschreibung ? FlagDatenbeschreibung : 0));
}

} // namespace

void DosZeitSetzen(ZipKopf& kopf, const QDateTime& zeit)
{
    const QDateTime lokal = zeit.toLocalTime();
    const QDate d = lokal.date();
    const QTime t = lokal.time();
    // An invalid date or a year before 1980 cannot be encoded; such times become the first day of
    // 1980 at midnight (year field 0, month 1, day 1).
    if (!d.isValid() || d.year() < 1980) {
        kopf.dosDatum = (1 << 5) | 1;
        kopf.dosZeit = 0;
        return;
    }
    kopf.dosDatum = uint16_t(((d.year() - 1980) << 9) | (d.month() << 5) | d.day());
    // Seconds are stored halved, so 14:37:59 gives (14<<11)|(37<<5)|29 and reads back as 14:37:58.
    kopf.dosZeit = uint16_t((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
}

QByteArray ZipLokalerKopf(const ZipKopf& k)
{
    // With the record after the data, CRC and sizes are zero here.
    const bool zip64 = brauchtZip64(k);
    const bool danach = k.datenBeschreibung;
    Puffer p;
    p.u32(0x04034b50);
    p.u16(zip64 ? VersionZip64 : VersionStandard);
    p.u16(flags(k));
    p.u16(k.methode);
    p.u16(k.dosZeit);
    p.u16(k.dosDatum);
    p.u32(danach ? 0 : k.crc);
    // With Zip64 both 32-bit sizes are 0xffffffff and the real sizes sit in the extra field, even
    // when a data descriptor follows.
    p.u32(zip64 ? Voll32 : danach ? 0 : uint32_t(k.gepackt));
    p.u32(zip64 ? Voll32 : danach ? 0 : uint32_t(k.groesse));
    p.u16(uint16_t(k.name.size()));
    // 20 bytes of extra field: a 4-byte header (id 0x0001, length 16) and two 8-byte sizes.
    p.u16(zip64 ? 20 : 0);
    p.bytes(k.name);
    if (zip64) {
        p.u16(0x0001);
        p.u16(16);
        // When a data descriptor follows, the Zip64 sizes are zero as well; the header keeps its
        // length, so the reserved region still fits.
        p.u64(danach ? 0 : k.groesse);
        p.u64(danach ? 0 : k.gepackt);
    }
    return p.daten();
}

QByteArray ZipDatenbeschreibung(const ZipKopf& k)
{
    Puffer p;
    p.u32(0x08074b50);
    p.u32(k.crc);
    // The descriptor must be as long as ZipDatenbeschreibungLaenge reports: signature, CRC and two
    // sizes of 8 bytes (24 bytes) or of 4 bytes (16 bytes).
    if (brauchtZip64(k)) {
        p.u64(k.gepackt);
        p.u64(k.groesse);
    } else {
        p.u32(uint32_t(k.gepackt));
        p.u32(uint32_t(k.groesse));
    }
    return p.daten();
}

int ZipDatenbeschreibungLaenge(const ZipKopf& k) { return k.datenBeschreibung ? (brauchtZip64(k) ? 24 : 16) : 0; }

QByteArray ZipZentralverzeichnis(const QList<ZipKopf>& eintraege, uint64_t beginn)
{
    Puffer p;
    for (const ZipKopf& k : eintraege) {
        // Only the fields that overflow go into the Zip64 field, in this order.
        Puffer extra;
        // An entry with small sizes but an offset of 5 GiB gets an 8-byte extra holding only the
        // offset, and its field length is 12.
        if (k.groesse >= Voll32)
            extra.u64(k.groesse);
        if (k.gepackt >= Voll32)
            extra.u64(k.gepackt);
        if (k.offset >= Voll32)
            extra.u64(k.offset);
        const bool zip64 = !extra.daten().isEmpty();
        p.u32(0x02014b50);
        p.u16(SystemUnix | (zip64 ? VersionZip64 : VersionStandard));
        p.u16(zip64 || brauchtZip64(k) ? VersionZip64 : VersionStandard);
        p.u16(flags(k));
        p.u16(k.methode);
        p.u16(k.dosZeit);
        p.u16(k.dosDatum);
        p.u32(k.crc);
        p.u32(k.gepackt >= Voll32 ? Voll32 : uint32_t(k.gepackt));
        p.u32(k.groesse >= Voll32 ? Voll32 : uint32_t(k.groesse));
        p.u16(uint16_t(k.name.size()));
        // The field length counts the 4-byte extra header plus the overflowing values.
        p.u16(zip64 ? uint16_t(4 + extra.daten().size()) : 0);
        p.u16(0);  // comment
        p.u16(0);  // disk
        p.u16(0);  // internal attributes
        p.u32(ModusDatei << 16);
        p.u32(k.offset >= Voll32 ? Voll32 : uint32_t(k.offset));
        p.bytes(k.name);
        if (zip64) {
            p.u16(0x0001);
            p.u16(uint16_t(extra.daten().size()));
            p.bytes(extra.daten());
        }
    }
    const uint64_t groesse = uint64_t(p.daten().size());
    const uint64_t anzahl = uint64_t(eintraege.size());
    const uint64_t ende = beginn + groesse;
    // The Zip64 end record and its locator are added when the entry count reaches 0xffff or the
    // directory size or start reaches the 32-bit limit.
    if (anzahl >= 0xffff || groesse >= Voll32 || beginn >= Voll32) {
        p.u32(0x06064b50);
        // 44 is the length of the record after its signature and this length field.
        p.u64(44);
        p.u16(SystemUnix | VersionZip64);
        p.u16(VersionZip64);
        p.u32(0);
        p.u32(0);
        p.u64(anzahl);
        p.u64(anzahl);
        p.u64(groesse);
        p.u64(beginn);
        p.u32(0x07064b50);
        p.u32(0);
        // The Zip64 end record starts right after the directory, at beginn plus the directory
        // size, and the locator points there.
        p.u64(ende);
        p.u32(1);
    }
    p.u32(0x06054b50);
    p.u16(0);
    p.u16(0);
    // The classic end record carries at most 0xffff entries; a clamped count tells readers to take
    // the Zip64 value.
    p.u16(uint16_t(qMin<uint64_t>(anzahl, 0xffff)));
    p.u16(uint16_t(qMin<uint64_t>(anzahl, 0xffff)));
    p.u32(groesse >= Voll32 ? Voll32 : uint32_t(groesse));
    p.u32(beginn >= Voll32 ? Voll32 : uint32_t(beginn));
    p.u16(0);
    return p.daten();
}

} // namespace kivo
