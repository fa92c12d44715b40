#include "host/store/allocating_vfs.h"

#include <sqlite3.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstdio>
#include <list>
#include <mutex>
#include <type_traits>

namespace host {
namespace {

// The VFS first: SQLite hands its address back, which is the shim's. The rest of the copied VFS keeps
// the real one's data (its methods other than xOpen run as they are).
struct Shim {
    sqlite3_vfs vfs;
    sqlite3_vfs* real;
    char name[32];
};

// The wrapped file: this header, then the real VFS's file.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}

int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    const int rc = Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
    if (rc != SQLITE_OK || !*out) return rc;
        // Before SQLite writes to the region: every page of it faulted in writable, which gives each its
        // disk blocks. Not through a descriptor of our own: closing one would drop SQLite's locks on the
        // file (POSIX locks belong to the process), and another process would then reset the index.
#ifdef MADV_POPULATE_WRITE
    if (::madvise(const_cast<void*>(*out), static_cast<std::size_t>(size), MADV_POPULATE_WRITE) == 0)
        return rc;
    // A kernel without the advice (EINVAL) leaves the index as SQLite made it; a page that cannot get
    // its blocks (EFAULT: it would have been SIGBUS) fails the map.
    return errno == EINVAL ? SQLITE_OK : SQLITE_IOERR_SHMSIZE;
#else
    return rc;  // a system without the advice (the page's memory file system has no blocks to miss)
#endif
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

const sqlite3_io_methods kMethods = {3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<Shim*>(vfs);
    auto* f = reinterpret_cast<File*>(file);
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    const int rc = shim->real->xOpen(shim->real, name, f->real, flags, outFlags);
    if (!f->real->pMethods) {
        f->base.pMethods = nullptr;
        return rc;
    }
    f->base.pMethods = &kMethods;
    return rc;
}

static_assert(std::is_standard_layout_v<Shim>);

}  // namespace

const char* AllocatingVfsName() {
    static std::mutex mutex;
    static std::list<Shim> shims;  // never moved: SQLite keeps pointers to them
    const std::lock_guard lock(mutex);
    sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    for (const Shim& shim : shims) {
        if (shim.real == real || &shim.vfs == real) return shim.name;
    }
    Shim& shim = shims.emplace_back();
    shim.real = real;
    std::snprintf(shim.name, sizeof shim.name, "quarro-allocating-%zu", shims.size());
    shim.vfs = *real;
    shim.vfs.zName = shim.name;
    shim.vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    shim.vfs.xOpen = Open;
    shim.vfs.pNext = nullptr;
    sqlite3_vfs_register(&shim.vfs, 0);
    return shim.name;
}

}  // namespace host
