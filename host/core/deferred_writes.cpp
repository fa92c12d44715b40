#include "host/core/deferred_writes.h"

#include <utility>
#include <vector>

namespace host::DeferredWrites {
namespace {

struct Entry {
    const void* owner;
    std::function<bool()> pass;
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

void Add(const void* owner, std::function<bool()> pass) {
    Entries().push_back({owner, std::move(pass)});
}

void Remove(const void* owner) {
    std::erase_if(Entries(), [owner](const Entry& e) { return e.owner == owner; });
}

bool RunAll() {
    bool wrote = false;
    // By index: a pass may add or remove a writer (a store opened or closed by what it logs).
    for (std::size_t i = 0; i < Entries().size(); ++i) wrote = Entries()[i].pass() || wrote;
    return wrote;
}

}  // namespace host::DeferredWrites
