/*
 * Keeps one process-wide list of listeners, each tagged with its owner's address, and runs them in
 * the order they were added whenever a folder is announced. One mutex covers adding, removing and
 * announcing.
 */
#include "host/core/folder_remade.h"

#include <mutex>
#include <utility>
#include <vector>

namespace host::FolderRemade {
namespace {

struct Entry {
    const void* owner;
    Listener listener;
};

struct Listeners {
    std::mutex mutex;
    std::vector<Entry> entries;
};

Listeners& All() {
    static Listeners listeners;
    return listeners;
}

}  // namespace

void Listen(const void* owner, Listener listener) {
    const std::lock_guard lock(All().mutex);
    All().entries.push_back({owner, std::move(listener)});
}

void Forget(const void* owner) {
    const std::lock_guard lock(All().mutex);
    std::erase_if(All().entries, [owner](const Entry& e) { return e.owner == owner; });
}

void Announce(const std::filesystem::path& folder) {
    // Held while the listeners run: Forget waits for one under way.
    const std::lock_guard lock(All().mutex);
    // A listener must not call Listen, Forget or Announce: the mutex isn't recursive.
    for (const Entry& e : All().entries) e.listener(folder);
}

}  // namespace host::FolderRemade
