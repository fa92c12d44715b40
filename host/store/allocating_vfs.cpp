#include "host/store/allocating_vfs.h"

#include <sys/mman.h>

#include <cerrno>
#include <list>
#include <mutex>
#include <string>

#include "host/store/forwarding_vfs.h"

namespace host {
namespace {

class AllocatingVfs final : public ForwardingVfs {
  public:
    AllocatingVfs(std::string name, sqlite3_vfs* real) : ForwardingVfs(std::move(name), real) {}

  protected:
    int ShmMap(const OpenedFile& file, int region, int size, int extend, void volatile** out) override {
        const int rc = ForwardingVfs::ShmMap(file, region, size, extend, out);
        if (rc != SQLITE_OK || !*out) return rc;
            // Before SQLite writes to the region: every page of it faulted in writable, which gives each
            // its disk blocks. Not through a descriptor of our own: closing one would drop SQLite's locks
            // on the file (POSIX locks belong to the process), and another process would then reset the
            // index.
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
};

}  // namespace

const char* AllocatingVfsName() {
    static std::mutex mutex;
    // Never moved nor freed: SQLite keeps pointers to them, up to the last connection of the process.
    static auto* const vfses = new std::list<AllocatingVfs>;
    const std::lock_guard lock(mutex);
    sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    for (const AllocatingVfs& vfs : *vfses) {
        if (vfs.Real() == real || sqlite3_vfs_find(vfs.Name()) == real) return vfs.Name();
    }
    AllocatingVfs& vfs = vfses->emplace_back("quarro-allocating-" + std::to_string(vfses->size() + 1), real);
    vfs.Register(false);
    return vfs.Name();
}

}  // namespace host
