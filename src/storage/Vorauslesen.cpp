/*
 * Registers a wrapper around the default engine file layer. For main database files opened
 * read-only, it maps the whole file into memory and serves reads from that mapping. All other file
 * and layer operations pass through to the underlying layer. A write or truncate drops the
 * mapping, and later reads go to the real file. VorauslesenVfsName registers the layer once and
 * returns the name to pass when opening.
 */
#include "storage/Vorauslesen.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace kivo::storage {

namespace {

// Set at registration, so it is valid for every file opened through this layer.
sqlite3_vfs* g_basis = nullptr;

// The engine allocates szOsFile, which is sizeof(Datei), per open file, so this struct is the file
// object itself.
struct Datei {
    sqlite3_file basis;        // must come first: the engine sees this
    sqlite3_file* echt;        // the file of the underlying layer
    const unsigned char* abbild;
    // Zero whenever abbild is null.
    sqlite3_int64 laenge;
};

Datei* datei(sqlite3_file* f) { return reinterpret_cast<Datei*>(f); }

void abbildFreigeben(Datei* d)
{
    if (d->abbild)
        ::munmap(const_cast<unsigned char*>(d->abbild), size_t(d->laenge));
    // Reset so that later calls, for example close after a write, find nothing left to unmap.
    d->abbild = nullptr;
    d->laenge = 0;
}

// The whole file mapped into memory: the checks read pages in the order of
// the tree, all over the file, and a read per page costs a system call.
void abbilden(Datei* d, const char* name)
{
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // Without a descriptor nothing is mapped, and reads fall back to the underlying file.
    if (fd < 0)
        return;
    // Empty files are not mapped, since a mapping needs a non-zero length.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        void* p = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
        if (p != MAP_FAILED) {
            d->abbild = static_cast<const unsigned char*>(p);
            d->laenge = st.st_size;
        }
    }
    // Closed before the engine takes any lock on the file: closing another
    // descriptor later would drop the locks this process holds on it.
    ::close(fd);
}

int schliessen(sqlite3_file* f)
{
    Datei* d = datei(f);
    // An underlying file that has no methods is not closed, but its buffer is still freed.
    const int rc = d->echt->pMethods ? d->echt->pMethods->xClose(d->echt) : SQLITE_OK;
    abbildFreigeben(d);
    sqlite3_free(d->echt);
    return rc;
}

int lesen(sqlite3_file* f, void* ziel, int menge, sqlite3_int64 offset)
{
    Datei* d = datei(f);
    if (!d->abbild)
        return d->echt->pMethods->xRead(d->echt, ziel, menge, offset);
    // Example: laenge 4096, offset 4000, menge 200 give vorhanden 96, and the remaining 104 bytes
    // are zeroed. An offset past the end clamps to 0 copied bytes.
    const sqlite3_int64 vorhanden = std::clamp<sqlite3_int64>(d->laenge - offset, 0, menge);
    std::memcpy(ziel, d->abbild + offset, size_t(vorhanden));
    if (vorhanden < menge) {
        // Past the end: zeros, as the engine expects of a short read.
        std::memset(static_cast<unsigned char*>(ziel) + vorhanden, 0, size_t(menge - vorhanden));
        return SQLITE_IOERR_SHORT_READ;
    }
    return SQLITE_OK;
}

int schreiben(sqlite3_file* f, const void* daten, int menge, sqlite3_int64 offset)
{
    Datei* d = datei(f);
    // A write may change content or size and leave the mapping stale, so it is dropped for the
    // rest of this file's life.
    abbildFreigeben(d);
    return d->echt->pMethods->xWrite(d->echt, daten, menge, offset);
}

int kuerzen(sqlite3_file* f, sqlite3_int64 groesse)
{
    Datei* d = datei(f);
    abbildFreigeben(d);
    return d->echt->pMethods->xTruncate(d->echt, groesse);
}

int sync(sqlite3_file* f, int flags) { return datei(f)->echt->pMethods->xSync(datei(f)->echt, flags); }
int dateiGroesse(sqlite3_file* f, sqlite3_int64* g) { return datei(f)->echt->pMethods->xFileSize(datei(f)->echt, g); }
int sperren(sqlite3_file* f, int art) { return datei(f)->echt->pMethods->xLock(datei(f)->echt, art); }
int entsperren(sqlite3_file* f, int art) { return datei(f)->echt->pMethods->xUnlock(datei(f)->echt, art); }
int reserviert(sqlite3_file* f, int* r) { return datei(f)->echt->pMethods->xCheckReservedLock(datei(f)->echt, r); }
int steuern(sqlite3_file* f, int op, void* arg) { return datei(f)->echt->pMethods->xFileControl(datei(f)->echt, op, arg); }
int sektor(sqlite3_file* f) { return datei(f)->echt->pMethods->xSectorSize(datei(f)->echt); }
int eigenschaften(sqlite3_file* f) { return datei(f)->echt->pMethods->xDeviceCharacteristics(datei(f)->echt); }

// At version 1 only the members up to device characteristics are used; the trailing null entries
// belong to later versions.
const sqlite3_io_methods kMethoden = {
    1, schliessen, lesen, schreiben, kuerzen, sync, dateiGroesse, sperren, entsperren, reserviert, steuern, sektor, eigenschaften,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

int oeffnen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* ausFlags)
{
    Datei* d = datei(f);
    // Zeroing leaves basis.pMethods null on every failure path, so the engine does not treat the
    // file as open.
    std::memset(d, 0, sizeof(Datei));
    // The underlying file gets its own buffer, sized by the default layer.
    d->echt = static_cast<sqlite3_file*>(sqlite3_malloc(g_basis->szOsFile));
    if (!d->echt)
        return SQLITE_NOMEM;
    std::memset(d->echt, 0, size_t(g_basis->szOsFile));
    const int rc = g_basis->xOpen(g_basis, name, d->echt, flags, ausFlags);
    if (rc != SQLITE_OK) {
        sqlite3_free(d->echt);
        d->echt = nullptr;
        return rc;
    }
    // Only a read-only main database is mapped; journals and writable opens go straight through.
    if (name && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READONLY))
        abbilden(d, name);
    // Set last, so pMethods stays null if the open failed earlier.
    d->basis.pMethods = &kMethoden;
    return SQLITE_OK;
}

// Everything but opening a file is the underlying layer's.
int loeschen(sqlite3_vfs*, const char* n, int s) { return g_basis->xDelete(g_basis, n, s); }
int zugriff(sqlite3_vfs*, const char* n, int f, int* r) { return g_basis->xAccess(g_basis, n, f, r); }
int vollerName(sqlite3_vfs*, const char* n, int l, char* a) { return g_basis->xFullPathname(g_basis, n, l, a); }
void* dlOeffnen(sqlite3_vfs*, const char* n) { return g_basis->xDlOpen(g_basis, n); }
void dlFehler(sqlite3_vfs*, int l, char* t) { g_basis->xDlError(g_basis, l, t); }
void (*dlSymbol(sqlite3_vfs*, void* h, const char* s))(void) { return g_basis->xDlSym(g_basis, h, s); }
void dlSchliessen(sqlite3_vfs*, void* h) { g_basis->xDlClose(g_basis, h); }
int zufall(sqlite3_vfs*, int n, char* z) { return g_basis->xRandomness(g_basis, n, z); }
int schlafen(sqlite3_vfs*, int us) { return g_basis->xSleep(g_basis, us); }
int zeit(sqlite3_vfs*, double* t) { return g_basis->xCurrentTime(g_basis, t); }
// A default layer without this entry reports 0.
int letzterFehler(sqlite3_vfs*, int n, char* t) { return g_basis->xGetLastError ? g_basis->xGetLastError(g_basis, n, t) : 0; }

sqlite3_vfs g_vfs;

} // namespace

const char* VorauslesenVfsName()
{
    static std::once_flag einmal;
    // call_once registers the layer exactly once, even when several threads ask at the same time.
    std::call_once(einmal, [] {
        g_basis = sqlite3_vfs_find(nullptr);
        // szOsFile is sizeof(Datei) so the engine reserves room for the wrapper, and the path
        // limit is taken over from the default layer.
        g_vfs = sqlite3_vfs{1,        int(sizeof(Datei)), g_basis->mxPathname, nullptr,      "kivo-vorauslesen", nullptr,   oeffnen,
                            loeschen, zugriff,            vollerName,          dlOeffnen,    dlFehler,           dlSymbol,  dlSchliessen,
                            zufall,   schlafen,           zeit,                letzterFehler, nullptr,  nullptr,   nullptr,
                            nullptr};
        // The second argument 0 keeps this layer from becoming the default, so it is used only
        // when it is named on open.
        sqlite3_vfs_register(&g_vfs, 0);
    });
    return "kivo-vorauslesen";
}

} // namespace kivo::storage
