// A pass-through SQLite VFS over the default one that reports each write and sync of a database or
// its log (not of the shared-memory index) before doing it. Tests install it as the default to count
// syncs, to kill the process at a chosen point, or to fail writes as a full disk does.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <functional>
#include <new>
#include <string>

namespace test_support {

enum class IoKind { Write, Sync };

class IoPointVfs {
  public:
    using Listener = std::function<void(IoKind kind, const std::string& file)>;

    // Makes the VFS the default for connections opened from now on.
    static void Install(Listener listener) {
        if (!real_) {
            real_ = sqlite3_vfs_find(nullptr);
            vfs_ = *real_;
            vfs_.zName = "io-points";
            vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
            vfs_.xOpen = Open;
        }
        listener_ = std::move(listener);
        sqlite3_vfs_register(&vfs_, 1);
    }
    // From now on each write of a database or its log fails with `code` (SQLITE_FULL: the disk is
    // full), until FailWrites(0). Works while installed.
    static void FailWrites(int code) { failWrites_ = code; }

    // The default VFS is the real one again.
    static void Uninstall() {
        if (!real_) return;
        sqlite3_vfs_unregister(&vfs_);
        listener_ = nullptr;
        failWrites_ = 0;
    }

  private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;  // the wrapped file, stored right after this struct
        bool reported;       // the database or its log
        std::string name;
    };
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    static void Report(sqlite3_file* f, IoKind kind) {
        auto* file = reinterpret_cast<File*>(f);
        if (file->reported && listener_) listener_(kind, file->name);
    }

    static int Close(sqlite3_file* f) {
        const int rc = Real(f)->pMethods->xClose(Real(f));
        reinterpret_cast<File*>(f)->name.~basic_string();
        return rc;
    }
    static int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
    }
    static int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        Report(f, IoKind::Write);
        if (const int code = failWrites_.load(); code != 0 && reinterpret_cast<File*>(f)->reported)
            return code;
        return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        return Real(f)->pMethods->xTruncate(Real(f), size);
    }
    static int Sync(sqlite3_file* f, int flags) {
        Report(f, IoKind::Sync);
        return Real(f)->pMethods->xSync(Real(f), flags);
    }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
        return Real(f)->pMethods->xFileSize(Real(f), size);
    }
    static int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
    static int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) {
        return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    }
    static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
    static int ShmUnmap(sqlite3_file* f, int deleteFlag) {
        return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
    }
    static int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
        return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
    }
    static int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
        return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
    }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        static const sqlite3_io_methods methods = {3,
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
        auto* f = reinterpret_cast<File*>(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        f->reported = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) != 0;
        const int rc = real_->xOpen(real_, name, f->real, flags, outFlags);
        if (f->real->pMethods) {
            new (&f->name) std::string(name ? name : "");
            f->base.pMethods = &methods;
        } else {
            f->base.pMethods = nullptr;
        }
        return rc;
    }

    static inline sqlite3_vfs* real_ = nullptr;
    static inline sqlite3_vfs vfs_{};
    static inline Listener listener_;
    static inline std::atomic<int> failWrites_ = 0;
};

}  // namespace test_support
