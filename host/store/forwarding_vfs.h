// A SQLite VFS that passes every call on to the VFS it wraps. A subclass changes what it overrides of a
// file's writes, syncs and shared-memory maps, and knows what each file was opened as.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>

namespace host {

class ForwardingVfs {
  public:
    // Over `real` (kept: it must outlive this object), under `name`. Registered by Register.
    ForwardingVfs(std::string name, sqlite3_vfs* real);
    virtual ~ForwardingVfs();  // unregisters; no connection may still use it
    ForwardingVfs(const ForwardingVfs&) = delete;
    ForwardingVfs& operator=(const ForwardingVfs&) = delete;

    // `makeDefault`: connections opened without a VFS name use this one from now on.
    void Register(bool makeDefault);
    void Unregister();
    const char* Name() const { return name_.c_str(); }
    sqlite3_vfs* Real() const { return real_; }

    // A file as opened through this VFS.
    struct OpenedFile {
        sqlite3_file* real;  // the wrapped VFS's file
        int flags;           // SQLITE_OPEN_*: which kind of file (main database, its log, ...)
        const char* name;    // null for a temporary file; valid until the file is closed
    };

  protected:
    virtual int Write(const OpenedFile& file, const void* data, int amount, sqlite3_int64 offset);
    virtual int Sync(const OpenedFile& file, int flags);
    virtual int ShmMap(const OpenedFile& file, int region, int size, int extend, void volatile** out);

  private:
    struct Registered;
    struct File;
    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags);
    static const sqlite3_io_methods* Methods(int version);
    static int WriteFile(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset);
    static int SyncFile(sqlite3_file* f, int flags);
    static int MapShm(sqlite3_file* f, int region, int size, int extend, void volatile** out);

    std::string name_;
    sqlite3_vfs* real_;
    std::unique_ptr<Registered> registered_;  // what SQLite holds: the real VFS's data, our xOpen, us
    bool isRegistered_ = false;
};

}  // namespace host
