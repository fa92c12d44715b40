// A VFS over the default one that reports each write and sync of a database or its log (not of the
// shared-memory index) before doing it. Tests install it as the default to count syncs, to kill the
// process at a chosen point, or to fail writes as a full disk does.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <functional>
#include <string>

#include "host/store/forwarding_vfs.h"

namespace test_support {

enum class IoKind { Write, Sync };

class IoPointVfs final : public host::ForwardingVfs {
  public:
    using Listener = std::function<void(IoKind kind, const std::string& file)>;

    // Makes the VFS the default for connections opened from now on.
    static void Install(Listener listener) {
        if (!instance_) instance_ = new IoPointVfs(sqlite3_vfs_find(nullptr));
        instance_->listener_ = std::move(listener);
        instance_->Register(true);
    }
    // From now on each write of a database or its log fails with `code` (SQLITE_FULL: the disk is
    // full), until FailWrites(0). Works while installed.
    static void FailWrites(int code) { failWrites_ = code; }

    // The default VFS is the real one again.
    static void Uninstall() {
        if (!instance_) return;
        instance_->Unregister();
        instance_->listener_ = nullptr;
        failWrites_ = 0;
    }

    explicit IoPointVfs(sqlite3_vfs* real) : ForwardingVfs("io-points", real) {}

  protected:
    int Write(const OpenedFile& file, const void* data, int amount, sqlite3_int64 offset) override {
        if (!Reported(file)) return ForwardingVfs::Write(file, data, amount, offset);
        Report(file, IoKind::Write);
        if (const int code = failWrites_.load(); code != 0) return code;
        return ForwardingVfs::Write(file, data, amount, offset);
    }
    int Sync(const OpenedFile& file, int flags) override {
        if (Reported(file)) Report(file, IoKind::Sync);
        return ForwardingVfs::Sync(file, flags);
    }

  private:
    // The database and its log.
    static bool Reported(const OpenedFile& file) {
        return (file.flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) != 0;
    }
    void Report(const OpenedFile& file, IoKind kind) {
        if (listener_) listener_(kind, file.name ? file.name : "");
    }

    // Made once and never freed: a file opened through it may outlive any test.
    static inline IoPointVfs* instance_ = nullptr;
    static inline std::atomic<int> failWrites_ = 0;
    Listener listener_;
};

}  // namespace test_support
