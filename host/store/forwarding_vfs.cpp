/*
 * Stands between SQLite and a real VFS by way of SQLite's own structs of function pointers. SQLite
 * allocates one block for each file; Open splits it into our header and the real VFS's file, and
 * gives the header a method table. Later calls on the file cast its pointer back to the header:
 * most go straight to the real file, while writes, syncs and shared-memory maps pass through the
 * owner's virtual methods. SQLite keeps pointers into this object while it is registered, so it
 * must outlive its registration and the files opened through it.
 */
#include "host/store/forwarding_vfs.h"

#include <algorithm>
#include <type_traits>

namespace host {

// What SQLite holds: a copy of the real VFS with our xOpen, and the object behind it. SQLite hands the
// address of `vfs` back, which is this struct's.
struct ForwardingVfs::Registered {
    sqlite3_vfs vfs;
    ForwardingVfs* owner;
};

// A file opened through us: this header, then the real VFS's file.
struct ForwardingVfs::File {
    // Must stay the first member: SQLite knows the file by this address, and the static methods
    // cast it back to File.
    sqlite3_file base;
    ForwardingVfs* owner;
    OpenedFile opened;
};

namespace {

// File is a private type that a free function cannot name, so the member functions pass it in as a
// template argument.
template <typename FileT>
sqlite3_file* Inner(sqlite3_file* f) {
    return reinterpret_cast<FileT*>(f)->opened.real;
}

}  // namespace

ForwardingVfs::ForwardingVfs(std::string name, sqlite3_vfs* real)
    : name_(std::move(name)), real_(real), registered_(std::make_unique<Registered>()) {
    registered_->vfs = *real;  // the rest of the real VFS's methods run as they are, on its data
    // Points into name_, which therefore must not change while SQLite may look the VFS up.
    registered_->vfs.zName = name_.c_str();
    // SQLite allocates this many bytes for each file. With a 40-byte header and a real szOsFile of
    // 120, it is 160: the header, then the real file.
    registered_->vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    registered_->vfs.xOpen = Open;
    // The link belongs to SQLite's list of registered VFSes; the copied value was the real VFS's
    // neighbour in it.
    registered_->vfs.pNext = nullptr;
    registered_->owner = this;
}

// SQLite's list must let go of registered_ before its memory is freed.
ForwardingVfs::~ForwardingVfs() {
    Unregister();
}

void ForwardingVfs::Register(bool makeDefault) {
    sqlite3_vfs_register(&registered_->vfs, makeDefault ? 1 : 0);
    isRegistered_ = true;
}

void ForwardingVfs::Unregister() {
    // Lets the destructor run after an explicit Unregister, or when Register was never called.
    if (!isRegistered_) return;
    sqlite3_vfs_unregister(&registered_->vfs);
    isRegistered_ = false;
}

int ForwardingVfs::Write(const OpenedFile& file, const void* data, int amount, sqlite3_int64 offset) {
    return file.real->pMethods->xWrite(file.real, data, amount, offset);
}

int ForwardingVfs::Sync(const OpenedFile& file, int flags) {
    return file.real->pMethods->xSync(file.real, flags);
}

// The default for a hook is to pass the call on. An override calls this version to reach the real
// file, as AllocatingVfs does before it populates the mapped region.
int ForwardingVfs::ShmMap(const OpenedFile& file, int region, int size, int extend, void volatile** out) {
    return file.real->pMethods->xShmMap(file.real, region, size, extend, out);
}

// What SQLite calls through the table: the owner stored by Open leads back to the object, and the
// virtual call then runs a subclass's override.
int ForwardingVfs::WriteFile(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    const auto* file = reinterpret_cast<File*>(f);
    return file->owner->Write(file->opened, data, amount, offset);
}

int ForwardingVfs::SyncFile(sqlite3_file* f, int flags) {
    const auto* file = reinterpret_cast<File*>(f);
    return file->owner->Sync(file->opened, flags);
}

int ForwardingVfs::MapShm(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    const auto* file = reinterpret_cast<File*>(f);
    return file->owner->ShmMap(file->opened, region, size, extend, out);
}

const sqlite3_io_methods* ForwardingVfs::Methods(int version) {
    // Every method but the three hooks is the real file's, called as it is.
    const auto make = [](int v) {
        // Zeroed first, so the methods of versions above v stay null. The lambdas capture nothing,
        // which is what lets them become C function pointers.
        sqlite3_io_methods m{};
        m.iVersion = v;
        m.xClose = [](sqlite3_file* f) { return Inner<File>(f)->pMethods->xClose(Inner<File>(f)); };
        m.xRead = [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
            return Inner<File>(f)->pMethods->xRead(Inner<File>(f), data, amount, offset);
        };
        m.xWrite = WriteFile;
        m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return Inner<File>(f)->pMethods->xTruncate(Inner<File>(f), size);
        };
        m.xSync = SyncFile;
        m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return Inner<File>(f)->pMethods->xFileSize(Inner<File>(f), size);
        };
        m.xLock = [](sqlite3_file* f, int level) {
            return Inner<File>(f)->pMethods->xLock(Inner<File>(f), level);
        };
        m.xUnlock = [](sqlite3_file* f, int level) {
            return Inner<File>(f)->pMethods->xUnlock(Inner<File>(f), level);
        };
        m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return Inner<File>(f)->pMethods->xCheckReservedLock(Inner<File>(f), out);
        };
        m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return Inner<File>(f)->pMethods->xFileControl(Inner<File>(f), op, arg);
        };
        m.xSectorSize = [](sqlite3_file* f) { return Inner<File>(f)->pMethods->xSectorSize(Inner<File>(f)); };
        m.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Inner<File>(f)->pMethods->xDeviceCharacteristics(Inner<File>(f));
        };
        // Version 2 of the interface adds the shared memory that write-ahead logging uses, version
        // 3 the memory-mapped page reads.
        if (v >= 2) {
            m.xShmMap = MapShm;
            m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
                return Inner<File>(f)->pMethods->xShmLock(Inner<File>(f), offset, n, flags);
            };
            m.xShmBarrier = [](sqlite3_file* f) { Inner<File>(f)->pMethods->xShmBarrier(Inner<File>(f)); };
            m.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
                return Inner<File>(f)->pMethods->xShmUnmap(Inner<File>(f), deleteFlag);
            };
        }
        if (v >= 3) {
            m.xFetch = [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
                return Inner<File>(f)->pMethods->xFetch(Inner<File>(f), offset, amount, out);
            };
            m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
                return Inner<File>(f)->pMethods->xUnfetch(Inner<File>(f), offset, page);
            };
        }
        return m;
    };
    // The real file's version: a method it lacks is never called on it.
    static const sqlite3_io_methods methods[] = {make(1), make(2), make(3)};
    // Version 2 takes index 1; a version above 3 is served as 3, the highest one forwarded here.
    // The tables are static because open files keep pointing to them.
    return &methods[std::clamp(version, 1, 3) - 1];
}

int ForwardingVfs::Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                        int* outFlags) {
    // Standard layout puts the first member at offset 0, which the cast from sqlite3_vfs* to
    // Registered* relies on.
    static_assert(std::is_standard_layout_v<Registered>);
    ForwardingVfs* owner = reinterpret_cast<Registered*>(vfs)->owner;
    auto* f = reinterpret_cast<File*>(file);
    f->owner = owner;
    // f + 1 is the first byte after the header, where the room added to szOsFile begins. The name
    // is kept as a pointer, not copied.
    f->opened = {reinterpret_cast<sqlite3_file*>(f + 1), flags, name};
    // The real VFS is given its own struct, not our copy of it.
    const int rc = owner->real_->xOpen(owner->real_, name, f->opened.real, flags, outFlags);
    // SQLite closes a file only when its methods are set, whatever xOpen returned.
    f->base.pMethods = f->opened.real->pMethods ? Methods(f->opened.real->pMethods->iVersion) : nullptr;
    return rc;
}

}  // namespace host
